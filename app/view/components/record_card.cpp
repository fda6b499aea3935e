#include "view/components/record_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr qreal kIconSize = 16;
constexpr qreal kIconGap = 4;
constexpr qreal kEndsGap = 10;
constexpr qreal kChipPadX = 8;
constexpr qreal kChipPadY = 3;

// The fonts of the cards, one per size and weight: every card shares them, and with them the
// font engine each has found, instead of looking it up again for every text it measures.
QFont fontOf(const CardText &text)
{
    static QHash<quint32, QFont> fonts;
    const quint32 key = quint32(text.pixelSize) << 16 | quint32(text.weight);
    auto it = fonts.constFind(key);
    if (it == fonts.constEnd())
        it = fonts.insert(key, AppTheme::font(text.pixelSize, text.weight));
    return *it;
}

qreal textHeight(const CardText &text, qreal fontHeight)
{
    qreal h = fontHeight;
    if (!text.icon.isEmpty())
        h = std::max(h, kIconSize);
    if (text.outlined)
        h += 2 * kChipPadY;
    return h;
}

// A text's width on its row: the text's own advance, its icon and its chip.
qreal naturalWidth(const CardText &text, qreal advance)
{
    if (text.text.isEmpty() && text.icon.isEmpty())
        return 0;
    qreal w = advance;
    if (!text.icon.isEmpty())
        w += kIconSize + kIconGap;
    if (text.outlined)
        w += 2 * kChipPadX;
    return w;
}

// One line of text laid out once and drawn as QPainter::drawText(rect, flags, text) draws it
// with a single-line flag: the same layout of the same text, placed and clipped the same way,
// so a card painted again draws the very same pixels without shaping its texts again.
class LaidLine {
public:
    // `font`: the font as the painter uses it (resolved against its device); `direction`: the
    // text's own.
    LaidLine(const QString &text, const QFont &font, Qt::LayoutDirection direction)
    {
        // Text with more than one length variant is left to drawText(), which picks among them.
        if (text.contains(QChar(0x9c))) {
            m_asGiven = text;
            return;
        }
        // One line: breaks and tabs are blanks, as drawText() makes them.
        QString line = text;
        for (QChar &c : line)
            if (c == u'\n' || c == u'\r' || c == u'\t')
                c = u' ';
        m_layout.setText(tk::bidi::shown(line, direction));
        m_layout.setFont(font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::ManualWrap);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true);
        m_layout.beginLayout();
        QTextLine laid = m_layout.createLine();
        if (laid.isValid()) {
            laid.setLineWidth(0x01000000);
            // At the top, its leading left out.
            laid.setPosition(QPointF(0, 0));
            m_height = laid.ascent() + laid.descent();
            m_width = laid.naturalTextWidth();
            m_advance = laid.horizontalAdvance();
        }
        m_layout.endLayout();
    }

    // The text's advance, as QFontMetricsF::horizontalAdvance() gives it.
    qreal advance() const { return m_advance; }
    bool measured() const { return m_asGiven.isNull(); }

    void draw(QPainter &p, const QRectF &r, int align) const
    {
        if (!m_asGiven.isNull()) {
            tk::bidi::drawText(p, r, align, m_asGiven);
            return;
        }
        const QTextLine line = m_layout.lineAt(0);
        if (!line.isValid())
            return;
        // A leading alignment is a visual one: mirrored when the painter lays out right to left.
        if (p.layoutDirection() == Qt::RightToLeft && !(align & Qt::AlignAbsolute)) {
            if (align & Qt::AlignLeft)
                align = (align & ~Qt::AlignLeft) | Qt::AlignRight;
            else if (align & Qt::AlignRight)
                align = (align & ~Qt::AlignRight) | Qt::AlignLeft;
        }
        const qreal yoff = (align & Qt::AlignVCenter) ? (r.height() - m_height) / 2 : 0;
        const qreal boundsX = (align & Qt::AlignRight) ? r.width() - m_width : 0;
        const qreal xoff = (align & Qt::AlignRight) ? r.width() - m_advance : 0;
        // Clipped to its rect only when its box does not fit in it.
        const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, m_width, m_height));
        if (clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        line.draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
        if (clip)
            p.restore();
    }

