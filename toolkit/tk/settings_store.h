#pragma once
// The persistent key-value settings store: texts, booleans and lists of texts in one INI file.
//
// A write lands in the store at once (the next read sees it), and the file is saved once per
// event-loop turn for all the writes of that turn: a sign-in stores a dozen keys with one save
// instead of a dozen on the UI thread. Each write returns a `SettingsWrite`; awaiting it gives
// the result of the save of its batch. Writes still pending when the store is destroyed or the
// program exits are saved then.

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace tk {

class SettingsStore;

// The outcome of one write, to be awaited where the caller must know that it reached the file
// (`co_await store->setBool(...)` gives true once its batch was saved). Dropping it unawaited is
// fine: the batch is saved all the same.
class SettingsWrite {
public:
    bool await_ready() const noexcept { return m_batch->saved.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) { m_batch->waiters.push_back(waiter); }
    bool await_resume() const noexcept { return m_batch->saved.value_or(false); }

private:
    friend class SettingsStore;
    struct Batch {
        std::optional<bool> saved; // set once the save was tried
        QStringList keys;          // in the order written
        std::vector<std::coroutine_handle<>> waiters;
    };
    explicit SettingsWrite(std::shared_ptr<Batch> batch) : m_batch(std::move(batch)) {}
    static SettingsWrite failed();

    std::shared_ptr<Batch> m_batch;
};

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

    SettingsWrite setString(const QString &key, const QString &value);
    SettingsWrite setBool(const QString &key, bool value);
    SettingsWrite setStringList(const QString &key, const QStringList &value);
    SettingsWrite remove(const QString &key);

    // Saves the pending writes and re-reads the file (another process, or a test, may have
    // changed it).
    void reload();

signals:
    // For every write or removal of a batch whose save reached the file, in the order written.
    void written(const QString &key);

private:
    SettingsWrite write(const QString &section, const QString &key, const std::optional<QString> &value);
    SettingsWrite enqueue(const QString &key);
    void savePending();
    static void saveAllAtExit();

    QString m_path;
    QString m_error;
    std::unique_ptr<QSettings> m_settings;
    std::shared_ptr<SettingsWrite::Batch> m_pending;
};

} // namespace tk
