// Start-up benchmark: the time from process start to the splash screen's first drawn frame and
// to the hub's first drawn frame with the demo staff user remembered, and the peak memory at
// those moments, beside the same figures for a bare Qt window. The hub's time is shown with the
// splash screen's fixed pause apart from the rest. Each figure is the median of several runs of
// a fresh process.
//
//   norvex-bench-startup            runs all and prints the comparison
//   norvex-bench-startup --bare     one bare window (child)
//   norvex-bench-startup --splash|--app URL TOKEN SETTINGS   one application start (child)

#include "core/route/route_helper.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "my_app.h"
#include "norvex/app_host.h"
#include "server.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reports the first paint of `isFrame` widgets, once, and ends the process.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(std::function<bool(QObject *)> isFrame) : m_isFrame(std::move(isFrame)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done && m_isFrame(watched)) {
            m_done = true;
            // After this paint has been handled, the frame is drawn.
            QTimer::singleShot(0, [] {
                std::printf("frame %ld\n", peakKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_isFrame;
    bool m_done = false;
};

int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    FrameWatch watch([&window](QObject *o) { return o == &window; });
    app.installEventFilter(&watch);
    window.show();
    return app.exec();
}

class Host : public norvex::AppHost {
public:
    QWidget window;
    QStringList entryArguments() const override { return {}; }
    QString assetsPath() const override { return QString::fromLocal8Bit(qgetenv("NORVEX_ASSETS_DIR")); }
    void runApp(QWidget *root) override
    {
        root->setParent(&window);
        window.resize(1280, 720);
        root->resize(window.size());
        window.show();
    }
    void invokeMethod(const QString &, const QString &, const QByteArray &,
                      std::function<void(const norvex::MethodResult &)> reply) override
    {
        reply({});
    }
    void exit(int code) override { std::exit(code); }
};

// The splash screen's pause, as this run saw it: from the controller's last change before the
// routing (the handled reply) to the route leaving the splash screen.
class PauseWatch : public QObject {
public:
    PauseWatch()
    {
        m_clock.start();
        connect(&tk::nav(), &tk::Navigator::routeChanged, this, [this] {
            if (auto *c = tk::registry().isRegistered<SplashController>() ? tk::registry().find<SplashController>()
                                                                           : nullptr;
                c && c != m_controller) {
                m_controller = c;
                connect(c, &tk::Controller::changed, this, [this] { m_lastChange = m_clock.elapsed(); });
            }
            if (tk::nav().current() != RouteHelper::splashScreen && m_lastChange >= 0 && m_pause < 0) {
                m_pause = m_clock.elapsed() - m_lastChange;
                std::printf("pause %lld\n", (long long)m_pause);
                std::fflush(stdout);
            }
        });
    }

private:
    QElapsedTimer m_clock;
    QPointer<SplashController> m_controller;
    qint64 m_lastChange = -1;
    qint64 m_pause = -1;
};

int application(int argc, char **argv, bool splashOnly, const QString &token, const QString &settings)
{
    QApplication app(argc, argv);
    qputenv("NORVEX_SETTINGS_FILE", settings.toLocal8Bit());
    auto *credentials = new tk::MemoryCredentialStore;
    tk::CredentialStore::setInstance(credentials);
    QCoro::waitFor(credentials->write(QStringLiteral("access_token"), token));
    Host host;
    auto onPage = [](QObject *o) {
        QWidget *page = tk::nav().currentPage();
        auto *w = qobject_cast<QWidget *>(o);
        return page && w && (w == page || page->isAncestorOf(w));
    };
    // The splash screen's first frame; or the hub's first frame with its dashboard in: the
    // loader gone, the hub page painting.
    FrameWatch watch([splashOnly, onPage](QObject *o) {
        if (splashOnly)
            return tk::nav().current() == RouteHelper::splashScreen && onPage(o);
        if (tk::nav().current() != QLatin1String("/dashboard_screen"))
            return false;
        auto *c = tk::registry().find<DashboardController>();
        return c && !c->isLoading && onPage(o);
    });
    app.installEventFilter(&watch);
    PauseWatch pause;
    app::main(&host);
    return app.exec();
}

struct Figures {
    qint64 ms;
    long kb;
    qint64 pauseMs = 0;
};

std::optional<Figures> runChild(const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    std::optional<Figures> figures;
    qint64 pause = 0;
    while (!figures && (child.canReadLine() || child.waitForReadyRead(30000))) {
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            if (line.startsWith(QLatin1String("pause ")))
                pause = line.mid(6).toLongLong();
            if (line.startsWith(QLatin1String("frame "))) {
                figures = Figures{clock.elapsed(), line.mid(6).toLong(), pause};
                break;
            }
        }
    }
    child.waitForFinished(10000);
    if (child.state() != QProcess::NotRunning)
        child.kill();
    return figures;
}

