#pragma once
// One ticket with its conversation (GET "tickets/<id>"); strict like the list.

#include "data/model/ticket/tickets_model.h"

struct TicketFile {
    tk::json::Text fileName, fileSize, fileId, serviceType;

    static const tk::json::Schema<TicketFile> &schema();
};

struct TicketDetailsComment {
    tk::json::Text id, createdBy, createdAt, description, ticketId;
    std::optional<QList<TicketFile>> files; // written as null when there is no list
    tk::json::Text isNote, deleted, createdByUser, createdByAvatar, userType, creatorName, creatorEmail;

    static const tk::json::Schema<TicketDetailsComment> &schema();
};

struct TicketDetails : Ticket {
    std::optional<QList<TicketDetailsComment>> comments;

    static const tk::json::Schema<TicketDetails> &schema();
};

using TicketDetailsModel = tk::json::RecordEnvelope<TicketDetails, tk::json::Discipline::Strict>;
