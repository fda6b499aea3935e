#pragma once
// What the call log may show of a reply: the reply text as sent, without its access tokens.

#include <QString>
#include <optional>
#include <string_view>

namespace logpreview {

// What the log shows of `reply`: the text without the members whose key reads "token" or
// "access_token" (in any spelling JSON allows: "tok\u0065n" is "token"), at any depth, the rest
// exactly as sent (a reply that is not one JSON text, or is nested deeper than the JSON reader
// goes, has the value after every such key masked as "***" instead, for there its members
// cannot be told apart); then every run of blanks as one blank, trimmed, and past `length`
// characters cut (never inside a pair of surrogates) and ended with "...". Only as much of a
// long reply is read as the preview shows, and the members to leave out are found only in a
// reply that may hold one.
QString preview(const QString &reply, qsizetype length);

// The same of a reply's text given as its UTF-8, so that a long reply is never turned into
// UTF-16 for a preview of a few hundred characters. `isJson`, when known, says whether the text
// is one JSON text (the reply decoder has just parsed it).
QString previewUtf8(std::string_view utf8, qsizetype length, std::optional<bool> isJson = std::nullopt);

} // namespace logpreview
