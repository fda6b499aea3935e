#include "data/services/log_preview.h"

#include "tk/json.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace logpreview {

namespace {

// A reply's text as the preview reads it: UTF-16 code units of a QString, or the bytes of its
// UTF-8. Everything that finds the members to leave out looks at ASCII characters only (quotes,
// brackets, blanks, the letters of a key), and those are one unit in either form, so one
// reading serves both, and a long reply never has to be turned into UTF-16 for its preview.
struct Utf16View {
    const QString &t;
    qsizetype size() const { return t.size(); }
    char16_t operator[](qsizetype i) const { return t[i].unicode(); }
};

struct Utf8View {
    std::string_view t;
    qsizetype size() const { return qsizetype(t.size()); }
    char16_t operator[](qsizetype i) const { return static_cast<unsigned char>(t[size_t(i)]); }
};

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

template <class Text>
qsizetype skipBlanks(const Text &t, qsizetype i)
{
    while (i < t.size() && isBlank(t[i]))
        ++i;
    return i;
}

// The longest spelling of a key that reads "access_token": every character as \uXXXX, quoted.
constexpr qsizetype kLongestKey = 2 + 12 * 6;

// One past the quote that closes the string literal opening at `i`; -1 when none does within
// `limit` units.
template <class Text>
qsizetype stringEnd(const Text &t, qsizetype i, qsizetype limit = -1)
{
    const qsizetype stop = limit < 0 ? t.size() : std::min(t.size(), i + limit);
    for (qsizetype k = i + 1; k < stop; ++k) {
        if (t[k] == u'\\')
            ++k;
        else if (t[k] == u'"')
            return k + 1;
    }
    return -1;
}

int hexDigit(char16_t u)
{
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Whether the string literal t[begin, end) reads "token" or "access_token" once its escapes are
// read. (A character outside ASCII never belongs to either, in whichever form it is held.)
template <class Text>
bool readsTokenKey(const Text &t, qsizetype begin, qsizetype end)
{
    if (end < 0 || end - begin > kLongestKey)
        return false;
    std::u16string key;
    for (qsizetype k = begin + 1; k < end - 1; ++k) {
        if (t[k] != u'\\') {
            key += t[k];
            continue;
        }
        ++k;
        if (t[k] == u'u') {
            if (k + 4 >= end - 1)
                return false;
            int code = 0;
            for (int d = 1; d <= 4; ++d) {
                const int h = hexDigit(t[k + d]);
                if (h < 0)
                    return false;
                code = code * 16 + h;
            }
            key += char16_t(code);
            k += 4;
        } else if (t[k] == u'"' || t[k] == u'\\' || t[k] == u'/') {
            key += t[k];
        } else {
            return false; // a control character: no such key
        }
    }
    return key == u"token" || key == u"access_token";
}

// A span of the text that the preview does not show: left out, or shown as "***".
struct Edit {
    qsizetype from, to;
    bool masked = false;
    bool operator<(const Edit &o) const { return std::pair(from, to) < std::pair(o.from, o.to); }
};

// The spans of a valid JSON text that go: each token member with the comma that ties it to its
// neighbours. Recursion follows the nesting, which the reader has bounded.
template <class Text>
class Cutter {
public:
    explicit Cutter(const Text &text) : t(text) {}

    std::vector<Edit> cuts;

    qsizetype value(qsizetype i)
    {
        const char16_t c = t[i];
        if (c == u'"')
            return stringEnd(t, i);
        if (c == u'{')
            return object(i);
        if (c == u'[') {
            qsizetype j = skipBlanks(t, i + 1);
            if (t[j] == u']')
                return j + 1;
            for (;;) {
                j = skipBlanks(t, value(j));
                if (t[j] == u']')
                    return j + 1;
                j = skipBlanks(t, j + 1);
            }
        }
        qsizetype j = i;
        while (j < t.size() && !isBlank(t[j]) && t[j] != u',' && t[j] != u'}' && t[j] != u']')
            ++j;
        return j;
    }

private:
    qsizetype object(qsizetype i)
    {
        qsizetype keptEnd = i + 1; // where the text of the last member that stays ends
        qsizetype j = skipBlanks(t, i + 1);
        if (t[j] == u'}')
            return j + 1;
        for (;;) {
            const qsizetype keyStart = j;
            const qsizetype keyEnd = stringEnd(t, j);
            const bool token = readsTokenKey(t, keyStart, keyEnd);
            const qsizetype valueEnd = value(skipBlanks(t, skipBlanks(t, keyEnd) + 1));
            const qsizetype after = skipBlanks(t, valueEnd);
            if (t[after] == u',') {
                const qsizetype next = skipBlanks(t, after + 1);
                if (token)
                    cuts.push_back({keyStart, next}); // the next member takes its place
                else
                    keptEnd = valueEnd;
                j = next;
                continue;
            }
            if (token)
                cuts.push_back({keptEnd, valueEnd}); // the last one goes with the comma before it
            return after + 1;
        }
    }

    const Text &t;
};

// Where a value of a text that may not be JSON ends: a string at its closing quote, an array
// or object at its closing bracket, anything else at the next delimiter; the end of the text
// when nothing closes it.
template <class Text>
qsizetype roughValueEnd(const Text &t, qsizetype i)
{
    if (i >= t.size())
        return i;
    if (t[i] == u'"') {
        const qsizetype end = stringEnd(t, i);
        return end < 0 ? t.size() : end;
    }
    if (t[i] == u'{' || t[i] == u'[') {
        int depth = 0;
        for (qsizetype k = i; k < t.size(); ++k) {
            const char16_t c = t[k];
            if (c == u'"') {
                const qsizetype end = stringEnd(t, k);
                if (end < 0)
                    return t.size();
                k = end - 1;
            } else if (c == u'{' || c == u'[') {
                ++depth;
            } else if ((c == u'}' || c == u']') && --depth == 0) {
                return k + 1;
            }
        }
        return t.size();
    }
    qsizetype k = i;
    while (k < t.size() && !isBlank(t[k]) && t[k] != u',' && t[k] != u'}' && t[k] != u']')
        ++k;
    return k;
}

// Every quote may open a key here, for a text that is not JSON says nothing reliable about
// which ones do; keys are short, so each try looks a few characters ahead only.
template <class Text>
std::vector<Edit> masks(const Text &t)
{
    std::vector<Edit> out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'"')
            continue;
        const qsizetype end = stringEnd(t, i, kLongestKey);
        if (!readsTokenKey(t, i, end))
            continue;
        const qsizetype colon = skipBlanks(t, end);
        if (colon >= t.size() || t[colon] != u':')
            continue;
        const qsizetype start = skipBlanks(t, colon + 1);
        const qsizetype stop = roughValueEnd(t, start);
        out.push_back({start, stop, true});
        i = std::max(i, stop - 1);
    }
    return out;
}

