// The start-up benchmark's application: the application's own start, as its host makes it,
// with the demo staff user remembered, reporting the splash screen's first drawn frame
// (--splash) or the hub's first drawn frame with its dashboard in (--hub), and the splash
// screen's pause on the way.
//
//   norvex-bench-startup-app --splash|--hub URL TOKEN SETTINGS

#include "core/route/route_helper.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "frame_watch.h"
#include "my_app.h"
#include "norvex/app_host.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

using startupbench::monotonicNs;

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
// routing (the handled reply) to the firing of its routing timer. Building the hub comes after
// the firing and is not in it.
class PauseWatch : public QObject {
public:
    PauseWatch()
    {
        connect(&tk::nav(), &tk::Navigator::routeChanged, this, [this] {
            auto *c = tk::registry().isRegistered<SplashController>() ? tk::registry().find<SplashController>() : nullptr;
            if (c && c != m_controller) {
                m_controller = c;
                connect(c, &tk::Controller::changed, this, [this] { m_lastChange = monotonicNs(); });
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || m_lastChange < 0 || m_reported || !m_controller)
            return false;
        auto *timer = qobject_cast<QTimer *>(watched);
        if (timer && timer->isSingleShot() && timer->interval() == m_controller->routingDelayMs &&
            tk::nav().current() == RouteHelper::splashScreen) {
            m_reported = true;
            startupbench::report("pause", monotonicNs() - m_lastChange);
        }
        return false;
    }

private:
    QPointer<SplashController> m_controller;
    long long m_lastChange = -1;
    bool m_reported = false;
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
    // The splash screen's first frame: the first paint of its page (the window itself is not
    // painted under the opaque view), reported once that frame is drawn, before anything the
    // frame's paints leave for later; or the hub's first frame with its dashboard in: the loader
    // gone, the hub page painting.
    startupbench::FrameWatch watch([splashOnly, onPage](QObject *o) {
        if (splashOnly)
            return tk::nav().current() == RouteHelper::splashScreen && onPage(o);
        if (tk::nav().current() != RouteHelper::dashboardScreen)
            return false;
        auto *c = tk::registry().find<DashboardController>();
        return c && !c->isLoading && onPage(o);
    });
    app.installEventFilter(&watch);
    PauseWatch pause;
    app.installEventFilter(&pause);
    app::main(&host);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5 || (QByteArray(argv[1]) != "--hub" && QByteArray(argv[1]) != "--splash")) {
        std::fprintf(stderr, "usage: %s --splash|--hub URL TOKEN SETTINGS\n", argv[0]);
        return 2;
    }
    return application(argc, argv, QByteArray(argv[1]) == "--splash", QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]));
}
