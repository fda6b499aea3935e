/*
 * Reads a ticket type strictly: the id as text from whatever is sent, and the title as a text.
 */
#include "data/model/ticket/ticket_types_model.h"

using namespace tk::json;

const Schema<TicketType> &TicketType::schema()
{
    static const Schema<TicketType> s{Discipline::Strict,
                                      {textOrNullWord("id", &TicketType::id), text("title", &TicketType::title)}};
    return s;
}
