// The money documents beyond the default shot of each route (signed in as the administrator,
// details of record 1, which is an FBR-registered invoice with payments): the invoice details
// without the fiscal block and without payments, with payments but no fiscal block, an empty
// invoice list, the end of an FBR-registered invoice (its fiscal block and QR code whole), and
// the cards and the offline HTML and SVG views on a sheet.

#include "shots.h"

#include "support/test_support.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/widgets/guarded_svg_picture.h"
#include "tk/widgets/html_view.h"
#include "view/components/crm_screens.h"
#include "view/components/record_card_list.h"
#include "view/screens/contract/contract_screens.h"
#include "view/screens/estimate/estimate_screens.h"
#include "view/screens/invoice/invoice_card.h"
#include "view/screens/payment/payment_screens.h"
#include "view/screens/proposal/proposal_screens.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Screen shots photograph the whole window, so the window is returned rather than the details
// page. The id travels as the route's argument.
QWidget *invoiceDetails(shots::Context &ctx, const QString &id)
{
    ctx.signIn();
    ctx.open(QStringLiteral("/invoice_details_screen"), id);
    ctx.waitForContent();
    return ctx.window();
}

template <class R>
R record(const char *json)
{
    // Parses the literal and reads it into R, so each card below is built from the same JSON shape
    // a reply would carry.
    return tk::json::read<R>(tk::json::parse(std::string(json)));
}

// The returned widget has no parent until the sheet takes it in add.
RecordCardWidget *cardWidget(const RecordCard &card)
{
    auto *widget = new RecordCardWidget;
    widget->setCard(card);
    return widget;
}

} // namespace

NORVEX_OVERLAY_SHOT(invoiceDetailsPlain, "invoice-details-no-fbr-no-payments")
{
    // Record 3 is the invoice without the fiscal block and without payments, as the shot's name
    // says.
    return invoiceDetails(ctx, QStringLiteral("3"));
}

NORVEX_OVERLAY_SHOT(invoiceDetailsPayments, "invoice-details-payments-no-fbr")
{
    // Record 2 has payments but no fiscal block.
    return invoiceDetails(ctx, QStringLiteral("2"));
}

NORVEX_OVERLAY_SHOT(invoiceDetailsFiscal, "invoice-details-fbr-block")
{
    QWidget *window = invoiceDetails(ctx, QStringLiteral("1"));
    // When the current page is not a CrmDetailsScreen, the window is returned unscrolled, showing
    // the top of the invoice.
    if (auto *screen = qobject_cast<CrmDetailsScreen *>(tk::nav().currentPage())) {
        // The page laid out at the shot's size first, so that its end is known.
        QCoreApplication::processEvents();
        QScrollBar *bar = screen->pageArea()->verticalScrollBar();
        // Scrolling to the maximum brings the page's end, with the fiscal block and QR code, into
        // view whole.
        bar->setValue(bar->maximum());
    }
    return window;
}

NORVEX_OVERLAY_SHOT(invoiceListEmpty, "invoice-list-empty")
{
    ctx.signIn();
    // The empty reply is scripted after signing in but before open, so the list's first load
    // already receives it.
    ctx.world.server.script("invoices", testing::reply(200, R"({"success":true,"data":[]})"));
    ctx.open(QStringLiteral("/invoice_screen"));
    ctx.waitForContent();
    return ctx.window();
}

// A list whose load failed: the no-data state, and the error snack bar that says why.
NORVEX_OVERLAY_SHOT(contractListFailed, "contract-list-failed-load")
{
    ctx.signIn();
    // The request is dropped instead of answered, which gives the list the failed-load path rather
    // than the unreadable-reply path below.
    ctx.world.server.script("contracts", testing::dropped());
    ctx.open(QStringLiteral("/contract_screen"));
    ctx.waitForContent();
    ctx.settle(1200); // the snack bar's entry
    return ctx.window();
}

// A list whose reply could not be read: the same, with the snack bar that says so.
NORVEX_OVERLAY_SHOT(contractListUnreadable, "contract-list-unreadable-load")
{
    ctx.signIn();
    // A 200 reply whose body is not JSON, so the request itself succeeds but its content cannot be
    // read.
    ctx.world.server.script("contracts", testing::reply(200, "<html>maintenance</html>"));
    ctx.open(QStringLiteral("/contract_screen"));
    ctx.waitForContent();
    // Waits the same 1200 ms as the failed-load shot, for the snack bar's entry.
    ctx.settle(1200);
    return ctx.window();
}

