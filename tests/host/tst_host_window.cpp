// The host's windows through the OS layer on Qt, on two offscreen screens: "wide" at 150 %
// (DPI 144) from (0, 0) and "plain" at 100 % from x 3840, both in physical pixels.

#include "engine_window.h"
#include "project_record.h"
#include "startup.h"
#include "win32_window.h"

#include "os/os.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QLibrary>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using norvex::host::EngineWindow;
using norvex::host::ProjectRecord;
using norvex::host::Win32Window;

namespace {

// Drives the host's window classes, Win32Window and EngineWindow, through the OS layer and checks
// what Qt then holds: the top-level widget found by its object name, its geometry and pixel ratio,
// the messages the window object receives, the title-bar theme read from a registry file, and the
// engine view inside it. initTestCase points NORVEX_USER_REGISTRY at one temporary file, and init
// rewrites it with no theme value before every test. cleanup flushes deferred deletes and then
// demands that no host window, no live window object and no registered window class remain. The
// tests create their windows at origin with size, in logical units.
const Win32Window::Point origin{10, 10};
const Win32Window::Size size{1280, 720};

// Collects every top-level widget named norvexTopLevelWindow, which is how the tests find the
// widgets the window layer makes; other top levels, such as dialogs, are left out.
QList<QWidget *> hostWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("norvexTopLevelWindow"))
            windows << widget;
    return windows;
}

// Returns the host window only when exactly one exists, so a test that left an extra window behind
// gets null rather than an arbitrary one.
QWidget *theHostWindow()
{
    const QList<QWidget *> windows = hostWindows();
    return windows.size() == 1 ? windows.constFirst() : nullptr;
}

norvex::os::Rect clientRectOf(QWidget *window)
{
    // Starts at -1 on every side so that a getClientRect call that writes nothing shows up as a
    // rectangle no test expects.
    norvex::os::Rect rect{-1, -1, -1, -1};
    norvex::os::getClientRect(static_cast<QWidget *>(window), &rect);
    return rect;
}

