#pragma once
// The card of one support ticket in the ticket list: the title and the status label, the type
// and the assignee, the requester and the opening date, on an edge in the ticket's status
// colour. A tap opens the ticket's details; a ticket without id opens nothing.

#include "data/model/ticket/tickets_model.h"
#include "view/components/record_card_list.h"

class TicketCard : public RecordCardWidget {
    Q_OBJECT
public:
    explicit TicketCard(const Ticket &ticket, QWidget *parent = nullptr);

    const Ticket ticket;

    // What the card shows of `ticket`; the list paints many through RecordCardList.
    static RecordCard contentOf(const Ticket &ticket, const QString &context = QString());
    // "client_replied" -> "Client replied"; the translation lookup first.
    static QString statusLabelOf(const std::optional<QString> &status);
    // Opens the details of the ticket `id` (nothing for an empty id).
    static void openDetails(const QString &id);
};