private:
    QTextLayout m_layout;
    QString m_asGiven;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_advance = 0;
};

} // namespace

struct PreparedCard::Measured {
    qreal height = 0;
};

// The texts of a card laid out for one box width and direction; y is from the box's top.
struct PreparedCard::Laid {
    qreal left = 0;
    qreal width = 0;
    int windowWidth = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::LayoutDirection painterDirection = Qt::LeftToRight;

    struct Text {
        // Which text of the card: its row, and its start or end.
        qsizetype row = 0;
        bool atEnd = false;
        QRectF chip; // the outline of a chip, when outlined
        QRectF icon; // empty without icon
        QRectF box;  // where the text is drawn
        int align = 0;
        // What is drawn: the whole text laid out, or the text cut to its box; null: nothing.
        std::shared_ptr<const LaidLine> line;
    };
    std::vector<Text> texts;
    std::vector<QRectF> dividers;
};

PreparedCard::PreparedCard() = default;
PreparedCard::PreparedCard(PreparedCard &&) noexcept = default;
PreparedCard &PreparedCard::operator=(PreparedCard &&) noexcept = default;
PreparedCard::~PreparedCard() = default;

PreparedCard::PreparedCard(RecordCard card) : m_card(std::move(card))
{
    m_accessibleText = m_card.accessibleText();
    qreal h = 2 * RecordCard::padding;
    m_rows.reserve(size_t(m_card.rows.size()));
    for (const CardRow &row : m_card.rows) {
        Measured m;
        switch (row.kind) {
        case CardRow::Kind::Space:
            m.height = row.space;
            break;
        case CardRow::Kind::Divider:
            m.height = 2 * row.space + 0.5;
            break;
        case CardRow::Kind::Texts:
            for (const CardText *text : {&row.start, &row.end})
                m.height = std::max(m.height, textHeight(*text, QFontMetricsF(fontOf(*text)).height()));
            break;
        }
        h += m.height;
        m_rows.push_back(m);
    }
    m_height = int(std::ceil(h));
}

void PreparedCard::dropLayout() const
{
    m_laid.reset();
}

CardRow CardRow::texts(CardText start, CardText end)
{
    CardRow row;
    row.start = std::move(start);
    row.end = std::move(end);
    return row;
}

CardRow CardRow::gap(qreal height)
{
    CardRow row;
    row.kind = Kind::Space;
    row.space = height;
    return row;
}

CardRow CardRow::divider(qreal space)
{
    CardRow row;
    row.kind = Kind::Divider;
    row.space = space;
    return row;
}

QString RecordCard::accessibleText() const
{
    QStringList parts;
    for (const CardRow &row : rows) {
        if (row.kind != CardRow::Kind::Texts)
            continue;
        for (const CardText *text : {&row.start, &row.end})
            if (!text->text.isEmpty())
                parts << text->text;
    }
    return tk::bidi::plain(parts.join(QStringLiteral(", ")));
}

QColor RecordCard::secondaryText()
{
    return look::withAlpha(AppTheme::current().bodyText, 0.6);
}

int RecordCardPainter::height(const RecordCard &card)
{
    return PreparedCard(card).height();
}

