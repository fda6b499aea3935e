#include "tk/json.h"

#include <QStringDecoder>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_stack.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <vector>

namespace tk::json {

namespace {

std::string numberDigits(double value);

// The decimal value a JSON number's text stands for: its significant digits, without leading
// or trailing zeros, and the power of ten just above the first (0.d1d2... x 10^exponent).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
    bool operator==(const DecimalDigits &o) const
    {
        return digits == o.digits && (digits.empty() || (negative == o.negative && exponent == o.exponent));
    }
};

DecimalDigits decimalDigits(std::string_view text)
{
    DecimalDigits out;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        out.negative = text[i++] == '-';
    long long whole = 0; // digits before the point, leading zeros not counted
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (!out.digits.empty() || text[i] != '0') {
            out.digits += text[i];
            ++whole;
        }
    long long leadingFractionZeros = 0;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (out.digits.empty() && text[i] == '0')
                ++leadingFractionZeros;
            else
                out.digits += text[i];
        }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size(); ++i)
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    while (!out.digits.empty() && out.digits.back() == '0')
        out.digits.pop_back();
    out.exponent = (whole > 0 ? whole : -leadingFractionZeros) + exponent;
    return out;
}

// Whether the JSON number `text`, which std::from_chars found out of range, lies above the
// range of a double (rather than below it).
bool aboveRange(std::string_view text)
{
    const DecimalDigits d = decimalDigits(text);
    return !d.digits.empty() && d.exponent > 1;
}

// Whether the double `d` read from the JSON number `text` is the number the text stands for,
// so that its text form shows what the server wrote. Up to 15 significant digits a double
// always holds a decimal in its normal range; beyond that it may be the nearest of others
// ("96663937874039.71" is 96663937874039.703125, whose shortest form is ...039.7).
bool holdsWritten(std::string_view text, double d)
{
    const DecimalDigits written = decimalDigits(text);
    if (written.digits.size() <= 15 && written.exponent > -300 && written.exponent < 300)
        return true;
    return decimalDigits(numberDigits(d)) == written;
}

// The events of Boost.JSON's parser turned into a value, with every number read from the
// digits the server wrote rather than from the parser's own approximation of fractions.
class ExactHandler {
public:
    static constexpr std::size_t max_object_size = bj::object::max_size();
    static constexpr std::size_t max_array_size = bj::array::max_size();
    static constexpr std::size_t max_key_size = bj::string::max_size();
    static constexpr std::size_t max_string_size = bj::string::max_size();

    bj::value_stack st;
    // When set: one entry per number in document order, its written form where that differs
    // from its text form, else empty.
    std::vector<std::string> *written = nullptr;
    std::size_t values = 0; // every value made, containers included

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }
    bool on_object_begin(bj::error_code &) { return true; }
    bool on_object_end(std::size_t n, bj::error_code &)
    {
        st.push_object(n);
        ++values;
        return true;
    }
    bool on_array_begin(bj::error_code &) { return true; }
    bool on_array_end(std::size_t n, bj::error_code &)
    {
        st.push_array(n);
        ++values;
        return true;
    }
    bool on_key_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        st.push_chars(s);
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code &)
    {
        st.push_key(s);
        return true;
    }
    bool on_string_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        st.push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t, bj::error_code &)
    {
        st.push_string(s);
        ++values;
        return true;
    }
    bool on_number_part(bj::string_view s, bj::error_code &)
    {
        m_number.append(s.data(), s.size());
        return true;
    }
    // Integers are exact as the parser reads them.
    bool on_int64(std::int64_t i, bj::string_view s, bj::error_code &) { return integer(i, s); }
    bool on_uint64(std::uint64_t u, bj::string_view s, bj::error_code &) { return integer(u, s); }
    bool on_double(double, bj::string_view s, bj::error_code &)
    {
        const std::string_view text = take(s);
        double d = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), d);
        const bool underflow = result.ec == std::errc::result_out_of_range && !aboveRange(text);
        // A number a double cannot hold, beyond its range or in more digits than it keeps,
        // stays the text the server wrote.
        if ((result.ec == std::errc::result_out_of_range && !underflow) || (!underflow && !holdsWritten(text, d))) {
            st.push_string(bj::string_view(text.data(), text.size()));
            ++values;
            m_number.clear();
            return true;
        }
        if (underflow)
            d = text[0] == '-' ? -0.0 : 0.0;
        if (written)
            note(text, numberText(d).toStdString());
        st.push_double(d);
        ++values;
        m_number.clear();
        return true;
    }
    bool on_bool(bool b, bj::error_code &)
    {
        st.push_bool(b);
        ++values;
        return true;
    }
    bool on_null(bj::error_code &)
    {
        st.push_null();
        ++values;
        return true;
    }
    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

