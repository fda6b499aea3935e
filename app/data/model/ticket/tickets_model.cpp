/*
 * Holds the 26 ticket keys and the strict schemas of a ticket and of the ticket-list envelope.
 * keys() stands apart so that TicketDetails reads exactly these keys, in this order, before its
 * comments. A value of the wrong JSON type in any ticket fails the whole reply.
 */
#include "data/model/ticket/tickets_model.h"

using namespace tk::json;

std::vector<Field<Ticket>> Ticket::keys()
{
    // Every ticket key is a text, so ids and timestamps must arrive as JSON strings.
    return texts<Ticket>({
        {"id", &Ticket::id},
        {"client_id", &Ticket::clientId},
        {"project_id", &Ticket::projectId},
        {"ticket_type_id", &Ticket::ticketTypeId},
        {"title", &Ticket::title},
        {"created_by", &Ticket::createdBy},
        {"requested_by", &Ticket::requestedBy},
        {"created_at", &Ticket::createdAt},
        {"status", &Ticket::status},
        {"last_activity_at", &Ticket::lastActivityAt},
        {"assigned_to", &Ticket::assignedTo},
        {"creator_name", &Ticket::creatorName},
        {"creator_email", &Ticket::creatorEmail},
        {"labels", &Ticket::labels},
        {"task_id", &Ticket::taskId},
        {"closed_at", &Ticket::closedAt},
        {"merged_with_ticket_id", &Ticket::mergedWithTicketId},
        {"deleted", &Ticket::deleted},
        {"ticket_type", &Ticket::ticketType},
        {"company_name", &Ticket::companyName},
        {"project_title", &Ticket::projectTitle},
        {"task_title", &Ticket::taskTitle},
        {"assigned_to_user", &Ticket::assignedToUser},
        {"assigned_to_avatar", &Ticket::assignedToAvatar},
        {"labels_list", &Ticket::labelsList},
        {"requested_by_name", &Ticket::requestedByName},
    });
}

const Schema<Ticket> &Ticket::schema()
{
    static const Schema<Ticket> s{Discipline::Strict, keys()};
    return s;
}

const Schema<TicketsModel> &TicketsModel::schema()
{
    // Besides success, message and data, the envelope reads a top-level integer id into an
    // optional qint64.
    static const Schema<TicketsModel> s{Discipline::Strict,
                                        {flag("success", &TicketsModel::success),
                                         text("message", &TicketsModel::message), list("data", &TicketsModel::data),
                                         integer("id", &TicketsModel::id)}};
    return s;
}
