// The JSON readers on arbitrary bytes: parsing fails only with a read error; what parses is
// written back as JSON that parses to the same text again; the text form of a fraction is the
// shortest decimal that reads back as it; the strict reading of every kind of field fails only
// with a read error, and the lenient one only where the field is an integer. A list whose
// elements go one by one as documents of their own reads as the plain diverted list, and each
// number an element shows as sent reads back as that number.

#include "fuzz_support.h"
#include "tk/json.h"
#include "tk/record.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace bj = boost::json;
using tk::json::Discipline;
using tk::json::Text;

// The significant digits of a written number: "0.00150" and "1.5e-3" both give "15".
std::string significantDigits(std::string_view text)
{
    std::string digits;
    for (const char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9')
            digits += c;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    return digits.substr(first, digits.find_last_not_of('0') - first + 1);
}

// The text form of a fraction reads back as the same number and has no more digits than the
// shortest text that does.
void checkNumberText(const bj::value &v)
{
    if (!v.is_double())
        return;
    const double d = v.get_double();
    const std::string text = tk::json::textForm(v).toStdString();
    double back = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    fuzz::check(read.ec == std::errc() && read.ptr == text.data() + text.size() && back == d,
                "the text form of a number reads as another number", text);
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, d, std::chars_format::scientific);
    fuzz::check(significantDigits(text) == significantDigits(std::string_view(shortest, size_t(written.ptr - shortest))),
                "the text form of a number is not its shortest decimal", text);
}

// One field of every maker, read from the same value under both disciplines.
template <Discipline D>
struct Probe {
    Text text;
    QString word;
    std::optional<bool> flag;
    bool trueOnly = false, trueOrOne = false;
    std::optional<qint64> integer;

    static const tk::json::Schema<Probe> &schema()
    {
        static const tk::json::Schema<Probe> s{
            D,
            {tk::json::text("v", &Probe::text), tk::json::textOrNullWord("v", &Probe::word),
             tk::json::flag("v", &Probe::flag), tk::json::trueOnly("v", &Probe::trueOnly),
             tk::json::trueOrOne("v", &Probe::trueOrOne), tk::json::integer("v", &Probe::integer)}};
        return s;
    }
};

// Each value read under both disciplines; the first few hundred values are plenty, and keep the
// run fast on large inputs.
void visit(const bj::value &v, int depth, int &budget)
{
    if (--budget < 0)
        return;
    checkNumberText(v);
    bj::object o;
    o["v"] = v;
    const bj::value probe(std::move(o));
    try {
        tk::json::read<Probe<Discipline::Strict>>(probe);
    } catch (const tk::json::ReadError &) {
    }
    try {
        tk::json::read<Probe<Discipline::Lenient>>(probe);
    } catch (const tk::json::ReadError &) {
        // Only the integer field may refuse a value in a lenient record.
        fuzz::check(!v.is_null() && !v.is_int64() && !(v.is_uint64() && v.get_uint64() <= uint64_t(INT64_MAX)),
                    "a lenient read refused a value other than a non-integer for an integer field",
                    tk::json::serialize(v));
    }
    if (depth > 8)
        return;
    if (v.is_array())
        for (const bj::value &item : v.get_array())
            visit(item, depth + 1, budget);
    else if (v.is_object())
        for (const auto &kv : v.get_object())
            visit(kv.value(), depth + 1, budget);
}

// Every number of `v` shown as `element` says it was sent reads back as the same number.
void checkSentNumbers(const tk::json::Document &element, const bj::value &v, int depth)
{
    if (v.is_number()) {
        const std::string sent = element.sentText(v).toStdString();
        bj::value back;
        try {
            back = tk::json::parse(sent);
        } catch (const tk::json::ReadError &) {
            fuzz::fail("a number shown as sent does not read", sent);
        }
        fuzz::check(tk::json::serialize(back) == tk::json::serialize(v), "a number shown as sent reads as another",
                    sent);
    } else if (depth < 8 && v.is_array()) {
        for (const bj::value &item : v.get_array())
            checkSentNumbers(element, item, depth + 1);
    } else if (depth < 8 && v.is_object()) {
        for (const auto &kv : v.get_object())
            checkSentNumbers(element, kv.value(), depth + 1);
    }
}

void divertsAlike(std::string_view bytes)
{
    std::vector<std::string> plain, documents;
    int plainRestarts = 0, documentRestarts = 0;
    std::optional<tk::json::Diverted> a, b;
    try {
        a = tk::json::parseDiverting(
            bytes, "data", [&] { ++plainRestarts, plain.clear(); },
            [&plain](const bj::value &v) { plain.push_back(tk::json::serialize(v)); });
    } catch (const tk::json::ReadError &) {
    }
    try {
        b = tk::json::parseDivertingDocuments(
            bytes, "data", [&] { ++documentRestarts, documents.clear(); },
            [&documents](const tk::json::Document &d) {
                documents.push_back(tk::json::serialize(d.value()));
                checkSentNumbers(d, d.value(), 0);
            });
    } catch (const tk::json::ReadError &) {
    }
    fuzz::check(a.has_value() == b.has_value(), "one diverting reader fails where the other reads");
    if (!a)
        return;
    fuzz::check(a->diverted == b->diverted && plainRestarts == documentRestarts && plain == documents,
                "the elements handed over as documents differ from the plain ones");
    fuzz::check(tk::json::serialize(a->value) == tk::json::serialize(b->value),
                "the outline beside the documents differs from the plain one");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    divertsAlike(bytes);
    bj::value v;
    try {
        v = tk::json::parse(bytes);
    } catch (const tk::json::ReadError &) {
        return 0;
    }
    // What the writer writes is JSON, and writing it again changes nothing.
    const std::string once = tk::json::serialize(v);
    bj::value again;
    try {
        again = tk::json::parse(once);
    } catch (const tk::json::ReadError &e) {
        fuzz::fail(std::string("the writer wrote text that is not JSON: ") + e.what(), once);
    }
    fuzz::check(tk::json::serialize(again) == once, "writing what was written changed it", once);
    int budget = 256;
    visit(v, 0, budget);
    return 0;
}
