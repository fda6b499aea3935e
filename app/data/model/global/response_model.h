#pragma once
// The result of every request: built only by ApiClient::request, for every outcome.

#include <QString>
#include <any>
#include <memory>

namespace boost::json {
class value;
}

struct ResponseModel {
    int statusCode = 0;
    QString message{};
    // The reply body as text; "" after a transport failure, and "" when the request was given
    // a record reader (the record, or why it did not read, takes its place).
    QString responseJson{};
    // Whether the reply had a body at all.
    bool hasBody = false;
    // The reply as JSON, parsed once by the request itself; null when it is not JSON or when a
    // record reader took it.
    std::shared_ptr<const boost::json::value> json{};
    // What the request's record reader made of the reply, or why it could not (see
    // readReply() in data/services/reply_decoder.h).
    std::any record{};
    QString readError{};

    template <class R>
    const R *recordAs() const
    {
        const auto *held = std::any_cast<std::shared_ptr<const R>>(&record);
        return held ? held->get() : nullptr;
    }

    // The message to show for a request that did not do what it was sent for, or `fallback`
    // when it has none. A status-200 result whose reply was not a refusal carries the word
    // "Success", which is never an error text; a message of blanks tells nothing either.
    QString failureText(const QString &fallback) const
    {
        if (message.trimmed().isEmpty() || (statusCode == 200 && message == QLatin1String("Success")))
            return fallback;
        return message;
    }
};
