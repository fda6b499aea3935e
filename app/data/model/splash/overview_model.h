#pragma once
// The server's public settings, the reply of GET "overview"; strict: every value a text.

#include "tk/record.h"

struct OverviewData {
    tk::json::Text appTitle, appLogo, language, currencySymbol, defaultCurrency, currencyPosition, disableLogin,
        disableRegistration, clientCanViewTasks, clientCanCreateTasks, clientCanEditTasks, clientCanCommentOnTasks,
        clientCanViewOverview;

    static const tk::json::Schema<OverviewData> &schema();
};

struct OverviewModel {
    std::optional<bool> success;
    tk::json::Text message;
    std::optional<OverviewData> data;

    static const tk::json::Schema<OverviewModel> &schema();
};
