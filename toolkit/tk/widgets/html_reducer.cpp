#include "tk/widgets/html_reducer.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tk::html {

namespace {

enum class Kind : quint8 {
    Block,      // any element with content that is not one of the kinds below
    Inline,     // phrase elements: flattened without a blank, their text runs on
    Void,       // no content and no end tag
    Image,      // void
    Rule,       // void
    LineBreak,  // void
    Paragraph,  // closed by the next paragraph opened right inside it
    ListItem,   // closed by the next item opened right inside it
    Definition, // dt and dd, closed by the next one opened right inside
    Table,
    Section, // thead, tbody, tfoot
    Row,
    Cell,
    Caption,
    ColumnGroup,
    Column, // void
    Script,
    Style,
    Link,
};

Kind kindOf(const QString &name)
{
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> k;
        for (const char *n : {"a",    "abbr", "b",     "bdi",    "bdo",  "big",    "cite", "code", "data", "dfn",
                              "em",   "font", "i",     "kbd",    "mark", "nobr",   "q",    "s",    "samp", "small",
                              "span", "strike", "strong", "sub", "sup",  "time",   "tt",   "u",    "var"})
            k.insert(QString::fromLatin1(n), Kind::Inline);
        for (const char *n : {"area", "base", "embed", "input", "keygen", "meta", "param", "source", "track", "wbr"})
            k.insert(QString::fromLatin1(n), Kind::Void);
        k.insert(QStringLiteral("br"), Kind::LineBreak);
        k.insert(QStringLiteral("img"), Kind::Image);
        k.insert(QStringLiteral("hr"), Kind::Rule);
        k.insert(QStringLiteral("p"), Kind::Paragraph);
        k.insert(QStringLiteral("li"), Kind::ListItem);
        k.insert(QStringLiteral("dt"), Kind::Definition);
        k.insert(QStringLiteral("dd"), Kind::Definition);
        k.insert(QStringLiteral("table"), Kind::Table);
        k.insert(QStringLiteral("thead"), Kind::Section);
        k.insert(QStringLiteral("tbody"), Kind::Section);
        k.insert(QStringLiteral("tfoot"), Kind::Section);
        k.insert(QStringLiteral("tr"), Kind::Row);
        k.insert(QStringLiteral("td"), Kind::Cell);
        k.insert(QStringLiteral("th"), Kind::Cell);
        k.insert(QStringLiteral("caption"), Kind::Caption);
        k.insert(QStringLiteral("colgroup"), Kind::ColumnGroup);
        k.insert(QStringLiteral("col"), Kind::Column);
        k.insert(QStringLiteral("script"), Kind::Script);
        k.insert(QStringLiteral("style"), Kind::Style);
        k.insert(QStringLiteral("link"), Kind::Link);
        return k;
    }();
    return kinds.value(name, Kind::Block);
}

bool isVoid(Kind kind)
{
    switch (kind) {
    case Kind::Void:
    case Kind::Image:
    case Kind::Rule:
    case Kind::LineBreak:
    case Kind::Column:
    case Kind::Link:
        return true;
    default:
        return false;
    }
}

bool isTablePart(Kind kind)
{
    switch (kind) {
    case Kind::Table:
    case Kind::Section:
    case Kind::Row:
    case Kind::Cell:
    case Kind::Caption:
    case Kind::ColumnGroup:
    case Kind::Column:
        return true;
    default:
        return false;
    }
}

// The elements that make a block of their own, with a line and a box.
bool isBlock(Kind kind)
{
    switch (kind) {
    case Kind::Block:
    case Kind::Paragraph:
    case Kind::ListItem:
    case Kind::Definition:
    case Kind::Rule:
    case Kind::Caption:
        return true;
    default:
        return false;
    }
}

// Whether the engine lays the element out as a block (rather than inline, as it does with the
// elements it does not know, or as table structure).
bool isEnginesBlock(Kind kind, const QString &name)
{
    switch (kind) {
    case Kind::Paragraph:
    case Kind::ListItem:
    case Kind::Definition:
    case Kind::Cell:
    case Kind::Caption:
    case Kind::Rule:
        return true;
    case Kind::Block: {
        static const QStringList blocks = {QStringLiteral("blockquote"), QStringLiteral("body"), QStringLiteral("center"),
                                           QStringLiteral("div"), QStringLiteral("dl"), QStringLiteral("h1"),
                                           QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"),
                                           QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("ol"),
                                           QStringLiteral("pre"), QStringLiteral("qt"), QStringLiteral("ul")};
        return blocks.contains(name);
    }
    default:
        return false;
    }
}

// The engine's work for an element itself, before what surrounds it multiplies it.
qint64 elementCost(Kind kind)
{
    switch (kind) {
    case Kind::Image:
        return 256;
    case Kind::ListItem:
        return 64;
    case Kind::Inline:
        return 16;
    default:
        return isTablePart(kind) ? 48 : 32;
    }
}

// Table layout is repeated for every level of nesting: what lies inside tables costs more.
qint64 tableFactor(int tableDepth)
{
    return qint64(1) << std::clamp(tableDepth, 0, 20);
}

// A word longer than this costs four times as much for each further code point: the engine
// looks for a line break in it again for every line.
constexpr qsizetype kLongWord = 256;
constexpr size_t kMaxOpen = 4096;
// A cut goes back to the end of the last block when that leaves out no more than this.
constexpr qsizetype kLongBlock = 4096;
// A text between two tags longer than this is cut inside when it does not fit, rather than left
// out.
constexpr qsizetype kLongText = 1024;
// The most columns or rows one cell spans.
constexpr int kMaxSpan = 32;
// Longer attribute values are of no use to the view (the longest sane link is far shorter).
constexpr qsizetype kLongValue = 2048;
// The largest font the text takes, in pixels. A line is as tall as the tallest font in it: the
// fonts of some scripts (Myanmar) are 2.2 times their size, 3 times at the view's line height of
// 1.4.
constexpr double kMaxFontPixels = 128;
constexpr double kNaturalLine = 2.5;
constexpr double kLineOfFont = kNaturalLine * 1.4;
// What an em or an ex counts for in the height, whatever the font.
constexpr double kEmPixels = kMaxFontPixels * 1.3;
// The engine's font sizes by step (small, medium, large, x-large, xx-large and the steps of
// <font size>), against the document's font.
double stepScale(int step)
{
    static constexpr double scales[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4, 2.4};
    return scales[std::clamp(step, -2, 5) + 2];
}

constexpr qint64 kIdeograph = 40;

qint64 codePointCost(char32_t c)
{
    // Ideographic and syllabic scripts, and everything beyond the first plane (emoji, the
    // further ideographs, historic scripts), go through font fallback code point by code point;
    // the scripts from Hebrew to the Indic and South-East Asian ones are shaped.
    if (c >= 0x10000 || (c >= 0x2E80 && c < 0xD800) || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFFF0))
        return kIdeograph;
    if (c >= 0x0590 && c < 0x2000)
        return 2;
    return 1;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameCharacter(QChar c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// Names are written back only when the engine reads them as the same name.
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || !(isAsciiLetter(name[0]) || name[0] == u'_' || name[0] == u':'))
        return false;
    for (QChar c : name)
        if (!isNameCharacter(c))
            return false;
    return true;
}