// The spans to leave out of `t` or to show masked, in the text's order and apart. `isJson`
// says, when known, whether `t` is one JSON text no deeper than the reader goes.
template <class Text>
std::vector<Edit> tokenEdits(const Text &t, bool hasTokenHint, const std::function<bool()> &isJson)
{
    // A key that reads "token" is spelt with those letters or with escapes.
    if (!hasTokenHint)
        return {};
    std::vector<Edit> edits;
    if (!isJson()) {
        edits = masks(t);
    } else {
        Cutter<Text> cutter(t);
        cutter.value(skipBlanks(t, 0));
        edits = std::move(cutter.cuts);
        std::sort(edits.begin(), edits.end());
    }
    // Spans inside an earlier one go with it.
    std::vector<Edit> apart;
    qsizetype covered = 0;
    for (const Edit &e : edits) {
        if (e.to <= covered)
            continue;
        apart.push_back({std::max(e.from, covered), e.to, e.masked});
        covered = e.to;
    }
    return apart;
}

// The text as the preview shows it before its blanks are collapsed: `t` without the spans left
// out and with "***" for the masked ones, one UTF-16 unit at a time.
template <class Text, class Decode>
class Units {
public:
    Units(const Text &t, std::vector<Edit> edits, Decode decode)
        : m_t(t), m_edits(std::move(edits)), m_decode(std::move(decode))
    {
    }