NORVEX_SHEET_SHOT(moneyCards, "money-cards")
{
    auto *sheet = new shots::ContactSheet(ctx, QStringLiteral("Money documents"), 2);
    // Every card below is given this currency string except the second, which gets an empty
    // QString to show the no-currency case.
    const QString rs = QStringLiteral("Rs.");
    sheet->add(QStringLiteral("InvoiceCard (partially paid)"),
               new InvoiceCard(record<Invoice>(R"({"id":"2","display_id":"INV-2026-0002","invoice_total":"48720.00",
                   "project_title":"Showroom lighting retrofit with a very long project name that must be cut",
                   "status":"partially_paid","company_name":"Crescent Trading Co.","due_date":"2026-02-14"})"),
                               rs));
    sheet->add(QStringLiteral("InvoiceCard (no status, no currency)"),
               new InvoiceCard(record<Invoice>(R"({"id":"9","display_id":"INV-2026-0009","invoice_total":"1200",
                   "note":"Walk-in customer"})"),
                               QString()));
    sheet->add(QStringLiteral("PaymentCard"),
               cardWidget(PaymentCard::contentOf(record<Payment>(R"({"id":"14","amount":"24360.00",
                   "note":"Received with thanks","payment_method_title":"Bank transfer","display_id":"INV-2026-0002",
                   "payment_date":"2026-01-21"})"),
                                                 rs)));
    sheet->add(QStringLiteral("EstimateCard"),
               cardWidget(EstimateCard::contentOf(record<Estimate>(R"({"id":"5","estimate_value":"310000.00",
                   "note":"Racking for the new store","status":"partially_accepted","company_name":"Indus Foods",
                   "estimate_date":"2026-01-09"})"),
                                                  rs)));
    sheet->add(QStringLiteral("ProposalCard"),
               cardWidget(ProposalCard::contentOf(record<Proposal>(R"({"id":"3","proposal_value":"98000.00",
                   "note":"Point-of-sale rollout","status":"4","company_name":"Ravi Textiles",
                   "proposal_date":"2026-01-15"})"),
                                                  rs)));
    sheet->add(QStringLiteral("ContractCard"),
               cardWidget(ContractCard::contentOf(record<Contract>(R"({"id":"1","title":"Annual maintenance",
                   "contract_value":"120000.00","note":"Quarterly visits","status":"1","company_name":"Crescent Trading Co.",
                   "contract_date":"2026-01-01"})"),
                                                  rs)));
    auto *html = new tk::HtmlView;
    // The base style applies to all text; the element styles below override color and weight for
    // h2, h3 and strong only.
    html->setBaseStyle({.color = QColor(Qt::white), .lineHeight = 1.4});
    html->setElementStyles({{QStringLiteral("h2"), {.color = QColor(0xD4, 0xAF, 0x37), .weight = QFont::Bold}},
                            {QStringLiteral("h3"), {.color = QColor(0xD4, 0xAF, 0x37), .weight = QFont::Bold}},
                            {QStringLiteral("strong"), {.color = QColor(0xF5, 0x9E, 0x0B)}}});
    // The content covers headings, strong text, a list, a remote image and a link, so each case
    // the view handles appears in one picture.
    html->setHtml(QStringLiteral("<h2>Scope of work</h2><p>Install <strong>12 shelving units</strong> and the "
                                 "counter.</p><h3>Notes</h3><ul><li>Remote picture left out: <img "
                                 "src=\"https://example.com/a.png\" width=\"40\" height=\"20\"></li><li><a "
                                 "href=\"https://workspace.norvex.example/terms\">Terms</a> open in the browser</li>"
                                 "</ul>"));
    sheet->add(QStringLiteral("HtmlView with the task inspector's element styles"), html);
    // The picture is fixed at 110 by 110 whatever the SVG's viewBox, so the 5 by 5 drawing is
    // shown at that size.
    auto *qr = new tk::GuardedSvgPicture(QSize(110, 110));
    qr->setSvg(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 5 5\"><rect width=\"5\" "
                              "height=\"5\" fill=\"#fff\"/><rect width=\"2\" height=\"2\"/><rect x=\"3\" y=\"3\" "
                              "width=\"2\" height=\"2\"/><rect x=\"2\" y=\"2\" width=\"1\" height=\"1\"/></svg>"));
    sheet->add(QStringLiteral("GuardedSvgPicture at 110 by 110"), qr);
    return sheet;
}
