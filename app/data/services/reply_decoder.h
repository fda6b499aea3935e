#pragma once
// The reading of a reply's bytes, once, for ApiClient's status table, its call log and the
// caller's records alike: bytes to text by the reply's charset, text to JSON, JSON to the
// caller's record. decodeReply() has no state and touches nothing but its input, so ApiClient
// runs it on a worker thread for a large reply and in place for a small one; mapStatus() then
// applies the status table on the UI thread (its fallback messages are translated).

#include "data/model/global/response_model.h"
#include "tk/record.h"

#include <QByteArray>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

// Makes the caller's record of a reply, on whichever thread decodes the reply; throws
// tk::json::ReadError when the reply does not read as the record (anything else it throws fails
// the reply as one that cannot be decoded). It reads either the reply's JSON value, which it may
// take apart (it is not used again), or, for a record that holds a long list, the reply's UTF-8
// text itself, so that the reply is never held as one JSON value (it then gives the reply's
// value without the list's rows for the status table, see tk::json::readStreaming), or, for a
// record that shows values as the server wrote them, the reply as a document that keeps each
// number's written form (tk::json::Document::sentText).
struct RecordReader {
    using FromJson = std::function<std::any(boost::json::value &&)>;
    using FromText = std::function<std::any(std::string_view utf8, boost::json::value &outline)>;
    using FromDocument = std::function<std::any(tk::json::Document &&)>;

    RecordReader() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<std::any, F &, boost::json::value &&>>>
    RecordReader(F fromJson) : fromJson(std::move(fromJson)) // NOLINT: a plain reader converts
    {
    }

    FromJson fromJson;
    FromText fromText;
    FromDocument fromDocument;

    explicit operator bool() const { return fromJson || fromText || fromDocument; }
};

// The reader of record R, as ResponseModel::recordAs<R>() finds it.
template <class R>
RecordReader readerOf()
{
    RecordReader reader;
    if (tk::json::streamsRows<R>())
        reader.fromText = [](std::string_view utf8, boost::json::value &outline) -> std::any {
            return std::make_shared<const R>(tk::json::readStreaming<R>(utf8, outline));
        };
    else
        reader.fromJson = [](boost::json::value &&v) -> std::any {
            return std::make_shared<const R>(tk::json::readReleasing<R>(std::move(v)));
        };
    return reader;
}

// The reader whose record is the reply's document itself (see replyDocument). The operations
// screens, the counter and the chat read their replies so: decoded once, where the reply is
// decoded (on a worker when it is large), never parsed again from a text.
RecordReader documentReader();

// The document of a reply: the one documentReader() made, else read from the reply's text.
// Throws tk::json::ReadError when the reply is not JSON (the empty reply of a failed request
// included).
std::shared_ptr<const tk::json::Document> replyDocument(const ResponseModel &reply);

// What the status table reads of a reply.
struct ReplyFacts {
    bool isObject = false;
    std::optional<bool> success;   // "success", when it is a boolean
    std::optional<QString> message; // the text form of "message", when it is there and not null
    bool readsAsAuthorization = false; // the object reads as an AuthorizationResponseModel
};

struct ReplyInput {
    QByteArray contentType; // the Content-Type header; empty when none
    QByteArray body;
    RecordReader reader; // may be empty
};

struct DecodedReply {
    // The description of the format failure when the bytes are not text in the reply's charset,
    // or when the decoding broke (the rest is then empty).
    std::optional<QString> formatFailure;
    bool hasBody = false;
    QString text;    // the reply as text; left out when there is a reader
    QString preview; // what the call log shows of it
    ReplyFacts facts;
    std::shared_ptr<const boost::json::value> json; // when it is JSON and no reader took it
    std::any record;
    QString readError;
};

// ApiClient's call log preview length.
inline constexpr qsizetype kReplyPreviewLength = 420;

// What a thrown exception says of itself: its description, that of the exception a worker's
// future carried back wrapped, or "unknown exception".
QString whatBroke(std::exception_ptr thrown);

// Never throws: a decoding that breaks (out of memory on a huge reply, a reader's failure other
// than its read error) gives a format failure that says what broke.
DecodedReply decodeReply(ReplyInput input);

// The status table: the result of a reply of HTTP `status`, and whether it ends the session.
// On the UI thread only.
struct MappedStatus {
    int statusCode = 0;
    QString message;
    bool clearSession = false;
};
MappedStatus mapStatus(int status, const ReplyFacts &facts, bool passHeader);

// A reply's record R: the one its reader made, else read from the JSON the request parsed, else
// from its text. Throws tk::json::ReadError.
template <class R>
R readReply(const ResponseModel &reply)
{
    if (const R *record = reply.recordAs<R>())
        return *record;
    if (!reply.readError.isEmpty())
        throw tk::json::ReadError(reply.readError.toStdString());
    if (reply.json)
        return tk::json::read<R>(*reply.json);
    return tk::json::parseAs<R>(reply.responseJson);
}
