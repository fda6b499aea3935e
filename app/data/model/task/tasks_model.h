#pragma once
// One task with its 64 keys, and the task list envelope (GET "tasks", GET "projects/<id>/tasks").
// Lenient: the task screens compare ids and status ids as texts, so a status id sent as the
// number 2 arrives as the text 2. A task is never changed after it has been read.

#include "tk/record.h"

struct Task {
    tk::json::Text id, title, description, projectId, milestoneId, assignedTo, deadline, labels, points, status,
        statusId, priorityId, startDate, collaborators, sort, recurring, repeatEvery, repeatType, noOfCycles,
        recurringTaskId, noOfCyclesCompleted, createdDate, blocking, blockedBy, parentTaskId, nextRecurringDate,
        reminderDate, ticketId, statusChangedAt, deleted, expenseId, subscriptionId, proposalId, contractId, orderId,
        estimateId, invoiceId, leadId, clientId, context, createdBy, statusKeyName, statusTitle, statusColor,
        assignedToUser, assignedToAvatar, userType, projectTitle, milestoneTitle, ticketTitle, collaboratorList,
        priorityTitle, priorityIcon, priorityColor, companyName, contractTitle, subscriptionTitle, expenseDate,
        expenseTitle, invoiceDisplayId, deadlineMilestoneTitle, unread, hasSubTasks, labelsList;

    static const tk::json::Schema<Task> &schema();
};

// The task lists hand each task on whole (the tasks screen and the project's tasks tab keep
// them as shared records), so the list holds them whole.
using TasksModel = tk::json::ListEnvelope<Task, tk::json::Discipline::Lenient, QList<Task>>;
