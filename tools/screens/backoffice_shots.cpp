// The back office: the party ledger, store orders, procurement, attendance and expenses with
// the demo data, each sheet and dialog, and their error and empty states.

#include "shots.h"

#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "tk/widgets/swipe_tabs.h"
#include "view/components/custom_text_field.h"
#include "view/components/operations/ops_inputs.h"
#include "view/screens/attendance/attendance_screen.h"
#include "view/screens/expense/expense_screen.h"
#include "view/screens/orders/orders_screen.h"
#include "view/screens/procurement/procurement_screen.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTabBar>

namespace {

// Signs in through the sign-in controller, so the session and the rights are stored as a
// sign-in stores them, then opens `route`.
template <class S = QWidget>
S *signInAndOpen(shots::Context &ctx, const QString &route, const QVariant &argument = {},
                 const QString &email = QStringLiteral("staff@norvex.example"),
                 const QString &password = QStringLiteral("Staff@2026"))
{
    // The e-mail and password default to the staff account; the administrator and cashier shots
    // pass their own.
    ctx.signInThroughApp(email, password);
    ctx.open(route, argument);
    // Waiting for content before reading the current page lets the screen finish its first load,
    // so the shot and any later calls see loaded data rather than a spinner.
    ctx.waitForContent();
    // qobject_cast yields null when the current page is not an S, for example when the route
    // opened something else, which is why the callers test the pointer before using it.
    return qobject_cast<S *>(tk::nav().currentPage());
}

// The procurement screen of the demo administrator (the staff user has no procurement).
ProcurementScreen *adminProcurement(shots::Context &ctx)
{
    // Passes no route argument and the administrator's credentials, so every procurement shot
    // shares one sign-in.
    return signInAndOpen<ProcurementScreen>(ctx, QStringLiteral("/procurement_screen"), {},
                                            QStringLiteral("admin@norvex.example"), QStringLiteral("Admin@2026"));
}

// Builds the reply with testing::reply and sets its method to GET; the order sheet's failure
// script below uses testing::reply directly and sets no method.
devserver::ScriptedReply get(int status, std::string body)
{
    devserver::ScriptedReply r = testing::reply(status, std::move(body));
    r.method = "GET";
    return r;
}

} // namespace

