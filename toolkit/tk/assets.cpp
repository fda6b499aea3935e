#include "tk/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace tk {

namespace {
QString g_root;
}

QString Assets::root()
{
    if (g_root.isEmpty()) {
        const QByteArray env = qgetenv("NORVEX_ASSETS_DIR");
        g_root = env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets")
                               : QString::fromLocal8Bit(env);
    }
    return g_root;
}

void Assets::setRoot(const QString &folder)
{
    g_root = folder;
}

QString Assets::path(const QString &key)
{
    QString rest = key;
    if (rest.startsWith(QLatin1String("assets/")))
        rest.remove(0, 7);
    return QDir(root()).filePath(rest);
}

bool Assets::exists(const QString &key)
{
    return QFile::exists(path(key));
}

std::optional<QByteArray> Assets::read(const QString &key)
{
    QFile f(path(key));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

QCoro::Task<std::optional<QByteArray>> Assets::readAsync(QString key)
{
    // Asset files are small; giving the event loop a turn first keeps the caller's
    // "read asynchronously" order without a worker thread.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return read(key);
}

} // namespace tk
