#pragma once
// The project list (GET "projects", and the project list of the dashboard reply); lenient.

#include "tk/record.h"

struct Project {
    tk::json::Text id, title, description, projectType, startDate, deadline, clientId, createdDate, createdBy, status,
        statusId, labels, price, starredBy, estimateId, orderId, proposalId, deleted, companyName, currencySymbol,
        totalPoints, completedPoints, statusKeyName, titleLanguageKey, statusTitle, statusIcon, labelsList;

    // The 27 project keys in reading order; the details record reads the same keys strictly.
    static std::vector<tk::json::Field<Project>> keys();
    static const tk::json::Schema<Project> &schema();
};

struct ProjectsModel {
    std::optional<bool> success; // null only in the empty record no reply has filled
    tk::json::Text message;
    std::optional<tk::json::RecordList<Project>> data;

    static const tk::json::Schema<ProjectsModel> &schema();
};