NORVEX_SCREEN_SHOT(khataShot, "khata", "/khata_screen")
{
    // The ledger is opened as the cashier, not the default staff user.
    signInAndOpen(ctx, QStringLiteral("/khata_screen"), {}, QStringLiteral("cashier@norvex.example"),
                  QStringLiteral("Cashier@2026"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(khataEmptyShot, "khata-no-entries")
{
    // Differs from khataShot only in the route argument 3; nothing is scripted on the server.
    signInAndOpen(ctx, QStringLiteral("/khata_screen"), 3, QStringLiteral("cashier@norvex.example"),
                  QStringLiteral("Cashier@2026"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(khataFailedShot, "khata-not-loaded")
{
    // The failure is scripted before sign-in and opening, so the screen's first request for this
    // ledger already gets the 500.
    ctx.world.server.script("reports/party_khata/1", get(500, R"({"message": "Server Error"})"));
    signInAndOpen(ctx, QStringLiteral("/khata_screen"), {}, QStringLiteral("cashier@norvex.example"),
                  QStringLiteral("Cashier@2026"));
    return ctx.window();
}

NORVEX_SCREEN_SHOT(ordersShot, "orders", "/orders_screen")
{
    signInAndOpen(ctx, QStringLiteral("/orders_screen"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(ordersEmptyShot, "orders-empty")
{
    // A successful reply with an empty data array, so the screen shows its empty state rather than
    // an error.
    ctx.world.server.script("orders", get(200, R"({"success": true, "data": []})"));
    signInAndOpen(ctx, QStringLiteral("/orders_screen"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(orderSheetShot, "orders-sheet")
{
    // The sheet is opened only if the current page really is an OrdersScreen; order 39 comes from
    // the demo data.
    if (auto *screen = signInAndOpen<OrdersScreen>(ctx, QStringLiteral("/orders_screen")))
        screen->showOrderDetailsSheet(39);
    // Waits again because the details sheet loads its order after the list has loaded.
    ctx.waitForContent();
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(orderSheetFailedShot, "orders-sheet-not-loaded")
{
    // The 500 carries an HTML body instead of JSON, so the sheet's error path has to cope with a
    // body it cannot parse.
    ctx.world.server.script("orders/39", testing::reply(500, "<html><body>Server Error</body></html>"));
    if (auto *screen = signInAndOpen<OrdersScreen>(ctx, QStringLiteral("/orders_screen")))
        screen->showOrderDetailsSheet(39);
    ctx.waitForContent();
    return ctx.window();
}

NORVEX_SCREEN_SHOT(procurementShot, "procurement", "/procurement_screen")
{
    adminProcurement(ctx);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(procurementSuppliersShot, "procurement-suppliers")
{
    // Index 1 of the tab bar is the suppliers tab; it is switched only when the screen was found.
    if (auto *screen = adminProcurement(ctx))
        screen->tabController->tabBar()->setCurrentIndex(1);
    // Gives the tab switch and the suppliers' load 600 ms before the shot is taken.
    ctx.settle(600);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(procurementEmptyShot, "procurement-empty")
{
    // Only the purchase orders list is emptied; the other procurement requests keep the demo
    // replies.
    ctx.world.server.script("procurement/purchase_orders", get(200, R"({"success": true, "data": []})"));
    adminProcurement(ctx);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(addSupplierShot, "procurement-add-supplier")
{
    if (auto *screen = adminProcurement(ctx)) {
        // The dialog call returns its sheet, so the name field can be filled straight away.
        SupplierSheet *sheet = screen->_showAddSupplierDialog();
        sheet->nameField->controller()->setText(QStringLiteral("Sialkot Leather Works"));
    }
    // Waits 500 ms for the sheet to open before the shot.
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(createPoShot, "procurement-create-po")
{
    if (auto *screen = adminProcurement(ctx))
        screen->_showCreatePODialog();
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(createPoInvalidShot, "procurement-create-po-invalid")
{
    if (auto *screen = adminProcurement(ctx)) {
        // The quantity "abc" is not a number and the rate "-5" is negative.
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        sheet->quantityField->controller()->setText(QStringLiteral("abc"));
        sheet->rateField->controller()->setText(QStringLiteral("-5"));
        // Clicking submit with these values makes the sheet show its validation errors in the
        // shot.
        sheet->submit()->click();
    }
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(datePickerShot, "procurement-date-picker")
{
    if (auto *screen = adminProcurement(ctx)) {
        PurchaseOrderSheet *sheet = screen->_showCreatePODialog();
        // Clicking the date box opens the date picker over the create sheet.
        sheet->dateBox->click();
    }
    ctx.settle(500);
    return ctx.window();
}

NORVEX_SCREEN_SHOT(attendanceShot, "attendance", "/attendance_screen")
{
    signInAndOpen(ctx, QStringLiteral("/attendance_screen"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(attendanceInShot, "attendance-clocked-in")
{
    if (auto *screen = signInAndOpen<AttendanceScreen>(ctx, QStringLiteral("/attendance_screen"))) {
        // The note is set before the clock button is pressed, so it goes with the clock-in.
        screen->noteController->setText(QStringLiteral("Counter Shift"));
        // The button is found by its object name; if it is not found, nothing is clicked and the
        // shot shows the clocked-out state.
        if (auto *button = screen->findChild<QAbstractButton *>(QStringLiteral("clockButton")))
            button->click();
        // Waits until both the toggle request and the reload after it have finished, so the shot
        // shows the new status.
        ctx.waitUntil([screen] { return !screen->isToggling && !screen->isLoading; });
    }
    ctx.settle(400);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(attendanceErrorShot, "attendance-status-unknown")
{
    // A 503 on the status request leaves the screen unable to tell whether the user is clocked in.
    ctx.world.server.script("attendance/status", get(503, R"({"message": "Attendance service unavailable"})"));
    signInAndOpen(ctx, QStringLiteral("/attendance_screen"));
    return ctx.window();
}

NORVEX_SCREEN_SHOT(expenseShot, "expenses", "/expense_screen")
{
    signInAndOpen(ctx, QStringLiteral("/expense_screen"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(expenseEmptyShot, "expenses-empty")
{
    // An empty data array, so the expense list shows its empty state.
    ctx.world.server.script("expenses", get(200, R"({"success": true, "data": []})"));
    signInAndOpen(ctx, QStringLiteral("/expense_screen"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(expenseSheetShot, "expenses-sheet")
{
    if (auto *screen = signInAndOpen<ExpenseScreen>(ctx, QStringLiteral("/expense_screen"))) {
        // showAddExpenseSheet returns the sheet, so its title and amount can be typed in before
        // the shot.
        ExpenseSheet *sheet = screen->showAddExpenseSheet();
        sheet->titleField->controller()->setText(QStringLiteral("Electricity bill"));
        sheet->amountField->controller()->setText(QStringLiteral("23640.50"));
    }
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(expenseCategoryShot, "expenses-new-category")
{
    if (auto *screen = signInAndOpen<ExpenseScreen>(ctx, QStringLiteral("/expense_screen"))) {
        // The sheet's return value is not needed here; only its new-category link is.
        screen->showAddExpenseSheet();
        // The link is searched for from the navigator's view rather than from the screen, because
        // the sheet is not found under the screen; if it is missing, nothing is clicked.
        if (auto *link = tk::nav().view()->findChild<QPushButton *>(QStringLiteral("newCategoryLink")))
            link->click();
    }
    ctx.settle(500);
    return ctx.window();
}
