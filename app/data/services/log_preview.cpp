#include "data/services/log_preview.h"

#include "tk/json.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace logpreview {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

qsizetype skipBlanks(const QString &t, qsizetype i)
{
    while (i < t.size() && isBlank(t[i]))
        ++i;
    return i;
}

// The longest spelling of a key that reads "access_token": every character as \uXXXX, quoted.
constexpr qsizetype kLongestKey = 2 + 12 * 6;

// One past the quote that closes the string literal opening at `i`; -1 when none does within
// `limit` characters.
qsizetype stringEnd(const QString &t, qsizetype i, qsizetype limit = -1)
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

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Whether the string literal t[begin, end) reads "token" or "access_token" once its escapes are
// read.
bool readsTokenKey(const QString &t, qsizetype begin, qsizetype end)
{
    if (end < 0 || end - begin > kLongestKey)
        return false;
    QString key;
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
            key += QChar(char16_t(code));
            k += 4;
        } else if (t[k] == u'"' || t[k] == u'\\' || t[k] == u'/') {
            key += t[k];
        } else {
            return false; // a control character: no such key
        }
    }
    return key == QLatin1String("token") || key == QLatin1String("access_token");
}

// The spans of a valid JSON text that go: each token member with the comma that ties it to its
// neighbours. Recursion follows the nesting, which the reader has bounded.
class Cutter {
public:
    explicit Cutter(const QString &text) : t(text) {}

    std::vector<std::pair<qsizetype, qsizetype>> cuts;

    qsizetype value(qsizetype i)
    {
        const QChar c = t[i];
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
                    cuts.emplace_back(keyStart, next); // the next member takes its place
                else
                    keptEnd = valueEnd;
                j = next;
                continue;
            }
            if (token)
                cuts.emplace_back(keptEnd, valueEnd); // the last one goes with the comma before it
            return after + 1;
        }
    }

    const QString &t;
};

QString cut(const QString &t, std::vector<std::pair<qsizetype, qsizetype>> cuts)
{
    if (cuts.empty())
        return t;
    std::sort(cuts.begin(), cuts.end());
    QString out;
    out.reserve(t.size());
    qsizetype copied = 0;
    for (const auto &[from, to] : cuts) {
        if (to <= copied)
            continue;
        if (from > copied)
            out += QStringView(t).mid(copied, from - copied);
        copied = std::max(copied, to);
    }
    out += QStringView(t).mid(copied);
    return out;
}

// Where a value of a text that may not be JSON ends: a string at its closing quote, an array
// or object at its closing bracket, anything else at the next delimiter; the end of the text
// when nothing closes it.
qsizetype roughValueEnd(const QString &t, qsizetype i)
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
            const QChar c = t[k];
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
QString masked(const QString &t)
{
    QString out;
    qsizetype copied = 0;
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
        out += QStringView(t).mid(copied, start - copied);
        out += QLatin1String("\"***\"");
        copied = stop;
        i = std::max(i, stop - 1);
    }
    out += QStringView(t).mid(copied);
    return out;
}

} // namespace

QString withoutTokens(const QString &reply)
{
    // A key that reads "token" is spelt with those letters or with escapes.
    if (!reply.contains(QLatin1String("token")) && !reply.contains(QLatin1Char('\\')))
        return reply;
    const QByteArray utf8 = reply.toUtf8();
    if (!tk::json::isValid(std::string_view(utf8.constData(), size_t(utf8.size()))))
        return masked(reply);
    Cutter cutter(reply);
    cutter.value(skipBlanks(reply, 0));
    return cut(reply, std::move(cutter.cuts));
}

} // namespace logpreview
