#pragma once
// The application's assets ("assets/lang/en.json", "assets/images/app_logo.png" ...), found in
// the program folder's data/assets.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tk {

class Assets {
public:
    // The folder that holds lang/, images/ and fonts/.
    static QString root();
    static void setRoot(const QString &folder);
    // The file of an asset key; the leading "assets/" of the key is the root itself.
    static QString path(const QString &key);
    // The whole file, or nothing when it cannot be read.
    static std::optional<QByteArray> read(const QString &key);
};

} // namespace tk
