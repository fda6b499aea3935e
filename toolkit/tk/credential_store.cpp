/*
 * Keeps credentials in the system keychain through QtKeychain jobs, and caches what each name last
 * read or wrote. The first error that counts as missing storage switches the keychain store to its
 * in-memory store, and every later call for the run goes there. The process-wide instance is made
 * lazily as the keychain store unless setInstance() set another first.
 */
#include "tk/credential_store.h"

#include <QDebug>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace tk {

namespace {
CredentialStore *g_store = nullptr;

// Started only once the coroutine waits, so that a job finishing at once is not missed.
QCoro::Task<> startAndWait(QKeychain::Job &job)
{
    // The start is queued on the event loop, so it runs only after the co_await below has
    // connected to finished; the job is a local of the caller, which is why each caller turns off
    // auto-delete.
    QTimer::singleShot(0, &job, [&job] { job.start(); });
    co_await qCoro(&job, &QKeychain::Job::finished);
}

bool backendMissing(QKeychain::Error e)
{
    // Only these four errors are taken as no usable storage; any other failure fails just that one
    // call.
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented ||
           e == QKeychain::OtherError || e == QKeychain::AccessDenied;
}
} // namespace

CredentialStore *CredentialStore::instance()
{
    // A store given to setInstance() before the first call means this one is never made.
    if (!g_store)
        g_store = new KeychainCredentialStore(QStringLiteral("NORVEX Workspace"));
    return g_store;
}

void CredentialStore::setInstance(CredentialStore *store)
{
    g_store = store;
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString name)
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        co_return std::nullopt;
    co_return it.value();
}

QCoro::Task<bool> MemoryCredentialStore::write(QString name, QString value)
{
    m_entries.insert(name, value);
    emit written(name);
    co_return true;
}

QCoro::Task<bool> MemoryCredentialStore::remove(QString name)
{
    m_entries.remove(name);
    emit written(name);
    co_return true;
}

KeychainCredentialStore::KeychainCredentialStore(const QString &service, QObject *parent)
    : CredentialStore(parent), m_service(service)
{
}

void KeychainCredentialStore::fallBack(const QString &why)
{
    // Only the first failure is logged, and the flag is never cleared for the rest of the run.
    if (m_fallback)
        return;
    m_fallback = true;
    qInfo().noquote() << "The system offers no credential storage (" + why +
                             "); the session is kept in memory for this run only.";
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString name)
{
    if (m_fallback)
        co_return co_await m_memory.read(name);
    // A cached nullopt is a known missing entry, returned without asking the system again.
    if (m_cache.contains(name))
        co_return m_cache.value(name);
    QKeychain::ReadPasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(name);
    co_await startAndWait(job);
    if (job.error() == QKeychain::NoError) {
        m_cache.insert(name, job.textData());
        co_return job.textData();
    }
    if (job.error() == QKeychain::EntryNotFound) {
        m_cache.insert(name, std::nullopt);
        co_return std::nullopt;
    }
    if (backendMissing(job.error())) {
        fallBack(job.errorString());
        co_return co_await m_memory.read(name);
    }
    // Any other error reads as no value and leaves the cache as it was, so the next read asks the
    // system again.
    co_return std::nullopt;
}

QCoro::Task<bool> KeychainCredentialStore::write(QString name, QString value)
{
    if (m_fallback)
        co_return co_await m_memory.write(name, value);
    QKeychain::WritePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(name);
    job.setTextData(value);
    co_await startAndWait(job);
    if (job.error() == QKeychain::NoError) {
        m_cache.insert(name, value);
        co_return true;
    }
    // After a failed write the system's value is unknown, so the cached one is dropped.
    m_cache.remove(name);
    if (backendMissing(job.error())) {
        fallBack(job.errorString());
        co_return co_await m_memory.write(name, value);
    }
    co_return false;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString name)
{
    if (m_fallback)
        co_return co_await m_memory.remove(name);
    QKeychain::DeletePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(name);
    co_await startAndWait(job);
    // An entry that was already absent counts as removed and is cached as missing.
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) {
        m_cache.insert(name, std::nullopt);
        co_return true;
    }
    m_cache.remove(name);
    if (backendMissing(job.error())) {
        fallBack(job.errorString());
        co_return co_await m_memory.remove(name);
    }
    co_return false;
}

} // namespace tk
