/*
 * Turns a Ticket into the RecordCard that this widget and the ticket list paint, and opens the
 * ticket's details route when a card reports it was opened. The card's id is the ticket's id, or
 * empty when it has none, and openDetails ignores an empty id.
 */
#include "view/screens/ticket/ticket_card.h"

#include "core/helper/date_converter.h"
#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"

TicketCard::TicketCard(const Ticket &t, QWidget *parent) : RecordCardWidget(parent), ticket(t)
{
    setObjectName(QStringLiteral("ticketCard"));
    // The widget paints the same contentOf result that the list uses, so both look alike.
    setCard(contentOf(ticket));
    connect(this, &RecordCardWidget::opened, this, &TicketCard::openDetails);
}

QString TicketCard::statusLabelOf(const std::optional<QString> &status)
{
    return StatusLabel::of(status, StatusLabel::Underscores::ToBlanks);
}

RecordCard TicketCard::contentOf(const Ticket &ticket, const QString &)
{
    RecordCard card;
    card.id = ticket.id.value_or(QString());
    // The status colour tints both the card's edge and the status label's text; a missing status
    // passes an empty string to the colour lookup.
    card.edge = ColorResources::ticketStatusColor(ticket.status.value_or(QString()));
    card.radius = 5;
    const QColor secondary = RecordCard::secondaryText();
    card.rows = {
        CardRow::texts({ticket.title.value_or(QString()), 14, QFont::Medium},
                       {statusLabelOf(ticket.status), 13, QFont::Normal, card.edge}),
        CardRow::gap(5),
        CardRow::texts({ticket.ticketType.value_or(QString()), 11, QFont::Normal, secondary},
                       {ticket.assignedToUser.value_or(QString()), 11, QFont::Normal, secondary}),
        CardRow::divider(10),
        CardRow::texts({ticket.requestedByName.value_or(QStringLiteral("-")), 11, QFont::Normal, secondary,
                        QStringLiteral("person")},
                       {DateConverter::formatValidityDate(ticket.createdAt.value_or(QString())), 11, QFont::Normal,
                        secondary, QStringLiteral("calendar_today")}),
    };
    return card;
}

void TicketCard::openDetails(const QString &id)
{
    // The id is pushed as the route argument of the ticket details screen.
    if (!id.isEmpty())
        tk::nav().push(RouteHelper::ticketDetailsScreen, id);
}
