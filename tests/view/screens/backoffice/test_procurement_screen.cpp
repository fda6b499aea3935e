// Procurement against the local server: the two tabs and the floating button that follows
// them, the suppliers' and purchase orders' cards, and the two sheets: what they check, what
// they send, and what every kind of reply leaves on screen.

#include "backoffice_fixture.h"

#include "tk/text_controller.h"
#include "tk/widgets/page_view.h"
#include "tk/widgets/swipe_tabs.h"
#include "view/components/custom_fab.h"
#include "view/components/operations/ops_inputs.h"
#include "view/screens/procurement/procurement_screen.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTabBar>

using backoffice::Fixture;
using backoffice::save;
using backoffice::type;
using backoffice::replyTo;
using backoffice::rowTexts;
using testing::reply;

namespace {

// Returns the visible error text under a field, or an empty string when there is none or it is
// hidden. This is why the table below uses "" for "no error".
QString errorUnder(CustomTextField *field)
{
    auto *label = field->findChild<QLabel *>(QStringLiteral("fieldError"));
    return label && label->isVisible() ? label->text() : QString();
}

// The create-PO sheet as it opens (`order`), or the add-supplier sheet with a name.
OpsFormSheet *openFilledSheet(ProcurementScreen *screen, bool order)
{
    // The purchase order sheet opens with valid defaults, so it can be saved untouched. The
    // supplier sheet needs a name, because a blank name is refused before anything is sent.
    if (order)
        return screen->_showCreatePODialog();
    SupplierSheet *sheet = screen->_showAddSupplierDialog();
    type(sheet->nameField, QStringLiteral("Acme"));
    return sheet;
}

// The items field expected from the default purchase order: one item, with quantity and rate sent
// as doubles that carry ".0".
const char *const kOneItem = R"([{"title":"General Procurement Item","quantity":1.0,"rate":1000.0}])";

} // namespace