private:
    template <class Integer>
    bool integer(Integer i, bj::string_view s)
    {
        if (written)
            note(take(s), std::to_string(i));
        if constexpr (std::is_signed_v<Integer>)
            st.push_int64(i);
        else
            st.push_uint64(i);
        ++values;
        m_number.clear();
        return true;
    }

    // The whole text of the number that ends with `last`.
    std::string_view take(bj::string_view last)
    {
        if (m_number.empty())
            return std::string_view(last.data(), last.size());
        m_number.append(last.data(), last.size());
        return m_number;
    }
    void note(std::string_view text, const std::string &textForm)
    {
        written->emplace_back(text == textForm ? std::string() : std::string(text));
    }

    std::string m_number;
};

// Accepts everything and keeps nothing: for the question whether a text parses at all.
struct NullHandler {
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }
    bool on_object_begin(bj::error_code &) { return true; }
    bool on_object_end(std::size_t, bj::error_code &) { return true; }
    bool on_array_begin(bj::error_code &) { return true; }
    bool on_array_end(std::size_t, bj::error_code &) { return true; }
    bool on_key_part(bj::string_view, std::size_t, bj::error_code &) { return true; }
    bool on_key(bj::string_view, std::size_t, bj::error_code &) { return true; }
    bool on_string_part(bj::string_view, std::size_t, bj::error_code &) { return true; }
    bool on_string(bj::string_view, std::size_t, bj::error_code &) { return true; }
    bool on_number_part(bj::string_view, bj::error_code &) { return true; }
    bool on_int64(std::int64_t, bj::string_view, bj::error_code &) { return true; }
    bool on_uint64(std::uint64_t, bj::string_view, bj::error_code &) { return true; }
    bool on_double(double, bj::string_view, bj::error_code &) { return true; }
    bool on_bool(bool, bj::error_code &) { return true; }
    bool on_null(bj::error_code &) { return true; }
    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }
};

bj::parse_options options()
{
    bj::parse_options opt;
    opt.max_depth = kMaxDepth;
    return opt;
}

// Runs the parser over the whole text; true when it is one complete JSON text.
template <class Handler>
bool runParser(bj::basic_parser<Handler> &p, std::string_view utf8, bj::error_code &ec)
{
    const std::size_t n = p.write_some(false, utf8.data(), utf8.size(), ec);
    if (!ec && n < utf8.size())
        ec = bj::error::extra_data;
    return !ec;
}

bj::value parseExact(std::string_view utf8, std::vector<std::string> *written, std::size_t *values)
{
    bj::basic_parser<ExactHandler> p(options());
    p.handler().written = written;
    p.handler().st.reset();
    bj::error_code ec;
    if (!runParser(p, utf8, ec))
        throw ReadError("the reply is not valid JSON (" + ec.message() + ")");
    if (values)
        *values = p.handler().values;
    return p.handler().st.release();
}

// A parsed value with the written forms of its numbers (see DocumentBuilder).
Document documentOf(bj::value value, std::vector<std::string> &written, std::size_t values);

