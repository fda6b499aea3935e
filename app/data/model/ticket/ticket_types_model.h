#pragma once
// The choices of the ticket-type dropdown (GET "tickets/ticket_types"), and the body of a new
// ticket.

#include "tk/record.h"

struct TicketType {
    // The text form of whatever the server sends (its ids are often numbers); "null" when absent.
    QString id;
    tk::json::Text title;

    static const tk::json::Schema<TicketType> &schema();
};

using TicketTypesModel = tk::json::ListEnvelope<TicketType, tk::json::Discipline::Strict, QList<TicketType>>;

// Sent as the form fields "title", "description" and "ticket_type_id"; never read from JSON.
struct TicketCreateModel {
    QString title;
    QString description;
    QString ticketTypeId;
};