// Each slot uses its own Fixture; unless it scripts otherwise, the server holds its demo suppliers
// and purchase orders.
class ProcurementScreenTest : public QObject {
    Q_OBJECT
private slots:
    // An empty supplier list held back 200 ms keeps the screen loading long enough to check what
    // stays visible during the load. It also leaves no supplier for the purchase order check at
    // the end.
    void theFloatingButtonFollowsTheTab()
    {
        Fixture f;
        auto slow = reply(200, R"({"success": true, "data": []})");
        slow.delayMs = 200;
        f.world.server.script("procurement/suppliers", slow);
        auto *screen = f.open<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen->isLoading);
        QVERIFY(screen->tabController->tabBar()->isVisible()); // the tabs stay while both lists load
        QVERIFY(screen->fab()->isVisible());                   // and so does the button
        // The orders page itself stays hidden until loading ends, even though its tab and button
        // are shown.
        QVERIFY(!screen->ordersPage()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading, 10000);
        QCOMPARE(screen->tabController->currentIndex(), 0);
        QCOMPARE(screen->fab()->text(), QStringLiteral("Create PO"));
        QCOMPARE(screen->fab()->iconName(), QStringLiteral("add_shopping_cart"));
        // Picking a tab changes the button at once, as the plain QCOMPARE shows, while the page
        // follows it asynchronously.
        screen->tabController->tabBar()->setCurrentIndex(1);
        QCOMPARE(screen->fab()->text(), QStringLiteral("Add Supplier"));
        QCOMPARE(screen->fab()->iconName(), QStringLiteral("person_add"));
        QTRY_COMPARE(screen->tabController->pages()->currentPage(), 1);
        // Moving the pages alone must bring the button back too, so it follows the page view as
        // well as the tab bar.
        screen->tabController->pages()->jumpToPage(0); // as a swipe would
        QTRY_COMPARE(screen->fab()->text(), QStringLiteral("Create PO"));
        // With no supplier the button opens nothing and says why.
        QTest::mouseClick(screen->fab(), Qt::LeftButton);
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Please add at least one supplier first."));
        QVERIFY(!tk::nav().isBottomSheetOpen());
        QCOMPARE(screen->suppliersPage()->stillMessage()->text(),
                 QStringLiteral("No suppliers found. Tap \"Add Supplier\" to add."));
    }

    // The supplier with id "x" has no name, so its card starts at the phone, which shows "-", and
    // the tax number 77 shows as digits. The second purchase order has no supplier name or total,
    // so it shows "Supplier" and "Rs. 0.00".
    void theCardsShowTheServersTexts()
    {
        Fixture f;
        f.world.server.script("procurement/suppliers",
                              reply(200, R"({"success": true, "data": [{"id": 4, "company_name": "Steel Works",
                                  "phone": "+92 55", "vat_number": "NTN 1"}, {"id": "x", "vat_number": 77}]})"));
        f.world.server.script("procurement/purchase_orders",
                              reply(200, R"({"success": true, "data": [{"id": 9, "supplier_name": "Steel Works",
                                  "po_date": "2026-03-01", "status": "ordered", "total": "1500.50"},
                                  {"id": 8, "po_date": "2026-02-01", "status": "draft"}]})"));
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        QCOMPARE(rowTexts(screen->suppliersPage()->list()),
                 (QStringList{"Steel Works, Phone: +92 55, NTN: NTN 1", "Phone: -, NTN: 77"}));
        QCOMPARE(rowTexts(screen->ordersPage()->list()),
                 (QStringList{"PO #9 - Steel Works, 2026-03-01 | Status: ordered, Rs. 1500.50",
                              "PO #8 - Supplier, 2026-02-01 | Status: draft, Rs. 0.00"}));
    }

    // The empty orders tab shows only its still message. The four failed supplier reloads must
    // each leave the five demo suppliers as they were, without a snack bar.
    void anEmptyOrdersTabDoesNotPullAndAFailedLoadKeepsTheList()
    {
        Fixture f;
        f.world.server.script("procurement/purchase_orders", reply(200, R"({"success": true, "data": []})", 1));
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        QVERIFY(!screen->ordersPage()->isListShown());
        QCOMPARE(screen->ordersPage()->stillMessage()->text(),
                 QStringLiteral("No purchase orders found. Tap \"Create PO\" to start."));
        const QStringList suppliers = rowTexts(screen->suppliersPage()->list());
        QCOMPARE(suppliers.size(), 5);
        for (const auto &failure : {reply(200, R"({"success": false})", 1), reply(200, R"({"success": true})", 1),
                                    reply(500, "{}", 1), reply(200, "not json", 1)}) {
            f.world.server.script("procurement/suppliers", failure);
            testing::await(screen->loadSuppliers());
            QCOMPARE(rowTexts(screen->suppliersPage()->list()), suppliers);
        }
        QVERIFY(f.snackBars().isEmpty());
    }

    // A name of spaces only is refused before sending. The sheet stays open and no POST is made.
    void theSupplierSheetChecksAndSendsTrimmedFields()
    {
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        SupplierSheet *sheet = screen->_showAddSupplierDialog();
        type(sheet->nameField, QStringLiteral("   "));
        QVERIFY(save(sheet));
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Supplier name is required."));
        QVERIFY(sheet->isOpen());
        QVERIFY(f.sent("procurement/suppliers").empty());

        // Spaces and tabs at the ends of every field are trimmed, while the newline inside the
        // address is kept.
        type(sheet->nameField, QStringLiteral("  Sialkot Leather  "));
        type(sheet->phoneField, QStringLiteral(" 0300 1112223 "));
        type(sheet->vatField, QStringLiteral("\tNTN 9\t"));
        type(sheet->cityField, QStringLiteral(" Sialkot"));
        type(sheet->addressField, QStringLiteral("Small Industrial\nEstate  "));
        QVERIFY(save(sheet));
        // f.sent with the path alone counts the saves, not the GET loads, as the check against the
        // unchanged GET count further down confirms.
        const auto posts = f.sent("procurement/suppliers");
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(posts[0].form, (devserver::Fields{{"company_name", "Sialkot Leather"},
                                                  {"phone", "0300 1112223"},
                                                  {"vat_number", "NTN 9"},
                                                  {"city", "Sialkot"},
                                                  {"address", "Small Industrial\nEstate"}}));
        // After a successful save the sheet closes and the supplier list reloads, growing from 5
        // to 6 rows with the new supplier last.
        QTRY_VERIFY(!tk::nav().isBottomSheetOpen());
        QCOMPARE(f.lastSnackBar(), QStringLiteral("success: Supplier added successfully!"));
        // The list reloads with the new supplier.
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(screen->suppliersPage()->list()).size(), 6, 5000);
        QCOMPARE(rowTexts(screen->suppliersPage()->list()).last(),
                 QStringLiteral("Sialkot Leather, Phone: 0300 1112223, NTN: NTN 9"));
    }

    // replyColumns adds the columns for dropping the connection, the status and the body, and each
    // row adds whether the sheet closes and the snack bar's opening words. Any 2xx that is not a
    // refusal counts as saved, even with an empty or non-JSON body.
    void theSupplierSheetUnderEveryReply_data()
    {
        backoffice::replyColumns();
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        const QString added = QStringLiteral("success: Supplier added successfully!");
        QTest::newRow("201") << false << 201 << R"({"success": true})" << true << added;
        QTest::newRow("200 with an empty reply") << false << 200 << "" << true << added;
        QTest::newRow("200 that is not JSON") << false << 200 << "Saved" << true << added;
        // A refusal shows the server's message, or "Failed to add supplier." when it has none, and
        // keeps the sheet open.
        QTest::newRow("200 refused") << false << 200 << R"({"success": false, "message": "Duplicate supplier"})"
                                     << false << "error: Duplicate supplier";
        QTest::newRow("201 refused without a message") << false << 201 << R"({"success": false})" << false
                                                       << "error: Failed to add supplier.";
        QTest::newRow("422 with a message") << false << 422 << R"({"message": "The phone is invalid."})" << false
                                            << "error: The phone is invalid.";
        QTest::newRow("500 without a message") << false << 500 << R"({"success": false})" << false
                                               << "error: Failed to add supplier.";
        // A non-JSON error body gives a message that starts with this prefix; the check is on the
        // prefix only, since the rest is the decoding error.
        QTest::newRow("500 that is not JSON") << false << 500 << "<html>" << false << "error: Error adding supplier: ";
        // No reply: the result's own message, not a decoding error.
        QTest::newRow("a dropped connection") << true << 200 << "" << false << "error: No internet connection";
        // An error status with an empty body falls back to a generic message.
        QTest::newRow("404 without a text") << false << 404 << "" << false << "error: Something went wrong";
    }
    void theSupplierSheetUnderEveryReply()
    {
        QFETCH(bool, closes);
        QFETCH(QString, message);
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        // The number of loads so far is recorded, so that a successful save can be shown to
        // trigger one more GET.
        const size_t loads = f.world.server.requestsTo("procurement/suppliers").size();
        // The row's reply is scripted for the supplier path, so the save below meets it.
        backoffice::scriptRowReply(f.world.server, "procurement/suppliers");
        QPointer<SupplierSheet> sheet = screen->_showAddSupplierDialog();
        type(sheet->nameField, QStringLiteral("Acme"));
        QVERIFY(save(sheet));
        QVERIFY2(f.lastSnackBar().startsWith(message), qPrintable(f.lastSnackBar()));
        if (closes) {
            QTRY_VERIFY(!sheet);
            QTRY_COMPARE(f.sent("procurement/suppliers", "GET").size(), loads + 1);
        } else {
            // A failed save leaves the sheet open with the typed name, no longer saving, and with
            // its submit button enabled for another try.
            QVERIFY(sheet && sheet->isOpen());
            QCOMPARE(sheet->nameField->text(), QStringLiteral("Acme")); // everything typed stays
            QVERIFY(!sheet->isSaving);
            QVERIFY(sheet->submit()->isEnabled());
        }
    }

    // A save that meets no reply in time says so in the result's own words.
    void aSaveThatTimesOut_data()
    {
        QTest::addColumn<bool>("order");
        QTest::newRow("a supplier") << false;
        QTest::newRow("a purchase order") << true;
    }
    void aSaveThatTimesOut()
    {
        QFETCH(bool, order);
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        // With a 200 ms timeout and a POST that is never answered, the save fails by timing out,
        // and the snack bar gives the timeout message.
        f.world.api->timeoutMs = 200;
        f.world.server.script(order ? "procurement/purchase_orders" : "procurement/suppliers",
                              testing::unanswered(replyTo("POST", 201, R"({"success": true})")));
        QPointer<OpsFormSheet> sheet = openFilledSheet(screen, order);
        QVERIFY(save(sheet));
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Connection timed out. Please check workspace server URL."));
        QVERIFY(sheet && sheet->isOpen() && !sheet->isSaving);
    }

    // A save the server accepts after its screen has closed is still told; the gone screen
    // reloads nothing.
    void aSaveAcceptedAfterTheScreenClosed_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("message");
        QTest::newRow("a supplier") << false << "success: Supplier added successfully!";
        QTest::newRow("a purchase order") << true << "success: Purchase Order created successfully!";
    }
    // The POST is held back 300 ms, and the test leaves the screen right after clicking submit.
    void aSaveAcceptedAfterTheScreenClosed()
    {
        QFETCH(bool, order);
        QFETCH(QString, message);
        Fixture f;
        QPointer<ProcurementScreen> screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        const std::string path = order ? "procurement/purchase_orders" : "procurement/suppliers";
        auto slow = replyTo("POST", 201, R"({"success": true})");
        slow.delayMs = 300;
        f.world.server.script(path, slow);
        OpsFormSheet *sheet = openFilledSheet(screen, order);
        const size_t loads = f.sent(path, "GET").size();
        QTest::mouseClick(sheet->submit(), Qt::LeftButton);
        tk::nav().offAll(RouteHelper::dashboardScreen);
        QTRY_VERIFY(!screen);
        // The success message still arrives, and it is the only snack bar shown.
        QTRY_COMPARE_WITH_TIMEOUT(f.snackBars(), QStringList{message}, 5000);
        QCOMPARE(f.sent(path).size(), size_t(1));
        // The GET count is unchanged, so the closed screen did not reload its list.
        QCOMPARE(f.sent(path, "GET").size(), loads);
    }

    // With the supplier sheet open, a click where the floating button lies must hit the sheet's
    // layer. The sheet closes, and the button's own handler does not run, so no snack bar appears.
    void aTapOutsideTheSheetClosesItAndOpensNothing()
    {
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        QPointer<SupplierSheet> sheet = screen->_showAddSupplierDialog();
        backoffice::settle();
        // Where the floating button lies under the sheet's layer.
        QWidget *view = tk::nav().view();
        const QPoint at = screen->fab()->mapTo(view, screen->fab()->rect().center());
        QWidget *hit = view->childAt(at);
        // childAt must return the layer itself, which shows that the layer covers the button.
        QVERIFY2(hit && hit->objectName() == QLatin1String("bottomSheetLayer"), hit ? qPrintable(hit->objectName()) : "none");
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(view, at));
        QTRY_VERIFY(!sheet);
        QVERIFY(!tk::nav().isBottomSheetOpen());
        QCOMPARE(f.lastSnackBar(), QString());
    }

    // While the held-back save runs, the button is busy and disabled. A second click and a Return
    // key are both ignored, so exactly one POST goes out.
    void aSaveRunsOnceAtATime()
    {
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        auto slow = replyTo("POST", 201, R"({"success": true})");
        slow.delayMs = 300;
        f.world.server.script("procurement/suppliers", slow);
        SupplierSheet *sheet = screen->_showAddSupplierDialog();
        type(sheet->nameField, QStringLiteral("Acme"));
        QTest::mouseClick(sheet->submit(), Qt::LeftButton);
        QVERIFY(sheet->isSaving);
        QVERIFY(sheet->submit()->isBusy() && !sheet->submit()->isEnabled());
        QTest::mouseClick(sheet->submit(), Qt::LeftButton);
        QTest::keyClick(sheet->submit(), Qt::Key_Return);
        QTRY_VERIFY(!tk::nav().isBottomSheetOpen());
        QCOMPARE(f.sent("procurement/suppliers").size(), size_t(1));
    }

    // The defaults are the first demo supplier, today's date and a rate labelled in rupees. Saving
    // them sends supplier 1, an empty note and the single default item.
    void aPurchaseOrderWithItsDefaults()
    {
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        QVERIFY(sheet);
        QCOMPARE(sheet->supplierField->currentText(), QStringLiteral("Lahore Paper Mills"));
        QCOMPARE(sheet->dateBox->shownText(), QStringLiteral("PO Date: ") + ops::dateText(QDate::currentDate()));
        QCOMPARE(sheet->rateField->labelText(), QStringLiteral("Rate (Rs.)"));
        QVERIFY(save(sheet));
        const auto posts = f.sent("procurement/purchase_orders");
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(posts[0].form, (devserver::Fields{{"supplier_id", "1"},
                                                  {"po_date", ops::dateText(QDate::currentDate()).toStdString()},
                                                  {"note", ""},
                                                  {"items", kOneItem}}));
        QTRY_VERIFY(!tk::nav().isBottomSheetOpen());
        QCOMPARE(f.lastSnackBar(), QStringLiteral("success: Purchase Order created successfully!"));
        // The demo data's 12 orders plus the new one make 13 rows. The new order (PO #13) is the
        // first card, with status draft and its rate as the total.
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(screen->ordersPage()->list()).size(), 13, 5000);
        QCOMPARE(rowTexts(screen->ordersPage()->list()).first(),
                 QStringLiteral("PO #13 - Lahore Paper Mills, ") + ops::dateText(QDate::currentDate()) +
                     QStringLiteral(" | Status: draft, Rs. 1000.00"));
    }

    // The quantity must be a number above 0 and the rate a number of 0 or more. Surrounding spaces
    // are trimmed, and exponent forms are read: "1e1" is sent as 10.0 and "1.5E3" as 1500.0.
    void theItemMustBeValid_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("items"); // "" when nothing is sent
        QTest::addColumn<QString>("quantityError");
        QTest::addColumn<QString>("rateError");
        const QString q = QStringLiteral("Enter a quantity greater than 0.");
        const QString r = QStringLiteral("Enter a rate of 0 or more.");
        QTest::newRow("fractions as typed") << "2.5" << " 12.50 " << R"("quantity":2.5,"rate":12.5)" << "" << "";
        QTest::newRow("a zero rate") << "3" << "0" << R"("quantity":3.0,"rate":0.0)" << "" << "";
        QTest::newRow("an exponent") << "1e1" << "1.5E3" << R"("quantity":10.0,"rate":1500.0)" << "" << "";
        // Letters, 0, a negative number, an empty field, "NaN" and a thousands separator are each
        // refused under the field they concern, and nothing is sent.
        QTest::newRow("letters") << "abc" << "1000" << "" << q << "";
        QTest::newRow("zero quantity") << "0" << "1000" << "" << q << "";
        QTest::newRow("negative quantity") << "-1" << "1000" << "" << q << "";
        QTest::newRow("an empty rate") << "1" << "" << "" << "" << r;
        QTest::newRow("a negative rate") << "1" << "-5" << "" << "" << r;
        QTest::newRow("both wrong") << "" << "NaN" << "" << q << r;
        QTest::newRow("a thousands separator") << "1,000" << "1" << "" << q << "";
    }
    void theItemMustBeValid()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(QString, items);
        QFETCH(QString, quantityError);
        QFETCH(QString, rateError);
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        type(sheet->quantityField, quantity);
        type(sheet->rateField, rate);
        type(sheet->descriptionField, QString()); // an emptied description is sent as it is
        QVERIFY(save(sheet));
        const auto posts = f.sent("procurement/purchase_orders");
        // A refused row must leave no POST, keep the sheet open and show exactly the expected
        // errors under both fields.
        if (items.isEmpty()) {
            QVERIFY(posts.empty());
            QVERIFY(sheet->isOpen());
            QCOMPARE(errorUnder(sheet->quantityField), quantityError);
            QCOMPARE(errorUnder(sheet->rateField), rateError);
            return;
        }
        QCOMPARE(posts.size(), size_t(1));
        // The title is sent empty because the description was cleared, and the quantity and rate
        // follow it in the order shown.
        QCOMPARE(QString::fromStdString(posts[0].field("items")), QStringLiteral("[{\"title\":\"\",") + items + "}]");
    }

    // Each row lists the reply columns plus whether the sheet closes and the start of the message;
    // an empty 200 still counts as created.
    void thePurchaseOrderSheetUnderEveryReply_data()
    {
        backoffice::replyColumns();
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        const QString created = QStringLiteral("success: Purchase Order created successfully!");
        QTest::newRow("201") << false << 201 << R"({"success": true, "data": {"id": 99}})" << true << created;
        QTest::newRow("200 empty") << false << 200 << "" << true << created;
        QTest::newRow("200 refused") << false << 200 << R"({"success": false, "message": "Supplier is blocked"})"
                                     << false << "error: Supplier is blocked";
        QTest::newRow("422") << false << 422 << R"({"message": "Items are required."})" << false
                             << "error: Items are required.";
        // An error body that is JSON but has no message falls back to "Failed to create PO.".
        QTest::newRow("500 without a message") << false << 500 << "{}" << false << "error: Failed to create PO.";
        QTest::newRow("a dropped connection") << true << 200 << "" << false << "error: No internet connection";
    }
    void thePurchaseOrderSheetUnderEveryReply()
    {
        QFETCH(bool, closes);
        QFETCH(QString, message);
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        backoffice::scriptRowReply(f.world.server, "procurement/purchase_orders");
        QPointer<PurchaseOrderSheet> sheet = screen->_showCreatePODialog();
        type(sheet->notesField, QStringLiteral("  Net 30  "));
        QVERIFY(save(sheet));
        QVERIFY2(f.lastSnackBar().startsWith(message), qPrintable(f.lastSnackBar()));
        // The note is trimmed in what is sent, whatever the reply.
        QCOMPARE(f.sent("procurement/purchase_orders").back().field("note"), std::string("Net 30"));
        if (closes) {
            QTRY_VERIFY(!sheet);
        } else {
            QVERIFY(sheet && sheet->isOpen() && !sheet->isSaving);
            // A failed save keeps the note exactly as typed, untrimmed.
            QCOMPARE(sheet->notesField->text(), QStringLiteral("  Net 30  "));
        }
    }

    // A supplier whose id is not a number can be listed, but picking it counts as no pick. Here
    // that supplier is first, so nothing is preselected, unlike the defaults test.
    void aSupplierThatCannotBeSentCannotBeChosen()
    {
        Fixture f;
        f.world.server.script("procurement/suppliers",
                              reply(200, R"({"success": true, "data": [{"id": "S-1", "company_name": "Odd"},
                                  {"id": 2, "company_name": "Even"}]})"));
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        QVERIFY(!sheet->selectedSupplierId);
        QVERIFY(save(sheet));
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Please select a supplier."));
        sheet->supplierField->setCurrentIndex(0);
        // Emitting activated stands for a user's choice: setting the index alone may not update
        // selectedSupplierId.
        emit sheet->supplierField->activated(0); // the "Odd" entry, valued 0
        QVERIFY(save(sheet));
        // Two refusals in total: one with no pick, one with the unsendable supplier. Nothing is
        // posted until the supplier with id 2 is chosen.
        QCOMPARE(f.snackBars().count(QStringLiteral("error: Please select a supplier.")), 2);
        QVERIFY(f.sent("procurement/purchase_orders").empty());
        sheet->supplierField->setCurrentIndex(1);
        emit sheet->supplierField->activated(1);
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("procurement/purchase_orders").at(0).field("supplier_id"), std::string("2"));
    }

    // Space on the focused date box opens the picker. The calendar has fixed bounds, and today's
    // date is clamped into them as its first selection.
    void thePickedDateIsSent()
    {
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        sheet->dateBox->setFocus();
        QTest::keyClick(sheet->dateBox, Qt::Key_Space);
        auto *calendar = f.find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2030, 1, 1));
        QCOMPARE(calendar->selectedDate(), std::clamp(QDate::currentDate(), QDate(2020, 1, 1), QDate(2030, 1, 1)));
        // The picked date is shown and sent in year-month-day form only after OK is clicked.
        calendar->setSelectedDate(QDate(2027, 2, 5));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("datePickerOk")), Qt::LeftButton);
        QTRY_COMPARE(sheet->dateBox->shownText(), QStringLiteral("PO Date: 2027-02-05"));
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("procurement/purchase_orders").at(0).field("po_date"), std::string("2027-02-05"));
    }

    // A mouse click also opens the picker. Cancelling closes it without changing the date or
    // closing the sheet.
    void aCancelledPickerLeavesTheDate()
    {
        Fixture f;
        ProcurementScreen *screen = f.openLoaded<ProcurementScreen>(RouteHelper::procurementScreen);
        QVERIFY(screen);
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        const QString before = sheet->dateBox->shownText();
        QTest::mouseClick(sheet->dateBox, Qt::LeftButton);
        auto *calendar = f.find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
        QVERIFY(calendar);
        calendar->setSelectedDate(QDate(2021, 6, 1));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("datePickerCancel")), Qt::LeftButton);
        QTRY_VERIFY(!f.find<QCalendarWidget>(QStringLiteral("datePickerCalendar")));
        QCOMPARE(sheet->dateBox->shownText(), before);
        QVERIFY(sheet->isOpen());
    }
};

// QTEST_MAIN supplies main() for this test class.
QTEST_MAIN(ProcurementScreenTest)
#include "test_procurement_screen.moc"