QString formatNumber(double value)
{
    if (std::abs(value - std::round(value)) < 1e-9)
        return QString::number(qint64(std::round(value)));
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// ---- Entities, as the engine reads them.

struct NamedEntity {
    QLatin1StringView name;
    // What the reference stands for when that is a character CSS or a number is made of.
    char ascii;
};

const std::vector<NamedEntity> &namedEntities()
{
    static const std::vector<NamedEntity> names = [] {
        std::vector<NamedEntity> n;
        const char *const symbols[] = {
            // Latin-1
            "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not",
            "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1",
            "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml",
            "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH",
            "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig",
            "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde",
            "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml",
            "yacute", "thorn", "yuml",
            // Greek, mathematics, arrows and other symbols
            "fnof", "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda",
            "Mu", "Nu", "Xi", "Omicron", "Pi", "Rho", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega", "alpha",
            "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu", "nu", "xi",
            "omicron", "pi", "rho", "sigmaf", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega", "thetasym",
            "upsih", "piv", "bull", "hellip", "prime", "Prime", "oline", "frasl", "weierp", "image", "real", "trade",
            "alefsym", "larr", "uarr", "rarr", "darr", "harr", "crarr", "lArr", "uArr", "rArr", "dArr", "hArr",
            "forall", "part", "exist", "empty", "nabla", "isin", "notin", "ni", "prod", "sum", "minus", "lowast",
            "radic", "prop", "infin", "ang", "and", "or", "cap", "cup", "int", "there4", "sim", "cong", "asymp", "ne",
            "equiv", "le", "ge", "sub", "sup", "nsub", "sube", "supe", "oplus", "otimes", "perp", "sdot", "lceil",
            "rceil", "lfloor", "rfloor", "lang", "rang", "loz", "spades", "clubs", "hearts", "diams",
            // typography
            "OElig", "oelig", "Scaron", "scaron", "Yuml", "circ", "tilde", "ensp", "emsp", "thinsp", "zwnj", "zwj",
            "lrm", "rlm", "ndash", "mdash", "lsquo", "rsquo", "sbquo", "ldquo", "rdquo", "bdquo", "dagger", "Dagger",
            "permil", "lsaquo", "rsaquo", "euro"};
        for (const char *name : symbols)
            n.push_back({QLatin1StringView(name), 0});
        const std::pair<const char *, char> markup[] = {{"amp", '&'},  {"AMP", '&'},  {"lt", '<'},    {"LT", '<'},
                                                        {"gt", '>'},   {"GT", '>'},   {"quot", '"'},  {"QUOT", '"'},
                                                        {"apos", '\''}, {"percnt", '%'}};
        for (const auto &[name, ascii] : markup)
            n.push_back({QLatin1StringView(name), ascii});
        std::sort(n.begin(), n.end(), [](const NamedEntity &a, const NamedEntity &b) { return a.name < b.name; });
        return n;
    }();
    return names;
}

const NamedEntity *findNamedEntity(QStringView name)
{
    const auto &names = namedEntities();
    const auto found = std::lower_bound(names.begin(), names.end(), name,
                                        [](const NamedEntity &e, QStringView n) { return QtPrivate::compareStrings(e.name, n) < 0; });
    return found != names.end() && found->name == name ? &*found : nullptr;
}

struct Entity {
    // The characters the reference takes, "&" and ";" included; 0 when "&" stands for itself.
    qsizetype length = 0;
    char32_t code = u'&';
    // For a named reference: the character of CSS or of a number it stands for, or 0.
    char ascii = 0;
    bool named = false;
};

// The engine reads a reference as at most nine characters after "&" up to ";" (or up to the
// end of the document), without white space; a number decimal, or hexadecimal after "x".
Entity entityAt(QStringView in, qsizetype at)
{
    const qsizetype start = at + 1;
    qsizetype p = start;
    bool closed = false;
    while (p < in.size()) {
        const QChar c = in[p++];
        if (c.isSpace() || p - start > 9)
            return {};
        if (c == u';') {
            closed = true;
            break;
        }
    }
    const QStringView name = in.sliced(start, p - start - (closed ? 1 : 0));
    if (name.isEmpty())
        return {};
    if (const NamedEntity *named = findNamedEntity(name))
        return {p - at, u'x', named->ascii, true};
    if (name.size() > 1 && name[0] == u'#') {
        QStringView digits = name.sliced(1);
        int base = 10;
        if (!digits.isEmpty() && (digits[0] == u'x' || digits[0] == u'X')) {
            digits = digits.sliced(1);
            base = 16;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        // From 0x80 to 0x9F the engine takes the Windows code page's punctuation.
        if (ok)
            return {p - at, code >= 0x80 && code < 0xA0 ? char32_t(0x2022) : char32_t(code), 0, false};
    }
    return {};
}

// A literal "&" in a value read for its meaning: written back as "&amp;".
constexpr QChar kAmpersand = QChar(0xFDD0);

// What an attribute value (or a style sheet's text) says to the engine, for reading numbers
// and CSS in it: references decoded where the engine decodes them (not between single quotes),
// a literal "&" marked, a named reference to a symbol kept as written (it is no part of a number
// or of CSS, and written back as it was it means what it meant).
QString meaningOf(QStringView in, qsizetype from, qsizetype length, bool decodes)
{
    QString out;
    out.reserve(length);
    const qsizetype end = from + length;
    for (qsizetype i = from; i < end;) {
        const QChar c = in[i];
        if (c == kAmpersand || c == QChar(0)) {
            ++i;
            continue;
        }
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        const Entity e = decodes ? entityAt(in, i) : Entity{};
        if (e.length == 0 || i + e.length > end) {
            out += kAmpersand;
            ++i;
            continue;
        }
        if (e.named) {
            if (e.ascii == '&')
                out += kAmpersand;
            else if (e.ascii != 0)
                out += QLatin1Char(e.ascii);
            else
                out += in.sliced(i, e.length);
        } else if (e.code == u'&') {
            out += kAmpersand;
        } else if (e.code != 0 && e.code <= 0x10FFFF) {
            out += QString::fromUcs4(&e.code, 1);
        }
        i += e.length;
    }
    return out;
}

// A meaning written back between double quotes, where the engine decodes references.
QString quoted(QStringView meaning)
{
    QString out;
    out.reserve(meaning.size() + 2);
    out += u'"';
    for (QChar c : meaning) {
        if (c == kAmpersand)
            out += QStringLiteral("&amp;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else
            out += c;
    }
    out += u'"';
    return out;
}

// Whether a meaning still holds a reference that was kept as written.
bool holdsReference(QStringView meaning)
{
    return meaning.contains(u'&');
}

// ---- CSS: the numbers in declarations held to sane ranges.

// What a declaration list does to the height of its element's lines and box.
struct StyleEffect {
    double font = 0; // pixels, 0 where not set
    double line = 0; // a line's least height in pixels
    double lineFactor = 0;
    double vertical = 0; // margins, paddings, borders and heights, above and below
    void merge(const StyleEffect &other)
    {
        font = std::max(font, other.font);
        line = std::max(line, other.line);
        lineFactor = std::max(lineFactor, other.lineFactor);
        vertical = std::max(vertical, other.vertical);
    }
};

enum class Numbers : quint8 { FontSize, Font, LineHeight, Margin, Padding, Border, Indent, Spacing, Size, Count };

struct Property {
    Numbers numbers;
    // How many times its value adds to the height: a shorthand above and below, a side once.
    quint8 vertical;
};

std::optional<Property> propertyOf(QStringView name)
{
    static const QHash<QString, Property> properties = [] {
        QHash<QString, Property> p;
        p.insert(QStringLiteral("font-size"), {Numbers::FontSize, 0});
        p.insert(QStringLiteral("font"), {Numbers::Font, 0});
        p.insert(QStringLiteral("line-height"), {Numbers::LineHeight, 0});
        for (const auto &[prefix, numbers] : {std::pair{"margin", Numbers::Margin}, std::pair{"padding", Numbers::Padding}}) {
            const QString base = QString::fromLatin1(prefix);
            p.insert(base, {numbers, 2});
            p.insert(base + QStringLiteral("-top"), {numbers, 1});
            p.insert(base + QStringLiteral("-bottom"), {numbers, 1});
            p.insert(base + QStringLiteral("-left"), {numbers, 0});
            p.insert(base + QStringLiteral("-right"), {numbers, 0});
        }
        p.insert(QStringLiteral("border"), {Numbers::Border, 2});
        p.insert(QStringLiteral("border-width"), {Numbers::Border, 2});
        for (const char *side : {"top", "bottom", "left", "right"}) {
            const quint8 vertical = side[0] == 't' || side[0] == 'b' ? 1 : 0;
            p.insert(QStringLiteral("border-") + QLatin1String(side), {Numbers::Border, vertical});
            p.insert(QStringLiteral("border-") + QLatin1String(side) + QStringLiteral("-width"), {Numbers::Border, vertical});
        }
        p.insert(QStringLiteral("text-indent"), {Numbers::Indent, 0});
        p.insert(QStringLiteral("letter-spacing"), {Numbers::Spacing, 0});
        p.insert(QStringLiteral("word-spacing"), {Numbers::Spacing, 0});
        p.insert(QStringLiteral("width"), {Numbers::Size, 0});
        p.insert(QStringLiteral("min-width"), {Numbers::Size, 0});
        p.insert(QStringLiteral("max-width"), {Numbers::Size, 0});
        p.insert(QStringLiteral("height"), {Numbers::Size, 1});
        p.insert(QStringLiteral("min-height"), {Numbers::Size, 1});
        p.insert(QStringLiteral("max-height"), {Numbers::Size, 0});
        p.insert(QStringLiteral("-qt-block-indent"), {Numbers::Count, 0});
        p.insert(QStringLiteral("-qt-list-indent"), {Numbers::Count, 0});
        return p;
    }();
    const auto found = properties.constFind(name.toString().toLower());
    if (found == properties.cend())
        return std::nullopt;
    return *found;
}

enum class Unit : quint8 { None, Px, Pt, Em, Percent, Other };

// The range a number of a unit is held to, or none where the engine reads no number there.
std::optional<std::pair<double, double>> rangeOf(Numbers numbers, Unit unit)
{
    using R = std::pair<double, double>;
    const bool length = unit == Unit::None || unit == Unit::Px;
    switch (numbers) {
    case Numbers::FontSize:
    case Numbers::Font:
        if (unit == Unit::Px)
            return R{0, kMaxFontPixels};
        if (unit == Unit::Pt)
            return R{0, kMaxFontPixels * 3 / 4};
        return std::nullopt;
    case Numbers::LineHeight:
        if (unit == Unit::None)
            return R{0, 4};
        if (unit == Unit::Px)
            return R{0, 512};
        if (unit == Unit::Percent)
            return R{0, 400};
        return std::nullopt;
    case Numbers::Margin:
        return length ? R{-256, 256} : unit == Unit::Em ? std::optional<R>(R{-32, 32}) : std::nullopt;
    case Numbers::Padding:
        return length ? R{0, 256} : unit == Unit::Em ? std::optional<R>(R{0, 32}) : std::nullopt;
    case Numbers::Border:
        return length ? R{0, 32} : unit == Unit::Em ? std::optional<R>(R{0, 4}) : std::nullopt;
    case Numbers::Indent:
        return length ? R{-1024, 1024} : unit == Unit::Em ? std::optional<R>(R{-64, 64}) : std::nullopt;
    case Numbers::Spacing:
        if (unit == Unit::Percent)
            return R{0, 400};
        return length ? R{-64, 64} : unit == Unit::Em ? std::optional<R>(R{-4, 4}) : std::nullopt;
    case Numbers::Size:
        if (unit == Unit::Percent)
            return R{0, 100};
        return length ? R{0, 8192} : unit == Unit::Em ? std::optional<R>(R{0, 512}) : std::nullopt;
    case Numbers::Count:
        return unit == Unit::None ? std::optional<R>(R{0, 16}) : std::nullopt;
    }
    return std::nullopt;
}

bool isIdentCharacter(QChar c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_' || c == u'.' || c == u'%';
}

// The end of a quoted string that starts at `at`, past its closing quote.
qsizetype stringEnd(QStringView css, qsizetype at)
{
    const QChar quote = css[at];
    qsizetype p = at + 1;
    while (p < css.size() && css[p] != quote)
        p += css[p] == u'\\' ? 2 : 1;
    return std::min(p + 1, css.size());
}

// The end of a parenthesised argument list that starts at `at`, past its ")".
qsizetype argumentsEnd(QStringView css, qsizetype at)
{
    int depth = 0;
    for (qsizetype p = at; p < css.size();) {
        const QChar c = css[p];
        if (c == u'"' || c == u'\'') {
            p = stringEnd(css, p);
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return p + 1;
        ++p;
    }
    return css.size();
}

// A declaration's value with its numbers held to their ranges (the number as the engine reads
// it: a dimension's digits, exponent included, before its two-letter unit); what the value does
// to the height goes to `effect`.
QString rewrittenValue(QStringView value, Property property, double fontPixels, StyleEffect &effect)
{
    QString out;
    out.reserve(value.size());
    double largest = 0;
    bool afterSlash = false;
    for (qsizetype p = 0; p < value.size();) {
        const QChar c = value[p];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = stringEnd(value, p);
            out += value.sliced(p, end - p);
            p = end;
            continue;
        }
        const bool startsNumber = isDigit(c) || c == u'.' ||
                                  ((c == u'+' || c == u'-') && p + 1 < value.size() &&
                                   (isDigit(value[p + 1]) || value[p + 1] == u'.'));
        if (!startsNumber && isIdentCharacter(c)) {
            // A word: a keyword, or a function whose arguments are no numbers of this property.
            qsizetype end = p;
            while (end < value.size() && isIdentCharacter(value[end]))
                ++end;
            const QStringView word = value.sliced(p, end - p);
            if (end < value.size() && value[end] == u'(')
                end = argumentsEnd(value, end);
            else if (property.numbers == Numbers::FontSize || property.numbers == Numbers::Font) {
                const int step = word.compare(u"xx-large", Qt::CaseInsensitive) == 0  ? 3
                                 : word.compare(u"x-large", Qt::CaseInsensitive) == 0 ? 2
                                 : word.compare(u"large", Qt::CaseInsensitive) == 0   ? 1
                                                                                       : 0;
                if (step > 0)
                    effect.font = std::max(effect.font, fontPixels * stepScale(step));
            }
            out += value.sliced(p, end - p);
            p = end;
            continue;
        }
        if (!startsNumber) {
            afterSlash = c == u'/' ? true : (isSpace(c) ? afterSlash : false);
            out += c;
            ++p;
            continue;
        }
        qsizetype end = p + 1;
        while (end < value.size() && isIdentCharacter(value[end]))
            ++end;
        const QStringView component = value.sliced(p, end - p);
        p = end;
        Unit unit = Unit::None;
        qsizetype digits = component.size();
        const QStringView tail = component.size() >= 2 ? component.last(2) : QStringView();
        if (component.endsWith(u'%')) {
            unit = Unit::Percent;
            digits -= 1;
        } else if (tail.compare(u"px", Qt::CaseInsensitive) == 0) {
            unit = Unit::Px;
            digits -= 2;
        } else if (tail.compare(u"pt", Qt::CaseInsensitive) == 0) {
            unit = Unit::Pt;
            digits -= 2;
        } else if (tail.compare(u"em", Qt::CaseInsensitive) == 0 || tail.compare(u"ex", Qt::CaseInsensitive) == 0) {
            unit = Unit::Em;
            digits -= 2;
        } else {
            for (QChar d : component)
                if (isAsciiLetter(d))
                    unit = Unit::Other;
        }
        bool ok = false;
        double number = unit == Unit::Other ? 0 : component.first(digits).toDouble(&ok);
        // A number with an exponent and no unit ("1e9") the engine reads as that number.
        if (unit == Unit::Other) {
            number = component.toDouble(&ok);
            unit = ok ? Unit::None : Unit::Other;
        }
        const std::optional<std::pair<double, double>> range = ok ? rangeOf(property.numbers, unit) : std::nullopt;
        if (!range) {
            out += component;
            continue;
        }
        const double held = std::clamp(std::isfinite(number) ? number : 0.0, range->first, range->second);
        if (held != number) {
            out += formatNumber(held);
            out += component.sliced(digits);
        } else {
            out += component;
        }
        const double pixels = unit == Unit::Em ? held * kEmPixels : unit == Unit::Pt ? held * 4 / 3 : held;
        switch (property.numbers) {
        case Numbers::FontSize:
        case Numbers::Font:
            if (!afterSlash && (unit == Unit::Px || unit == Unit::Pt))
                effect.font = std::max(effect.font, pixels);
            break;
        case Numbers::LineHeight:
            if (unit == Unit::Px)
                effect.line = std::max(effect.line, pixels);
            else
                effect.lineFactor = std::max(effect.lineFactor, unit == Unit::Percent ? held / 100 : held);
            break;
        default:
            if (unit != Unit::Percent)
                largest = std::max(largest, pixels);
            break;
        }
        afterSlash = false;
    }
    effect.vertical += largest * property.vertical;
    return out;
}

// The text with its comments left out.
QString withoutComments(QStringView css)
{
    QString out;
    out.reserve(css.size());
    for (qsizetype p = 0; p < css.size();) {
        if (css[p] == u'"' || css[p] == u'\'') {
            const qsizetype end = stringEnd(css, p);
            out += css.sliced(p, end - p);
            p = end;
        } else if (css[p] == u'/' && p + 1 < css.size() && css[p + 1] == u'*') {
            const qsizetype end = css.indexOf(u"*/", p + 2);
            p = end < 0 ? css.size() : end + 2;
            out += u' ';
        } else {
            out += css[p++];
        }
    }
    return out;
}

// The view lays out one endless page: a page break would move what follows a page further down.
bool isPageBreak(QStringView name)
{
    return name.startsWith(u"page-break", Qt::CaseInsensitive);
}

// A declaration list (a style attribute, a rule's block) with its numbers held to their ranges.
// A declaration with an escape in its name or in a value of numbers is left out (the engine
// would read another name or number than the one seen here), and so is a page break.
QString rewrittenDeclarations(QStringView css, double fontPixels, StyleEffect &effect)
{
    QString out;
    out.reserve(css.size());
    for (qsizetype p = 0; p <= css.size();) {
        qsizetype end = p;
        while (end < css.size() && css[end] != u';') {
            if (css[end] == u'"' || css[end] == u'\'')
                end = stringEnd(css, end);
            else if (css[end] == u'(')
                end = argumentsEnd(css, end);
            else
                ++end;
        }
        const QStringView declaration = css.sliced(p, end - p);
        const qsizetype colon = declaration.indexOf(u':');
        const QStringView name = colon < 0 ? QStringView() : declaration.first(colon).trimmed();
        const std::optional<Property> property = colon < 0 ? std::nullopt : propertyOf(name);
        if (name.contains(u'\\') || (property && declaration.contains(u'\\')) || isPageBreak(name)) {
            // left out
        } else if (property) {
            StyleEffect own;
            out += declaration.first(colon + 1);
            out += rewrittenValue(declaration.sliced(colon + 1), *property, fontPixels, own);
            effect.font = own.font > 0 ? own.font : effect.font;
            effect.line = std::max(effect.line, own.line);
            effect.lineFactor = std::max(effect.lineFactor, own.lineFactor);
            effect.vertical += own.vertical;
        } else {
            out += declaration;
        }
        if (end < css.size())
            out += u';';
        p = end + 1;
    }
    return out;
}

// A style sheet with the numbers of its rules held to their ranges; `largest` gets the most one
// rule does to the height. Blocks nested deeper than at-rules nest are left out: the engine
// reads no rule in them.
QString rewrittenSheet(QStringView css, double fontPixels, StyleEffect &largest, int depth = 0)
{
    QString out;
    out.reserve(css.size());
    for (qsizetype p = 0; p < css.size();) {
        const QChar c = css[p];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = stringEnd(css, p);
            out += css.sliced(p, end - p);
            p = end;
            continue;
        }
        if (c != u'{') {
            out += c;
            ++p;
            continue;
        }
        // The block up to its matching "}".
        qsizetype end = p + 1;
        int nesting = 1;
        bool nested = false;
        while (end < css.size()) {
            const QChar d = css[end];
            if (d == u'"' || d == u'\'') {
                end = stringEnd(css, end);
                continue;
            }
            if (d == u'{') {
                ++nesting;
                nested = true;
            } else if (d == u'}' && --nesting == 0) {
                break;
            }
            ++end;
        }
        const QStringView inside = css.sliced(p + 1, end - p - 1);
        out += u'{';
        if (!nested) {
            StyleEffect rule;
            out += rewrittenDeclarations(inside, fontPixels, rule);
            largest.merge(rule);
        } else if (depth < 2) {
            out += rewrittenSheet(inside, fontPixels, largest, depth + 1);
        }
        if (end < css.size())
            out += u'}';
        p = end + 1;
    }
    return out;
}

// ---- Attributes

struct Attribute {
    QString name; // lower case
    // Where the value stands in the document, and how it was quoted.
    qsizetype valueStart = 0;
    qsizetype valueLength = 0;
    QChar quote;
    bool hasValue = false;
};

struct Tag {
    QString name;
    std::vector<Attribute> attributes;
    bool selfClosing = false;
};

// An attribute as it is written back, and what it costs the engine.
struct Written {
    QString text;
    qint64 cost = 0;
};

// The number an attribute holds, as the engine reads it (a whole one for spans and font sizes),
// or none when it is no finite number.
std::optional<double> numberOf(QStringView meaning, bool whole)
{
    if (holdsReference(meaning))
        return std::nullopt;
    bool ok = false;
    const double number = whole ? double(meaning.toInt(&ok)) : meaning.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// An element's effect on the height, from its attributes and its style.
struct Box {
    double font = 0;
    double line = 0;
    double lineFactor = 0;
    double vertical = 0;
    // Table attributes, for its rows and cells.
    double cellPadding = 0;
    double cellSpacing = 2;
    double border = 0;
    int colspan = 1;
    int rowspan = 1;
    // Where the colspan's digits are written within the start tag, when written.
    qsizetype colspanAt = -1;
    qsizetype colspanLength = 0;
};

struct Open {
    QString name;
    Kind kind;
    bool emitted;
    // Rows seen in a flattened table, cells in a flattened row: the ones after the first get
    // their separator.
    int children = 0;
    // Where the start tag and the content of a written element begin in what is written.
    qsizetype tagStart = 0;
    qsizetype contentStart = 0;
    // The font and line height its text takes, in pixels.
    double font = 0;
    double line = 0;
    // For a written table, its entry in the tables.
    int table = -1;
};

// A written table as the engine will lay it out: its grid of rows and columns.
struct Table {
    int depth = 1;
    int rows = 0;
    // The columns its rows use, a spanning cell counted as one column unless it also spans rows.
    int columns = 0;
    // Per column, the row up to which a cell spanning rows takes it.
    std::vector<int> takenUntil;
    // The current row's next column, and what filling it up to the columns costs.
    int next = 0;
    qint64 reserve = 0;
    bool rowOpen = false;
    double cellPadding = 0;
    double cellSpacing = 2;
    double border = 0;
    // Every cell written, in order, for mending the spans when the table closes.
    struct Cell {
        int row;
        int colspan;
        int rowspan;
        qsizetype tagAt;
        // Where its colspan's digits are written, when it spans columns only; else -1.
        qsizetype at;
        qsizetype length;
    };
    std::vector<Cell> written;
};

class Reducer {
public:
    Reducer(QStringView in, const Bounds &bounds) : m_in(in), m_bounds(bounds)
    {
        // Even an empty document is a line.
        m_height = line(bounds.fontPixels);
        m_out.reserve(int(std::min<qsizetype>(in.size(), bounds.budget * 2)) + 64);
    }

    Reduced run()
    {
        const qsizetype n = m_in.size();
        while (m_pos < n && !m_stopped) {
            const qsizetype lt = m_in.indexOf(u'<', m_pos);
            const qsizetype end = lt < 0 ? n : lt;
            if (end > m_pos)
                text(m_pos, end);
            if (lt < 0 || m_stopped)
                break;
            m_pos = lt;
            markup();
        }
        while (!m_open.empty())
            pop();
        if (m_cut) {
            m_out += kEllipsis;
            m_cost += ellipsisCost(m_sheetCharacters);
            m_height += line(m_bounds.fontPixels);
        }
        return {std::move(m_out), m_cost, qint64(std::ceil(m_height)), m_cut};
    }

private:
    static constexpr QStringView kEllipsis = u"<p>\u2026</p>";

    // What the closing paragraph of a cut costs, as any paragraph would.
    static qint64 ellipsisCost(qint64 sheetCharacters)
    {
        return kEllipsis.size() + elementCost(Kind::Paragraph) + sheetCharacters / 16;
    }

    double line(double font) const { return font * kLineOfFont; }

    // What is left for the next part: the end tags of what is open and the closing paragraph are
    // kept in hand.
    qint64 remaining(qint64 moreSheetCharacters = 0) const
    {
        return m_bounds.budget - m_cost - m_closing - m_padding - ellipsisCost(m_sheetCharacters + moreSheetCharacters);
    }

    double heightLeft() const { return double(m_bounds.maxHeight) - m_height - line(m_bounds.fontPixels); }

    bool fits(qint64 cost, double height, qint64 closing = 0) const
    {
        return cost + closing <= remaining() && height <= heightLeft();
    }

    // The document ends here: after the last block that ended (a paragraph, an item, a row ...)
    // when that leaves out little, and without the elements opened with nothing in them yet.
    void stop()
    {
        m_stopped = true;
        m_cut = true;
        if (m_blockEnd.valid && m_out.size() - m_blockEnd.written <= kLongBlock) {
            m_out.truncate(m_blockEnd.written);
            while (m_open.size() > m_blockEnd.open)
                pop(false);
        }
        while (const Open *innermost = innermostWritten()) {
            if (innermost->contentStart != m_out.size())
                break;
            m_out.truncate(innermost->tagStart);
            const size_t keep = m_written.back();
            while (m_open.size() > keep)
                pop(false);
        }
        // A cell written in what was taken back is not there to be mended.
        for (Table &table : m_tables)
            std::erase_if(table.written, [this](const Table::Cell &cell) { return cell.tagAt >= m_out.size(); });
    }

    // The font and line of the text at the current place.
    double currentFont() const { return m_open.empty() ? std::max<double>(m_bounds.fontPixels, m_sheet.font) : m_open.back().font; }
    double currentLine() const
    {
        if (!m_open.empty())
            return m_open.back().line;
        const double font = currentFont();
        return std::max({line(font), m_sheet.line, font * kNaturalLine * m_sheet.lineFactor});
    }

    // A text between two tags, m_in[from, to).
    void text(qsizetype from, qsizetype to)
    {
        const qint64 factor = tableFactor(m_cursorDepth);
        const qint64 costLeft = remaining();
        const double heightRoom = heightLeft();
        const double lineHeight = currentLine();
        qint64 cost = 0;
        double height = 0;
        qsizetype fitsUpTo = to;
        for (qsizetype i = from; i < to;) {
            const QChar c = m_in[i];
            qsizetype length = 1;
            char32_t code = c.unicode();
            if (c == u'&') {
                const Entity e = entityAt(m_in, i);
                if (e.length > 0) {
                    length = e.length;
                    code = e.code;
                }
            } else if (c.isHighSurrogate() && i + 1 < to && m_in[i + 1].isLowSurrogate()) {
                length = 2;
                code = QChar::surrogateToUcs4(c, m_in[i + 1]);
            }
            const qint64 character = codePointCost(code);
            const bool space = length == 1 && isSpace(c);
            // Ideographs break anywhere, like blanks.
            m_wordLength = space || character == kIdeograph ? 0 : m_wordLength + 1;
            const qint64 add = character * factor * (m_wordLength > kLongWord ? 4 : 1);
            // Any code point can end up alone on its line; a run of white space once, or once
            // for each line break in it.
            double rise = 0;
            if (!space)
                rise = lineHeight;
            else if (c == u'\n' || !m_afterSpace)
                rise = lineHeight;
            if (cost + add > costLeft || height + rise > heightRoom) {
                fitsUpTo = i;
                break;
            }
            m_afterSpace = space;
            cost += add;
            height += rise;
            i += length;
        }
        if (fitsUpTo < to) {
            // The cut goes before a text between tags; only a text too long to leave out whole
            // is cut inside, after a word.
            if (to - from > kLongText) {
                appendText(m_in.sliced(from, wordBoundaryBefore(from, fitsUpTo) - from));
                m_cost += cost;
                m_height += height;
            }
            stop();
            return;
        }
        appendText(m_in.sliced(from, to - from));
        m_cost += cost;
        m_height += height;
    }

    // Where a run that does not fit is cut: after its last whole word, or else where it fits
    // (never inside a reference or a surrogate pair: the count above stops before those).
    qsizetype wordBoundaryBefore(qsizetype from, qsizetype fits) const
    {
        for (qsizetype i = fits; i > from; --i)
            if (isSpace(m_in[i - 1]))
                return i - 1;
        return fits;
    }

    void appendText(QStringView run)
    {
        for (QChar c : run)
            if (c != QChar(0))
                m_out += c;
    }

    void markup()
    {
        const qsizetype n = m_in.size();
        const QChar next = m_pos + 1 < n ? m_in[m_pos + 1] : QChar();
        if (next == u'!') {
            if (m_in.sliced(m_pos).startsWith(u"<!--"))
                comment();
            else
                skipPast(u'>', m_pos + 2);
            return;
        }
        if (next == u'?') {
            skipPast(u'>', m_pos + 1);
            return;
        }
        if (next == u'/') {
            const QChar c = m_pos + 2 < n ? m_in[m_pos + 2] : QChar();
            if (isAsciiLetter(c))
                endTag();
            else if (c == u'>')
                m_pos += 3;
            else
                skipPast(u'>', m_pos + 2);
            return;
        }
        if (isAsciiLetter(next)) {
            startTag();
            return;
        }
        // A "<" that starts no tag is text; written as a reference so the engine reads it so.
        ++m_pos;
        literal(u"&lt;");
    }

    // A text of our own, counted as if it had been read.
    void literal(QStringView run)
    {
        const QStringView document = m_in;
        m_in = run;
        text(0, run.size());
        m_in = document;
    }

    void comment()
    {
        const qsizetype body = m_pos + 4;
        if (m_in.sliced(body).startsWith(u">")) {
            m_pos = body + 1;
            return;
        }
        if (m_in.sliced(body).startsWith(u"->")) {
            m_pos = body + 2;
            return;
        }
        const qsizetype end = m_in.indexOf(u"-->", body);
        m_pos = end < 0 ? m_in.size() : end + 3;
    }

    void skipPast(QChar c, qsizetype from)
    {
        const qsizetype at = m_in.indexOf(c, from);
        m_pos = at < 0 ? m_in.size() : at + 1;
    }

    // The engine's word: a quoted value up to its closing quote (between single quotes one after
    // "\" does not close), or else up to white space, "<", "=", ">" or "/>". Sets `quote`, and
    // returns where the word's characters are; -1 when the document ends inside quotes.
    qsizetype word(qsizetype &p, qsizetype &length, QChar &quote) const
    {
        const qsizetype n = m_in.size();
        quote = QChar();
        if (p < n && (m_in[p] == u'"' || m_in[p] == u'\'')) {
            quote = m_in[p];
            const qsizetype start = ++p;
            while (p < n) {
                if (m_in[p] == quote && (quote == u'"' || m_in[p - 1] != u'\\'))
                    break;
                ++p;
            }
            if (p >= n)
                return -1;
            length = p - start;
            ++p;
            return start;
        }
        const qsizetype start = p;
        while (p < n) {
            const QChar c = m_in[p];
            if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() || (c == u'/' && p + 1 < n && m_in[p + 1] == u'>'))
                break;
            ++p;
        }
        length = p - start;
        return start;
    }

    // Reads the tag at m_pos ("<name" or "</name") up to and past its ">", as the engine reads
    // it. False when the document ends inside it: the broken tag and what follows are left out,
    // as the engine leaves them out.
    bool readTag(qsizetype nameStart, Tag &tag, bool end)
    {
        if (readTagUpTo(nameStart, tag, end))
            return true;
        m_pos = m_in.size();
        return false;
    }

    bool readTagUpTo(qsizetype nameStart, Tag &tag, bool end)
    {
        const qsizetype n = m_in.size();
        qsizetype p = nameStart;
        qsizetype length = 0;
        QChar quote;
        const qsizetype name = word(p, length, quote);
        tag.name = m_in.sliced(name, length).toString().toLower();
        if (!end && p < n && m_in[p].isSpace()) {
            for (;;) {
                while (p < n && m_in[p].isSpace())
                    ++p;
                if (p >= n || m_in[p] == u'>' || m_in[p] == u'/')
                    break;
                const qsizetype key = word(p, length, quote);
                if (key < 0)
                    return false;
                if (length == 0)
                    break;
                Attribute attribute;
                attribute.name = m_in.sliced(key, length).toString().toLower();
                while (p < n && m_in[p].isSpace())
                    ++p;
                if (p < n && m_in[p] == u'=') {
                    ++p;
                    while (p < n && m_in[p].isSpace())
                        ++p;
                    const qsizetype value = word(p, attribute.valueLength, attribute.quote);
                    if (value < 0)
                        return false;
                    attribute.valueStart = value;
                    attribute.hasValue = true;
                    // An empty value is no value to the engine: the attribute is not set.
                    if (attribute.valueLength == 0)
                        continue;
                }
                tag.attributes.push_back(std::move(attribute));
            }
        }
        // The rest of the tag, up to ">": any "/" in it closes the element.
        while (p < n && m_in[p] != u'>') {
            if (m_in[p] == u'/')
                tag.selfClosing = true;
            ++p;
        }
        if (p >= n)
            return false;
        m_pos = p + 1;
        return true;
    }

    // The attributes as they are written back: what the view never uses left out, numbers held
    // to their ranges, style declarations too; `box` gets what they do to the height.
    Written writtenAttributes(const Tag &tag, Kind kind, Box &box)
    {
        Written w;
        for (const Attribute &a : tag.attributes) {
            if (!isPlainName(a.name))
                continue;
            if (!a.hasValue) {
                w.text += u' ' + a.name;
                w.cost += a.name.size();
                continue;
            }
            const QString &name = a.name;
            // Never loaded, never shown: the view loads no resource and shows no tooltip.
            if (name == u"title" || name == u"alt" || name == u"background" ||
                (kind == Kind::Image && (name == u"src" || name == u"source")))
                continue;
            QString meaning = meaningOf(m_in, a.valueStart, a.valueLength, a.quote != u'\'');
            // An empty value (only NUL characters were in it) is no value to the engine.
            if (meaning.isEmpty() || (meaning.size() > kLongValue && name != u"style"))
                continue;
            // The engine reads a style attribute as the block of a rule: a "{" in it opens rules
            // of its own, which no inline style has.
            if (name == u"style" && meaning.contains(u'{'))
                continue;
            if (name == u"style") {
                StyleEffect effect;
                meaning = rewrittenDeclarations(meaning, m_bounds.fontPixels, effect);
                box.font = effect.font > 0 ? effect.font : box.font;
                box.line = std::max(box.line, effect.line);
                box.lineFactor = std::max(box.lineFactor, effect.lineFactor);
                box.vertical += effect.vertical;
                w.cost += meaning.size();
            } else if (!heldNumber(tag.name, kind, name, meaning, box)) {
                continue;
            } else {
                w.cost += name.size() + (meaning.size() + 15) / 16;
            }
            w.text += u' ' + name + u'=';
            if (name == u"colspan" && kind == Kind::Cell) {
                box.colspanAt = w.text.size() + 1;
                box.colspanLength = meaning.size();
            }
            w.text += quoted(meaning);
        }
        return w;
    }

    // Holds a number attribute the engine reads to its range; false when it is to be left out.
    bool heldNumber(const QString &element, Kind kind, const QString &name, QString &meaning, Box &box) const
    {
        auto hold = [&](double low, double high, bool whole, bool percent = false) -> std::optional<double> {
            QStringView digits = meaning;
            const bool isPercent = percent && digits.trimmed().endsWith(u'%');
            if (isPercent)
                digits = digits.trimmed().chopped(1);
            std::optional<double> number = numberOf(digits, whole);
            if (!number)
                return std::nullopt;
            const double held = std::clamp(*number, low, isPercent ? std::min(high, 100.0) : high);
            meaning = formatNumber(held) + (isPercent ? QStringLiteral("%") : QString());
            return isPercent ? 0 : held;
        };
        const bool table = kind == Kind::Table;
        if (kind == Kind::Cell && (name == u"colspan" || name == u"rowspan")) {
            const std::optional<double> span = hold(1, kMaxSpan, true);
            if (!span)
                return false;
            (name == u"colspan" ? box.colspan : box.rowspan) = int(*span);
            return true;
        }
        if (kind == Kind::Image && (name == u"width" || name == u"height")) {
            const std::optional<double> size = hold(0, 8192, false);
            if (size && name == u"height")
                box.vertical += *size;
            return size.has_value();
        }
        if ((table || kind == Kind::Cell || kind == Kind::Rule) && name == u"width")
            return hold(0, 8192, false, true).has_value();
        if (table && name == u"height") {
            const std::optional<double> size = hold(0, 8192, false, true);
            if (size)
                box.vertical += *size;
            return size.has_value();
        }
        if (table && (name == u"border" || name == u"cellspacing" || name == u"cellpadding")) {
            const std::optional<double> size = hold(0, name == u"border" ? 32 : 64, false);
            if (!size)
                return false;
            (name == u"border" ? box.border : name == u"cellspacing" ? box.cellSpacing : box.cellPadding) = *size;
            return true;
        }
        if (element == u"font" && name == u"size") {
            // "+n" and "-n" change the size by n steps, "n" makes it step n - 3; the engine knows
            // steps from -3 to 4.
            const bool relative = meaning.startsWith(u'+') || meaning.startsWith(u'-');
            bool ok = false;
            const int n = meaning.toInt(&ok);
            const int step = std::clamp(relative ? n : n - 3, -3, 4);
            meaning = relative ? (step < 0 ? QString::number(step) : u'+' + QString::number(step)) : QString::number(step + 3);
            if (step > 0)
                box.font = std::max(box.font, m_bounds.fontPixels * stepScale(step));
            return true;
        }
        if ((element == u"ol" && name == u"start") || (element == u"li" && name == u"value"))
            return hold(-99999, 99999, true).has_value();
        return true;
    }

    void endTag()
    {
        Tag tag;
        if (!readTag(m_pos + 2, tag, true))
            return;
        if (m_openByName.value(tag.name) == 0)
            return;
        for (;;) {
            const bool match = m_open.back().name == tag.name;
            pop();
            if (match)
                return;
        }
    }

    // The content of a raw-text element, up to its end tag (its name followed by white space,
    // "/" or ">", or the end of the document) or the end of the document, and m_pos past that
    // end tag.
    std::pair<qsizetype, qsizetype> rawText(const QString &name)
    {
        const QString end = QStringLiteral("</") + name;
        const qsizetype start = m_pos;
        for (qsizetype from = m_pos;;) {
            const qsizetype at = m_in.indexOf(end, from, Qt::CaseInsensitive);
            if (at < 0) {
                m_pos = m_in.size();
                return {start, m_in.size() - start};
            }
            const qsizetype after = at + end.size();
            if (after >= m_in.size() || m_in[after].isSpace() || m_in[after] == u'/' || m_in[after] == u'>') {
                skipPast(u'>', after);
                return {start, at - start};
            }
            from = after;
        }
    }

    void startTag()
    {
        Tag tag;
        if (!readTag(m_pos + 1, tag, false))
            return;
        if (!isPlainName(tag.name))
            return;
        const Kind kind = kindOf(tag.name);
        if (kind == Kind::Link)
            return;
        if (kind == Kind::Script) {
            if (!tag.selfClosing)
                rawText(tag.name);
            return;
        }
        if (kind == Kind::Style) {
            if (!tag.selfClosing) {
                const auto [from, length] = rawText(tag.name);
                styleSheet(tag, from, length);
            }
            return;
        }
        open(tag, kind);
    }

    void styleSheet(const Tag &tag, qsizetype from, qsizetype length)
    {
        // Without "<" the engine finds no tag inside the rules, whatever it makes of them.
        QString rules = meaningOf(m_in, from, length, true);
        rules.remove(u'<');
        StyleEffect largest;
        const QString rewritten = rewrittenSheet(withoutComments(rules), m_bounds.fontPixels, largest);
        QString sheet;
        sheet.reserve(rewritten.size());
        for (QChar c : rewritten)
            sheet += c == kAmpersand ? QStringLiteral("&amp;") : QString(c);
        Box box;
        const Written attributes = writtenAttributes(tag, Kind::Style, box);
        const QString start = QStringLiteral("<style") + attributes.text + u'>';
        const qint64 cost = start.size() + elementCost(Kind::Style) + sheet.size() * (16 + m_elements) / 16;
        if (cost > remaining(sheet.size())) {
            stop();
            return;
        }
        m_cost += cost;
        m_sheetCharacters += sheet.size();
        ++m_elements;
        m_sheet.merge(largest);
        m_out += start + sheet + QStringLiteral("</style>");
    }

    const Open *top() const { return m_open.empty() ? nullptr : &m_open.back(); }
    static bool isEnginesBlock(const Open &e) { return tk::html::isEnginesBlock(e.kind, e.name); }

    const Open *innermostWritten() const { return m_written.empty() ? nullptr : &m_open[m_written.back()]; }
    bool topIs(Kind kind) const { return top() && top()->kind == kind; }
    int count(Kind kind) const { return m_openByKind[int(kind)]; }

    // The innermost written table, and whether one of its cells (or its caption) is open above
    // it.
    Open *innermostTable()
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            if (it->kind == Kind::Table && it->emitted)
                return &*it;
        return nullptr;
    }
    bool inCellOf(const Open *table) const
    {
        for (auto it = m_open.rbegin(); it != m_open.rend() && &*it != table; ++it)
            if ((it->kind == Kind::Cell || it->kind == Kind::Caption) && it->emitted)
                return true;
        return false;
    }

    void open(const Tag &tag, Kind kind)
    {
        // Where the engine closes an element by itself, it is closed here in writing, so the
        // tree it builds is the one counted here.
        switch (kind) {
        case Kind::Paragraph:
            // The engine climbs from a new paragraph over inline elements (those it does not
            // know among them) and table structure to the nearest block: a paragraph there
            // ends, with all it holds, a table too. It sees the written elements only: the
            // flattened ones between go with it.
            for (auto it = m_written.rbegin(); it != m_written.rend(); ++it) {
                const Open &holder = m_open[*it];
                if (!isEnginesBlock(holder))
                    continue;
                if (holder.kind == Kind::Paragraph) {
                    while (&m_open.back() != &holder)
                        pop();
                    pop();
                }
                break;
            }
            break;
        case Kind::ListItem:
        case Kind::Definition:
            // The engine sees the written elements only: the flattened ones between go with it.
            if (const Open *parent = innermostWritten();
                parent && (parent->name == tag.name || (kind == Kind::Definition && parent->kind == kind))) {
                while (&m_open.back() != parent)
                    pop();
                pop();
            }
            break;
        case Kind::Row:
            if (count(Kind::Table) + count(Kind::Section) == 0)
                return outOfTable();
            while (!topIs(Kind::Table) && !topIs(Kind::Section))
                pop();
            break;
        case Kind::Cell:
            if (count(Kind::Table) == 0)
                return outOfTable();
            while (!topIs(Kind::Row) && !topIs(Kind::Table) && !topIs(Kind::Section))
                pop();
            if (!topIs(Kind::Row)) {
                Tag row;
                row.name = QStringLiteral("tr");
                open(row, Kind::Row);
                if (m_stopped || !topIs(Kind::Row))
                    return;
            }
            break;
        case Kind::Section:
        case Kind::Caption:
        case Kind::ColumnGroup:
            if (count(Kind::Table) == 0)
                return;
            while (!topIs(Kind::Table))
                pop();
            break;
        case Kind::Column:
            if (count(Kind::Table) == 0)
                return;
            break;
        default:
            break;
        }

        // Beyond this many open elements a start tag is read as if it closed itself: what is kept
        // to match the end tags stays small whatever the document.
        const bool closed = isVoid(kind) || tag.selfClosing || m_open.size() >= kMaxOpen;
        // The engine makes a table where its cursor stands: in the cell it filled last.
        const int tableDepth = kind == Kind::Table ? m_cursorDepth + 1 : 0;
        const bool flatten = m_open.size() >= kMaxOpen || (isTablePart(kind) && m_flatTables > 0) ||
                             (kind == Kind::Table && tableDepth > m_bounds.maxTableDepth) ||
                             (!closed && m_emittedDepth >= m_bounds.maxDepth);
        if (flatten) {
            flattened(tag, kind, closed);
            return;
        }

        Box box;
        const Written attributes = writtenAttributes(tag, kind, box);
        const QString start = u'<' + tag.name + attributes.text + (closed ? QStringLiteral(" />") : QStringLiteral(">"));
        Open *table = isTablePart(kind) && kind != Kind::Table ? innermostTable() : nullptr;
        const int partDepth = kind == Kind::Table ? tableDepth : table ? m_tables[table->table].depth : m_cursorDepth;
        qint64 cost = tag.name.size() + 2 + attributes.cost + elementCost(kind) * tableFactor(partDepth) +
                      m_sheetCharacters / 16;
        const qint64 closing = closed ? 0 : tag.name.size() + 3;

        // The font and line its text takes, and what it adds to the height.
        const double parentFont = currentFont();
        double font = box.font > 0 ? box.font : parentFont;
        // Headings and <big> take a step of the engine's sizes.
        if (tag.name.size() == 2 && tag.name[0] == u'h' && tag.name[1] >= u'1' && tag.name[1] <= u'3')
            font = std::max(font, m_bounds.fontPixels * stepScale(u'4' - tag.name[1].unicode()));
        if (tag.name == u"big")
            font = std::max(font, m_bounds.fontPixels * stepScale(1));
        font = std::max(font, m_sheet.font);
        const double factor = std::max(box.lineFactor, m_sheet.lineFactor);
        const double lineHeight = std::max({line(font), box.line, m_sheet.line, font * kNaturalLine * factor, currentLine()});
        double height = 0;
        if (isBlock(kind) || kind == Kind::Table || kind == Kind::Cell || kind == Kind::Row)
            height += box.vertical + m_sheet.vertical + defaultMargins(tag.name);
        if (isBlock(kind) || kind == Kind::LineBreak || kind == Kind::Image)
            height += lineHeight;
        if (kind == Kind::Image)
            height += box.vertical;
        if (kind == Kind::Table)
            height += 2 * (box.border + box.cellSpacing + box.cellPadding);

        // A row or cell: the cells the engine adds to fill the rows up to the table's columns
        // (a wider row widens every row before it). What the row the element is in will need if
        // no more cells come is kept in hand, as the end tags of open elements are.
        qint64 reserve = 0;
        if (table && (kind == Kind::Row || kind == Kind::Cell)) {
            Table &t = m_tables[table->table];
            const qint64 unit = elementCost(Kind::Cell) * tableFactor(t.depth);
            height += lineHeight + 2 * (t.cellPadding + t.border + 1);
            if (kind == Kind::Row) {
                // The row before is done: what it needed is spent.
                cost += t.reserve;
                reserve = qint64(t.columns) * unit;
                height += t.cellSpacing;
            } else {
                const int end = placedEnd(t, box);
                const int columns = std::max(t.columns, end);
                cost += qint64(columns - t.columns) * std::max(0, t.rows - 1) * unit;
                reserve = qint64(columns - end) * unit;
            }
            if (!fits(cost - t.reserve + reserve, height, closing)) {
                stop();
                return;
            }
            m_padding += reserve - t.reserve;
            t.reserve = reserve;
        } else if (!fits(cost, height, closing)) {
            stop();
            return;
        }
        m_cost += cost;
        m_height += height;
        ++m_elements;
        const qsizetype tagStart = m_out.size();
        m_out += start;
        if (kind != Kind::Inline)
            m_wordLength = 0;
        if (table)
            place(m_tables[table->table], kind, box, tagStart, tagStart + 1 + tag.name.size());
        if (closed)
            return;
        m_closing += closing;
        Open entry{tag.name, kind, true, 0, tagStart, m_out.size(), font, lineHeight};
        if (kind == Kind::Table) {
            Table t;
            t.depth = tableDepth;
            t.cellPadding = box.cellPadding;
            t.cellSpacing = box.cellSpacing;
            t.border = box.border;
            entry.table = int(m_tables.size());
            m_tables.push_back(std::move(t));
        }
        if (kind == Kind::Cell || kind == Kind::Caption)
            m_cursorDepth = partDepth;
        push(std::move(entry));
        ++m_emittedDepth;
    }

    // The margins the engine gives an element of its own.
    static double defaultMargins(const QString &name)
    {
        if (name == u"h1")
            return 30;
        if (name == u"h2")
            return 28;
        if (name == u"h3")
            return 26;
        if (name == u"p" || name == u"ul" || name == u"ol" || name == u"pre" || name == u"blockquote" || name == u"h4")
            return 24;
        if (name == u"h5" || name == u"dl")
            return 16;
        return 0;
    }

    // Where the current row's next cell would end: a cell spanning rows takes its columns, one
    // spanning columns only is counted as one column (its span is mended to what the rows use
    // when the table closes).
    static int placedEnd(const Table &t, const Box &box)
    {
        int at = t.next;
        while (at < int(t.takenUntil.size()) && t.takenUntil[at] > t.rows - 1)
            ++at;
        return at + (box.rowspan > 1 ? box.colspan : 1);
    }

    void place(Table &t, Kind kind, const Box &box, qsizetype tagAt, qsizetype attributesAt)
    {
        if (kind == Kind::Row) {
            ++t.rows;
            t.next = 0;
            return;
        }
        if (kind != Kind::Cell)
            return;
        const int row = t.rows - 1;
        int at = t.next;
        while (at < int(t.takenUntil.size()) && t.takenUntil[at] > row)
            ++at;
        const int width = box.rowspan > 1 ? box.colspan : 1;
        if (box.rowspan > 1) {
            if (int(t.takenUntil.size()) < at + width)
                t.takenUntil.resize(at + width, 0);
            for (int c = at; c < at + width; ++c)
                t.takenUntil[c] = row + box.rowspan;
        }
        t.next = at + width;
        t.columns = std::max(t.columns, t.next);
        const bool mendable = box.colspan > 1 && box.colspanAt >= 0;
        t.written.push_back({row, box.colspan, box.rowspan, tagAt, mendable ? attributesAt + box.colspanAt : -1,
                             box.colspanLength});
    }

    // A closing table's spanning cells made no wider than its rows use: each spans what the rest
    // of its row leaves of the columns that the cells need (a cell spanning columns counted as
    // one, a span of rows past the last row counted as none, as the engine counts it). What the
    // engine adds to fill the last row, kept in hand until now, is counted.
    void closeGrid(Table &t)
    {
        m_cost += t.reserve;
        const std::vector<Table::Cell> &cells = t.written;
        auto rowsOf = [&](const Table::Cell &c) { return std::min(c.rowspan, t.rows - c.row); };
        // Lays the cells out row by row, `span` giving each cell's width from where it starts
        // and the columns the rest of its row still needs.
        auto layOut = [&](auto &&span) {
            std::vector<int> takenUntil;
            int widest = 0;
            for (size_t first = 0; first < cells.size();) {
                const int row = cells[first].row;
                size_t last = first;
                while (last < cells.size() && cells[last].row == row)
                    ++last;
                auto freeFrom = [&](int column) {
                    while (column < int(takenUntil.size()) && takenUntil[column] > row)
                        ++column;
                    return column;
                };
                auto endOfRest = [&](size_t i, int column) {
                    for (; i < last; ++i)
                        column = freeFrom(column) + (rowsOf(cells[i]) > 1 ? cells[i].colspan : 1);
                    return column;
                };
                int at = 0;
                for (size_t i = first; i < last; ++i) {
                    at = freeFrom(at);
                    const int width = span(cells[i], i, at, endOfRest);
                    if (rowsOf(cells[i]) > 1) {
                        if (int(takenUntil.size()) < at + width)
                            takenUntil.resize(at + width, 0);
                        for (int k = at; k < at + width; ++k)
                            takenUntil[k] = row + cells[i].rowspan;
                    }
                    at += width;
                }
                widest = std::max(widest, at);
                first = last;
            }
            return widest;
        };
        const int columns = layOut([&](const Table::Cell &c, size_t, int, auto &&) {
            return rowsOf(c) > 1 ? c.colspan : 1;
        });
        struct Edit {
            qsizetype at, length;
            int span;
        };
        std::vector<Edit> edits;
        layOut([&](const Table::Cell &c, size_t i, int at, auto &&endOfRest) {
            if (rowsOf(c) > 1 || c.at < 0)
                return rowsOf(c) > 1 ? c.colspan : 1;
            int span = 1;
            for (int s = c.colspan; s > 1; --s)
                if (endOfRest(i + 1, at + s) <= columns) {
                    span = s;
                    break;
                }
            if (span != c.colspan)
                edits.push_back({c.at, c.length, span});
            return span;
        });
        // From the back, so that the places before stay where they are.
        for (auto it = edits.rbegin(); it != edits.rend(); ++it)
            m_out.replace(it->at, it->length, QString::number(it->span));
    }

    // A row or cell with no table to be part of: its text stays, apart from what precedes it.
    void outOfTable() { separator(); }

    void separator() { literal(u" "); }

    // An element kept only as its content: a blank keeps it apart from its neighbours (a line
    // break for the rows of a flattened table). Both are written as if they had been read, so
    // that they cost what they will cost when read.
    void flattened(const Tag &tag, Kind kind, bool closed)
    {
        if (kind == Kind::Row || kind == Kind::Cell) {
            // What holds it (a table or its section for a row, a row for a cell) is the innermost
            // open element: open() has closed what lay above.
            if (m_open.back().children++ > 0) {
                if (kind == Kind::Row) {
                    Tag lineBreak;
                    lineBreak.name = QStringLiteral("br");
                    open(lineBreak, Kind::LineBreak);
                } else {
                    separator();
                }
            }
        } else if (kind == Kind::Table || (kind != Kind::Inline && !isTablePart(kind) && !isVoid(kind))) {
            separator();
        }
        if (closed || m_stopped)
            return;
        Open entry{tag.name, kind, false};
        entry.font = currentFont();
        entry.line = currentLine();
        push(std::move(entry));
        if (kind == Kind::Table)
            ++m_flatTables;
    }

    void push(Open entry)
    {
        ++m_openByName[entry.name];
        ++m_openByKind[int(entry.kind)];
        if (entry.emitted)
            m_written.push_back(m_open.size());
        m_open.push_back(std::move(entry));
    }

    // Closes the innermost open element; `written` false when the element itself was taken back.
    void pop(bool written = true)
    {
        Open entry = std::move(m_open.back());
        m_open.pop_back();
        if (--m_openByName[entry.name] == 0)
            m_openByName.remove(entry.name);
        --m_openByKind[int(entry.kind)];
        // An element open at the last block end is closed: going back there would leave its
        // start tag without its end.
        if (m_open.size() < m_blockEnd.open)
            m_blockEnd.valid = false;
        if (entry.emitted) {
            m_written.pop_back();
            m_closing -= entry.name.size() + 3;
            if (entry.kind == Kind::Table) {
                Table &table = m_tables[entry.table];
                if (written)
                    closeGrid(table);
                m_padding -= table.reserve;
                closedTable(table);
                m_tables.pop_back();
            }
            if (written) {
                m_out += QStringLiteral("</") + entry.name + QLatin1Char('>');
                m_cost += entry.name.size() + 3;
                if (entry.kind != Kind::Inline) {
                    m_wordLength = 0;
                    m_blockEnd = {m_out.size(), m_open.size(), true};
                }
            }
            --m_emittedDepth;
        } else if (entry.kind == Kind::Table) {
            --m_flatTables;
        }
    }

    // Where the engine's cursor goes when a table closes: back into the cell that holds it, or
    // to the document's flow; a table written between the rows of another leaves it in its own
    // last cell, since the other has no cell open to go back to (whether cells follow is not
    // known yet: the deeper place is the one counted).
    void closedTable(const Table &)
    {
        const Open *outer = innermostTable();
        if (!outer)
            m_cursorDepth = 0;
        else if (inCellOf(outer))
            m_cursorDepth = m_tables[outer->table].depth;
    }

    QStringView m_in;
    const Bounds &m_bounds;
    qsizetype m_pos = 0;
    QString m_out;
    qint64 m_cost = 0;
    double m_height = 0;
    // What the end tags of the open elements will cost, and the cells the engine adds to fill
    // the rows of the open tables.
    qint64 m_closing = 0;
    qint64 m_padding = 0;
    bool m_cut = false;
    bool m_stopped = false;

    // Where the last written block ended, and how many elements were open there.
    struct {
        qsizetype written = 0;
        size_t open = 0;
        bool valid = false;
    } m_blockEnd;

    std::vector<Open> m_open;
    // Indices in m_open of the written elements, innermost last.
    std::vector<size_t> m_written;
    std::vector<Table> m_tables;
    QHash<QString, int> m_openByName;
    int m_openByKind[int(Kind::Link) + 1] = {};
    // Flattened tables still open: table parts inside them are flattened too.
    int m_flatTables = 0;
    int m_emittedDepth = 0;
    // How many tables deep the engine puts what comes next.
    int m_cursorDepth = 0;
    qint64 m_elements = 0;
    qint64 m_sheetCharacters = 0;
    // The most the style sheets so far do to any element after them.
    StyleEffect m_sheet;
    qsizetype m_wordLength = 0;
    bool m_afterSpace = false;
};

} // namespace

Reduced reduce(QStringView html, const Bounds &bounds)
{
    return Reducer(html, bounds).run();
}

bool isNamedEntity(QStringView name)
{
    return findNamedEntity(name) != nullptr;
}

} // namespace tk::html
