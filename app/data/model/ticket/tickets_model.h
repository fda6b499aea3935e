#pragma once
// The support-ticket list (GET "tickets"). Ticket records are strict: a value of the wrong JSON
// type fails the whole reply, and the controller keeps what it showed before.

#include "tk/record.h"

struct Ticket {
    tk::json::Text id, clientId, projectId, ticketTypeId, title, createdBy, requestedBy, createdAt, status,
        lastActivityAt, assignedTo, creatorName, creatorEmail, labels, taskId, closedAt, mergedWithTicketId, deleted,
        ticketType, companyName, projectTitle, taskTitle, assignedToUser, assignedToAvatar, labelsList,
        requestedByName;

    // The 26 ticket keys in reading order; the details record reads the same keys.
    static std::vector<tk::json::Field<Ticket>> keys();
    static const tk::json::Schema<Ticket> &schema();
};

struct TicketsModel {
    std::optional<bool> success;
    tk::json::Text message;
    std::optional<tk::json::RecordList<Ticket>> data;
    std::optional<qint64> id; // carried, used by nothing

    static const tk::json::Schema<TicketsModel> &schema();
};
