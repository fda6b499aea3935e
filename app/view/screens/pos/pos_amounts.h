#pragma once
// How the counter writes and reads its values: amounts on screen with exactly two decimals,
// the server's values as texts, decimals and whole numbers.

#include "tk/decimal.h"

#include <QString>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>

namespace pos {

// `value` rounded to the cent, halves away from zero, with exactly two decimals: "399.50",
// "0.30", "-1.25".
QString twoDecimals(const tk::Decimal &value);

// The whole-number part, as the stock figure shows it: 12.7 gives "12", -1.5 gives "-1".
QString wholePart(const tk::Decimal &value);

// The text of a value parsed as a decimal number (surrounding blanks allowed); nothing for an
// absent value, null, a boolean, a list, an object or a text that is not a number.
std::optional<tk::Decimal> decimalOf(const boost::json::value *value);

// A value's text read as a whole number (" 17", an integer's digits); nothing when it is not
// one ("abc", "17.5", "17.0", "true").
std::optional<qint64> wholeNumberOf(const QString &text);

// The text of `key` in `object` (any kind of value, as its text); nothing when the object, the
// key or its value is absent or null.
std::optional<QString> textAt(const boost::json::object *object, std::string_view key);

// Greater than zero.
bool isPositive(const tk::Decimal &value);

} // namespace pos
