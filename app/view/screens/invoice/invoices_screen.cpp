/*
 * Configures the generic CRM list screen for invoices. It supplies the controller's initial-data
 * load and cards built from the controller's invoices model with InvoiceCard::contentOf. Taps lead
 * to the invoice details route.
 */
#include "view/screens/invoice/invoices_screen.h"

#include "core/route/route_helper.h"
#include "data/controller/invoice/invoice_controller.h"
#include "view/screens/invoice/invoice_card.h"

InvoicesScreen::InvoicesScreen(QWidget *parent)
    : CrmListScreen(setup(crm::registerChain<InvoiceRepo, InvoiceController>()), parent)
{
}

CrmListSetup InvoicesScreen::setup(InvoiceController *c)
{
    return {.objectName = QStringLiteral("invoicesScreen"),
            .title = QStringLiteral("Invoices"),
            .detailsRoute = RouteHelper::invoiceDetailsScreen,
            .emptyStatePulls = true,
            .controller = c,
            .load = [c](bool shouldLoad) { return c->initialData(shouldLoad); },
            .rows = [c] {
                // The currency is resolved each time the rows are built, so it follows the
                // controller's current symbol.
                return CardRows::of(c->invoicesModel, crm::currencyOf(c->currencySymbol), &InvoiceCard::contentOf);
            }};
}