QRect asQRect(const norvex::os::Rect &rect)
{
    // The OS rectangle excludes its right and bottom edges, while QRect's two-point constructor
    // includes both corners, hence the minus one: {0, 0, 1920, 1080} becomes QRect(0, 0, 1920,
    // 1080), 1920 wide.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// Builds the project an EngineWindow starts from; the default library is the test application, and
// another path lets a test name one that does not exist.
ProjectRecord testProject(const QString &appLibrary = QStringLiteral(NORVEX_TEST_APP_LIBRARY))
{
    ProjectRecord project;
    project.assetsPath = QDir::tempPath().toStdString();
    project.icuDataPath = "icudtl.dat";
    project.appLibraryPath = appLibrary.toStdString();
    return project;
}

void showTestAppRoot()
{
    // Resolves an exported function of the test application's library and calls it to show its
    // root. QVERIFY here returns only from this helper, so the calling test goes on after a
    // failure.
    QLibrary app(QStringLiteral(NORVEX_TEST_APP_LIBRARY));
    auto show = reinterpret_cast<void (*)()>(app.resolve("norvex_test_app_show_root"));
    QVERIFY(show);
    show();
}

// Keeps the messages that reach the window object, in their order.
class RecordingWindow : public Win32Window {
public:
    // Message numbers in arrival order, read and cleared by the tests between steps.
    QList<std::uint32_t> messages;

protected:
    norvex::os::MessageResult handleMessage(norvex::os::WindowHandle window, std::uint32_t message,
                                            norvex::os::WParam wparam, norvex::os::LParam lparam) override
    {
        // Records first and then forwards to the base class, so the window still behaves as a
        // plain Win32Window.
        messages << message;
        return Win32Window::handleMessage(window, message, wparam, lparam);
    }
};

QString anyFontFile()
{
    // Finds any TrueType file under /usr/share/fonts; an empty result lets the font-change check
    // be skipped on a machine without one.
    QDirIterator fonts(QStringLiteral("/usr/share/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    return fonts.hasNext() ? fonts.next() : QString();
}

} // namespace

// Each test slot runs between init and cleanup; the temporary config directory lives for the whole
// run and holds the registry file.
class TestHostWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _config;
    // Path of user.reg inside _config, fixed once in initTestCase.
    QString _registry;

    // Rewrites the registry file in .reg text form with the Personalize key; an empty argument
    // leaves AppsUseLightTheme out, otherwise the bytes go in as its value, such as
    // dword:00000001. QSaveFile replaces the file only at commit, so a reader never sees half a
    // file.
    void writeRegistry(const QByteArray &lightThemeData)
    {
        QSaveFile file(_registry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize]\n");
        if (!lightThemeData.isEmpty())
            file.write("\"AppsUseLightTheme\"=" + lightThemeData + "\n");
        QVERIFY(file.commit());
    }

private slots:
    void initTestCase()
    {
        // One registry file for the whole run: the window layer follows the file it found first.
        _registry = _config.filePath(QStringLiteral("user.reg"));
        qputenv("NORVEX_USER_REGISTRY", _registry.toLocal8Bit());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Both screens come from the offscreen configuration file set in main, and the tests need
        // both.
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void init()
    {
        // Every test starts from a registry with no theme value and without
        // NORVEX_TEST_DEFER_ROOT, which only hiddenUntilTheFirstFrame sets.
        writeRegistry(QByteArray());
        qunsetenv("NORVEX_TEST_DEFER_ROOT");
    }

    void cleanup()
    {
        // Closed windows are deleted later; delivering DeferredDelete first lets the checks below
        // see what really remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(hostWindows().isEmpty());
        // The window class registration must go with the last window object, as
        // lastWindowObjectUnregistersTheClass shows step by step.
        QCOMPARE(Win32Window::liveWindows(), 0);
        QVERIFY(!Win32Window::isWindowClassRegistered());
    }

    void createsWindowScaledToItsMonitor_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("logicalGeometry");
        QTest::addColumn<QRect>("clientRect");
        // x 10 lands on the wide screen, where 1280 x 720 logical gives 1920 x 1080 client pixels
        // at ratio 1.5; x 4000 lies on the plain screen beyond 3840, where logical and physical
        // sizes agree.
        QTest::newRow("150 %") << 10 << 1.5 << QRect(10, 10, 1280, 720) << QRect(0, 0, 1920, 1080);
        QTest::newRow("100 %") << 4000 << 1.0 << QRect(4000, 10, 1280, 720) << QRect(0, 0, 1280, 720);
    }

    void createsWindowScaledToItsMonitor()
    {
        QFETCH(int, x);
        QFETCH(double, ratio);
        QFETCH(QRect, logicalGeometry);
        QFETCH(QRect, clientRect);
        Win32Window window;
        // create leaves the window hidden, as the last check of this test asserts.
        QVERIFY(window.create("NORVEX Workspace", {x, origin.y}, size));
        QWidget *widget = theHostWindow();
        QVERIFY(widget);
        QCOMPARE(widget->windowTitle(), QStringLiteral("NORVEX Workspace"));
        QCOMPARE(widget->devicePixelRatioF(), ratio);
        // Qt keeps a screen's origin in physical pixels: at (0, 0) logical (10, 10) is (15, 15).
        QCOMPARE(widget->geometry(), logicalGeometry);
        QCOMPARE(asQRect(window.clientRect()), clientRect);
        QVERIFY(!widget->isVisible());
    }

    void windowEventsArriveAsMessages()
    {
        namespace message = norvex::os::message;
        RecordingWindow window;
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        QWidget *widget = theHostWindow();
        // The create message arrives inside create, before it returns, so it already heads the
        // list.
        QCOMPARE(window.messages.value(0), message::create);

        window.messages.clear();
        window.show();
        // Showing is asynchronous, so the size message is waited for rather than expected at once.
        QTRY_VERIFY(window.messages.contains(message::size));

        const QString font = anyFontFile();
        if (!font.isEmpty()) {
            window.messages.clear();
            const int id = QFontDatabase::addApplicationFont(font);
            QVERIFY(id >= 0);
            // Adding an application font makes the window receive fontChange; the font is removed
            // again so later tests see the original font set.
            QTRY_VERIFY(window.messages.contains(message::fontChange));
            QFontDatabase::removeApplicationFont(id);
        }

        window.messages.clear();
        widget->close();
        // Closing yields exactly these three messages in this order, with nothing in between.
        QCOMPARE(window.messages, (QList<std::uint32_t>{message::close, message::destroy, message::nonClientDestroy}));
    }

    void dpiChangeTakesTheSuggestedRect()
    {
        Win32Window window;
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        QWidget *widget = theHostWindow();
        // A physical-pixel rectangle as suggested on a DPI change: left 30, top 60, 1500 x 900.
        norvex::os::Rect suggested{30, 60, 30 + 1500, 60 + 900};
        // wparam carries the new DPI in both 16-bit halves, 144 for x and for y, and lparam points
        // at the suggested rectangle; the procedure must answer 0.
        QCOMPARE(Win32Window::windowProcedure(widget, norvex::os::message::dpiChanged, 144 | (144 << 16),
                                              reinterpret_cast<norvex::os::LParam>(&suggested)),
                 0);
        // At 150 % the physical rectangle becomes logical by dividing by 1.5: 30, 60, 1500, 900
        // give 20, 40, 1000, 600.
        QCOMPARE(widget->geometry(), QRect(20, 40, 1000, 600));
        // The client area takes the suggested size in full physical pixels.
        QCOMPARE(asQRect(clientRectOf(widget)), QRect(0, 0, 1500, 900));
    }

    void hiddenUntilTheFirstFrame()
    {
        // With this variable set the test application holds back its root, so the window has no
        // first frame yet.
        qputenv("NORVEX_TEST_DEFER_ROOT", "1");
        EngineWindow window(testProject());
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        QWidget *widget = theHostWindow();
        QVERIFY(widget);
        // A fixed wait gives an early show time to happen; the window must still be hidden after
        // it.
        QTest::qWait(200);
        QVERIFY(!widget->isVisible());
        // Once the root is shown, a frame comes and the window becomes visible.
        showTestAppRoot();
        QTRY_VERIFY(widget->isVisible());
    }

    // For a watcher of the start (the start-up benchmark): each frame the window shows, once the
    // window is shown, with the painted widgets' names; the engine's picture before the show is
    // no frame on screen.
    void framesOnScreenAreReportedWhenAskedFor()
    {
        // A non-blocking pipe: the window layer writes its frame report to the write end named in
        // NORVEX_FRAME_REPORT_FD, and the test drains the read end without ever blocking.
        int fds[2];
        QVERIFY(pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0);
        qputenv("NORVEX_FRAME_REPORT_FD", QByteArray::number(fds[1]));
        QByteArray report;
        {
            EngineWindow window(testProject());
            QVERIFY(window.create("NORVEX Workspace", origin, size));
            // The report still arrives after this, so the descriptor is taken by create; windows
            // made later in the run get no report.
            qunsetenv("NORVEX_FRAME_REPORT_FD");
            QWidget *widget = theHostWindow();
            QVERIFY(widget);
            // The first paint of a shown window: the first frame on screen.
            long long paintedNs = -1;
            // Records the time of the first paint event of any widget whose window is visible, in
            // nanoseconds on the steady clock, the clock the reported frame time is compared with.
            class PaintWatch : public QObject {
            public:
                explicit PaintWatch(long long *at) : m_at(at) {}
                bool eventFilter(QObject *watched, QEvent *event) override
                {
                    if (event->type() == QEvent::Paint && *m_at < 0 && watched->isWidgetType() &&
                        static_cast<QWidget *>(watched)->window()->isVisible())
                        *m_at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
                    // Never consumes the event; it only watches.
                    return false;
                }

            private:
                long long *m_at;
            } watch(&paintedNs);
            // Installed on the application, so it sees the paint events of every widget.
            qApp->installEventFilter(&watch);
            QTRY_VERIFY(widget->isVisible());
            // Drains whatever is in the pipe into report; on an empty pipe read returns -1, which
            // ends the loop. Done once the root's name has shown up.
            auto readAll = [&] {
                char chunk[4096];
                for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;)
                    report.append(chunk, got);
                return report.contains("testAppRoot");
            };
            QTRY_VERIFY(readAll());
            // The first report line split at tabs: its first field is "frame <time> <number>", the
            // rest are names of painted widgets.
            const QList<QByteArray> first = report.left(report.indexOf('\n')).split('\t');
            const QList<QByteArray> figures = first.front().split(' ');
            QCOMPARE(figures.size(), 3);
            QCOMPARE(figures[0], QByteArray("frame"));
            QVERIFY(paintedNs > 0);
            // The reported frame may not precede the first paint of the shown window, so a picture
            // made before the show cannot pass as the first frame.
            QVERIFY(figures[1].toLongLong() >= paintedNs);
            QVERIFY(figures[2].toLong() > 0);
            QVERIFY2(first.contains("testAppRoot"), report.constData());
        }
        ::close(fds[0]);
        ::close(fds[1]);
    }

    void contentFillsTheClientArea()
    {
        EngineWindow window(testProject());
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        QWidget *widget = theHostWindow();
        QTRY_VERIFY(widget->isVisible());
        // engineView is the engine's content widget: a direct child that fills the window and
        // holds its focus.
        auto *view = widget->findChild<QWidget *>(QStringLiteral("engineView"));
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), widget);
        QCOMPARE(view->geometry(), widget->rect());
        QCOMPARE(widget->focusWidget(), view);

        // resize takes logical units; on the wide screen 900 x 500 gives a client area of 1350 x
        // 750 physical pixels.
        widget->resize(900, 500);
        QTRY_COMPARE(view->geometry(), QRect(0, 0, 900, 500));
        QCOMPARE(asQRect(window.clientRect()), QRect(0, 0, 1350, 750));

        // Dragged onto the 100 % screen: the window keeps its logical size, and the content
        // still fills it.
        widget->move(4000, 100);
        // Moving to x 4000 crosses onto the plain screen; the ratio and the client size follow
        // asynchronously, hence the waits.
        QTRY_COMPARE(widget->devicePixelRatioF(), 1.0);
        QTRY_COMPARE(asQRect(window.clientRect()), QRect(0, 0, 900, 500));
        QCOMPARE(view->geometry(), widget->rect());
    }

    void titleBarFollowsTheUserTheme_data()
    {
        QTest::addColumn<QByteArray>("lightThemeData");
        QTest::addColumn<QByteArray>("variant");
        // dword 0 makes the title bar dark and 1 light; a missing or non-dword value leaves
        // _GTK_THEME_VARIANT unset, which reads back as an empty QByteArray.
        QTest::newRow("0: dark") << QByteArray("dword:00000000") << QByteArray("dark");
        QTest::newRow("1: light") << QByteArray("dword:00000001") << QByteArray("light");
        QTest::newRow("missing: unchanged") << QByteArray() << QByteArray();
        QTest::newRow("not a dword: unchanged") << QByteArray("\"0\"") << QByteArray();
    }

    void titleBarFollowsTheUserTheme()
    {
        QFETCH(QByteArray, lightThemeData);
        QFETCH(QByteArray, variant);
        writeRegistry(lightThemeData);
        Win32Window window;
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        // The variant sits as a dynamic property on the host widget.
        QCOMPARE(theHostWindow()->property("_GTK_THEME_VARIANT").toByteArray(), variant);
    }

    void titleBarFollowsASwitchWhileRunning()
    {
        writeRegistry("dword:00000001");
        Win32Window window;
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        QWidget *widget = theHostWindow();
        QCOMPARE(widget->property("_GTK_THEME_VARIANT").toByteArray(), QByteArray("light"));
        // A rewrite of the file while the window lives must reach it, so the change is waited for.
        writeRegistry("dword:00000000");
        QTRY_COMPARE(widget->property("_GTK_THEME_VARIANT").toByteArray(), QByteArray("dark"));
    }

    void missingApplicationFailsTheCreation()
    {
        // An application library path inside the temporary directory where no file exists.
        auto window = std::make_unique<EngineWindow>(testProject(_config.filePath(QStringLiteral("data/app.so"))));
        QVERIFY(!window->create("NORVEX Workspace", origin, size));
        // A failed create still leaves one hidden host window behind while the object lives.
        QVERIFY(!theHostWindow()->isVisible());
        // Destroying the object before cleanup must take that window away too.
        window.reset();
        // cleanup() checks that nothing of the window is left.
    }

    void closingDestroysTheEngineAndEndsTheLoop()
    {
        EngineWindow window(testProject());
        QVERIFY(window.create("NORVEX Workspace", origin, size));
        // With quit on close, closing the window ends the message loop.
        window.enableQuitOnClose(true);
        // QPointer turns null once its widget is deleted, which tells what the close destroyed.
        QPointer<QWidget> widget = theHostWindow();
        QTRY_VERIFY(widget->isVisible());
        QPointer<QWidget> view = widget->findChild<QWidget *>(QStringLiteral("engineView"));
        QVERIFY(view);

        // Queued, so the close happens inside the loop started on the next line.
        QTimer::singleShot(0, widget, [widget] { widget->close(); });
        // The loop returns 0 after the close; by then the engine view is gone, while the window
        // itself goes only when its deferred delete is delivered.
        QCOMPARE(norvex::host::runMessageLoop(), 0);
        QVERIFY(view.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(widget.isNull());
    }

    void lastWindowObjectUnregistersTheClass()
    {
        {
            // A window object counts as live from construction, before any create.
            Win32Window first;
            Win32Window second;
            QCOMPARE(Win32Window::liveWindows(), 2);
            QVERIFY(first.create("NORVEX Workspace", origin, size));
            // The replaced window is deleted later, hence the DeferredDelete flush before counting
            // two.
            QVERIFY(first.create("NORVEX Workspace", origin, size)); // replaces its earlier window
            QVERIFY(second.create("NORVEX Workspace", origin, size));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(hostWindows().size(), 2);
            // With the second object still alive the class stays registered; it goes only when
            // both objects end at the closing brace.
            first.destroy();
            QVERIFY(Win32Window::isWindowClassRegistered());
        }
        QVERIFY(!Win32Window::isWindowClassRegistered());
    }
};

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the offscreen platform reads the two screens from the
    // configuration file.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" NORVEX_TEST_SCREENS);
    QApplication app(argc, argv);
    TestHostWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_window.moc"
