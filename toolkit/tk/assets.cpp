/*
 * Resolves asset keys to files under one root folder and reads them whole. The root comes from
 * NORVEX_ASSETS_DIR, or else the program's folder plus /data/assets, and is kept once found until
 * setRoot replaces it.
 */
#include "tk/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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
    // Only a leading "assets/" is dropped: "assets/lang/en.json" becomes root/lang/en.json, and
    // any other key is taken as relative to the root as it stands.
    if (rest.startsWith(QLatin1String("assets/")))
        rest.remove(0, 7);
    return QDir(root()).filePath(rest);
}

std::optional<QByteArray> Assets::read(const QString &key)
{
    QFile f(path(key));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace tk
