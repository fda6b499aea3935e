#include "tk/widgets/html_reducer.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace tk::html {

namespace {

enum class Kind : quint8 {
    Block,      // any element with content that is not one of the kinds below
    Inline,     // phrase elements: flattened without a blank, their text runs on
    Void,       // no content and no end tag
    Image,      // void
    Rule,       // void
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
        for (const char *n : {"area", "base", "br", "embed", "input", "keygen", "meta", "param", "source", "track", "wbr"})
            k.insert(QString::fromLatin1(n), Kind::Void);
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
    return kind == Kind::Void || kind == Kind::Image || kind == Kind::Rule || kind == Kind::Column || kind == Kind::Link;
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

// A word longer than this costs four times as much for each further character: the engine looks
// for a line break in it again for every line.
constexpr qsizetype kLongWord = 256;
constexpr size_t kMaxOpen = 4096;
// A cut goes back to the end of the last block when that leaves out no more than this.
constexpr qsizetype kLongBlock = 4096;
// A text between two tags longer than this is cut inside when it does not fit, rather than left
// out.
constexpr qsizetype kLongText = 1024;

constexpr qint64 kIdeograph = 40;

qint64 characterCost(char16_t c)
{
    // Ideographic and syllabic scripts go through font fallback character by character; the
    // scripts from Hebrew to the Indic and South-East Asian ones are shaped.
    if ((c >= 0x2E80 && c < 0xD800) || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFFF0))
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

bool isNameCharacter(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' || c == u'.';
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

struct Attribute {
    QStringView name;
    QStringView value;
    bool hasValue = false;
};

struct Tag {
    QString name;
    std::vector<Attribute> attributes;
    bool selfClosing = false;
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
};

class Reducer {
public:
    Reducer(QStringView in, const Bounds &bounds) : m_in(in), m_bounds(bounds)
    {
        m_out.reserve(int(std::min<qsizetype>(in.size(), bounds.budget * 2)) + 64);
    }

    Reduced run()
    {
        const qsizetype n = m_in.size();
        while (m_pos < n && !m_stopped) {
            const qsizetype lt = m_in.indexOf(u'<', m_pos);
            const qsizetype end = lt < 0 ? n : lt;
            if (end > m_pos)
                text(m_in.sliced(m_pos, end - m_pos));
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
        }
        return {std::move(m_out), m_cost, m_cut};
    }

private:
    static constexpr QStringView kEllipsis = u"<p>\u2026</p>";

    // What the closing paragraph of a cut costs, as any paragraph would.
    static qint64 ellipsisCost(qint64 sheetCharacters)
    {
        return kEllipsis.size() + elementCost(Kind::Paragraph) + sheetCharacters / 16;
    }

    // What is left for the next part: the end tags of what is open and the closing paragraph are
    // kept in hand.
    qint64 remaining(qint64 moreSheetCharacters = 0) const
    {
        return m_bounds.budget - m_cost - m_closing - ellipsisCost(m_sheetCharacters + moreSheetCharacters);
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
                return;
            m_out.truncate(innermost->tagStart);
            const size_t keep = m_written.back();
            while (m_open.size() > keep)
                pop(false);
        }
    }

    void text(QStringView run)
    {
        const qint64 factor = tableFactor(m_tableDepth);
        const qint64 left = remaining();
        qint64 cost = 0;
        qsizetype fits = run.size();
        for (qsizetype i = 0; i < run.size(); ++i) {
            const qint64 character = characterCost(run[i].unicode());
            // Ideographs break anywhere, like blanks.
            m_wordLength = isSpace(run[i]) || character == kIdeograph ? 0 : m_wordLength + 1;
            const qint64 c = character * factor * (m_wordLength > kLongWord ? 4 : 1);
            if (cost + c > left) {
                fits = i;
                break;
            }
            cost += c;
        }
        if (fits < run.size()) {
            // The cut goes before a text between tags; only a text too long to leave out whole
            // is cut inside, after a word.
            if (run.size() > kLongText) {
                appendText(run.first(wordBoundaryBefore(run, fits)));
                m_cost += cost;
            }
            stop();
            return;
        }
        appendText(run);
        m_cost += cost;
    }

    // Where a run that does not fit is cut: after its last whole word, or else not inside an
    // entity or a surrogate pair.
    static qsizetype wordBoundaryBefore(QStringView run, qsizetype fits)
    {
        for (qsizetype i = fits; i > 0; --i)
            if (isSpace(run[i - 1]))
                return i - 1;
        const qsizetype amp = run.first(fits).lastIndexOf(u'&');
        if (amp >= 0 && fits - amp <= 32 && !run.sliced(amp, fits - amp).contains(u';'))
            fits = amp;
        if (fits > 0 && run[fits - 1].isHighSurrogate())
            --fits;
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
        text(u"&lt;");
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

    // Reads the tag at m_pos ("<name" or "</name") up to and past its ">". False when the
    // document ends inside it: the broken tag and what follows are left out, as the engine does.
    bool readTag(qsizetype nameStart, Tag &tag)
    {
        if (readTagUpTo(nameStart, tag))
            return true;
        m_pos = m_in.size();
        return false;
    }

    bool readTagUpTo(qsizetype nameStart, Tag &tag)
    {
        const qsizetype n = m_in.size();
        qsizetype p = nameStart;
        while (p < n && !isSpace(m_in[p]) && m_in[p] != u'/' && m_in[p] != u'>')
            ++p;
        tag.name = m_in.sliced(nameStart, p - nameStart).toString().toLower();
        for (;;) {
            while (p < n && isSpace(m_in[p]))
                ++p;
            if (p >= n)
                return false;
            if (m_in[p] == u'>') {
                ++p;
                break;
            }
            if (m_in[p] == u'/') {
                if (p + 1 < n && m_in[p + 1] == u'>') {
                    tag.selfClosing = true;
                    p += 2;
                    break;
                }
                ++p;
                continue;
            }
            Attribute attribute;
            const qsizetype start = p++;
            while (p < n && !isSpace(m_in[p]) && m_in[p] != u'/' && m_in[p] != u'>' && m_in[p] != u'=')
                ++p;
            attribute.name = m_in.sliced(start, p - start);
            qsizetype q = p;
            while (q < n && isSpace(m_in[q]))
                ++q;
            if (q < n && m_in[q] == u'=') {
                p = q + 1;
                while (p < n && isSpace(m_in[p]))
                    ++p;
                if (p >= n)
                    return false;
                const QChar quote = m_in[p];
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype close = m_in.indexOf(quote, p + 1);
                    if (close < 0)
                        return false;
                    attribute.value = m_in.sliced(p + 1, close - p - 1);
                    p = close + 1;
                } else {
                    const qsizetype valueStart = p;
                    while (p < n && !isSpace(m_in[p]) && m_in[p] != u'>')
                        ++p;
                    attribute.value = m_in.sliced(valueStart, p - valueStart);
                }
                attribute.hasValue = true;
            }
            tag.attributes.push_back(attribute);
        }
        m_pos = p;
        return true;
    }

    static QString written(const Tag &tag, bool closed)
    {
        QString out = QLatin1Char('<') + tag.name;
        for (const Attribute &a : tag.attributes) {
            if (!isPlainName(a.name))
                continue;
            out += QLatin1Char(' ') + a.name.toString().toLower();
            if (!a.hasValue)
                continue;
            out += QStringLiteral("=\"");
            for (QChar c : a.value) {
                if (c == u'"')
                    out += QStringLiteral("&quot;");
                else if (c == u'<')
                    out += QStringLiteral("&lt;");
                else if (c != QChar(0))
                    out += c;
            }
            out += QLatin1Char('"');
        }
        out += closed ? QStringLiteral(" />") : QStringLiteral(">");
        return out;
    }

    void endTag()
    {
        Tag tag;
        if (!readTag(m_pos + 2, tag))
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

    // The content of a raw-text element, up to its end tag (or the end of the document), and
    // m_pos past that end tag.
    QStringView rawText(const QString &name)
    {
        const QString end = QStringLiteral("</") + name;
        const qsizetype at = m_in.indexOf(end, m_pos, Qt::CaseInsensitive);
        if (at < 0) {
            const QStringView content = m_in.sliced(m_pos);
            m_pos = m_in.size();
            return content;
        }
        const QStringView content = m_in.sliced(m_pos, at - m_pos);
        skipPast(u'>', at + end.size());
        return content;
    }

    void startTag()
    {
        Tag tag;
        if (!readTag(m_pos + 1, tag))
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
            if (!tag.selfClosing)
                styleSheet(tag, rawText(tag.name));
            return;
        }
        open(tag, kind);
    }

    void styleSheet(const Tag &tag, QStringView rules)
    {
        QString sheet;
        sheet.reserve(rules.size());
        // Without "<" the engine finds no tag inside the rules, whatever it makes of them.
        for (QChar c : rules)
            if (c != u'<' && c != QChar(0))
                sheet += c;
        const QString start = written(tag, false);
        const qint64 cost = start.size() + elementCost(Kind::Style) + sheet.size() * (16 + m_elements) / 16;
        if (cost > remaining(sheet.size())) {
            stop();
            return;
        }
        m_cost += cost;
        m_sheetCharacters += sheet.size();
        ++m_elements;
        m_out += start + sheet + QStringLiteral("</style>");
    }

    const Open *top() const { return m_open.empty() ? nullptr : &m_open.back(); }

    const Open *innermostWritten() const { return m_written.empty() ? nullptr : &m_open[m_written.back()]; }
    bool topIs(Kind kind) const { return top() && top()->kind == kind; }
    int count(Kind kind) const { return m_openByKind[int(kind)]; }

    void open(const Tag &tag, Kind kind)
    {
        // Where the engine closes an element by itself, it is closed here in writing, so the
        // tree it builds is the one counted here.
        switch (kind) {
        case Kind::Paragraph:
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
        const bool flatten = m_open.size() >= kMaxOpen || (isTablePart(kind) && m_flatTables > 0) ||
                             (kind == Kind::Table && m_tableDepth >= m_bounds.maxTableDepth) ||
                             (!closed && m_emittedDepth >= m_bounds.maxDepth);
        if (flatten) {
            flattened(tag, kind, closed);
            return;
        }
        const QString start = written(tag, closed);
        const qint64 cost = start.size() + elementCost(kind) * tableFactor(m_tableDepth) + m_sheetCharacters / 16;
        const qint64 closing = closed ? 0 : tag.name.size() + 3;
        if (cost + closing > remaining()) {
            stop();
            return;
        }
        m_cost += cost;
        ++m_elements;
        const qsizetype tagStart = m_out.size();
        m_out += start;
        if (kind != Kind::Inline)
            m_wordLength = 0;
        if (closed)
            return;
        m_closing += closing;
        push({tag.name, kind, true, 0, tagStart, m_out.size()});
        ++m_emittedDepth;
        if (kind == Kind::Table)
            ++m_tableDepth;
    }

    // A row or cell with no table to be part of: its text stays, apart from what precedes it.
    void outOfTable() { text(u" "); }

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
                    open(lineBreak, Kind::Void);
                } else {
                    text(u" ");
                }
            }
        } else if (kind == Kind::Table || (kind != Kind::Inline && !isTablePart(kind) && !isVoid(kind))) {
            text(u" ");
        }
        if (closed || m_stopped)
            return;
        push({tag.name, kind, false});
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
            if (written) {
                m_out += QStringLiteral("</") + entry.name + QLatin1Char('>');
                m_cost += entry.name.size() + 3;
                if (entry.kind != Kind::Inline) {
                    m_wordLength = 0;
                    m_blockEnd = {m_out.size(), m_open.size(), true};
                }
            }
            --m_emittedDepth;
            if (entry.kind == Kind::Table)
                --m_tableDepth;
        } else if (entry.kind == Kind::Table) {
            --m_flatTables;
        }
    }

    QStringView m_in;
    const Bounds &m_bounds;
    qsizetype m_pos = 0;
    QString m_out;
    qint64 m_cost = 0;
    // What the end tags of the open elements will cost.
    qint64 m_closing = 0;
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
    QHash<QString, int> m_openByName;
    int m_openByKind[int(Kind::Link) + 1] = {};
    // Flattened tables still open: table parts inside them are flattened too.
    int m_flatTables = 0;
    int m_emittedDepth = 0;
    int m_tableDepth = 0;
    qint64 m_elements = 0;
    qint64 m_sheetCharacters = 0;
    qsizetype m_wordLength = 0;
};

} // namespace

Reduced reduce(QStringView html, const Bounds &bounds)
{
    return Reducer(html, bounds).run();
}

} // namespace tk::html
