// The four native plug-ins as the application reaches them: through the engine's message
// channels, after the host registered them with an engine running the test application.

#include "native_plugins.h"

#include "norvex/app_host.h"
#include "norvex/engine.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using Kind = norvex::MethodResult::Kind;

// Stands for the user's browser and mail program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Starts a view controller running the test application, registers the native plug-ins with
    // its engine, and calls their channels through the test application's AppHost, checking each
    // reply's kind, JSON and error code. call waits up to five seconds for an answer; withDialog
    // also finds the visible file dialog the call opens and lets a lambda accept or reject it. URL
    // handlers for every tested scheme point at UrlRecorder, so launches are recorded instead of
    // opened, and init clears the record before each test.
    QList<QUrl> opened;
public slots:
    // The slot named open, the name given to setUrlHandler.
    void open(const QUrl &url) { opened << url; }
};

class TestPlugins : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _home;
    NorvexViewControllerRef _controller = nullptr;
    norvex::AppHost *_app = nullptr;
    UrlRecorder _recorder;

    // The callback writes result and answered through references; if no answer comes within 5000
    // ms a warning is printed and a default MethodResult is returned.
    norvex::MethodResult call(const char *channel, const char *method, const QByteArray &arguments = "null")
    {
        norvex::MethodResult result;
        bool answered = false;
        _app->invokeMethod(QString::fromLatin1(channel), QString::fromLatin1(method), arguments,
                           [&](const norvex::MethodResult &reply) {
                               result = reply;
                               answered = true;
                           });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            qWarning("no answer from %s %s", channel, method);
        return result;
    }

    // Opens a file dialog through the channel, lets `answer` work it, and returns the reply.
    template <typename Answer>
    norvex::MethodResult withDialog(const char *method, const QByteArray &arguments, Answer answer)
    {
        norvex::MethodResult result;
        bool answered = false;
        _app->invokeMethod(QStringLiteral("norvex/file_selector"), QString::fromLatin1(method), arguments,
                           [&](const norvex::MethodResult &reply) {
                               result = reply;
                               answered = true;
                           });
        // The dialog is found as a visible top level named fileSelectorDialog, waited for with the
        // default timeout.
        QFileDialog *dialog = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("fileSelectorDialog") && widget->isVisible())
                    dialog = qobject_cast<QFileDialog *>(widget);
            return dialog != nullptr;
        });
        // Without a dialog the call's result is returned as it stands.
        if (!dialog) {
            qWarning("no file dialog for %s", method);
            return result;
        }
        // A QCOMPARE failing inside answer returns only from the lambda, so the reply is still
        // waited for afterwards.
        answer(dialog);
        (void)QTest::qWaitFor([&] { return answered; }, 5000);
        return result;
    }

    static QByteArray json(const QString &text)
    {
        // Encodes text as a JSON string literal: "abc" becomes {"v":"abc"}, mid(5) cuts the five
        // bytes {"v": and chopped(1) the closing brace, leaving "abc" with quotes and JSON
        // escaping.
        return QJsonDocument(QJsonObject{{QStringLiteral("v"), text}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
    }

private slots:
    void initTestCase()
    {
        // Set before the engine starts, so the application support folder lands under _home.
        qputenv("XDG_DATA_HOME", _home.filePath(QStringLiteral("data")).toLocal8Bit());
        NorvexProjectRecord project{};
        project.struct_size = sizeof project;
        project.assets_path = "assets";
        project.icu_data_path = "icudtl.dat";
        project.app_library_path = NORVEX_TEST_APP_LIBRARY;
        _controller = NorvexViewControllerCreate(800, 600, &project);
        QVERIFY(_controller);
        // The plug-ins are registered on the engine before any call is made.
        norvex::host::registerNativePlugins(NorvexViewControllerGetEngine(_controller));
        QLibrary app(QStringLiteral(NORVEX_TEST_APP_LIBRARY));
        // The AppHost comes from the test application's library, and every call goes out through
        // its invokeMethod.
        auto appHost = reinterpret_cast<norvex::AppHost *(*)()>(app.resolve("norvex_test_app_host"));
        QVERIFY(appHost);
        _app = appHost();
        QVERIFY(_app);
        // Refused schemes go to the recorder too, so a refused URL that still got opened would
        // show up in opened.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &_recorder, "open");
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        NorvexViewControllerRelease(_controller);
    }

    void init() { _recorder.opened.clear(); }

    void unknownMethodsAreNotImplemented_data()
    {
        QTest::addColumn<QByteArray>("channel");
        // One row per channel, named after it.
        for (const char *channel : {"norvex/connectivity", "norvex/file_selector", "norvex/utility", "norvex/url_launcher"})
            QTest::newRow(channel) << QByteArray(channel);
    }

    void unknownMethodsAreNotImplemented()
    {
        QFETCH(QByteArray, channel);
        QCOMPARE(call(channel.constData(), "noSuchMethod").kind, Kind::NotImplemented);
    }

    void connectivityTellsReachabilityAndTransport()
    {
        const norvex::MethodResult result = call("norvex/connectivity", "check");
        QCOMPARE(result.kind, Kind::Success);
        const QJsonObject state = QJsonDocument::fromJson(result.json).object();
        // Any of these values passes, since the machine's actual network decides which one comes
        // back.
        const QStringList reachabilities{"online", "site", "local", "disconnected", "unknown"};
        const QStringList transports{"ethernet", "wifi", "cellular", "bluetooth", "unknown"};
        QVERIFY2(reachabilities.contains(state.value(QStringLiteral("reachability")).toString()), result.json);
        QVERIFY2(transports.contains(state.value(QStringLiteral("transport")).toString()), result.json);
    }

    void utilityAnswersFactsAndFolders()
    {
        // Replies are JSON, so the expectations go through json() to get the same escaping.
        QCOMPARE(call("norvex/utility", "getPlatformVersion").json, json(QSysInfo::prettyProductName()));
        QCOMPARE(call("norvex/utility", "getTemporaryDirectory").json, json(QDir::toNativeSeparators(QDir::tempPath())));
        const norvex::MethodResult support = call("norvex/utility", "getApplicationSupportDirectory");
        QCOMPARE(support.kind, Kind::Success);
        // The reply is a bare JSON string; wrapping it in brackets gives an array QJsonDocument
        // can parse.
        const QString path = QJsonDocument::fromJson("[" + support.json + "]").array().at(0).toString();
        // The folder must lie under the XDG_DATA_HOME set in initTestCase and exist after the
        // call.
        QVERIFY2(path.startsWith(_home.path()), qPrintable(path));
        QVERIFY(QDir(path).exists());
    }

    void urlLauncherOpensOnlyWebAndMailLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("launchable");
        // Only http and https with a host and mailto with an address are launchable, in any letter
        // case; other schemes, missing parts, an empty text and a space in the host are refused.
        QTest::newRow("https") << "https://workspace.norvex.example/invoices?id=7" << true;
        QTest::newRow("http") << "http://127.0.0.1:8084/" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.COM" << true;
        QTest::newRow("mailto") << "mailto:support@norvex.example?subject=Ticket" << true;
        QTest::newRow("https without a host") << "https:///path" << false;
        QTest::newRow("mailto without an address") << "mailto:" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.com/file" << false;
        QTest::newRow("program scheme") << "ms-settings:privacy" << false;
        QTest::newRow("no scheme") << "example.com" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("malformed") << "https://exa mple.com" << false;
    }

    void urlLauncherOpensOnlyWebAndMailLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, launchable);
        // The URL goes in as {"url":"..."} with JSON escaping.
        const QByteArray arguments = "{\"url\":" + json(url) + "}";
        const norvex::MethodResult can = call("norvex/url_launcher", "canLaunch", arguments);
        QCOMPARE(can.kind, Kind::Success);
        QCOMPARE(can.json, launchable ? QByteArray("true") : QByteArray("false"));

        const norvex::MethodResult launched = call("norvex/url_launcher", "launch", arguments);
        if (launchable) {
            QCOMPARE(launched.kind, Kind::Success);
            QCOMPARE(launched.json, QByteArray("true"));
            // Exactly one open, of the same URL.
            QCOMPARE(_recorder.opened, QList<QUrl>{QUrl(url)});
        } else {
            QCOMPARE(launched.kind, Kind::Error);
            // A refusal is an error with code refused, and nothing reaches the recorder.
            QCOMPARE(launched.errorCode, QStringLiteral("refused"));
            QVERIFY(_recorder.opened.isEmpty());
        }
    }

    void urlLauncherNeedsAUrlText_data()
    {
        QTest::addColumn<QByteArray>("arguments");
        // A null, an unparsable text, a number and an array must all give bad_arguments before
        // anything is opened.
        QTest::newRow("none") << QByteArray("null");
        QTest::newRow("not JSON") << QByteArray("{url:");
        QTest::newRow("not a text") << QByteArray("{\"url\":42}");
        QTest::newRow("a list") << QByteArray("[\"https://example.com\"]");
    }

    void urlLauncherNeedsAUrlText()
    {
        QFETCH(QByteArray, arguments);
        const norvex::MethodResult result = call("norvex/url_launcher", "launch", arguments);
        QCOMPARE(result.kind, Kind::Error);
        QCOMPARE(result.errorCode, QStringLiteral("bad_arguments"));
        QVERIFY(_recorder.opened.isEmpty());
    }

    void fileSelectorOpensAFile()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("notes.txt"));
        // Creates an empty file, so the dialog has an existing file to select.
        QFile(file).open(QIODevice::WriteOnly);
        // One extension written with a dot and one without; both must come out as *.txt *.md in
        // the name filter.
        const QByteArray arguments = "{\"initialDirectory\":" + json(folder.path()) +
                                     ",\"acceptedTypeGroups\":[{\"label\":\"Text\",\"extensions\":[\".txt\",\"md\"]}]"
                                     ",\"confirmButtonText\":\"Attach\"}";
        const norvex::MethodResult result = withDialog("openFile", arguments, [&](QFileDialog *dialog) {
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Text (*.txt *.md)")});
            QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
            QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("Attach"));
            // The dialog must be parented to the view's native window.
            QCOMPARE(dialog->parentWidget(),
                     static_cast<QWidget *>(NorvexViewGetNativeWindow(NorvexViewControllerGetView(_controller))));
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog checks the selection
        });
        QCOMPARE(result.kind, Kind::Success);
        QCOMPARE(result.json, json(QDir::toNativeSeparators(file)));
    }

    void fileSelectorAnswersACancel_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("answer");
        // A cancel answers null, except openFiles, which answers an empty list.
        QTest::newRow("openFile") << QByteArray("openFile") << QByteArray("null");
        QTest::newRow("openFiles") << QByteArray("openFiles") << QByteArray("[]");
        QTest::newRow("getSavePath") << QByteArray("getSavePath") << QByteArray("null");
        QTest::newRow("getDirectoryPath") << QByteArray("getDirectoryPath") << QByteArray("null");
    }

    void fileSelectorAnswersACancel()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, answer);
        const norvex::MethodResult result = withDialog(method.constData(), "{}", [](QFileDialog *dialog) { dialog->reject(); });
        QCOMPARE(result.kind, Kind::Success);
        QCOMPARE(result.json, answer);
    }

    void fileSelectorChoosesWhereToSave()
    {
        QTemporaryDir folder;
        // suggestedName must come preselected inside initialDirectory.
        const QByteArray arguments = "{\"initialDirectory\":" + json(folder.path()) + ",\"suggestedName\":\"report.pdf\"}";
        const norvex::MethodResult result = withDialog("getSavePath", arguments, [&](QFileDialog *dialog) {
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->selectedFiles().value(0), folder.filePath(QStringLiteral("report.pdf")));
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog checks the selection
        });
        // The chosen path comes back with native separators.
        QCOMPARE(result.json, json(QDir::toNativeSeparators(folder.filePath(QStringLiteral("report.pdf")))));
    }

    void fileSelectorRefusesArgumentsThatAreNoObject()
    {
        // A JSON array instead of an object must be refused with bad_arguments.
        const norvex::MethodResult result = call("norvex/file_selector", "openFile", "[1, 2]");
        QCOMPARE(result.kind, Kind::Error);
        QCOMPARE(result.errorCode, QStringLiteral("bad_arguments"));
    }
};

QTEST_MAIN(TestPlugins)
#include "tst_plugins.moc"
