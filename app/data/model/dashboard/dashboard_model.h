#pragma once
// The reply of GET "dashboard": the workspace of the signed-in user; lenient.

#include "data/model/profile/profile_model.h"
#include "data/model/project/projects_model.h"
#include "tk/record.h"

#include <QStringList>

// The four counters of the overview cards, each the figure as the cards write it: a whole
// decimal number in plain digits. A decimal value counts as its nearest whole number (1500.50
// due shows as 1501, not 0), of any size a reply may hold (a figure of 40 digits is written in
// full); a number too long to be worked out (more than 64 digits, or an exponent past them)
// shows as the server wrote it, never as 0; only what is no number at all counts 0.
struct WidgetsData {
    QString projectCount = QStringLiteral("0");
    QString totalInvoiced = QStringLiteral("0");
    QString payments = QStringLiteral("0");
    QString due = QStringLiteral("0");

    static QString counter(const boost::json::value *value);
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
