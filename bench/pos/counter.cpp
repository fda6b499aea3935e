// The counter's benchmark's client: the application's own point-of-sale screen, signed in
// against the local server in the parent, started and driven as its floor is (child.h).
//
//   norvex-bench-pos-counter URL TOKEN SETTINGS-FOLDER PROBE   shows the catalogue, reports, ends
//   norvex-bench-pos-counter --noop                            reports its start and ends

#include "../app_session.h"
#include "child.h"
#include "core/route/route_helper.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "view/screens/pos/pos_cart.h"
#include "view/screens/pos/pos_catalogue.h"
#include "view/screens/pos/pos_screen.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using namespace posbench;

int counterSide(int argc, char **argv, const QString &url, const QString &token, const QString &folder, bool probe)
{
    QApplication app(argc, argv);
    bench::showSignedInApplication(url, token, folder);

    auto screen = [] { return qobject_cast<PosScreen *>(tk::nav().currentPage()); };
    Driver *driver = nullptr;
    Driver::Side side;
    side.cards = [screen]() -> QAbstractItemView * { return screen() ? screen()->catalogueList() : nullptr; };
    side.showing = [screen] {
        PosScreen *s = screen();
        return s && !s->isLoading && !s->products.isEmpty() && s->catalogueList()->isVisible();
    };
    side.open = [] { tk::nav().push(RouteHelper::posScreen); };
    side.search = [screen, &driver] {
        PosScreen *s = screen();
        auto *field = s->findChild<QLineEdit *>(QStringLiteral("posSearchField"));
        s->searchController->setText(QStringLiteral("tea"));
        emit field->returnPressed();
        // The screen shows its loader until the reply is in.
        if (s->isLoading)
            driver->searchPending();
    };
    side.fillCart = [screen] {
        PosScreen *s = screen();
        for (int i = 0; i < kLines; ++i) {
            s->addToCart(s->products[i]);
            QCoreApplication::processEvents();
        }
        s->cartList()->viewport()->repaint();
    };
    Driver watch(std::move(side), probe);
    driver = &watch;
    app.installEventFilter(&watch);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--noop")
        return reportMain();
    if (argc < 5)
        return 2;
    return counterSide(argc, argv, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                       QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]) == "1");
}
