#pragma once
// The signed-in user's own record: the reply of GET "profile" and the "client" of the dashboard.

#include "tk/record.h"

struct ClientData {
    tk::json::Text id, userType, roleTitle;
    bool isAdmin = false;
    bool isSuperAdmin = false;
    tk::json::Text companyName, firstName, lastName, type, address, email, phone, jobTitle, gender, note,
        alternativePhone, dob, avatar;

    static const tk::json::Schema<ClientData> &schema();
};

struct ProfileModel {
    bool success = false;
    tk::json::Text message;
    std::optional<ClientData> data;

    static const tk::json::Schema<ProfileModel> &schema();
};
