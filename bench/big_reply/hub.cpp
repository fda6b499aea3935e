// The big-reply benchmark's client: the application's hub (the dashboard screen) with the demo
// staff user signed in, fetching, decoding and drawing the dashboard; it reports as the floor
// does (child.h). Started by the benchmark as a fresh process, the workspace server staying in
// the parent.
//
//   norvex-bench-big-reply-hub URL TOKEN SETTINGS

#include "../app_session.h"
#include "child.h"
#include "core/utils/settings_keys.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s URL TOKEN SETTINGS\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    bench::showSignedInApplication(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                   QString::fromLocal8Bit(argv[3]));
    // The demo staff user, as an earlier sign-in left them.
    auto *store = tk::registry().find<tk::SettingsStore>();
    store->setString(SettingsKeys::userType, QStringLiteral("staff"));
    store->setStringList(SettingsKeys::allowedModules,
                         {QStringLiteral("projects"), QStringLiteral("tickets"), QStringLiteral("invoices")});

    auto controller = [] {
        return tk::registry().isRegistered<DashboardController>() ? tk::registry().find<DashboardController>()
                                                                   : nullptr;
    };
    // The hub's frame with its dashboard in: the loader gone, a widget of the hub's page painting.
    auto ready = [controller](QObject *o) {
        QWidget *page = tk::nav().currentPage();
        auto *w = qobject_cast<QWidget *>(o);
        DashboardController *c = controller();
        return c && !c->isLoading && page && w && (w == page || page->isAncestorOf(w));
    };
    auto loaded = [controller] {
        DashboardController *c = controller();
        return c && c->dashboardModel.data && !c->dashboardModel.data->projects.isEmpty();
    };
    bigreply::Probe probe(ready, loaded, {});
    app.installEventFilter(&probe);
    tk::nav().push(RouteHelper::dashboardScreen);
    return app.exec();
}
