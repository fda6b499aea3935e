#pragma once
// The persistent key-value settings store: texts, booleans and lists of texts in one INI file.
// Every write is saved to disk at once and reports whether that worked.

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <memory>
#include <optional>

namespace tk {

class SettingsStore : public QObject {
    Q_OBJECT
public:
    // Opens (or creates) the store in `path`; see isOpen().
    explicit SettingsStore(const QString &path, QObject *parent = nullptr);
    ~SettingsStore() override;

    // NORVEX_SETTINGS_FILE when set (the demo and the tests use a file of their own),
    // else the user's configuration folder.
    static QString defaultPath();

    bool isOpen() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool contains(const QString &key) const;

    bool setString(const QString &key, const QString &value);
    bool setBool(const QString &key, bool value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);

    // Re-reads the file (another process, or a test, may have changed it).
    void reload();

signals:
    // After every write or removal that reached the file.
    void written(const QString &key);

private:
    bool save();
    bool write(const QString &section, const QString &key, const QString &value);

    QString m_path;
    QString m_error;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tk
