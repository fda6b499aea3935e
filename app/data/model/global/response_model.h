#pragma once
// The result of every request: built only by ApiClient::request, for every outcome.

#include <QString>

struct ResponseModel {
    int statusCode = 0;
    QString message;
    QString responseJson; // the reply body as text; "" after a transport failure

    // The message to show for a request that did not do what it was sent for, or `fallback`
    // when it has none. A status-200 result whose reply was not a refusal carries the word
    // "Success", which is never an error text.
    QString failureText(const QString &fallback) const
    {
        if (message.isEmpty() || (statusCode == 200 && message == QLatin1String("Success")))
            return fallback;
        return message;
    }
};
