// The store orders screen against the local server: the cards as the server sent them, the
// list's load and refresh, the still empty state, and the order sheet that loads each time it
// opens and says so when it cannot.

#include "backoffice_fixture.h"

#include "core/utils/settings_keys.h"
#include "tk/settings_store.h"
#include "view/components/custom_app_bar.h"
#include "view/screens/orders/orders_screen.h"

using backoffice::Fixture;
using backoffice::rowTexts;
using testing::reply;

namespace {

// Opens an order's sheet from the keyboard: it selects a row and presses Return, then finds the
// sheet by its object name and waits up to 10 s for it to stop loading. It returns nullptr if that
// wait times out or no sheet opened.
OrderDetailsSheet *openSheet(Fixture &f, OrdersScreen *screen, int row)
{
    OpsCardList *list = screen->page()->list();
    // The list gets focus and a current index, so that Return acts on that row.
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    auto *sheet = f.find<OrderDetailsSheet>(QStringLiteral("orderDetailsSheet"));
    // If no sheet was found, the wait is skipped, the UI is settled and a null sheet is returned.
    if (sheet && !QTest::qWaitFor([sheet] { return !sheet->isLoading; }, 10000))
        return nullptr;
    backoffice::settle();
    return sheet;
}

// Returns a label's text only while the label exists and is visible, and "<hidden>" otherwise.
// This lets one comparison check that a part of the sheet is absent.
QString shown(Fixture &f, const QString &name)
{
    auto *label = f.find<QLabel>(name);
    return label && label->isVisible() ? label->text() : QStringLiteral("<hidden>");
}

} // namespace

