#pragma once
// What the call log may show of a reply: the reply text as sent, without its access tokens.

#include <QString>

namespace logpreview {

// `reply` without the members whose key reads "token" or "access_token" (in any spelling JSON
// allows: "tok\u0065n" is "token"), at any depth, the rest of the text exactly as sent. A reply
// that is not one JSON text, or is nested deeper than the JSON reader goes, has the value after
// every such key masked as "***" instead, for there its members cannot be told apart.
QString withoutTokens(const QString &reply);

} // namespace logpreview
