/*
 * Exercises the settings store, which keeps typed values in a file, and the credential store,
 * which must not write a secret to disk when the system offers no storage. Each settings write
 * returns a SettingsWrite that the tests await to learn whether the save holding that write
 * reached the file. The tests check that writes made in one turn of the event loop share one save
 * and emit one written signal each. The same executable also runs as a child process: main checks
 * an environment variable and, when it is set, writes one value and ends in the named way instead
 * of running the tests.
 */
#include "tk/credential_store.h"
#include "tk/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <qcoro/qcorotask.h>

namespace {

// Awaits one write: whether its batch's save reached the file.
bool saved(tk::SettingsWrite write)
{
    // QCoro::waitFor runs an event loop until the write's task finishes, so the save that is
    // waiting for the next turn gets to run before the result is read.
    return QCoro::waitFor(std::move(write));
}

QByteArray fileText(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array, so a contains check on it reads as false
    // instead of failing the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child of pendingWritesAreSavedWhenTheProgramEnds: writes and ends at once, the way
// `how` says, without another turn of the event loop.
int storeAndEnd(const QString &path, const QByteArray &how)
{
    // The store lives on the stack here, so its destructor runs before main returns; the value can
    // reach the file only if destruction saves what is still pending.
    if (how == "destroyed") {
        tk::SettingsStore store(path);
        store.setString(QStringLiteral("ended"), QString::fromLatin1(how));
        return 0;
    }
    // Nothing ever deletes this store, so only what runs at program end can save the two pending
    // writes.
    auto *store = new tk::SettingsStore(path); // never destroyed, as the program's own store
    store->setString(QStringLiteral("ended"), QString::fromLatin1(how));
    store->setBool(QStringLiteral("remember me"), true);
    // std::exit skips the rest of main but still runs atexit handlers and the destructors of
    // static objects; the parent then checks that the value reached the file.
    if (how == "exit")
        std::exit(0);
    // In the "return" case control goes back to main, which returns without deleting either the
    // store or the application.
    return 0;
}

} // namespace

class StorageTest : public QObject {
    Q_OBJECT
private slots:
    void valuesSurviveAReopenWithTheirTypes()
    {
        QTemporaryDir dir;
        // The nested folder does not exist yet, so isOpen shows that the store can open a file
        // whose parent folder is missing.
        const QString path = dir.filePath(QStringLiteral("nested/settings.ini"));
        {
            // The store is destroyed when this block ends, so the store reopened below can read
            // only what reached the file.
            tk::SettingsStore store(path);
            QVERIFY(store.isOpen());
            QVERIFY(saved(store.setString(QStringLiteral("domain_url_key"), QStringLiteral("http://x:8084"))));
            QVERIFY(saved(store.setBool(QStringLiteral("remember me"), true)));
            // The second item contains a comma, so the list must not come back split into three.
            QVERIFY(saved(store.setStringList(QStringLiteral("allowed_modules_key"), {QStringLiteral("pos"), QStringLiteral("a, b")})));
            // An empty list must read back as an empty list, not as absent.
            QVERIFY(saved(store.setStringList(QStringLiteral("empty"), {})));
            // A string shaped like a list must keep its string type when reopened.
            QVERIFY(saved(store.setString(QStringLiteral("looks like a list"), QStringLiteral("[\"x\"]"))));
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
        // The bool is there but is read as a string, so getString gives nothing while contains
        // below still finds the key.
        QVERIFY(!store.getString(QStringLiteral("remember me")));
        QVERIFY(store.contains(QStringLiteral("remember me")));
        QVERIFY(!store.contains(QStringLiteral("absent")));
        QVERIFY(saved(store.remove(QStringLiteral("remember me"))));
        QVERIFY(!store.contains(QStringLiteral("remember me")));
        // Writing a key with another type replaces it.
        QVERIFY(saved(store.setBool(QStringLiteral("domain_url_key"), false)));
        // Once the key holds a bool, the old string is gone, so reading it as a string gives
        // nothing.
        QVERIFY(!store.getString(QStringLiteral("domain_url_key")));
    }

    void aStoreThatCannotBeWrittenIsNotOpen()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        // Owner read and execute but no write: the store can look inside the folder but cannot
        // create its file there.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // With rights that bypass permissions, such as root, the folder stays writable and the
        // premise of the test fails.
        if (QFileInfo(locked).isWritable())
            QSKIP("running with rights that ignore file permissions");
        tk::SettingsStore store(locked + QStringLiteral("/settings.ini"));
        QVERIFY(!store.isOpen());
        QVERIFY(!store.errorText().isEmpty());
        // A write to a store that is not open reports false when awaited.
        QVERIFY(!saved(store.setBool(QStringLiteral("x"), true)));
    }

    void theWritesOfOneTurnAreSavedTogether()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        tk::SettingsStore store(path);
        QSignalSpy written(&store, &tk::SettingsStore::written);
        // All three writes are made in the same turn, before any wait runs the loop.
        const tk::SettingsWrite first = store.setString(QStringLiteral("user_id"), QStringLiteral("7"));
        store.setBool(QStringLiteral("is_admin_key"), true);
        const tk::SettingsWrite last = store.remove(QStringLiteral("user_id"));
        // In the store at once, on disk only when the loop comes round.
        QVERIFY(!store.contains(QStringLiteral("user_id")));
        QCOMPARE(store.getBool(QStringLiteral("is_admin_key")), std::optional<bool>(true));
        QVERIFY(!fileText(path).contains("is_admin_key"));
        QVERIFY(written.isEmpty());