// The events of one text sent to the value of the whole text (`outline`), except those of the
// elements of one array, the value at the path of keys `path` (see parseDiverting): each of
// those is made apart, handed over whole and let go, so a long list is never held as one value.
class DivertingHandler {
public:
    static constexpr std::size_t max_object_size = ExactHandler::max_object_size;
    static constexpr std::size_t max_array_size = ExactHandler::max_array_size;
    static constexpr std::size_t max_key_size = ExactHandler::max_key_size;
    static constexpr std::size_t max_string_size = ExactHandler::max_string_size;

    ExactHandler outline;
    // Whether the last value at the path was an array whose elements went to `element`.
    bool diverted = false;

    DivertingHandler(const std::vector<std::string> &path, const std::function<void()> &restart,
                     const std::function<void(const bj::value &)> &element,
                     const std::function<void(const Document &)> *document = nullptr)
        : m_path(path), m_restart(restart), m_element(element), m_document(document), m_buffer(kArenaBytes)
    {
        outline.st.reset();
        if (m_document)
            m_row.written = &m_written;
        freshArena();
    }

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }
    bool on_object_begin(bj::error_code &)
    {
        valueBegins();
        if (!m_diverting && m_depth == m_onPath && m_depth < m_path.size() && (m_depth == 0 || m_keyMatches))
            ++m_onPath; // an object the path goes through
        ++m_depth;
        m_keyMatches = false;
        return true;
    }
    bool on_array_begin(bj::error_code &)
    {
        if (!m_diverting && atListKey()) {
            m_diverting = true;
            diverted = false;
            m_restart();
        } else {
            valueBegins();
        }
        ++m_depth;
        return true;
    }
    bool on_object_end(std::size_t n, bj::error_code &ec)
    {
        --m_depth;
        if (!m_diverting) {
            m_onPath = std::min(m_onPath, m_depth);
            m_keyMatches = false;
            return outline.on_object_end(n, ec);
        }
        m_row.on_object_end(n, ec);
        elementMayEnd();
        return true;
    }
    bool on_array_end(std::size_t n, bj::error_code &ec)
    {
        --m_depth;
        if (m_diverting && m_depth == m_path.size()) {
            // The list's place in the outline holds an empty array.
            m_diverting = false;
            diverted = true;
            m_keyMatches = false;
            outline.st.push_array(0);
            return true;
        }
        if (!m_diverting)
            return outline.on_array_end(n, ec);
        m_row.on_array_end(n, ec);
        elementMayEnd();
        return true;
    }
    bool on_key_part(bj::string_view s, std::size_t n, bj::error_code &ec)
    {
        if (keyOnPath())
            m_key.append(s.data(), s.size());
        return target().on_key_part(s, n, ec);
    }
    bool on_key(bj::string_view s, std::size_t n, bj::error_code &ec)
    {
        if (keyOnPath()) {
            m_key.append(s.data(), s.size());
            m_keyMatches = m_key == m_path[m_depth - 1];
            m_key.clear();
        }
        return target().on_key(s, n, ec);
    }
    bool on_string_part(bj::string_view s, std::size_t n, bj::error_code &ec)
    {
        return target().on_string_part(s, n, ec);
    }
    bool on_string(bj::string_view s, std::size_t n, bj::error_code &ec)
    {
        valueBegins();
        target().on_string(s, n, ec);
        elementMayEnd();
        return true;
    }
    bool on_number_part(bj::string_view s, bj::error_code &ec) { return target().on_number_part(s, ec); }
    bool on_int64(std::int64_t i, bj::string_view s, bj::error_code &ec)
    {
        valueBegins();
        target().on_int64(i, s, ec);
        elementMayEnd();
        return true;
    }
    bool on_uint64(std::uint64_t u, bj::string_view s, bj::error_code &ec)
    {
        valueBegins();
        target().on_uint64(u, s, ec);
        elementMayEnd();
        return true;
    }
    bool on_double(double d, bj::string_view s, bj::error_code &ec)
    {
        valueBegins();
        target().on_double(d, s, ec);
        elementMayEnd();
        return true;
    }
    bool on_bool(bool b, bj::error_code &ec)
    {
        valueBegins();
        target().on_bool(b, ec);
        elementMayEnd();
        return true;
    }
    bool on_null(bj::error_code &ec)
    {
        valueBegins();
        target().on_null(ec);
        elementMayEnd();
        return true;
    }
    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