namespace {

// A text of a card as the painter draws it: laid out whole once, with its advance.
struct WholeText {
    std::shared_ptr<const LaidLine> line;
    qreal advance = 0;
};

// The font of `text` as the painter draws with it (the card's font resolved against the
// painter's device). The one of the last card stands in while it is the same, so that the font
// engine it found serves the next card too.
QFont painterFont(QPainter &p, const CardText &text)
{
    static QHash<quint32, QFont> used;
    p.setFont(fontOf(text));
    QFont &last = used[quint32(text.pixelSize) << 16 | quint32(text.weight)];
    if (!(last == p.font()))
        last = p.font();
    return last;
}

WholeText layOutWhole(QPainter &p, const CardText &text)
{
    WholeText whole;
    if (text.text.isEmpty())
        return whole;
    const QFont font = fontOf(text);
    const QFont used = painterFont(p, text);
    whole.line = std::make_shared<const LaidLine>(text.text, used, tk::bidi::directionOf(text.text));
    // The painter's font is the card's unless its device asks for more: only then is the text
    // measured apart, as the card measures it.
    whole.advance = whole.line->measured() && used == font ? whole.line->advance()
                                                           : QFontMetricsF(font).horizontalAdvance(text.text);
    return whole;
}

// Lays out one text in `slot` (its width already decided), aligned to the slot's start or end,
// as it is drawn: the chip's outline, the icon and the text cut to what is left of the slot.
PreparedCard::Laid::Text layOutText(QPainter &p, const QRectF &slot, qsizetype row, const CardText &text,
                                    const WholeText &whole, bool atEnd, bool rtl)
{
    PreparedCard::Laid::Text laid;
    laid.row = row;
    laid.atEnd = atEnd;
    if (slot.width() <= 0 || (text.text.isEmpty() && text.icon.isEmpty()))
        return laid;
    const QFont font = fontOf(text);
    const QFontMetricsF metrics(font);
    const qreal width = std::min(naturalWidth(text, whole.advance), slot.width());
    // Where the text's own box lies in the slot: at the start or the end, mirrored right to left.
    const bool left = atEnd == rtl;
    QRectF box(left ? slot.left() : slot.right() - width, slot.top(), width, slot.height());
    if (text.outlined) {
        const qreal h = metrics.height() + 2 * kChipPadY;
        laid.chip = QRectF(box.left() + 0.5, box.center().y() - h / 2 + 0.5, box.width() - 1, h - 1);
        box.adjust(kChipPadX, 0, -kChipPadX, 0);
    }
    if (!text.icon.isEmpty()) {
        laid.icon = QRectF(rtl ? box.right() - kIconSize : box.left(), box.center().y() - kIconSize / 2, kIconSize,
                           kIconSize);
        box.adjust(rtl ? 0 : kIconSize + kIconGap, 0, rtl ? -(kIconSize + kIconGap) : 0, 0);
    }
    laid.box = box;
    // The box is placed for the direction here, and so is the side its text keeps to.
    laid.align = int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextSingleLine;
    if (!whole.line)
        return laid;
    // A text that fits is drawn whole (elidedText() would give it back as it is; the test is
    // on the safe side of its rounding of the width); only a text that does not is cut.
    const qreal room = box.width() + 0.5;
    if (whole.advance * 64 <= std::floor(room * 64) && whole.line->measured()) {
        laid.line = whole.line;
        return laid;
    }
    const QString shown = metrics.elidedText(text.text, Qt::ElideRight, room);
    if (shown == text.text) {
        laid.line = whole.line;
    } else if (!shown.isEmpty()) {
        laid.line = std::make_shared<const LaidLine>(shown, painterFont(p, text), tk::bidi::directionOf(text.text));
    }
    return laid;
}

// The corner of `box`'s rounded rect at its right (`right`) or left and bottom (`bottom`) or top
// end, as a small path whose boundary within the corner's square of `square` pixels is the
// rounded rect's own arc: the arc is made from the same numbers QPainterPath::addRoundedRect()
// makes it from, and the path closes outside the square.
QPainterPath cornerOf(const QRectF &box, qreal radius, bool right, bool bottom, int square)
{
    const qreal w = box.width(), h = box.height();
    const qreal xRadius = 100 * std::min(radius, w / 2) / (w / 2), yRadius = 100 * std::min(radius, h / 2) / (h / 2);
    const qreal rxx2 = w * xRadius / 100, ryy2 = h * yRadius / 100;
    const qreal x = box.x(), y = box.y();
    const qreal arcX = right ? x + w - rxx2 : x, arcY = bottom ? y + h - ryy2 : y;
    const qreal start = right ? (bottom ? 0 : 90) : (bottom ? 270 : 180);
    QPainterPath corner;
    corner.arcMoveTo(arcX, arcY, rxx2, ryy2, start);
    corner.arcTo(arcX, arcY, rxx2, ryy2, start, -90);
    const qreal edgeX = right ? x + w : x, edgeY = bottom ? y + h : y;
    const qreal farX = right ? x + w - square - 2 : x + square + 2, farY = bottom ? y + h - square - 2 : y + square + 2;
    // The arc ends on the top or bottom edge when it starts on a side, and the other way round.
    if (start == 180 || start == 0) {
        corner.lineTo(farX, edgeY);
        corner.lineTo(farX, farY);
        corner.lineTo(edgeX, farY);
    } else {
        corner.lineTo(edgeX, farY);
        corner.lineTo(farX, farY);
        corner.lineTo(farX, edgeY);
    }
    corner.closeSubpath();
    return corner;
}

// The card's box: a faint drop below it that stands for its elevation, its fill, the edge in
// its colour along its start and the hover or press tint, on rounded corners. Only the corners
// are drawn as shapes; the rest of the box is plain rectangles, whose pixels are those the
// whole rounded shape gives them (all of it covered), so a card costs its area once, as a
// plain box would. A box that is not on whole pixels, too small for its corners or of a
// translucent fill is drawn as one shape.
void paintBox(QPainter &p, const QRectF &box, const RecordCard &card, RecordCardPainter::State state, bool rtl,
              const QColor &fill)
{
    const QColor drop(0, 0, 0, 70);
    const QColor edge = card.edge.isValid() ? card.edge : ColorResources::statusBlue;
    const QColor tint(255, 255, 255, state.pressed ? 20 : 10);
    const bool tinted = state.pressed || state.hovered;
    const QRectF edgeStrip(rtl ? box.right() - RecordCard::edgeWidth : box.left(), box.top(), RecordCard::edgeWidth,
                           box.height());
    const int square = int(std::ceil(card.radius));
    const QRect whole = box.toRect();
    const bool pieces = card.radius > 0 && QRectF(whole) == box && fill.alpha() == 255 &&
                        whole.width() >= 4 * square + 4 && whole.height() >= 4 * square + 4;
    if (!pieces) {
        QPainterPath shape;
        shape.addRoundedRect(box, card.radius, card.radius);
        p.fillPath(shape.translated(0, 1), drop);
        p.fillPath(shape, fill);
        p.save();
        p.setClipPath(shape, Qt::IntersectClip);
        p.fillRect(edgeStrip, edge);
        if (tinted)
            p.fillPath(shape, tint);
        p.restore();
        return;
    }
    const int l = whole.left(), t = whole.top(), w = whole.width(), h = whole.height();
    // The corners, each with the drop under it (below the bottom ones, one more row).
    for (const bool bottom : {false, true}) {
        for (const bool right : {false, true}) {
            const QRect area(right ? l + w - square : l, bottom ? t + h - square : t, square, bottom ? square + 1 : square);
            p.save();
            p.setClipRect(area, Qt::IntersectClip);
            const QPainterPath corner = cornerOf(box, card.radius, right, bottom, square);
            p.fillPath(cornerOf(box.translated(0, 1), card.radius, right, bottom, square), drop);
            p.fillPath(corner, fill);
            if (tinted) {
                // The tint falls under the shape as a clip, as on the whole shape.
                p.setClipPath(corner, Qt::IntersectClip);
                p.fillRect(edgeStrip, edge);
                p.fillPath(corner, tint);
            } else if (const QRectF strip = edgeStrip.intersected(QRectF(area)); !strip.isEmpty()) {
                // The edge's part of the corner: the shape filled within the strip covers each
                // pixel as the strip filled under the shape as a clip does, without a clip of
                // the shape to make.
                p.setClipRect(strip, Qt::IntersectClip);
                p.fillPath(corner, edge);
            }
            p.restore();
        }
    }
    // The rest: the bands between the corners, the middle, and the drop's row below the box.
    for (const QRect &part : {QRect(l + square, t, w - 2 * square, square), QRect(l, t + square, w, h - 2 * square),
                              QRect(l + square, t + h - square, w - 2 * square, square)}) {
        p.fillRect(part, fill);
        const QRectF strip = edgeStrip.intersected(QRectF(part));
        if (!strip.isEmpty())
            p.fillRect(strip, edge);
        if (tinted)
            p.fillRect(part, tint);
    }
    p.fillRect(QRect(l + square, t + h, w - 2 * square, 1), drop);
}

} // namespace