// Each slot uses its own Fixture, so scripts and the settings store start fresh.
class OrdersScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is one order object and the single card text it must produce.
    void cardsShowTheServersTexts_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("card");
        // The display id heads the card, and the party and status title are shown as sent.
        QTest::newRow("display id, party and status") << R"({"id": 7, "display_id": "ORD-0007", "order_date": "2026-03-01",
            "company_name": "Indus Textiles Ltd.", "order_value": "12500.50", "status_title": "Shipped"})"
                                                      << "ORD-0007, Date: 2026-03-01, Party: Indus Textiles Ltd., "
                                                         "Rs. 12500.50, Shipped";
        // Without a display id, the card shows "#" and the id. Without a party, the Party part is
        // left out, and without a status title the card shows "New".
        QTest::newRow("no display id") << R"({"id": 7, "order_date": "2026-03-01", "order_value": 900})"
                                       << "#7, Date: 2026-03-01, Rs. 900, New";
        // A string id is accepted, and an empty party is left out like a missing one.
        QTest::newRow("an empty party") << R"({"id": "8", "display_id": "W-8", "order_date": "2026-03-02",
            "company_name": "", "order_value": "100.00", "status_title": "New"})"
                                        << "W-8, Date: 2026-03-02, Rs. 100.00, New";
        // A missing date still leaves "Date: " with nothing after it. A party sent as a number
        // shows its digits.
        QTest::newRow("a party that is a number") << R"({"id": 9, "company_name": 42, "order_value": "1.00"})"
                                                  << "#9, Date: , Party: 42, Rs. 1.00, New";
        // As on the ledger, a numeric value keeps its written cents (1500.00) or exponent (1.5e3)
        // rather than being re-formatted.
        QTest::newRow("a value that is a number with its cents") << R"({"id": 10, "order_value": 1500.00})"
                                                                 << "#10, Date: , Rs. 1500.00, New";
        QTest::newRow("a value in exponent form") << R"({"id": 11, "order_value": 1.5e3})"
                                                  << "#11, Date: , Rs. 1.5e3, New";
    }
    void cardsShowTheServersTexts()
    {
        QFETCH(QString, order);
        QFETCH(QString, card);
        Fixture f;
        // The order is wrapped as the only element of a successful list reply.
        f.world.server.script("orders", reply(200, R"({"success": true, "data": [)" + order.toStdString() + "]}"));
        OrdersScreen *screen = f.openLoaded<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        QCOMPARE(rowTexts(screen->page()->list()), QStringList{card});
        // The app bar title is checked too.
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Orders & Store"));
    }

    void theListLoadsOnceAndAFailedRefreshKeepsIt()
    {
        Fixture f;
        // The currency symbol comes from the settings store, so setting it before the screen opens
        // makes the cards use "PKR ".
        f.world.store->setString(SettingsKeys::currencySymbol, QStringLiteral("PKR"));
        // Navigating directly, rather than with openLoaded, lets the test see the loader before
        // the first load finishes.
        tk::nav().offAll(RouteHelper::ordersScreen);
        auto *screen = qobject_cast<OrdersScreen *>(tk::nav().currentPage());
        QVERIFY(screen->isLoaderShown()); // the spinner alone while the list loads
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading, 10000);
        QVERIFY(!screen->isLoaderShown());
        QCOMPARE(f.world.server.requestsTo("orders").size(), size_t(1));
        const QStringList first = rowTexts(screen->page()->list());
        // The demo data has 40 orders, and its first card is ORD-0040.
        QCOMPARE(first.size(), 40);
        QVERIFY2(first.first().startsWith(QStringLiteral("ORD-0040, Date: ")), qPrintable(first.first()));
        QVERIFY2(first.first().contains(QStringLiteral("PKR ")), qPrintable(first.first()));
        const auto sentHeaders = f.world.server.requestsTo("orders").front();
        QVERIFY(sentHeaders.header("authorization").starts_with("Bearer "));

        // Each failed reload must leave the same rows, keep the list on screen and raise no snack
        // bar.
        for (const auto &failure : {reply(500, "<html>oops</html>", 1), reply(200, R"({"success": false})", 1),
                                    reply(200, R"({"success": true, "data": {"not": "a list"}})", 1)}) {
            f.world.server.script("orders", failure);
            testing::await(screen->loadOrders());
            QCOMPARE(rowTexts(screen->page()->list()), first);
            QVERIFY(screen->page()->isListShown());
            QVERIFY(f.snackBars().isEmpty()); // no message for a failed load
        }
        screen->page()->refreshArea()->refresh(); // a pull reloads
        // The count is 1 first load + 3 failed reloads + 1 pull = 5 requests.
        QTRY_COMPARE(f.world.server.requestsTo("orders").size(), size_t(5));
    }

    // With an empty list, only the still message is shown. The refresh area is hidden, so there is
    // nothing to pull.
    void anEmptyListSaysSoAndDoesNotPull()
    {
        Fixture f;
        f.world.server.script("orders", reply(200, R"({"success": true, "data": []})"));
        OrdersScreen *screen = f.openLoaded<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        QVERIFY(!screen->page()->isListShown());
        QCOMPARE(screen->page()->stillMessage()->text(), QStringLiteral("No orders found."));
        QVERIFY(screen->page()->stillMessage()->isVisible());
        QVERIFY(!screen->page()->refreshArea()->isVisible());
    }

    // Opening row 0 asks for orders/40 once. Its title, status, date and items are shown, and the
    // failure label stays hidden.
    void theSheetLoadsTheOrderEachTimeItOpens()
    {
        Fixture f;
        OrdersScreen *screen = f.openLoaded<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        OrderDetailsSheet *sheet = openSheet(f, screen, 0); // ORD-0040, from the keyboard
        QVERIFY(sheet);
        QCOMPARE(f.world.server.requestsTo("orders/40").size(), size_t(1));
        QCOMPARE(shown(f, "orderSheetTitle"), QStringLiteral("Order ORD-0040"));
        QVERIFY(f.find<QLabel>("orderSheetStatus")->isVisible());
        QCOMPARE(shown(f, "orderSheetFailure"), QStringLiteral("<hidden>"));
        QVERIFY(shown(f, "orderSheetDate").startsWith(QStringLiteral("Date: 20")));
        const QList<QWidget *> items = sheet->findChildren<QWidget *>(QStringLiteral("orderItem"));
        QVERIFY(!items.isEmpty());
        // The grand total is the order's value as the server keeps it.
        const auto &order = f.world.server.data().collections["orders"].as_array().front().as_object();
        QCOMPARE(shown(f, "grandTotal"), QStringLiteral("Rs. ") + QString::fromStdString(std::string(order.at("order_value").as_string())));
        const QString qty = items.first()->findChild<QLabel *>(QStringLiteral("orderItemQuantity"))->text();
        QVERIFY2(qty.startsWith(QStringLiteral("Qty: ")) && qty.contains(QStringLiteral(" @ Rs. ")), qPrintable(qty));

        // The sheet is closed and the test waits until it is gone, so the reopening below creates
        // a fresh sheet.
        sheet->close();
        QTRY_VERIFY(!f.find<OrderDetailsSheet>(QStringLiteral("orderDetailsSheet")));
        QVERIFY(openSheet(f, screen, 0));
        QCOMPARE(f.world.server.requestsTo("orders/40").size(), size_t(2)); // nothing is cached
    }

    // The sheet's amounts are the server's own digits too, when it sends them as numbers.
    void theSheetShowsAmountsAsSent()
    {
        // Both the list and the detail reply are scripted with numeric amounts whose cents are
        // written out.
        Fixture f;
        f.world.server.script("orders", reply(200, R"({"success": true, "data": [{"id": 40, "order_value": 1500.00}]})"));
        f.world.server.script("orders/40", reply(200, R"({"success": true, "data": {"id": 40, "order_value": 1500.00,
            "items": [{"title": "Soap", "quantity": 2, "unit_type": "pcs", "rate": 99.50, "total": 199.00}]}})"));
        OrdersScreen *screen = f.openLoaded<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        QVERIFY(openSheet(f, screen, 0));
        QCOMPARE(shown(f, "grandTotal"), QStringLiteral("Rs. 1500.00"));
        // The quantity line joins the quantity, the unit type and the rate; the rate 99.50 keeps
        // its written cents.
        QCOMPARE(shown(f, "orderItemQuantity"), QStringLiteral("Qty: 2 pcs @ Rs. 99.50"));
        QCOMPARE(shown(f, "orderItemTotal"), QStringLiteral("Rs. 199.00"));
    }

    // drop picks a dropped connection over a scripted reply. detail is the line shown under the
    // failure message, or "<hidden>" when there is none.
    void aSheetWithoutAnOrderSaysItCouldNotBeLoaded_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("detail"); // the line under it: the result's message
        // An HTML error page still yields a detail line, not the raw markup.
        QTest::newRow("500 with an HTML page") << false << 500 << "<html><body>Server Error</body></html>"
                                               << "Server Error";
        QTest::newRow("a dropped connection") << true << 200 << "" << "No internet connection";
        // "Success" is never a reason for a failure.
        QTest::newRow("200 that is not JSON") << false << 200 << "OK" << "<hidden>";
        // A reply with no data, or with data that is an array, fails the sheet without a detail
        // line.
        QTest::newRow("no data") << false << 200 << R"({"success": true})" << "<hidden>";
        QTest::newRow("data that is not an order") << false << 200 << R"({"success": true, "data": [1, 2]})"
                                                   << "<hidden>";
        // A refusal's own message becomes the detail.
        QTest::newRow("refused") << false << 200 << R"({"success": false, "message": "No such order"})"
                                 << "No such order";
    }
    void aSheetWithoutAnOrderSaysItCouldNotBeLoaded()
    {
        QFETCH(bool, drop);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, detail);
        Fixture f;
        OrdersScreen *screen = f.openLoaded<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        // The order is opened by id, not through a card, so the title can only fall back to "#7".
        f.world.server.script("orders/7", drop ? testing::dropped() : reply(status, body.toStdString()));
        screen->showOrderDetailsSheet(7);
        auto *sheet = f.find<OrderDetailsSheet>(QStringLiteral("orderDetailsSheet"));
        QVERIFY(sheet);
        // The spinner is visible straight after the call, so the load runs after
        // showOrderDetailsSheet returns.
        QVERIFY(f.find<QWidget>("orderSheetLoading")->isVisible()); // the spinner while it loads
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isLoading, 10000);
        QCOMPARE(shown(f, "orderSheetTitle"), QStringLiteral("Order #7"));
        QCOMPARE(shown(f, "orderSheetFailure"), QStringLiteral("This order could not be loaded."));
        QCOMPARE(shown(f, "orderSheetFailureDetail"), detail);
        // On failure, no status, date or grand total is shown, so nothing passes for a real order.
        for (const char *name : {"orderSheetStatus", "orderSheetDate", "grandTotal"})
            QCOMPARE(shown(f, name), QStringLiteral("<hidden>"));
    }

    // The 404 status does not decide the outcome here: a successful body with an empty object
    // loads as an order. It shows the defaults "New", "Date: -", no items and "Rs. 0.00".
    void anOrderWithoutItemsOrTotalsShowsItsDefaults()
    {
        Fixture f;
        OrdersScreen *screen = f.openLoaded<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        f.world.server.script("orders/7", reply(404, R"({"success": true, "data": {}})"));
        screen->showOrderDetailsSheet(7);
        auto *sheet = f.find<OrderDetailsSheet>(QStringLiteral("orderDetailsSheet"));
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isLoading, 10000);
        QCOMPARE(shown(f, "orderSheetTitle"), QStringLiteral("Order #7"));
        QCOMPARE(shown(f, "orderSheetStatus"), QStringLiteral("New"));
        QCOMPARE(shown(f, "orderSheetDate"), QStringLiteral("Date: -"));
        QCOMPARE(shown(f, "orderedItemsHeading"), QStringLiteral("Ordered Items"));
        QVERIFY(sheet->findChildren<QWidget *>(QStringLiteral("orderItem")).isEmpty());
        QCOMPARE(shown(f, "grandTotal"), QStringLiteral("Rs. 0.00"));
    }

    // The orders reply is held back 300 ms while the test leaves for the dashboard. open rather
    // than openLoaded returns without waiting for that load.
    void aReplyAfterTheScreenClosedChangesNothing()
    {
        Fixture f;
        auto slow = reply(200, R"({"success": true, "data": [{"id": 1}]})");
        slow.delayMs = 300;
        f.world.server.script("orders", slow);
        QPointer<OrdersScreen> screen = f.open<OrdersScreen>(RouteHelper::ordersScreen);
        QVERIFY(screen);
        tk::nav().offAll(RouteHelper::dashboardScreen);
        // The QPointer becomes null once the screen is destroyed.
        QTRY_VERIFY(!screen);
        // The test waits for the API log to reach one entry before settling, then checks that the
        // late reply left navigation on the dashboard.
        QTRY_COMPARE_WITH_TIMEOUT(f.world.api->apiLogs.size(), qsizetype(1), 5000);
        backoffice::settle();
        QCOMPARE(tk::nav().current(), RouteHelper::dashboardScreen);
    }
};

// QTEST_MAIN supplies main() for this test class.
QTEST_MAIN(OrdersScreenTest)
#include "test_orders_screen.moc"
