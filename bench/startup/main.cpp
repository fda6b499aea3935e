// Start-up benchmark: the time from process start to the hub's first drawn frame with the demo
// staff user remembered, and the peak memory at that moment, beside the same figures for a bare
// Qt window. Each figure is the median of several runs of a fresh process.
//
//   norvex-bench-startup            runs both and prints the comparison
//   norvex-bench-startup --bare     one bare window (child)
//   norvex-bench-startup --app URL TOKEN SETTINGS   one application start (child)

#include "data/controller/dashboard/dashboard_controller.h"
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

int application(int argc, char **argv, const QString &url, const QString &token, const QString &settings)
{
    QApplication app(argc, argv);
    qputenv("NORVEX_SETTINGS_FILE", settings.toLocal8Bit());
    auto *credentials = new tk::MemoryCredentialStore;
    tk::CredentialStore::setInstance(credentials);
    QCoro::waitFor(credentials->write(QStringLiteral("access_token"), token));
    Host host;
    // The hub's first frame with its dashboard in: the loader gone, the hub page painting.
    FrameWatch watch([](QObject *o) {
        if (tk::nav().current() != QLatin1String("/dashboard_screen"))
            return false;
        auto *c = tk::registry().find<DashboardController>();
        QWidget *page = tk::nav().currentPage();
        auto *w = qobject_cast<QWidget *>(o);
        return c && !c->isLoading && page && w && (w == page || page->isAncestorOf(w));
    });
    app.installEventFilter(&watch);
    Q_UNUSED(url);
    app::main(&host);
    return app.exec();
}

struct Figures {
    qint64 ms;
    long kb;
};

std::optional<Figures> runChild(const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    std::optional<Figures> figures;
    while (child.waitForReadyRead(30000)) {
        const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
        if (line.startsWith(QLatin1String("frame "))) {
            figures = Figures{clock.elapsed(), line.mid(6).toLong()};
            break;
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
    for (const auto &r : runs)
        kb.push_back(r.kb);
    std::sort(kb.begin(), kb.end());
    return {runs[runs.size() / 2].ms, kb[kb.size() / 2]};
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
    std::vector<Figures> bare, hub;
    for (int i = 0; i < runs; ++i) {
        if (auto f = runChild({QStringLiteral("--bare")}))
            bare.push_back(*f);
        if (auto f = runChild({QStringLiteral("--app"), QString::fromStdString(server.url()), token, settings}))
            hub.push_back(*f);
    }
    if (bare.empty() || hub.empty()) {
        std::fprintf(stderr, "norvex-bench-startup: a child did not reach its first frame\n");
        return 1;
    }
    const Figures b = median(bare), h = median(hub);
    std::printf("\nStart-up to the first drawn frame (median of %d fresh processes, %s platform)\n", runs,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  %-44s %8s %12s\n", "", "time", "peak memory");
    std::printf("  %-44s %6lld ms %9.1f MiB\n", "bare Qt window", (long long)b.ms, b.kb / 1024.0);
    std::printf("  %-44s %6lld ms %9.1f MiB\n", "hub with its dashboard (staff, remembered)", (long long)h.ms,
                h.kb / 1024.0);
    std::printf("  %-44s %9.1fx %11.1fx\n", "ratio", double(h.ms) / std::max<qint64>(1, b.ms),
                double(h.kb) / std::max<long>(1, b.kb));
    std::printf("  (the hub's time includes the splash screen's one-second pause after the public settings)\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--bare")
        return bareWindow(argc, argv);
    if (argc >= 5 && QByteArray(argv[1]) == "--app")
        return application(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));
    return compare(argc, argv);
}
