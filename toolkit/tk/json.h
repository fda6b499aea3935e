#pragma once
// JSON as the server speaks it, over Boost.JSON (which keeps the key order of objects and the
// difference between integers and fractions).
//
// Two readings of a value:
//  - lenient: absent or null gives null; any other value its text form (integers as digits,
//    fractions as the shortest decimal with ".0" on whole values, booleans as true/false,
//    arrays and objects as compact JSON text);
//  - strict: only the declared JSON type or null; anything else fails the whole read.

#include <QString>
#include <boost/json/value.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tk::json {

namespace bj = boost::json;

// A reply or record that does not read; its what() is the description shown after
// "Failed to load ...: ".
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses JSON text; throws ReadError with a description of the fault.
bj::value parse(std::string_view utf8);
bj::value parse(const QString &text);

QString toQString(std::string_view s);
bj::string fromQString(const QString &s);

// The text form of a number as the server's records read it: 17 -> "17", 12.5 -> "12.5",
// 1500.00 -> "1500.0".
QString numberText(double value);

// The lenient text form of a non-null value (see above); null gives a null QString.
QString textForm(const bj::value &value);

// Lenient: null when `value` is absent or null, else its text form.
std::optional<QString> textOrNull(const bj::value *value);

// Compact JSON text; numbers written in the text form above.
std::string serialize(const bj::value &value);

// The name of a value's JSON type, for read error descriptions ("a number", "an array" ...).
const char *kindName(const bj::value &value);

// Strict access: the object itself, or ReadError naming what was expected.
const bj::object &expectObject(const bj::value &value, std::string_view what);

} // namespace tk::json
