#pragma once
// What the call log may show of a reply: the reply text as sent, without its access tokens.

#include <QString>

namespace logpreview {

// `reply` without the members whose key reads "token" or "access_token" (in any spelling JSON
// allows: "tok\u0065n" is "token"), at any depth, the rest of the text exactly as sent. A reply
// that is not one JSON text, or is nested deeper than the JSON reader goes, has the value after
// every such key masked as "***" instead, for there its members cannot be told apart.
QString withoutTokens(const QString &reply);

// What the log shows of `reply`: withoutTokens(), every run of blanks as one blank, trimmed,
// and past `length` characters cut (never inside a pair of surrogates) and ended with "...".
// Only as much of a long reply is laid out as the preview shows.
QString preview(const QString &reply, qsizetype length);

} // namespace logpreview
