#pragma once
// Reading the replies of the operations screens. These screens keep what the server sends as
// plain JSON maps and pick the keys they show; each screen reads its replies in one place with
// these helpers, and a reply that does not read only reaches the debug console. A reply is
// decoded once, by the request that brought it (documentReader(), on a worker when it is
// large), into a document that keeps how the server wrote each number (replyDocument()); the
// screens never parse its text again.

#include "tk/json.h"

#include <QList>
#include <QString>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <exception>
#include <optional>
#include <string_view>

namespace ops {

namespace bj = boost::json;
using Map = bj::object;
using Maps = QList<bj::object>;

// A copy of `value`, a part of `document`, in which every number the server wrote otherwise
// than its text form (1500.00, 99.50, 1e3) is the string of the digits it came as, so that it
// reads as sent wherever a screen takes it by its text. Only for values a screen shows as
// sent and reads by their text alone.
bj::value asSent(const tk::json::Document &document, const bj::value &value);

// Whether the reply is an object whose "success" is the boolean true.
bool isSuccess(const bj::value &reply);
// Whether the reply is an object whose "success" is the boolean false: a refusal.
bool isRefusal(const bj::value &reply);
// The reply's "data" when the reply is an object and "data" is present and not null.
const bj::value *dataOf(const bj::value &reply);

// A list whose every element is an object; throws ReadError naming `what` otherwise.
Maps mapsOf(const bj::value &list, std::string_view what);
// An object, or none for null; throws ReadError naming `what` for any other value.
std::optional<Map> mapOrNone(const bj::value *value, std::string_view what);

// The value of `key` as its text; `fallback` when it is absent or null.
QString text(const Map &map, std::string_view key, const QString &fallback = {});
// The text of `key` when it is present and not empty (the lines shown only then).
std::optional<QString> shownText(const Map &map, std::string_view key);
// The text of `key` parsed as a whole number; none when absent or not one.
std::optional<qint64> wholeNumber(const Map &map, std::string_view key);
// A "message" that must be a JSON string when present: its text, none when absent or null;
// throws ReadError for any other kind.
std::optional<QString> strictText(const Map &map, std::string_view key);
// The reply's "message" (strict), when the reply is an object.
std::optional<QString> messageOf(const bj::value &reply);

// Writes `prefix` + the error's text to the debug console.
void logFailure(const char *prefix, const std::exception &error);

} // namespace ops
