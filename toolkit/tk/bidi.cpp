#include "tk/bidi.h"

#include <QLabel>
#include <QPainter>
#include <QRectF>
#include <QVariant>
#include <QWidget>
#include <optional>
#include <vector>

namespace tk::bidi {

namespace {

constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kRightToLeftIsolate = 0x2067;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;
constexpr const char *kComposedProperty = "nvxComposedText";

bool opensIsolate(char16_t c)
{
    return c == kLeftToRightIsolate || c == kRightToLeftIsolate || c == kFirstStrongIsolate;
}

// The embeddings and overrides of the older kind: a text that holds one is laid out as it asks.
bool isEmbedding(char32_t c)
{
    return c >= 0x202A && c <= 0x202E;
}

// One element of a text: a character, or an isolate that is already there, taken whole.
struct Element {
    qsizetype begin = 0;
    qsizetype end = 0;
    enum class Kind { RightToLeft, Letter, Figure, FigureStart, Separator, Mark, Neutral } kind = Kind::Neutral;
};

Element::Kind kindOf(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
        return Element::Kind::RightToLeft;
    case QChar::DirL:
        return Element::Kind::Letter;
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirET:
        return Element::Kind::Figure;
    case QChar::DirES: // a sign before a figure ("+ Rs.", "-1"), never the last of one
        return Element::Kind::FigureStart;
    case QChar::DirCS: // inside a figure or a name ("1,250.00", "Co. Ltd"), never its last
        return Element::Kind::Separator;
    case QChar::DirNSM:
    case QChar::DirBN:
        return Element::Kind::Mark;
    default:
        return Element::Kind::Neutral;
    }
}

// The character at `at` (a whole surrogate pair), and where the next one starts.
char32_t characterAt(const QString &text, qsizetype at, qsizetype *next)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        *next = at + 2;
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    *next = at + 1;
    return c.unicode();
}

// The text's elements; none when it holds an embedding of the older kind.
std::optional<std::vector<Element>> elementsOf(const QString &text)
{
    std::vector<Element> out;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype next = 0;
        const char32_t c = characterAt(text, at, &next);
        if (isEmbedding(c))
            return std::nullopt;
        Element e{at, next, kindOf(c)};
        if (c <= 0xFFFF && opensIsolate(char16_t(c))) {
            // The isolate whole, standing for the direction of what it holds.
            int depth = 1;
            while (next < text.size() && depth > 0) {
                const char16_t d = text[next].unicode();
                if (opensIsolate(d))
                    ++depth;
                else if (d == kPopDirectionalIsolate)
                    --depth;
                ++next;
            }
            e.end = next;
            const QStringView content = QStringView(text).sliced(at + 1, next - at - 1);
            e.kind = c == kRightToLeftIsolate || (c == kFirstStrongIsolate && content.isRightToLeft())
                         ? Element::Kind::RightToLeft
                         : Element::Kind::Letter;
        }
        out.push_back(e);
        at = e.end;
    }
    return out;
}

bool canStart(Element::Kind k)
{
    return k == Element::Kind::Letter || k == Element::Kind::Figure || k == Element::Kind::FigureStart;
}

bool canEnd(Element::Kind k)
{
    return k == Element::Kind::Letter || k == Element::Kind::Figure;
}

} // namespace

Qt::LayoutDirection directionOf(QStringView text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QString shown(const QString &text, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || text.isEmpty())
        return text;
    const auto elements = elementsOf(text);
    if (!elements)
        return text;
    const std::vector<Element> &e = *elements;
    QString out;
    qsizetype copied = 0;
    for (size_t i = 0; i < e.size();) {
        if (e[i].kind == Element::Kind::RightToLeft) {
            ++i;
            continue;
        }
        // A stretch without right-to-left letters: from its first letter or figure to its last,
        // with the marks that belong to that last one.
        size_t stop = i;
        while (stop < e.size() && e[stop].kind != Element::Kind::RightToLeft)
            ++stop;
        size_t first = i;
        while (first < stop && !canStart(e[first].kind))
            ++first;
        size_t last = stop;
        while (last > first && !canEnd(e[last - 1].kind))
            --last;
        while (last < stop && e[last].kind == Element::Kind::Mark)
            ++last;
        const bool alreadyApart = last == first + 1 && opensIsolate(text[e[first].begin].unicode());
        if (first < last && !alreadyApart) {
            out += QStringView(text).sliced(copied, e[first].begin - copied);
            out += QChar(kFirstStrongIsolate);
            out += QStringView(text).sliced(e[first].begin, e[last - 1].end - e[first].begin);
            out += QChar(kPopDirectionalIsolate);
            copied = e[last - 1].end;
        }
        i = stop;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

QString isolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QChar(kFirstStrongIsolate) + text + QChar(kPopDirectionalIsolate);
}

QString plain(const QString &text)
{
    if (!text.contains(QChar(kFirstStrongIsolate)))
        return text;
    QString out = text;
    out.remove(QChar(kFirstStrongIsolate));
    out.remove(QChar(kPopDirectionalIsolate));
    return out;
}

int ownDirection(int flags, QStringView text, Qt::LayoutDirection painterDirection)
{
    if (flags & (Qt::TextForceLeftToRight | Qt::TextForceRightToLeft))
        return flags;
    // Placed as QPainter places it: a horizontal alignment that is not absolute names a side of
    // the painter's direction.
    if (!(flags & Qt::AlignHorizontal_Mask))
        flags |= Qt::AlignLeft;
    if (!(flags & Qt::AlignAbsolute)) {
        if (painterDirection == Qt::RightToLeft && (flags & (Qt::AlignLeft | Qt::AlignRight)))
            flags ^= Qt::AlignLeft | Qt::AlignRight;
        flags |= Qt::AlignAbsolute;
    }
    return flags | (directionOf(text) == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

void drawText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    const int own = ownDirection(flags, text, painter.layoutDirection());
    painter.drawText(rect, own, shown(text, own & Qt::TextForceRightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
}

void setText(QLabel *label, const QString &composed)
{
    const QString text = plain(composed);
    label->setProperty(kComposedProperty, composed == text ? QVariant() : QVariant(composed));
    label->setText(text);
}

QString composedText(const QLabel *label, const QString &text)
{
    const QVariant composed = label->property(kComposedProperty);
    if (!composed.isValid())
        return text;
    const QString held = composed.toString();
    return plain(held) == text ? held : text;
}

QMargins alongRow(const QWidget *row, int start, int top, int end, int bottom)
{
    if (row && row->layoutDirection() == Qt::RightToLeft)
        return {end, top, start, bottom};
    return {start, top, end, bottom};
}

} // namespace tk::bidi