        // Awaiting the last write runs the loop once; the single save covers all three writes.
        QVERIFY(saved(last));
        // The first write already belongs to the finished save, so awaiting it returns true at
        // once.
        QVERIFY(saved(first)); // the same save
        QVERIFY(fileText(path).contains("is_admin_key=true"));
        // One written signal per write, in order; the third carries the removed key as its first
        // argument.
        QCOMPARE(written.size(), 3);
        QCOMPARE(written.at(2).at(0).toString(), QStringLiteral("user_id"));

        // A write after that save waits for the next one.
        const tk::SettingsWrite next = store.setString(QStringLiteral("theme"), QStringLiteral("dark"));
        QVERIFY(!fileText(path).contains("theme"));
        QVERIFY(saved(next));
        QVERIFY(fileText(path).contains("theme=dark"));
    }

    void everyWriteOfAFailedSaveReportsIt()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("gone"));
        tk::SettingsStore store(folder + QStringLiteral("/settings.ini"));
        // The store opened while the folder existed; the folder is replaced only afterwards.
        QVERIFY(store.isOpen());
        // The folder becomes a file: no save can reach it any more.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QSignalSpy written(&store, &tk::SettingsStore::written);
        const tk::SettingsWrite a = store.setString(QStringLiteral("user_id"), QStringLiteral("7"));
        const tk::SettingsWrite b = store.setBool(QStringLiteral("remember me"), true);
        QVERIFY(!saved(b));
        QVERIFY(!saved(a));
        // A failed save emits no written signal for any of its writes, and each of them awaits
        // false.
        QVERIFY(written.isEmpty());
        // What was written still reads back for the rest of the run.
        QCOMPARE(store.getBool(QStringLiteral("remember me")), std::optional<bool>(true));
    }

    void pendingWritesAreSavedWhenTheProgramEnds_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("exit() with the store never destroyed") << QByteArray("exit");
        QTest::newRow("return from main, the store never destroyed") << QByteArray("return");
        QTest::newRow("the store destroyed") << QByteArray("destroyed");
    }
    void pendingWritesAreSavedWhenTheProgramEnds()
    {
        QFETCH(QByteArray, how);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable makes the child's main take the storeAndEnd path, with the value choosing
        // how it ends.
        env.insert(QStringLiteral("NORVEX_STORE_AND_END"), QString::fromLatin1(how));
        env.insert(QStringLiteral("NORVEX_SETTINGS_FILE"), path);
        child.setProcessEnvironment(env);
        // The child is this same executable, started with no arguments.
        child.start(QCoreApplication::applicationFilePath(), {});
        // Waits up to 60000 ms for the child to finish.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        tk::SettingsStore store(path);
        // The value the child wrote before ending must be in the file, and equal to the name of
        // the way it ended.
        QCOMPARE(store.getString(QStringLiteral("ended")), std::optional<QString>(QString::fromLatin1(how)));
    }

    void aDirectoryInPlaceOfTheFileIsNotOpen()
    {
        QTemporaryDir dir;
        // A folder takes the file's name, so the store cannot open it as a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.ini")));
        tk::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        QVERIFY(!store.isOpen());
    }

    void withoutASystemStoreTheTokenStaysInMemoryOnly()
    {
        // No session bus: the system offers no credential storage.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QTemporaryDir home;
        // HOME and both XDG folders point into the temporary folder, so any file the store writes
        // lands where the scan below looks.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toLocal8Bit());

        tk::KeychainCredentialStore store(QStringLiteral("NORVEX Workspace test"));
        // Expects an info message matching this pattern when storage is not available.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no credential storage"));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token-123"))));
        QVERIFY(store.usingFallback());
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("access_token"))),
                 std::optional<QString>(QStringLiteral("secret-token-123")));
        QVERIFY(QCoro::waitFor(store.remove(QStringLiteral("access_token"))));
        QVERIFY(!QCoro::waitFor(store.read(QStringLiteral("access_token"))));

        // Nothing of the secret reached a file.
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token-123"))));
        // Every file, hidden ones included, in every subfolder of the temporary home.
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("secret-token-123"), qPrintable(f.fileName()));
        }
    }
};

int main(int argc, char **argv)
{
    // Child role: the parent's test sets this variable before starting the same executable.
    if (const QByteArray how = qgetenv("NORVEX_STORE_AND_END"); !how.isEmpty()) {
        // The application is created on the heap and never deleted, so no application destructor
        // runs when the child ends.
        auto *app = new QCoreApplication(argc, argv);
        Q_UNUSED(app);
        return storeAndEnd(QString::fromLocal8Bit(qgetenv("NORVEX_SETTINGS_FILE")), how);
    }
    QApplication app(argc, argv);
    StorageTest test;
    // Sets the source path that QTest uses to find test data relative to this file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_storage.moc"