private:
    // Most rows are made within this much memory, taken once for the whole list.
    static constexpr std::size_t kArenaBytes = 64 * 1024;

    ExactHandler &target() { return m_diverting ? m_row : outline; }

    // Keys of the innermost open object, when the path goes through it.
    bool keyOnPath() const { return !m_diverting && m_depth >= 1 && m_depth == m_onPath; }
    // The value about to begin is the one at the whole path.
    bool atListKey() const { return m_depth == m_path.size() && m_onPath == m_depth && m_keyMatches; }

    // A value under a key of the path takes the place of what was there before, as a later
    // value of a key given twice does: an array diverted earlier no longer counts.
    void valueBegins()
    {
        if (!m_diverting && m_depth >= 1 && m_depth == m_onPath && m_keyMatches)
            diverted = false;
    }

    // At the list's own level, a value that has just ended is one whole element.
    void elementMayEnd()
    {
        if (!m_diverting || m_depth != m_path.size() + 1)
            return;
        if (m_document) {
            const Document element = documentOf(m_row.st.release(), m_written, m_row.values);
            (*m_document)(element);
        } else {
            const bj::value element = m_row.st.release();
            m_element(element);
        }
        m_written.clear();
        m_row.values = 0;
        freshArena();
    }

    void freshArena()
    {
        m_arena.reset();
        m_arena.emplace(m_buffer.data(), m_buffer.size());
        m_row.st.reset(bj::storage_ptr(&*m_arena));
    }

    const std::vector<std::string> &m_path;
    const std::function<void()> &m_restart;
    const std::function<void(const bj::value &)> &m_element;
    const std::function<void(const Document &)> *m_document;
    std::vector<std::string> m_written; // of the element being made, when it goes as a document
    ExactHandler m_row;
    std::vector<unsigned char> m_buffer;
    std::optional<bj::monotonic_resource> m_arena;
    std::size_t m_depth = 0;
    // How many of the open containers, from the outermost, are the objects the path goes
    // through: the top-level object, the value of path[0] in it, and so on.
    std::size_t m_onPath = 0;
    bool m_diverting = false;
    // The last key of the innermost open object on the path is the path's key at that level.
    bool m_keyMatches = false;
    std::string m_key;
};

std::string_view viewOf(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

} // namespace

bj::value parse(std::string_view utf8)
{
    return parseExact(utf8, nullptr, nullptr);
}

bj::value parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(viewOf(utf8));
}

namespace {

Diverted divert(std::string_view utf8, const std::vector<std::string> &path, const std::function<void()> &restart,
                const std::function<void(const bj::value &)> &element,
                const std::function<void(const Document &)> *document)
{
    if (path.empty())
        throw std::invalid_argument("parseDiverting needs the key of the list");
    bj::basic_parser<DivertingHandler> p(options(), path, restart, element, document);
    bj::error_code ec;
    if (!runParser(p, utf8, ec))
        throw ReadError("the reply is not valid JSON (" + ec.message() + ")");
    Diverted out;
    out.diverted = p.handler().diverted;
    out.value = p.handler().outline.st.release();
    return out;
}

} // namespace

Diverted parseDiverting(std::string_view utf8, const std::vector<std::string> &path,
                        const std::function<void()> &restart, const std::function<void(const bj::value &)> &element)
{
    return divert(utf8, path, restart, element, nullptr);
}

Diverted parseDiverting(std::string_view utf8, std::string_view key, const std::function<void()> &restart,
                        const std::function<void(const bj::value &)> &element)
{
    return divert(utf8, std::vector<std::string>{std::string(key)}, restart, element, nullptr);
}

Diverted parseDivertingDocuments(std::string_view utf8, std::string_view key, const std::function<void()> &restart,
                                 const std::function<void(const Document &)> &element)
{
    static const std::function<void(const bj::value &)> unused;
    return divert(utf8, std::vector<std::string>{std::string(key)}, restart, unused, &element);
}

