/*
 * Declares the login reply records read by login_model.cpp; LoginData keeps permissions, company
 * and fbr as raw JSON.
 */
#pragma once
// The reply of POST "login"; lenient.

#include "tk/record.h"

#include <QStringList>
#include <boost/json/object.hpp>

struct LoginData {
    tk::json::Text token, id, companyName, firstName, lastName, type, address, email;
    // Same default as the reader's fallback for an absent user_type.
    QString userType = QStringLiteral("client");
    tk::json::Text roleTitle;
    bool isAdmin = false;
    bool isSuperAdmin = false;
    tk::json::Text tenantSlug;
    std::optional<boost::json::value> permissions; // as it came; handed to the permission service
    // nullopt means no modules or permissions list arrived, and is written back as null rather
    // than [].
    std::optional<QStringList> _modules;
    std::optional<boost::json::object> company;
    std::optional<boost::json::object> fbr;

    // Turns an absent list into an empty one for callers.
    QStringList modules() const { return _modules.value_or(QStringList()); }

    static const tk::json::Schema<LoginData> &schema();
};

struct LoginModel {
    bool success = false;
    tk::json::Text message;
    std::optional<LoginData> data;

    static const tk::json::Schema<LoginModel> &schema();
};
