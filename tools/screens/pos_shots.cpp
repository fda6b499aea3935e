// The point-of-sale counter: a filled cart, the empty cart, a search that finds nothing, and the
// receipt with and without the FBR box and with change returned, each wide and narrow, for the
// demo cashier.

#include "shots.h"

#include "core/utils/settings_keys.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/text_controller.h"
#include "view/screens/pos/pos_screen.h"

#include <QLineEdit>
#include <boost/json.hpp>

namespace {

PosScreen *openCounter(shots::Context &ctx, const QString &query = {})
{
    ctx.signIn(QStringLiteral("cashier@norvex.example"), QStringLiteral("Cashier@2026"));
    ctx.open(QStringLiteral("/pos_screen"));
    ctx.waitForContent();
    auto *counter = ctx.window()->findChild<PosScreen *>();
    if (counter && !query.isEmpty()) {
        counter->searchController->setText(query);
        counter->loadProducts(query);
        ctx.waitForContent();
    }
    return counter;
}

// Adds one unit of each catalogue row in `rows` (by position), in that order.
void fill(PosScreen *counter, std::initializer_list<int> rows)
{
    for (int row : rows)
        if (counter && row < counter->products.size())
            counter->addToCart(counter->products[row]);
}

void receipt(shots::Context &ctx, bool fbr)
{
    ctx.world.store->setBool(SettingsKeys::fbrEnabled, fbr);
    PosScreen *counter = openCounter(ctx, QStringLiteral("tea"));
    fill(counter, {0, 0, 3, 5});
    if (counter)
        counter->checkoutSale();
    ctx.waitUntil([] { return tk::nav().isDialogOpen(); });
    ctx.settle(500);
}

} // namespace

NORVEX_SCREEN_SHOT(posCounter, "pos", "/pos_screen")
{
    PosScreen *counter = openCounter(ctx, QStringLiteral("tea"));
    fill(counter, {0, 0, 2, 3, 5, 5, 5});
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(posEmptyCart, "pos-empty-cart")
{
    openCounter(ctx);
    return ctx.window();
}

// A search whose reply could not be read: the cards found before stay, and the snack bar says
// why.
NORVEX_OVERLAY_SHOT(posFailedSearch, "pos-failed-search")
{
    PosScreen *counter = openCounter(ctx, QStringLiteral("tea"));
    ctx.world.server.script("pos/items", testing::reply(200, R"({"success":true,"data":{"id":1}})"));
    if (counter) {
        counter->searchController->setText(QStringLiteral("saffron"));
        counter->loadProducts(QStringLiteral("saffron"));
        ctx.waitForContent();
    }
    ctx.settle(1200); // the snack bar's entry
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(posNoProducts, "pos-no-products")
{
    openCounter(ctx, QStringLiteral("saffron"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(posReceiptFbr, "pos-receipt-fbr")
{
    receipt(ctx, true);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(posReceipt, "pos-receipt")
{
    receipt(ctx, false);
    return ctx.window();
}

// The counter always tenders the exact total, so the demo shop never returns change; a server
// that does shows the green "Change Returned:" row.
NORVEX_OVERLAY_SHOT(posReceiptChange, "pos-receipt-change")
{
    ctx.world.server.script("pos/checkout",
                            testing::reply(200, R"({"success":true,"message":"Sale completed","data":{)"
                                                R"("display_id":"INV-POS-07002","invoice_id":7002,)"
                                                R"("amount_paid":"3100.00","change_return":"400.00"}})"));
    receipt(ctx, false);
    return ctx.window();
}
