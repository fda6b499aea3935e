/*
 * Builds the payments list and the single-payment details screen on top of the shared CRM list and
 * details screens. PaymentCard::contentOf turns one Payment into a card's rows and the list setup
 * applies it to every entry of the controller's payments model. The details screen asks its
 * controller to load one payment, and once the load has run, fill() copies the held PaymentDetails
 * into a header, a two-row field card and a note card.
 */
#include "view/screens/payment/payment_screens.h"

#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"
#include "data/controller/payment/payment_controller.h"
#include "tk/translations.h"

#include <QVBoxLayout>

RecordCard PaymentCard::contentOf(const Payment &payment, const QString &currency)
{
    RecordCard card;
    // A payment without an id gets an empty card id.
    card.id = payment.id.value_or(QString());
    card.edge = ColorResources::gold;
    const QColor secondary = RecordCard::secondaryText();
    card.rows = {
        CardRow::texts({tk::tr("Payment") + QStringLiteral(" #") + payment.id.value_or(QString()), 14},
                       {currency + payment.amount.value_or(QString()), 14}),
        CardRow::gap(5),
        CardRow::texts({payment.note.value_or(QString()), 11, QFont::Normal, secondary},
                       {payment.paymentMethodTitle.value_or(QString()), 11, QFont::Normal, ColorResources::gold}),
        CardRow::divider(10),
        CardRow::texts({payment.displayId.value_or(QStringLiteral("-")), 11, QFont::Normal, secondary, QStringLiteral("tag")},
                       {payment.paymentDate.value_or(QString()), 11, QFont::Normal, secondary,
                        QStringLiteral("calendar_today")}),
    };
    return card;
}

namespace {

CrmListSetup listSetup(PaymentController *c)
{
    // The list's no-data element does not pull to refresh.
    return {.objectName = QStringLiteral("paymentScreen"),
            .title = QStringLiteral("Payments"),
            .detailsRoute = RouteHelper::paymentDetailsScreen,
            .emptyStatePulls = false,
            .controller = c,
            .load = [c](bool shouldLoad) { return c->initialData(shouldLoad); },
            .rows = [c] {
                // Every entry of the payments model becomes one card, all with the currency read
                // from the controller's stored symbol.
                return CardRows::of(c->paymentsModel, crm::currencyOf(c->currencySymbol), &PaymentCard::contentOf);
            }};
}

} // namespace

PaymentScreen::PaymentScreen(QWidget *parent)
    : CrmListScreen(listSetup(crm::registerChain<PaymentRepo, PaymentController>()), parent)
{
}

PaymentDetailsScreen::PaymentDetailsScreen(const QString &paymentId, QWidget *parent)
    : PaymentDetailsScreen(paymentId, crm::registerChain<PaymentRepo, PaymentController>(), parent)
{
}

PaymentDetailsScreen::PaymentDetailsScreen(const QString &id, PaymentController *c, QWidget *parent)
    : CrmDetailsScreen({.objectName = QStringLiteral("paymentDetailsScreen"),
                        // The details carry the list's title.
                        .title = QStringLiteral("Payments"),
                        .id = id,
                        .pulls = true,
                        .controller = c,
                        .load = [c, id] { return c->loadPaymentDetails(id); }},
                       parent),
      paymentId(id), m_controller(c)
{
    QVBoxLayout *page = pageLayout();
    m_header = new DetailsHeader;
    page->addWidget(m_header);
    page->addSpacing(10);
    m_fields = new FieldPairsCard({{QStringLiteral("Amount"), QStringLiteral("Invoice")},
                                   {QStringLiteral("Payment Method"), QStringLiteral("Date")}},
                                  QStringLiteral("paymentFields"));
    page->addWidget(m_fields);
    page->addSpacing(10);
    m_note = new NoteCard;
    page->addWidget(m_note);
    // fill() is handed to start() and fills the page from the controller's model.
    start([this] { fill(); });
}

QWidget *PaymentDetailsScreen::build(const QVariant &argument)
{
    // This is the route's factory; the id is read from the navigation argument.
    return new PaymentDetailsScreen(RouteHelper::idArgument(argument));
}

void PaymentDetailsScreen::fill()
{
    const std::optional<PaymentDetails> &held = m_controller->paymentDetailsModel.data;
    // Until details are held, the cards keep whatever they showed before.
    if (!held)
        return;
    const PaymentDetails &payment = *held;
    const QString currency = crm::currencyOf(m_controller->currencySymbol);
    m_header->set(tk::tr("Payment") + QStringLiteral(" #") + payment.id.value_or(QString()), QString(), QColor());
    // Row 0 pairs Amount with Invoice, and the invoice cell shows the display id or "-".
    m_fields->setValues(0, currency + payment.amount.value_or(QString()), payment.displayId.value_or(QStringLiteral("-")));
    // Row 1 pairs Payment Method with Date, and a missing date shows "-".
    m_fields->setValues(1, payment.paymentMethodTitle.value_or(QString()), payment.paymentDate.value_or(QStringLiteral("-")));
    m_note->setNote(payment.note);
}
