// The current user's registry, as far as the host reads it, and the desktop's colour scheme.
//
// A registry file in the text format of registry exports stands for the user's registry: tests
// and users set values there. The desktop itself answers "AppsUseLightTheme" when the file does
// not: the freedesktop appearance setting "color-scheme" (1 prefers dark, 2 prefers light)
// through the desktop portal on the session bus.

#include "qt_layer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStandardPaths>
#include <QTextStream>

namespace norvex::os {

namespace {

// readUserDword falls back to the desktop's colour scheme only for this key and value; the
// follower watches just this value in the file.
constexpr char personalizeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr char appsUseLightTheme[] = "AppsUseLightTheme";

// Where the desktop portal's settings live on the session bus, and the setting that holds the
// colour scheme.
constexpr char portalService[] = "org.freedesktop.portal.Desktop";
constexpr char portalPath[] = "/org/freedesktop/portal/desktop";
constexpr char portalSettings[] = "org.freedesktop.portal.Settings";
constexpr char appearanceNamespace[] = "org.freedesktop.appearance";
constexpr char colourSchemeKey[] = "color-scheme";

// The kind of what a lookup found; dword holds a number only for the dword kind and stays 0
// otherwise.
struct RegistryValue {
    enum class Kind { missing, dword, other } kind = Kind::missing;
    std::uint32_t dword = 0;
};

// Accepts the long or short hive name in any case; a key under another hive comes back empty, so
// it matches no non-empty subkey.
QString withoutHive(QString key)
{
    for (const QString &hive : {QStringLiteral("HKEY_CURRENT_USER\\"), QStringLiteral("HKCU\\")})
        if (key.startsWith(hive, Qt::CaseInsensitive))
            return key.mid(hive.size());
    return QString();
}

// `"name"` or `@` at the start of `line`; the rest of the line after its `=` goes to `data`.
bool parseValueLine(const QString &line, QString *name, QString *data)
{
    qsizetype i = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        i = 1;
    } else if (line.startsWith(QLatin1Char('"'))) {
        name->clear();
        // A backslash takes the next character literally, so an escaped quote or backslash becomes
        // part of the name.
        for (i = 1; i < line.size() && line[i] != QLatin1Char('"'); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
                ++i;
            name->append(line[i]);
        }
        if (i >= line.size())
            return false;
        ++i;
    } else {
        return false;
    }
    // The = must follow the name directly, so a line such as "a" = dword:1 with spaces around the
    // = is refused.
    if (i >= line.size() || line[i] != QLatin1Char('='))
        return false;
    *data = line.mid(i + 1).trimmed();
    return true;
}

// "-" deletes the value, and dword: with one to eight hex digits gives its number, e.g.
// dword:0000001f gives 31; any other data, a malformed dword included, counts as another type,
// which readUserDword answers with nothing.
RegistryValue parseData(const QString &data)
{
    RegistryValue value;
    if (data == QLatin1String("-"))
        return value; // a deleted value
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6);
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (ok && !digits.isEmpty() && digits.size() <= 8) {
            value.kind = RegistryValue::Kind::dword;
            value.dword = number;
            return value;
        }
    }
    value.kind = RegistryValue::Kind::other;
    return value;
}

// Reads every line, so a later section or line for the same value overrides an earlier one and a
// later "-" makes it missing again; an unreadable file reads as missing.
RegistryValue readRegistryFile(const QString &path, const QString &subKey, const QString &valueName)
{
    RegistryValue result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QTextStream in(&file); // exports are UTF-16 with a byte-order mark or UTF-8
    bool inKey = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inKey = withoutHive(line.mid(1, line.size() - 2)).compare(subKey, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString name;
        QString data;
        // An @ line leaves the name empty, so it matches only an empty value name.
        if (inKey && parseValueLine(line, &name, &data) && name.compare(valueName, Qt::CaseInsensitive) == 0)
            result = parseData(data); // the last assignment holds
    }
    return result;
}

RegistryValue readPersonalization(const QString &path)
{
    return readRegistryFile(path, QString::fromLatin1(personalizeKey), QString::fromLatin1(appsUseLightTheme));
}

