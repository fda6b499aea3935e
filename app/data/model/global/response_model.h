#pragma once
// The result of every request: built only by ApiClient::request, for every outcome.

#include <QString>

struct ResponseModel {
    int statusCode = 0;
    QString message;
    QString responseJson; // the reply body as text; "" after a transport failure
};