bool RecordCardPainter::paint(QPainter &p, const QRectF &box, const PreparedCard &prepared, State state,
                              Qt::LayoutDirection direction)
{
    const RecordCard &card = prepared.card();
    const AppTheme::Data &theme = AppTheme::current();
    const bool rtl = direction == Qt::RightToLeft;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintBox(p, box, card, state, rtl, theme.card);
    if (state.focused)
        tk::paintFocusRing(p, box, card.radius);

    // The texts are laid out once for the box's width and direction; the box only moves.
    using Laid = PreparedCard::Laid;
    const Laid *held = prepared.m_laid.get();
    const bool layOut = !held || held->left != box.left() || held->width != box.width() ||
                        held->windowWidth != state.windowWidth || held->direction != direction ||
                        held->painterDirection != p.layoutDirection();
    if (layOut) {
        auto laid = std::make_unique<Laid>();
        laid->left = box.left();
        laid->width = box.width();
        laid->windowWidth = state.windowWidth;
        laid->direction = direction;
        laid->painterDirection = p.layoutDirection();
        const qreal pad = RecordCard::padding;
        const QRectF whole(box.left(), 0, box.width(), box.height());
        const QRectF inner = whole.adjusted(rtl ? pad : pad + RecordCard::edgeWidth, pad,
                                            rtl ? -(pad + RecordCard::edgeWidth) : -pad, -pad);
        qreal y = inner.top();
        for (qsizetype i = 0; i < card.rows.size(); ++i) {
            const CardRow &row = card.rows[i];
            const PreparedCard::Measured &m = prepared.m_rows[size_t(i)];
            const qreal h = m.height;
            if (row.kind == CardRow::Kind::Divider) {
                laid->dividers.push_back(QRectF(inner.left(), y + row.space, inner.width(), 0.5));
            } else if (row.kind == CardRow::Kind::Texts) {
                const WholeText start = layOutWhole(p, row.start), end = layOutWhole(p, row.end);
                // The end text keeps its width up to most of the row; the start text takes the rest.
                const qreal endWidth = std::min(naturalWidth(row.end, end.advance), inner.width() * 0.6);
                qreal startWidth = std::max<qreal>(0, inner.width() - endWidth - (endWidth > 0 ? kEndsGap : 0));
                if (row.start.windowShare > 0 && state.windowWidth > 0)
                    startWidth = std::min(startWidth, state.windowWidth * row.start.windowShare);
                const QRectF startSlot(rtl ? inner.right() - startWidth : inner.left(), y, startWidth, h);
                const QRectF endSlot(rtl ? inner.left() : inner.right() - endWidth, y, endWidth, h);
                laid->texts.push_back(layOutText(p, startSlot, i, row.start, start, false, rtl));
                laid->texts.push_back(layOutText(p, endSlot, i, row.end, end, true, rtl));
            }
            y += h;
        }
        prepared.m_laid = std::move(laid);
        held = prepared.m_laid.get();
    }

    const qreal top = box.top();
    for (const QRectF &divider : held->dividers)
        p.fillRect(divider.translated(0, top), look::withAlpha(ColorResources::getDividerColor(), 0.3));
    for (const Laid::Text &text : held->texts) {
        const CardText &source = text.atEnd ? card.rows[text.row].end : card.rows[text.row].start;
        if (text.box.isNull() && text.icon.isNull())
            continue;
        // A status colour made for light surfaces keeps its hue but reads on the card.
        const QColor colour = look::readableOn(source.color.isValid() ? source.color : theme.bodyText, theme.card);
        if (source.outlined) {
            p.setPen(QPen(colour, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(text.chip.translated(0, top), 4, 4);
        }
        if (!text.icon.isNull())
            tk::icons::paint(p, text.icon.translated(0, top), source.icon,
                             source.iconColor.isValid() ? source.iconColor : ColorResources::gold);
        if (text.line) {
            p.setPen(colour);
            text.line->draw(p, text.box.translated(0, top), text.align);
        }
    }
    p.restore();
    return layOut;
}

QString StatusLabel::capitalizeWords(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

QString StatusLabel::of(const std::optional<QString> &status, Underscores underscores)
{
    if (!status)
        return {};
    QString label = capitalizeWords(tk::tr(*status));
    if (underscores == Underscores::ToBlanks)
        label.replace(QLatin1Char('_'), QLatin1Char(' '));
    return label;
}
