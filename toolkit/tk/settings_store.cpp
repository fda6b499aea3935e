#include "tk/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <cstdlib>

namespace tk {

namespace {
// Each type has its own section, so a value always reads back with the type it was written
// with, whatever its text: [text], [bool] and [list] (a list as the JSON text of its items).
const QString kText = QStringLiteral("text/");
const QString kBool = QStringLiteral("bool/");
const QString kList = QStringLiteral("list/");

// The open stores of the process, for the save at exit.
QList<SettingsStore *> &liveStores()
{
    static QList<SettingsStore *> stores;
    return stores;
}
} // namespace

SettingsStore::SettingsStore(const QString &path, QObject *parent) : QObject(parent), m_path(path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()) || !QFileInfo(info.absolutePath()).isWritable()) {
        m_error = QStringLiteral("The settings folder %1 cannot be written.").arg(info.absolutePath());
        return;
    }
    if (info.exists() && (!info.isFile() || !info.isReadable() || !info.isWritable())) {
        m_error = QStringLiteral("The settings file %1 cannot be read or written.").arg(path);
        return;
    }
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_settings->sync();
    if (m_settings->status() == QSettings::FormatError)
        m_error = QStringLiteral("The settings file %1 is damaged.").arg(path);
    else if (m_settings->status() == QSettings::AccessError)
        m_error = QStringLiteral("The settings file %1 cannot be read or written.").arg(path);
    if (!m_error.isEmpty()) {
        m_settings.reset();
        return;
    }
    // The program may end through exit() or by returning from main without another turn of the
    // event loop (and without ever destroying this store): what is pending is saved then. Set up
    // after the store's first file access, so that what the save uses outlives the handler.
    static const bool atExit = [] {
        liveStores();
        return std::atexit(&SettingsStore::saveAllAtExit) == 0;
    }();
    Q_UNUSED(atExit);
    liveStores().append(this);
}

SettingsStore::~SettingsStore()
{
    if (!m_settings)
        return;
    liveStores().removeOne(this);
    savePending();
}

QString SettingsStore::defaultPath()
{
    const QByteArray env = qgetenv("NORVEX_SETTINGS_FILE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/NORVEX/workspace.ini");
}

std::optional<QString> SettingsStore::getString(const QString &key) const
{
    if (!m_settings || !m_settings->contains(kText + key))
        return std::nullopt;
    return m_settings->value(kText + key).toString();
}

std::optional<bool> SettingsStore::getBool(const QString &key) const
{
    if (!m_settings || !m_settings->contains(kBool + key))
        return std::nullopt;
    return m_settings->value(kBool + key).toString() == QLatin1String("true");
}

std::optional<QStringList> SettingsStore::getStringList(const QString &key) const
{
    if (!m_settings || !m_settings->contains(kList + key))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(m_settings->value(kList + key).toString().toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : doc.array())
        list << item.toString();
    return list;
}

bool SettingsStore::contains(const QString &key) const
{
    return m_settings &&
           (m_settings->contains(kText + key) || m_settings->contains(kBool + key) ||
            m_settings->contains(kList + key));
}

SettingsWrite SettingsWrite::failed()
{
    auto batch = std::make_shared<Batch>();
    batch->saved = false;
    return SettingsWrite(std::move(batch));
}

SettingsWrite SettingsStore::enqueue(const QString &key)
{
    if (!m_pending) {
        m_pending = std::make_shared<SettingsWrite::Batch>();
        // Every write of this turn joins the batch; the save runs when the loop comes round.
        QMetaObject::invokeMethod(this, &SettingsStore::savePending, Qt::QueuedConnection);
    }
    m_pending->keys << key;
    return SettingsWrite(m_pending);
}

void SettingsStore::savePending()
{
    if (!m_pending)
        return;
    const std::shared_ptr<SettingsWrite::Batch> batch = std::move(m_pending);
    m_pending.reset();
    m_settings->sync();
    batch->saved = m_settings->status() == QSettings::NoError;
    if (*batch->saved)
        for (const QString &key : std::as_const(batch->keys))
            emit written(key);
    // Last, and from the local copy only: a waiter may write again (a new batch) or even end
    // the store.
    const auto waiters = std::move(batch->waiters);
    for (std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

SettingsWrite SettingsStore::write(const QString &section, const QString &key, const std::optional<QString> &value)
{
    if (!m_settings)
        return SettingsWrite::failed();
    for (const QString &s : {kText, kBool, kList})
        if (s != section)
            m_settings->remove(s + key);
    if (value)
        m_settings->setValue(section + key, *value);
    return enqueue(key);
}

SettingsWrite SettingsStore::setString(const QString &key, const QString &value)
{
    return write(kText, key, value);
}

SettingsWrite SettingsStore::setBool(const QString &key, bool value)
{
    return write(kBool, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

SettingsWrite SettingsStore::setStringList(const QString &key, const QStringList &value)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    return write(kList, key, QString::fromUtf8(json));
}

SettingsWrite SettingsStore::remove(const QString &key)
{
    return write(QString(), key, std::nullopt);
}

void SettingsStore::reload()
{
    if (!m_settings)
        return;
    savePending();
    m_settings->sync();
}

void SettingsStore::saveAllAtExit()
{
    // Copied: saving resumes waiters, which may end a store.
    const QList<SettingsStore *> stores = liveStores();
    for (SettingsStore *store : stores)
        if (liveStores().contains(store))
            store->savePending();
}

} // namespace tk
