#include "tk/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace tk {

namespace {
// Each type has its own section, so a value always reads back with the type it was written
// with, whatever its text: [text], [bool] and [list] (a list as the JSON text of its items).
const QString kText = QStringLiteral("text/");
const QString kBool = QStringLiteral("bool/");
const QString kList = QStringLiteral("list/");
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
    if (!m_error.isEmpty())
        m_settings.reset();
}

SettingsStore::~SettingsStore() = default;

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

bool SettingsStore::save()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    if (!m_settings)
        return false;
    for (const QString &s : {kText, kBool, kList})
        if (s != section)
            m_settings->remove(s + key);
    m_settings->setValue(section + key, value);
    const bool ok = save();
    if (ok)
        emit written(key);
    return ok;
}

bool SettingsStore::setString(const QString &key, const QString &value)
{
    return write(kText, key, value);
}

bool SettingsStore::setBool(const QString &key, bool value)
{
    return write(kBool, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool SettingsStore::setStringList(const QString &key, const QStringList &value)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    return write(kList, key, QString::fromUtf8(json));
}

bool SettingsStore::remove(const QString &key)
{
    if (!m_settings)
        return false;
    for (const QString &s : {kText, kBool, kList})
        m_settings->remove(s + key);
    const bool ok = save();
    if (ok)
        emit written(key);
    return ok;
}

void SettingsStore::reload()
{
    if (m_settings)
        m_settings->sync();
}

} // namespace tk
