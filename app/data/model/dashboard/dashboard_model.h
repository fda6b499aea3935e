#pragma once
// The reply of GET "dashboard": the workspace of the signed-in user; lenient.

#include "data/model/profile/profile_model.h"
#include "data/model/project/projects_model.h"
#include "tk/record.h"

#include <QStringList>

// The four counters of the overview cards. A decimal value counts as its nearest whole number
// (1500.50 due shows as 1501, not 0); only what is no number at all counts 0.
struct WidgetsData {
    qint64 projectCount = 0;
    qint64 totalInvoiced = 0;
    qint64 payments = 0;
    qint64 due = 0;

    static qint64 counter(const boost::json::value *value);
    static const tk::json::Schema<WidgetsData> &schema();
};

struct DashboardData {
    std::optional<WidgetsData> widgets;
    std::optional<ClientData> client;
    QStringList permissions;
    QStringList modules;
    tk::json::Text userType, roleTitle, tenantSlug;
    bool fbrEnabled = false;
    // Held by their texts, as a project list is: a dashboard may carry tens of thousands.
    tk::json::RecordList<Project> projects;

    static const tk::json::Schema<DashboardData> &schema();
};

struct DashboardModel {
    bool success = false;
    tk::json::Text message;
    std::optional<DashboardData> data;

    static const tk::json::Schema<DashboardModel> &schema();
};
