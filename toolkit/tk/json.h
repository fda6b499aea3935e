#pragma once
// JSON as the server speaks it, over Boost.JSON (which keeps the key order of objects and the
// difference between integers and fractions).
//
// Two readings of a value:
//  - lenient: absent or null gives null; any other value its text form (integers as digits,
//    fractions as the shortest decimal in plain digits with ".0" on whole values, booleans as true/false,
//    arrays and objects as compact JSON text);
//  - strict: only the declared JSON type or null; anything else fails the whole read.
//
// Numbers are read exactly: a fraction or exponent becomes the double nearest to the digits the
// server wrote (correctly rounded). A number a double cannot hold is kept as a string of the
// text the server wrote, so its text form and every JSON text written from it stay that text:
// one beyond the range of a double, which has no value to round to ("1e400" never becomes
// "Infinity"), and one written in more digits than the double nearest to it keeps
// (96663937874039.71, whose double is ...039.703125; an amount of 40 digits), which would
// otherwise show as another number. A number too small for a double reads as zero, as it would
// there.

#include <QString>
#include <boost/json/value.hpp>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk::json {

namespace bj = boost::json;

// A reply or record that does not read; its what() is the description shown after
// "Failed to load ...: ".
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The deepest nesting of arrays and objects a text may have; a deeper one does not parse.
// Real replies stay far below it, and everything that walks a parsed value may recurse this
// deep and no deeper.
inline constexpr std::size_t kMaxDepth = 256;

// Parses JSON text; throws ReadError with a description of the fault.
bj::value parse(std::string_view utf8);
bj::value parse(const QString &text);

// Parses like parse(), except the array at `path`: the value of the key path.back() in the
// object that the keys before it lead to from the top-level object (path[0] in it, path[1] in
// the object that is the value of path[0], and so on). Each of its elements goes to `element`
// as soon as it has been parsed, and none is kept, so a long list is never held as one value;
// the value returned holds an empty array in its place.
// `restart` runs where such an array begins (for a key given twice only the last value counts,
// as in parse(), at every level of the path). `element` must not throw.
struct Diverted {
    bj::value value;
    // Whether the value at the path is such an array.
    bool diverted = false;
};
Diverted parseDiverting(std::string_view utf8, const std::vector<std::string> &path,
                        const std::function<void()> &restart, const std::function<void(const bj::value &)> &element);
// The array of the top-level object's `key`.
Diverted parseDiverting(std::string_view utf8, std::string_view key, const std::function<void()> &restart,
                        const std::function<void(const bj::value &)> &element);

class Document;
// Parses like parseDiverting(), each element handed over as a document of its own (see
// Document), which knows how the server wrote its numbers; a key repeated inside one element
// costs only that element its written forms.
Diverted parseDivertingDocuments(std::string_view utf8, std::string_view key, const std::function<void()> &restart,
                                 const std::function<void(const Document &)> &element);

// Whether `utf8` is one JSON text no deeper than kMaxDepth; builds nothing.
bool isValid(std::string_view utf8);

// A parsed text that also keeps how the server wrote each of its numbers, for the places that
// show a value exactly as sent ("99.50", where the text form says 99.5). The written forms
// belong to the numbers inside `value()` itself, found by their address: a copy of a part of
// the value has text forms only, so take what is shown as sent from the document. A text
// that repeats a key in one object (only the last one counts) keeps no written forms.
class Document {
public:
    Document() = default;
    Document(Document &&) noexcept = default;
    Document &operator=(Document &&) noexcept = default;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    const bj::value &value() const { return m_value; }
    // The value itself, for a reader done with the written forms: they go with it.
    bj::value release() &&
    {
        m_written.clear();
        m_rootWritten.clear();
        return std::move(m_value);
    }

    // How the server wrote `v`: a string as it is, a number as its digits came, an array or
    // object as compact JSON with its numbers so; null (and no value) gives a null QString.
    QString sentText(const bj::value &v) const;
    QString sentText(const bj::value *v) const { return v ? sentText(*v) : QString(); }

    // The digits of a number of this document where they differ from its text form.
    std::optional<std::string_view> writtenForm(const bj::value &number) const;

private:
    friend class DocumentBuilder;
    // Keeps the value's own storage (an element parsed into an arena stays there).
    explicit Document(bj::value &&value) noexcept : m_value(std::move(value)) {}
    bj::value m_value;
    std::unordered_map<const bj::value *, std::string> m_written;
    std::string m_rootWritten; // a document that is one number: its address moves with it
};

// Parses JSON text, keeping the written forms of its numbers; throws ReadError like parse().
Document parseDocument(std::string_view utf8);
Document parseDocument(const QString &text);

QString toQString(std::string_view s);
bj::string fromQString(const QString &s);

// The text form of a number as the server's records read it: the shortest decimal that reads
// back as the same number, in plain digits at any magnitude, with ".0" on whole values:
// 12.5 -> "12.5", 1500.00 -> "1500.0", 1e21 -> "1000000000000000000000.0", 1.5e-7 -> "0.00000015".
QString numberText(double value);

// The lenient text form of a non-null value (see above); null gives a null QString.
QString textForm(const bj::value &value);

// The text form above as UTF-8, appended to `out`; nothing for null.
void appendTextForm(std::string &out, const bj::value &value);

// Lenient: null when `value` is absent or null, else its text form.
std::optional<QString> textOrNull(const bj::value *value);

// Compact JSON text; numbers written in the text form above.
std::string serialize(const bj::value &value);

// The name of a value's JSON type, for read error descriptions ("a number", "an array" ...).
const char *kindName(const bj::value &value);

// Strict access: the object itself, or ReadError naming what was expected.
const bj::object &expectObject(const bj::value &value, std::string_view what);

} // namespace tk::json
