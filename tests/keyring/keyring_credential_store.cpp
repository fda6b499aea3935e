// The credential store against the system's own storage (gnome-keyring in a private session).

#include "tk/credential_store.h"

#include <QProcess>
#include <QTest>
#include <qcoro/qcorotask.h>

class KeyringCredentialStoreTest : public QObject {
    Q_OBJECT
private slots:
    void theTokenLivesInTheKeyring()
    {
        const QString service = QStringLiteral("NORVEX Workspace keyring test");
        {
            tk::KeychainCredentialStore store(service);
            QVERIFY(QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("tok-4711"))));
            QVERIFY2(!store.usingFallback(), "gnome-keyring should serve the credential store");
        }
        // A new store (the next start) reads it back from the system, not from memory.
        tk::KeychainCredentialStore next(service);
        QCOMPARE(QCoro::waitFor(next.read(QStringLiteral("access_token"))), std::optional<QString>(QStringLiteral("tok-4711")));
        QVERIFY(!next.usingFallback());

        QVERIFY(QCoro::waitFor(next.write(QStringLiteral("access_token"), QString())));
        tk::KeychainCredentialStore third(service);
        QCOMPARE(QCoro::waitFor(third.read(QStringLiteral("access_token"))), std::optional<QString>(QString()));
        QVERIFY(QCoro::waitFor(third.remove(QStringLiteral("access_token"))));
        tk::KeychainCredentialStore fourth(service);
        QVERIFY(!QCoro::waitFor(fourth.read(QStringLiteral("access_token"))));
    }
};

QTEST_MAIN(KeyringCredentialStoreTest)
#include "keyring_credential_store.moc"
