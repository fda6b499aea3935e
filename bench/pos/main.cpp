// The counter's benchmark: a catalogue of 5,000 products answered by the local server, timed
// from submitting the search to the list's first drawn frame, and the time to add 200 lines one
// by one to the cart, each beside the same work done by a minimal Qt list of the same rows (a
// network reply read into a QStringListModel shown by a plain QListView): the floor.

#include "core/route/route_helper.h"
#include "core/utils/url_container.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "view/screens/pos/pos_cart.h"
#include "view/screens/pos/pos_catalogue.h"
#include "view/screens/pos/pos_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringListModel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProducts = 5000;
constexpr int kLines = 200;
constexpr int kRuns = 7;

std::string catalogueReply()
{
    std::string rows;
    for (int i = 0; i < kProducts; ++i) {
        char row[320];
        std::snprintf(row, sizeof row,
                      R"(%s{"id":%d,"title":"Product %04d Tea Family Pack","barcode":"89611800%05d","rate":"%d.50",)"
                      R"("unit_type":"pcs","stock_quantity":%d,"category":"Grocery"})",
                      i ? "," : "", i + 1, i, i, 10 + i % 900, (i * 7) % 60);
        rows += row;
    }
    return R"({"success":true,"message":"POS items","data":[)" + rows + "]}";
}

// Waits until `widget` has been painted after `since` (a paint counter), and gives the time.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits up to 30 s for `done`; a figure taken after a wait that ran out is worthless, so say so.
template <typename Done> void waitFor(Done done, const char *what)
{
    if (!QTest::qWaitFor(done, 30000))
        std::fprintf(stderr, "gave up waiting for %s after 30 s\n", what);
}

void waitForPaint(const PaintWatch &watch, int before)
{
    waitFor([&] { return watch.paints > before; }, "a drawn frame");
}

struct Figures {
    double searchMs;
    double addMs;
};

Figures counter(testing::World &world)
{
    world.signIn("cashier@norvex.example", "Cashier@2026");
    tk::nav().setRoutes(RouteHelper().table());
    tk::nav().view()->resize(1280, 720);
    tk::nav().view()->show();
    tk::nav().offAll(RouteHelper::posScreen);
    auto *screen = qobject_cast<PosScreen *>(tk::nav().currentPage());
    waitFor([screen] { return !screen->isLoading; }, "the catalogue");
    QTest::qWait(50);
    QAbstractItemView *list = screen->catalogueList();
    PaintWatch watch(list->viewport());
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("posSearchField"));

    std::vector<double> searches;
    for (int run = 0; run < kRuns; ++run) {
        screen->searchController->setText(QStringLiteral("tea"));
        const int before = watch.paints;
        QElapsedTimer clock;
        clock.start();
        emit field->returnPressed();
        waitFor([&] { return !screen->isLoading && list->isVisible(); }, "the catalogue");
        waitForPaint(watch, before);
        searches.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::vector<double> adds;
    PaintWatch cartWatch(screen->cartList()->viewport());
    for (int run = 0; run < kRuns; ++run) {
        while (!screen->cart.isEmpty())
            screen->updateQuantity(screen->cart.first().id, -1);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kLines; ++i) {
            screen->addToCart(screen->products[size_t(i)].as_object());
            QCoreApplication::processEvents();
        }
        const int before = cartWatch.paints;
        screen->cartList()->viewport()->update();
        waitForPaint(cartWatch, before);
        adds.push_back(clock.nsecsElapsed() / 1e6);
    }
    return {median(searches), median(adds)};
}

Figures floor(testing::World &world)
{
    QWidget window;
    window.resize(1280, 720);
    auto *list = new QListView(&window);
    list->setGeometry(0, 0, 860, 720);
    auto *model = new QStringListModel(&window);
    list->setModel(model);
    auto *cart = new QListView(&window);
    cart->setGeometry(860, 0, 420, 180);
    auto *cartModel = new QStringListModel(&window);
    cart->setModel(cartModel);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the floor's window was never shown\n");
    PaintWatch watch(list->viewport());
    QNetworkAccessManager network;
    const QUrl url(UrlContainer::baseUrl() + QStringLiteral("pos/items?q=tea"));

    std::vector<double> searches;
    QJsonArray rows;
    for (int run = 0; run < kRuns; ++run) {
        const int before = watch.paints;
        QElapsedTimer clock;
        clock.start();
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        waitFor([reply] { return reply->isFinished(); }, "the reply");
        rows = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("data")).toArray();
        reply->deleteLater();
        QStringList titles;
        titles.reserve(rows.size());
        for (const QJsonValue &row : rows)
            titles << row.toObject().value(QStringLiteral("title")).toString();
        model->setStringList(titles);
        waitForPaint(watch, before);
        searches.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::vector<double> adds;
    PaintWatch cartWatch(cart->viewport());
    for (int run = 0; run < kRuns; ++run) {
        cartModel->setStringList({});
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kLines; ++i) {
            const int at = cartModel->rowCount();
            cartModel->insertRows(at, 1);
            cartModel->setData(cartModel->index(at), rows[i].toObject().value(QStringLiteral("title")).toString());
            QCoreApplication::processEvents();
        }
        const int before = cartWatch.paints;
        cart->viewport()->update();
        waitForPaint(cartWatch, before);
        adds.push_back(clock.nsecsElapsed() / 1e6);
    }
    Q_UNUSED(world);
    return {median(searches), median(adds)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::World world;
    world.server.script("pos/items", testing::reply(200, catalogueReply()));
    const Figures floorFigures = floor(world);
    const Figures counterFigures = counter(world);
    std::printf("\nPoint-of-sale counter, a catalogue of %d products (median of %d runs, %s platform)\n", kProducts,
                kRuns, qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  %-48s %12s %12s %8s\n", "", "counter", "floor", "ratio");
    std::printf("  %-48s %9.1f ms %9.1f ms %7.1fx\n", "search submitted to the list's first frame",
                counterFigures.searchMs, floorFigures.searchMs, counterFigures.searchMs / floorFigures.searchMs);
    std::printf("  %-48s %9.1f ms %9.1f ms %7.1fx\n", "200 lines added one by one to the cart", counterFigures.addMs,
                floorFigures.addMs, counterFigures.addMs / floorFigures.addMs);
    std::printf("  (the floor: the same reply read with QJsonDocument into a QStringListModel in a plain QListView)\n");
    return 0;
}
