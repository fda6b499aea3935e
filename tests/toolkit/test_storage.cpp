#include "tk/credential_store.h"
#include "tk/settings_store.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

class StorageTest : public QObject {
    Q_OBJECT
private slots:
    void valuesSurviveAReopenWithTheirTypes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nested/settings.ini"));
        {
            tk::SettingsStore store(path);
            QVERIFY(store.isOpen());
            QVERIFY(store.setString(QStringLiteral("domain_url_key"), QStringLiteral("http://x:8084")));
            QVERIFY(store.setBool(QStringLiteral("remember me"), true));
            QVERIFY(store.setStringList(QStringLiteral("allowed_modules_key"), {QStringLiteral("pos"), QStringLiteral("a, b")}));
            QVERIFY(store.setStringList(QStringLiteral("empty"), {}));
            QVERIFY(store.setString(QStringLiteral("looks like a list"), QStringLiteral("[\"x\"]")));
        }
        tk::SettingsStore store(path);
        QCOMPARE(store.getString(QStringLiteral("domain_url_key")), std::optional<QString>(QStringLiteral("http://x:8084")));
        QCOMPARE(store.getBool(QStringLiteral("remember me")), std::optional<bool>(true));
        QCOMPARE(store.getStringList(QStringLiteral("allowed_modules_key")),
                 std::optional<QStringList>(QStringList{QStringLiteral("pos"), QStringLiteral("a, b")}));
        QCOMPARE(store.getStringList(QStringLiteral("empty")), std::optional<QStringList>(QStringList{}));
        QCOMPARE(store.getString(QStringLiteral("looks like a list")), std::optional<QString>(QStringLiteral("[\"x\"]")));
        // A value read as another type counts as absent.
        QVERIFY(!store.getBool(QStringLiteral("domain_url_key")));
        QVERIFY(!store.getString(QStringLiteral("remember me")));
        QVERIFY(store.contains(QStringLiteral("remember me")));
        QVERIFY(!store.contains(QStringLiteral("absent")));
        QVERIFY(store.remove(QStringLiteral("remember me")));
        QVERIFY(!store.contains(QStringLiteral("remember me")));
        // Writing a key with another type replaces it.
        QVERIFY(store.setBool(QStringLiteral("domain_url_key"), false));
        QVERIFY(!store.getString(QStringLiteral("domain_url_key")));
    }

    void aStoreThatCannotBeWrittenIsNotOpen()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(locked).isWritable())
            QSKIP("running with rights that ignore file permissions");
        tk::SettingsStore store(locked + QStringLiteral("/settings.ini"));
        QVERIFY(!store.isOpen());
        QVERIFY(!store.errorText().isEmpty());
        QVERIFY(!store.setBool(QStringLiteral("x"), true));
    }

    void aDirectoryInPlaceOfTheFileIsNotOpen()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.ini")));
        tk::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        QVERIFY(!store.isOpen());
    }

    void withoutASystemStoreTheTokenStaysInMemoryOnly()
    {
        // No session bus: the system offers no credential storage.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toLocal8Bit());

        tk::KeychainCredentialStore store(QStringLiteral("NORVEX Workspace test"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no credential storage"));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token-123"))));
        QVERIFY(store.usingFallback());
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("access_token"))),
                 std::optional<QString>(QStringLiteral("secret-token-123")));
        QVERIFY(QCoro::waitFor(store.remove(QStringLiteral("access_token"))));
        QVERIFY(!QCoro::waitFor(store.read(QStringLiteral("access_token"))));

        // Nothing of the secret reached a file.
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token-123"))));
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("secret-token-123"), qPrintable(f.fileName()));
        }
    }
};

QTEST_MAIN(StorageTest)
#include "test_storage.moc"
