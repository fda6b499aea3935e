#pragma once
// The reply of POST "register".

#include "tk/record.h"

struct RegistrationResponseModel {
    std::optional<bool> success; // strict: a non-boolean fails the read
    QString message;             // "null" when absent or null

    static const tk::json::Schema<RegistrationResponseModel> &schema();
};
