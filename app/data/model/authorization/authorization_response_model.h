#pragma once
// The small result record of the password reset, the ticket reply and the ticket creation,
// also read by the API client on a 401 reply.

#include "tk/record.h"

struct AuthorizationData {
    QString actionId; // "" when "action_id" is absent or null

    static const tk::json::Schema<AuthorizationData> &schema();
};

struct AuthorizationResponseModel {
    std::optional<bool> success; // strict: a non-boolean fails the read
    QString message;             // "null" when absent or null
    std::optional<AuthorizationData> data;

    static const tk::json::Schema<AuthorizationResponseModel> &schema();
};