    std::optional<char16_t> next()
    {
        if (m_pendingLow) {
            const char16_t low = *m_pendingLow;
            m_pendingLow.reset();
            return low;
        }
        if (m_star > 0) {
            static constexpr char16_t kStars[] = u"\"***\"";
            return kStars[5 - m_star--];
        }
        while (m_edit < m_edits.size() && m_i >= m_edits[m_edit].from) {
            m_i = std::max(m_i, m_edits[m_edit].to);
            if (m_edits[m_edit++].masked) {
                m_star = 5;
                return next();
            }
        }
        if (m_i >= m_t.size())
            return std::nullopt;
        const char32_t code = m_decode(m_t, m_i);
        if (code > 0xFFFF) {
            m_pendingLow = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            return char16_t(0xD800 + ((code - 0x10000) >> 10));
        }
        return char16_t(code);
    }

private:
    const Text &m_t;
    std::vector<Edit> m_edits;
    Decode m_decode;
    size_t m_edit = 0;
    qsizetype m_i = 0;
    int m_star = 0;
    std::optional<char16_t> m_pendingLow;
};

// The blanks a run of which becomes one blank: what "\\s" matches in a regular expression.
bool isRunBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The units with their runs of blanks made one blank and their leading spaces gone, as far as
// `length` of them (and whether more than spaces follow), then trimmed or cut with "...".
template <class Source>
QString collapse(Source &units, qsizetype length)
{
    std::optional<char16_t> ahead = units.next();
    auto advance = [&] { ahead = units.next(); };
    bool started = false;
    auto next = [&]() -> std::optional<QChar> {
        while (ahead) {
            const char16_t c = *ahead;
            if (isRunBlank(c)) {
                while (ahead && isRunBlank(*ahead))
                    advance();
                if (started)
                    return QChar(u' ');
                continue;
            }
            advance();
            if (!started && QChar(c).isSpace())
                continue;
            started = true;
            return QChar(c);
        }
        return std::nullopt;
    };
    QString shown;
    shown.reserve(length + 3);
    while (shown.size() < length) {
        const auto c = next();
        if (!c)
            return shown.trimmed();
        shown += *c;
    }
    // Longer than `length` only if something other than spaces follows.
    for (auto c = next(); c; c = next())
        if (!c->isSpace()) {
            const qsizetype keep = shown[length - 1].isHighSurrogate() ? length - 1 : length;
            return shown.left(keep) + QStringLiteral("...");
        }
    return shown.trimmed();
}

char32_t utf16Unit(const Utf16View &t, qsizetype &i)
{
    return t[i++];
}

// The code point of well-formed UTF-8 at `i` (the body was checked before); U+FFFD for a byte
// that does not begin one.
char32_t utf8CodePoint(const Utf8View &t, qsizetype &i)
{
    const unsigned char c = static_cast<unsigned char>(t.t[size_t(i)]);
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > t.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t code = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k)
        code = (code << 6) | (static_cast<unsigned char>(t.t[size_t(i + k)]) & 0x3F);
    i += len;
    return code;
}

} // namespace

QString preview(const QString &reply, qsizetype length)
{
    const Utf16View t{reply};
    const bool hint = reply.contains(QLatin1String("token")) || reply.contains(QLatin1Char('\\'));
    auto edits = tokenEdits(t, hint, [&reply] {
        const QByteArray utf8 = reply.toUtf8();
        return tk::json::isValid(std::string_view(utf8.constData(), size_t(utf8.size())));
    });
    Units units(t, std::move(edits), utf16Unit);
    return collapse(units, length);
}

QString previewUtf8(std::string_view utf8, qsizetype length, std::optional<bool> isJson)
{
    const Utf8View t{utf8};
    const bool hint = utf8.find("token") != std::string_view::npos || utf8.find('\\') != std::string_view::npos;
    auto edits = tokenEdits(t, hint, [&] { return isJson ? *isJson : tk::json::isValid(utf8); });
    Units units(t, std::move(edits), utf8CodePoint);
    return collapse(units, length);
}

} // namespace logpreview
