#pragma once
// The operating system's protected credential storage, for the access token. When the system
// offers none, the store falls back to memory for the run (the user signs in again next time);
// a secret is never written to a file of ours.

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tk {

class CredentialStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<std::optional<QString>> read(QString name) = 0;
    virtual QCoro::Task<bool> write(QString name, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString name) = 0;

    // The process-wide store; the keychain one unless a test set another.
    static CredentialStore *instance();
    static void setInstance(CredentialStore *store);
};

class MemoryCredentialStore : public CredentialStore {
    Q_OBJECT
public:
    using CredentialStore::CredentialStore;
    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<bool> write(QString name, QString value) override;
    QCoro::Task<bool> remove(QString name) override;
    const QHash<QString, QString> &entries() const { return m_entries; }

signals:
    void written(const QString &name);

private:
    QHash<QString, QString> m_entries;
};

class KeychainCredentialStore : public CredentialStore {
    Q_OBJECT
public:
    explicit KeychainCredentialStore(const QString &service, QObject *parent = nullptr);
    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<bool> write(QString name, QString value) override;
    QCoro::Task<bool> remove(QString name) override;

    // True once the system storage failed and the run went on in memory.
    bool usingFallback() const { return m_fallback; }

private:
    void fallBack(const QString &why);

    QString m_service;
    bool m_fallback = false;
    MemoryCredentialStore m_memory;
    // What this process last read or wrote, so that the token is not fetched over D-Bus
    // before every request; every write goes through to the system first.
    QHash<QString, std::optional<QString>> m_cache;
};

} // namespace tk