// Turns edits of the registry file and the portal's SettingChanged signal into broadcasts of the
// colourisation-changed message.
class ColourSchemeFollower : public QObject {
    Q_OBJECT
public:
    ColourSchemeFollower()
    {
        const QString path = qt::userRegistryPath();
        // The baseline; registryChanged broadcasts only a change from it.
        _last = readPersonalization(path);
        // Editors replace files; the folder's change notices a file that was renamed into place.
        _watcher.addPath(QFileInfo(path).absolutePath());
        // A file that does not exist yet cannot be watched; registryChanged adds it once the
        // folder reports it.
        if (QFileInfo::exists(path))
            _watcher.addPath(path);
        connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &ColourSchemeFollower::registryChanged);
        connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &ColourSchemeFollower::registryChanged);

        if (sessionBusPresent())
            QDBusConnection::sessionBus().connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                                                  QString::fromLatin1(portalSettings),
                                                  QStringLiteral("SettingChanged"), this,
                                                  SLOT(desktopSettingChanged(QString, QString, QDBusVariant)));
    }

    // Only a bus that is there: asking for the session bus without one would start one.
    static bool sessionBusPresent()
    {
        // An address in the environment counts without being checked; otherwise the usual socket
        // in the runtime folder must exist.
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return true;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
    }

private slots:
    // The new value is not read here; only the notice is passed on.
    void desktopSettingChanged(const QString &group, const QString &key, const QDBusVariant &)
    {
        if (group == QLatin1String(appearanceNamespace) && key == QLatin1String(colourSchemeKey))
            qt::broadcast(message::dwmColorizationColorChanged);
    }

private:
    void registryChanged()
    {
        const QString path = qt::userRegistryPath();
        // The watcher stops following a file that was removed or replaced, so the path is added
        // back.
        if (QFileInfo::exists(path) && !_watcher.files().contains(path))
            _watcher.addPath(path);
        const RegistryValue now = readPersonalization(path);
        // Kind and number are both compared: going from missing to dword:0 is a change although
        // both numbers are 0.
        if (now.kind == _last.kind && now.dword == _last.dword)
            return;
        _last = now;
        qt::broadcast(message::dwmColorizationColorChanged);
    }

    QFileSystemWatcher _watcher;
    RegistryValue _last;
};

} // namespace

namespace qt {

// Read again on every call, so each lookup follows the current environment variable.
QString userRegistryPath()
{
    const QString configured = qEnvironmentVariable("NORVEX_USER_REGISTRY");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/norvex-workspace/user.reg");
}

void followColourScheme()
{
    static ColourSchemeFollower *follower = nullptr;
    if (!follower)
        follower = new ColourSchemeFollower;
}

// Blocks on the portal's Read method for each call; no bus, an error or empty reply, or a value
// other than 1 or 2 gives nothing.
std::optional<bool> desktopPrefersDark()
{
    if (!ColourSchemeFollower::sessionBusPresent())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                                                       QString::fromLatin1(portalSettings), QStringLiteral("Read"));
    call << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colourSchemeKey);
    // A desktop without the portal answers at once; a hung one must not hold up the window.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().constFirst();
    // The setting arrives wrapped in a variant, possibly more than once, so it is unwrapped until
    // a plain value remains.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok || (scheme != 1 && scheme != 2))
        return std::nullopt;
    return scheme == 1;
}

} // namespace qt

// The file answers first; only a missing or deleted value falls through, and a value of another
// type gives nothing without asking the desktop.
std::optional<std::uint32_t> readUserDword(const char *subKey, const char *valueName)
{
    if (!subKey || !valueName)
        return std::nullopt;
    const QString key = QString::fromUtf8(subKey);
    const QString name = QString::fromUtf8(valueName);
    const RegistryValue value = readRegistryFile(qt::userRegistryPath(), key, name);
    if (value.kind == RegistryValue::Kind::dword)
        return value.dword;
    if (value.kind == RegistryValue::Kind::other)
        return std::nullopt;
    // Only for the light-theme value does the desktop answer: dark reads as 0, light as 1.
    if (key.compare(QLatin1String(personalizeKey), Qt::CaseInsensitive) == 0 &&
        name.compare(QLatin1String(appsUseLightTheme), Qt::CaseInsensitive) == 0)
        if (const std::optional<bool> dark = qt::desktopPrefersDark())
            return *dark ? 0u : 1u;
    return std::nullopt;
}

} // namespace norvex::os

#include "qt_registry.moc"
