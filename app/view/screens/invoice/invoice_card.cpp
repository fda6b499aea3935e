/*
 * Turns one invoice into RecordCard content and wraps that content as a standalone card widget.
 * The card's opened signal goes to openDetails, which pushes the invoice details route for a
 * non-empty id.
 */
#include "view/screens/invoice/invoice_card.h"

#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"

InvoiceCard::InvoiceCard(const Invoice &invoice, const QString &currency, QWidget *parent) : RecordCardWidget(parent)
{
    setObjectName(QStringLiteral("invoiceCard"));
    setCard(contentOf(invoice, currency));
    connect(this, &RecordCardWidget::opened, this, &InvoiceCard::openDetails);
}

RecordCard InvoiceCard::contentOf(const Invoice &invoice, const QString &currency)
{
    RecordCard card;
    // A missing id becomes empty, which openDetails ignores.
    card.id = invoice.id.value_or(QString());
    card.edge = ColorResources::invoiceStatusColor(invoice.status.value_or(QString()));
    const QColor secondary = RecordCard::secondaryText();
    // A present project title wins even when it is empty; the note is used only when no project
    // title exists.
    const QString line = invoice.projectTitle ? *invoice.projectTitle : invoice.note.value_or(QString());
    card.rows = {
        CardRow::texts({invoice.displayId.value_or(QString()), 14}, {currency + invoice.invoiceTotal.value_or(QString()), 13}),
        CardRow::gap(5),
        CardRow::texts({line, 11, QFont::Normal, secondary},
                       {StatusLabel::of(invoice.status, StatusLabel::Underscores::ToBlanks), 13, QFont::Light, card.edge}),
        CardRow::divider(10),
        CardRow::texts({invoice.companyName.value_or(QString()), 11, QFont::Normal, secondary, QStringLiteral("account_circle")},
                       {invoice.dueDate.value_or(QString()), 11, QFont::Normal, secondary, QStringLiteral("calendar_today")}),
    };
    return card;
}

void InvoiceCard::openDetails(const QString &id)
{
    // An empty id leads nowhere, so a card built from an invoice without id does not navigate.
    if (!id.isEmpty())
        tk::nav().push(RouteHelper::invoiceDetailsScreen, id);
}