bool isValid(std::string_view utf8)
{
    bj::basic_parser<NullHandler> p(options());
    bj::error_code ec;
    return runParser(p, utf8, ec);
}

QString toQString(std::string_view s)
{
    // QString::fromUtf8 drops a byte-order mark at the start of what it is given; inside a
    // value it is a character like any other and stays.
    if (s.substr(0, 3) == "\xEF\xBB\xBF") {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bj::string fromQString(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return bj::string(std::string_view(utf8.constData(), size_t(utf8.size())));
}

namespace {

std::string numberDigits(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The shortest digits that read back as the same number, as the exponent form finds them
    // ("7.47708026876817e+20"), then written out as plain decimal digits at every magnitude:
    // "747708026876817000000.0", "0.00000015". The fixed form would print the whole of a large
    // binary value's exact digits ("747708026876817047552") instead.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view text(buf, size_t(res.ptr - buf));
    const bool negative = text.front() == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // The number of digits before the point.
    const long long whole = (long long)exponent + 1;
    std::string out = negative ? "-" : "";
    if (whole <= 0) {
        out += "0.";
        out.append(size_t(-whole), '0');
        out += digits;
    } else if (whole >= (long long)digits.size()) {
        out += digits;
        out.append(size_t(whole - (long long)digits.size()), '0');
        out += ".0";
    } else {
        out += digits.substr(0, size_t(whole));
        out += '.';
        out += digits.substr(size_t(whole));
    }
    return out;
}

} // namespace

QString numberText(double value)
{
    const std::string digits = numberDigits(value);
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

namespace {

// Compact JSON; with a document, its numbers as they were written.
void writeTo(std::string &out, const bj::value &v, const Document *document)
{
    switch (v.kind()) {
    case bj::kind::null:
        out += "null";
        return;
    case bj::kind::bool_:
        out += v.get_bool() ? "true" : "false";
        return;
    case bj::kind::string:
        out += bj::serialize(v);
        return;
    case bj::kind::array: {
        out += '[';
        bool first = true;
        for (const auto &item : v.get_array()) {
            if (!first)
                out += ',';
            first = false;
            writeTo(out, item, document);
        }
        out += ']';
        return;
    }
    case bj::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &kv : v.get_object()) {
            if (!first)
                out += ',';
            first = false;
            out += bj::serialize(bj::value(kv.key()));
            out += ':';
            writeTo(out, kv.value(), document);
        }
        out += '}';
        return;
    }
    case bj::kind::int64:
    case bj::kind::uint64:
    case bj::kind::double_:
        break;
    }
    if (document)
        if (const auto written = document->writtenForm(v)) {
            out += *written;
            return;
        }
    if (v.is_int64())
        out += std::to_string(v.get_int64());
    else if (v.is_uint64())
        out += std::to_string(v.get_uint64());
    else
        out += numberDigits(v.get_double());
}

// Visits the numbers of `v` in document order.
template <class Visit>
void eachNumber(const bj::value &v, Visit &visit)
{
    switch (v.kind()) {
    case bj::kind::int64:
    case bj::kind::uint64:
    case bj::kind::double_:
        visit(v);
        return;
    case bj::kind::array:
        for (const auto &item : v.get_array())
            eachNumber(item, visit);
        return;
    case bj::kind::object:
        for (const auto &kv : v.get_object())
            eachNumber(kv.value(), visit);
        return;
    default:
        return;
    }
}

std::size_t countValues(const bj::value &v)
{
    std::size_t n = 1;
    if (v.is_array())
        for (const auto &item : v.get_array())
            n += countValues(item);
    else if (v.is_object())
        for (const auto &kv : v.get_object())
            n += countValues(kv.value());
    return n;
}

} // namespace

std::string serialize(const bj::value &value)
{
    std::string out;
    writeTo(out, value, nullptr);
    return out;
}

// Gives a parsed value the written forms of its numbers.
class DocumentBuilder {
public:
    // `written` holds one entry per number of `value` in document order (see ExactHandler);
    // `values` is how many values the parser made.
    static Document make(bj::value value, std::vector<std::string> &written, std::size_t values)
    {
        Document d(std::move(value));
        // A repeated key drops a value, and with it the match of numbers to written forms.
        if (values != countValues(d.m_value))
            return d;
        if (!d.m_value.is_array() && !d.m_value.is_object()) {
            if (!written.empty())
                d.m_rootWritten = std::move(written.front());
            return d;
        }
        size_t next = 0;
        auto visit = [&d, &written, &next](const bj::value &number) {
            std::string &form = written[next++];
            if (!form.empty())
                d.m_written.emplace(&number, std::move(form));
        };
        eachNumber(d.m_value, visit);
        return d;
    }
};

namespace {

Document documentOf(bj::value value, std::vector<std::string> &written, std::size_t values)
{
    return DocumentBuilder::make(std::move(value), written, values);
}

} // namespace

Document parseDocument(std::string_view utf8)
{
    std::vector<std::string> written;
    std::size_t values = 0;
    bj::value value = parseExact(utf8, &written, &values);
    return DocumentBuilder::make(std::move(value), written, values);
}

Document parseDocument(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseDocument(viewOf(utf8));
}

std::optional<std::string_view> Document::writtenForm(const bj::value &number) const
{
    if (&number == &m_value)
        return m_rootWritten.empty() ? std::nullopt : std::optional<std::string_view>(m_rootWritten);
    const auto it = m_written.find(&number);
    if (it == m_written.end())
        return std::nullopt;
    return std::string_view(it->second);
}

QString Document::sentText(const bj::value &v) const
{
    switch (v.kind()) {
    case bj::kind::null:
        return QString();
    case bj::kind::string:
        return toQString(v.get_string());
    case bj::kind::bool_:
        return textForm(v);
    default: {
        std::string out;
        writeTo(out, v, this);
        return QString::fromStdString(out);
    }
    }
}

QString textForm(const bj::value &value)
{
    switch (value.kind()) {
    case bj::kind::null:
        return QString();
    case bj::kind::bool_:
        return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case bj::kind::int64:
        return QString::number(value.get_int64());
    case bj::kind::uint64:
        return QString::number(value.get_uint64());
    case bj::kind::double_:
        return numberText(value.get_double());
    case bj::kind::string:
        return toQString(value.get_string());
    case bj::kind::array:
    case bj::kind::object:
        return QString::fromStdString(tk::json::serialize(value));
    }
    return QString();
}

void appendTextForm(std::string &out, const bj::value &value)
{
    char digits[24];
    switch (value.kind()) {
    case bj::kind::null:
        return;
    case bj::kind::bool_:
        out += value.get_bool() ? "true" : "false";
        return;
    case bj::kind::int64:
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value.get_int64()).ptr);
        return;
    case bj::kind::uint64:
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value.get_uint64()).ptr);
        return;
    case bj::kind::double_:
        out += numberDigits(value.get_double());
        return;
    case bj::kind::string:
        out.append(value.get_string().data(), value.get_string().size());
        return;
    case bj::kind::array:
    case bj::kind::object:
        writeTo(out, value, nullptr);
        return;
    }
}

std::optional<QString> textOrNull(const bj::value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return textForm(*value);
}

const char *kindName(const bj::value &value)
{
    switch (value.kind()) {
    case bj::kind::null:
        return "null";
    case bj::kind::bool_:
        return "a boolean";
    case bj::kind::int64:
    case bj::kind::uint64:
    case bj::kind::double_:
        return "a number";
    case bj::kind::string:
        return "a string";
    case bj::kind::array:
        return "an array";
    case bj::kind::object:
        return "an object";
    }
    return "a value";
}

const bj::object &expectObject(const bj::value &value, std::string_view what)
{
    if (!value.is_object())
        throw ReadError(std::string(what) + " is " + kindName(value) + ", not an object");
    return value.get_object();
}

} // namespace tk::json
