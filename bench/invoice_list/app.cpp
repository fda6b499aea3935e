// The invoice-list benchmark's client: the application's own invoice list screen, signed in
// against the local server in the parent and started and timed as the floor is.
//
//   norvex-bench-invoice-list-app URL TOKEN SETTINGS-FOLDER SCROLL

#include "../app_session.h"
#include "list_probe.h"
#include "view/components/crm_screens.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    QApplication app(argc, argv);
    bench::showSignedInApplication(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                   QString::fromLocal8Bit(argv[3]));
    const bool scroll = QByteArray(argv[4]) == "1";
    auto screen = [] { return qobject_cast<CrmListScreen *>(tk::nav().currentPage()); };
    bench::ListProbe probe([screen]() -> QAbstractScrollArea * { return screen() ? screen()->list() : nullptr; },
                           [screen] { return screen() && screen()->showing() == CrmListScreen::Showing::List; },
                           scroll);
    app.installEventFilter(&probe);
    tk::nav().push(RouteHelper::invoiceScreen);
    return app.exec();
}
