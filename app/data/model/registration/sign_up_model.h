#pragma once
// The body of a registration (POST "register"); it has no JSON reader.

#include <QString>

struct SignUpModel {
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString accountType; // "organization" or "individual"
    QString companyName;
    QString password;
};