Figures median(std::vector<Figures> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.ms < b.ms; });
    std::vector<long> kb;
    std::vector<qint64> pause;
    for (const auto &r : runs) {
        kb.push_back(r.kb);
        pause.push_back(r.pauseMs);
    }
    std::sort(kb.begin(), kb.end());
    std::sort(pause.begin(), pause.end());
    return {runs[runs.size() / 2].ms, kb[kb.size() / 2], pause[pause.size() / 2]};
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    // The demo staff user, remembered from an earlier sign-in.
    QFile ini(settings);
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[text]\ndomain_url_key=%1\ntenant_slug_key=demo\nuser_type_key=staff\n"
                             "user_role_key=Project Manager\n[bool]\nremember%20me=true\nonboardKey=true\n"
                             "[list]\nallowed_modules_key=\"[\\\"projects\\\",\\\"tickets\\\",\\\"invoices\\\"]\"\n")
                  .arg(QString::fromStdString(server.url()))
                  .toUtf8());
    ini.close();
    QString token;
    for (const auto &u : server.data().users)
        if (u.email == "staff@norvex.example")
            token = QString::fromStdString(server.data().issueToken(u));

    const int runs = 5;
    std::vector<Figures> bare, splash, hub;
    for (int i = 0; i < runs; ++i) {
        if (auto f = runChild({QStringLiteral("--bare")}))
            bare.push_back(*f);
        if (auto f = runChild({QStringLiteral("--splash"), QString::fromStdString(server.url()), token, settings}))
            splash.push_back(*f);
        if (auto f = runChild({QStringLiteral("--app"), QString::fromStdString(server.url()), token, settings}))
            hub.push_back(*f);
    }
    if (bare.empty() || splash.empty() || hub.empty()) {
        std::fprintf(stderr, "norvex-bench-startup: a child did not reach its first frame\n");
        return 1;
    }
    const Figures b = median(bare), s = median(splash), h = median(hub);
    const auto ratio = [&b](qint64 ms) { return double(ms) / std::max<qint64>(1, b.ms); };
    std::printf("\nStart-up to the first drawn frame (median of %d fresh processes, %s platform)\n", runs,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  %-46s %8s %12s %8s\n", "", "time", "peak memory", "ratio");
    std::printf("  %-46s %6lld ms %9.1f MiB\n", "bare Qt window", (long long)b.ms, b.kb / 1024.0);
    std::printf("  %-46s %6lld ms %9.1f MiB %7.1fx   (aim 1.5x)\n", "splash screen", (long long)s.ms,
                s.kb / 1024.0, ratio(s.ms));
    std::printf("  %-46s %6lld ms %9.1f MiB\n", "hub with its dashboard (staff, remembered)", (long long)h.ms,
                h.kb / 1024.0);
    std::printf("  %-46s %6lld ms\n", "  of it the splash screen's fixed pause", (long long)h.pauseMs);
    std::printf("  %-46s %6lld ms %22.1fx   (aim 3x)\n", "  the rest", (long long)(h.ms - h.pauseMs),
                ratio(h.ms - h.pauseMs));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--bare")
        return bareWindow(argc, argv);
    if (argc >= 5 && (QByteArray(argv[1]) == "--app" || QByteArray(argv[1]) == "--splash"))
        return application(argc, argv, QByteArray(argv[1]) == "--splash", QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));
    return compare(argc, argv);
}
