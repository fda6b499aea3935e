/*
 * Measures and paints the operations rows with one set of fixed metrics and fonts.
 * RowPainter::height and RowPainter::paint switch on the row kind. Cards go to paintCard and tiles
 * to paintTiles; headings and messages are one line of text between spaceAbove and spaceBelow.
 * Positions are worked out in left-to-right coordinates and mirrored at draw time with
 * QStyle::visualRect, so one layout serves both directions. The height helpers and the paint code
 * add the same gaps in the same order (3 between lines, 5 before a chip), so painted content fills
 * exactly the height measured.
 */
#include "view/components/operations/ops_rows.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_card.h"
#include "view/components/look.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace ops {

namespace {

constexpr int kInset = 15;      // the card's inner space
constexpr int kIconCircle = 40;
constexpr int kBareIcon = 24;
constexpr int kIconGap = 14;
constexpr int kTrailingGap = 12;
constexpr int kTileGap = 8;
// The tile padding also enters tilesHeight(), so changing it changes the height of every summary
// row.
constexpr int kTilePadding = 10;
constexpr int kChipPadX = 8;
constexpr int kChipPadY = 3;

QFont titleFont(const Card &c) { return AppTheme::font(14, c.titleWeight); }
QFont lineFont() { return AppTheme::font(12); }
QFont amountFont() { return AppTheme::font(14, QFont::Bold); }
QFont noteFont() { return AppTheme::font(12); }
QFont chipFont(const Chip &chip) { return AppTheme::font(11, chip.weight); }
QFont headingFont() { return AppTheme::font(15, QFont::Bold); }
QFont messageFont() { return AppTheme::font(14); }
QFont tileLabelFont() { return AppTheme::font(11, QFont::Medium); }
QFont tileAmountFont() { return AppTheme::font(14, QFont::Bold); }

// Every height here is built from real font heights, so row sizes follow the theme's fonts.
int lineHeight(const QFont &f) { return QFontMetrics(f).height(); }

int chipHeight(const Chip &chip) { return lineHeight(chipFont(chip)) + 2 * kChipPadY; }

int chipWidth(const Chip &chip)
{
    // The text width plus both paddings plus 2 pixels; paintCard takes the 2 back by narrowing the
    // padding by one pixel on each side of the chip text.
    return QFontMetrics(chipFont(chip)).horizontalAdvance(chip.text) + 2 * kChipPadX + 2;
}

// The title line plus, for each extra line, a 3-pixel gap and one line height; two lines give
// title + 2 × (3 + line).
int middleHeight(const Card &c)
{
    int h = lineHeight(titleFont(c));
    for (qsizetype i = 0; i < c.lines.size(); ++i)
        h += 3 + lineHeight(lineFont());
    return h;
}

// Each part adds its height, with a gap only when something sits above it: 3 before the note, 5
// before the chip. paintCard follows the same rule.
int trailingHeight(const Card &c)
{
    int h = 0;
    if (!c.amount.isEmpty())
        h += lineHeight(amountFont());
    if (!c.note.isEmpty())
        h += (h ? 3 : 0) + lineHeight(noteFont());
    if (c.chip)
        h += (h ? 5 : 0) + chipHeight(*c.chip);
    return h;
}

// The widest trailing part sets the column's width. An amount 90 pixels wide on a card whose inner
// width is 300 gets 92; one 200 wide is held to 150.
int trailingWidth(const Card &c, int available)
{
    int w = 0;
    if (!c.amount.isEmpty())
        w = std::max(w, QFontMetrics(amountFont()).horizontalAdvance(c.amount));
    if (!c.note.isEmpty())
        w = std::max(w, QFontMetrics(noteFont()).horizontalAdvance(c.note));
    if (c.chip)
        w = std::max(w, chipWidth(*c.chip));
    // The amounts keep their room (and a pixel or two for rounding); a long one is cut only
    // past half the card.
    return w ? std::min(w + 2, available / 2) : 0;
}

// 40 for a filled circle, 24 for a bare icon, 0 when there is no icon name.
int iconExtent(const Card &c)
{
    if (c.icon.isEmpty())
        return 0;
    return c.iconFill.isValid() ? kIconCircle : kBareIcon;
}

// The tallest of the middle column, the trailing column and the icon, plus the 15-pixel inset
// above and below. With a 17-pixel title and one 15-pixel line the middle is 17 + 3 + 15 = 35, so
// a 40 circle wins and the card is 40 + 30 = 70.
int cardHeight(const Card &c)
{
    return 2 * kInset + std::max({middleHeight(c), trailingHeight(c), iconExtent(c)});
}

// Tile height depends on neither the width nor the text, so every tile row has the same height.
int tilesHeight()
{
    return 2 * kTilePadding + lineHeight(tileLabelFont()) + 4 + lineHeight(tileAmountFont());
}

// Draws `text` in `rect` (left-to-right coordinates) at the visual place for `direction`: the
// rect and its side are mirrored here, and the painter is given them as they are.
void drawText(QPainter &p, const QRect &bounds, Qt::LayoutDirection direction, QRect rect, const QFont &font,
              const QColor &color, const QString &text, Qt::Alignment horizontal)
{
    rect = QStyle::visualRect(direction, bounds, rect);
    p.setFont(font);
    p.setPen(color);
    // Text wider than the rect is cut with an ellipsis at its end, so every entry stays on the
    // single line its height was measured for.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    tk::bidi::drawText(p, rect, int(QStyle::visualAlignment(direction, horizontal) | Qt::AlignVCenter) | Qt::TextSingleLine,
                       shown);
}

void paintCard(QPainter &p, const QRect &rect, const Card &c, Qt::LayoutDirection dir, bool focused, bool hovered,
               const QWidget *context)
{
    const QRect box = rect;
    CustomCard::paintBox(p, QRectF(box), context);
    // The hover wash is drawn only for tappable cards, one pixel inside the box.
    if (hovered && c.tappable) {
        p.setPen(Qt::NoPen);
        p.setBrush(look::withAlpha(Qt::white, 0.04));
        p.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 8, 8);
    }
    if (focused)
        tk::paintFocusRing(p, box, 8);

    const QRect inner = box.adjusted(kInset, kInset, -kInset, -kInset);
    int left = inner.left();
    if (const int extent = iconExtent(c)) {
        // Centred vertically in the inner rect, then shifted down by one pixel.
        const QRect iconBox(left, inner.center().y() - extent / 2 + 1, extent, extent);
        const QRect visual = QStyle::visualRect(dir, inner, iconBox);
        if (c.iconFill.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.iconFill);
            p.drawEllipse(QRectF(visual));
            // The icon is inset 9 pixels on each side of the 40-pixel circle, so it is drawn at 22
            // pixels.
            tk::icons::paint(p, QRectF(visual).adjusted(9, 9, -9, -9), c.icon, c.iconColor);
        } else {
            tk::icons::paint(p, QRectF(visual), c.icon, c.iconColor);
        }
        // The middle column starts after the icon and a 14-pixel gap.
        left += extent + kIconGap;
    }

    const int trailW = trailingWidth(c, inner.width());
    // QRect::right() is one less than the edge, so inner.right() + 1 is the true end. With
    // trailing content, the middle column stops the trailing width plus a 12-pixel gap before that
    // end.
    const int right = trailW ? inner.right() + 1 - trailW - kTrailingGap : inner.right() + 1;

    // The middle column, centred in the card's height.
    int y = inner.top() + (inner.height() - middleHeight(c)) / 2;
    // Clamped at 0, so a very narrow card never gives a negative width.
    const int middleW = std::max(0, right - left);
    const int titleH = lineHeight(titleFont(c));
    drawText(p, inner, dir, QRect(left, y, middleW, titleH), titleFont(c), c.titleColor, c.title, Qt::AlignLeft);
    y += titleH;
    for (const QString &line : c.lines) {
        y += 3;
        const int h = lineHeight(lineFont());
        drawText(p, inner, dir, QRect(left, y, middleW, h), lineFont(), c.linesColor, line, Qt::AlignLeft);
        y += h;
    }

    if (!trailW)
        return;
    const int tx = inner.right() + 1 - trailW;
    // The trailing column is centred on its own height, apart from the middle column.
    y = inner.top() + (inner.height() - trailingHeight(c)) / 2;
    if (!c.amount.isEmpty()) {
        const int h = lineHeight(amountFont());
        drawText(p, inner, dir, QRect(tx, y, trailW, h), amountFont(), c.amountColor, c.amount, Qt::AlignRight);
        y += h;
    }
    if (!c.note.isEmpty()) {
        y += c.amount.isEmpty() ? 0 : 3;
        const int h = lineHeight(noteFont());
        drawText(p, inner, dir, QRect(tx, y, trailW, h), noteFont(), c.noteColor, c.note, Qt::AlignRight);
        y += h;
    }
    if (c.chip) {
        y += (c.amount.isEmpty() && c.note.isEmpty()) ? 0 : 5;
        const Chip &chip = *c.chip;
        // The chip is at most as wide as the trailing column and sits against the card's end edge.
        const int w = std::min(trailW, chipWidth(chip));
        const QRect chipBox = QStyle::visualRect(dir, inner, QRect(inner.right() + 1 - w, y, w, chipHeight(chip)));
        p.setPen(chip.border.isValid() ? QPen(chip.border, 1) : QPen(Qt::NoPen));
        p.setBrush(chip.fill);
        p.drawRoundedRect(QRectF(chipBox).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(chipFont(chip));
        p.setPen(chip.color);
        tk::bidi::drawText(p, chipBox.adjusted(kChipPadX - 1, 0, 1 - kChipPadX, 0), Qt::AlignCenter | Qt::TextSingleLine,
                           QFontMetrics(chipFont(chip)).elidedText(chip.text, Qt::ElideRight, w - 2 * kChipPadX + 2));
    }
}

void paintTiles(QPainter &p, const QRect &rect, const QList<Tile> &tiles, Qt::LayoutDirection dir)
{
    const qsizetype n = tiles.size();
    if (!n)
        return;
    // The tiles share the width equally after the gaps; three tiles in 300 pixels are (300 - 16) /
    // 3 = 94 each. Integer division can leave up to n - 1 pixels unused at the end.
    const int w = (rect.width() - kTileGap * int(n - 1)) / int(n);
    for (qsizetype i = 0; i < n; ++i) {
        const Tile &t = tiles[i];
        // Each tile is mirrored within the row, so the tile order is reversed in right-to-left.
        const QRect tile = QStyle::visualRect(dir, rect, QRect(rect.left() + int(i) * (w + kTileGap), rect.top(), w,
                                                              rect.height()));
        p.setPen(QPen(t.border, 1));
        p.setBrush(t.fill);
        p.drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QRect inner = tile.adjusted(kTilePadding, kTilePadding, -kTilePadding, -kTilePadding);
        const int labelH = lineHeight(tileLabelFont());
        // The label and the amount both use the tile's text colour.
        drawText(p, inner, dir, QRect(inner.left(), inner.top(), inner.width(), labelH), tileLabelFont(), t.text,
                 t.label, Qt::AlignLeft);
        drawText(p, inner, dir,
                 QRect(inner.left(), inner.top() + labelH + 4, inner.width(), lineHeight(tileAmountFont())),
                 tileAmountFont(), t.text, t.amount, Qt::AlignLeft);
    }
}

} // namespace

Row Row::ofCard(Card card, QVariant key)
{
    Row r;
    r.kind = Kind::Card;
    r.card = std::move(card);
    r.key = std::move(key);
    return r;
}

Row Row::ofTiles(QList<Tile> tiles)
{
    Row r;
    r.kind = Kind::Tiles;
    r.tiles = std::move(tiles);
    return r;
}

Row Row::heading(const QString &text, int above, int below)
{
    Row r;
    r.kind = Kind::Heading;
    r.text = text;
    r.spaceAbove = above;
    r.spaceBelow = below;
    // A heading adds no gap after it, so the next row follows directly under the heading's own
    // spaceBelow.
    r.gapAfter = 0;
    return r;
}

Row Row::message(const QString &text, const QColor &color, int above, int below)
{
    Row r;
    r.kind = Kind::Message;
    r.text = text;
    r.textColor = color;
    r.spaceAbove = above;
    r.spaceBelow = below;
    return r;
}

QString Row::accessibleText() const
{
    QStringList parts;
    switch (kind) {
    case Kind::Card:
        parts << card.title << card.lines << card.amount << card.note;
        if (card.chip)
            parts << card.chip->text;
        break;
    case Kind::Tiles:
        for (const Tile &t : tiles)
            parts << t.label + QLatin1Char(' ') + t.amount;
        break;
    case Kind::Heading:
    case Kind::Message:
        parts << text;
        break;
    }
    // QString() compares equal to an empty string, so this drops empty amounts, notes and lines as
    // well as null ones, leaving only the parts actually shown.
    parts.removeAll(QString());
    return tk::bidi::plain(parts.join(QStringLiteral(", ")));
}

// The width is unused: each kind's height is fixed by its content and fonts alone.
int RowPainter::height(const Row &row, int)
{
    switch (row.kind) {
    case Row::Kind::Card:
        return cardHeight(row.card);
    case Row::Kind::Tiles:
        return tilesHeight();
    case Row::Kind::Heading:
        return row.spaceAbove + lineHeight(headingFont()) + row.spaceBelow;
    case Row::Kind::Message:
        return row.spaceAbove + lineHeight(messageFont()) + row.spaceBelow;
    }
    return 0;
}

void RowPainter::paint(QPainter &p, const QRect &rect, const Row &row, Qt::LayoutDirection dir, bool focused,
                       bool hovered, const QWidget *context)
{
    // save() and restore() keep this row's pen, brush, font and render hints from carrying over to
    // the next row.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (row.kind) {
    case Row::Kind::Card:
        paintCard(p, rect, row.card, dir, focused, hovered, context);
        break;
    case Row::Kind::Tiles:
        paintTiles(p, rect, row.tiles, dir);
        break;
    case Row::Kind::Heading: {
        const QRect text(rect.left(), rect.top() + row.spaceAbove, rect.width(), lineHeight(headingFont()));
        drawText(p, rect, dir, text, headingFont(), row.textColor, row.text, Qt::AlignLeft);
        break;
    }
    case Row::Kind::Message: {
        p.setFont(messageFont());
        p.setPen(row.textColor);
        const QRect text(rect.left(), rect.top() + row.spaceAbove, rect.width(), lineHeight(messageFont()));
        tk::bidi::drawText(p, text, Qt::AlignCenter | Qt::TextSingleLine,
                           QFontMetrics(messageFont()).elidedText(row.text, Qt::ElideRight, text.width()));
        break;
    }
    }
    // Cards draw their own focus ring inside paintCard with radius 8; every other kind gets one
    // around its whole rect with radius 6.
    if (focused && row.kind != Row::Kind::Card)
        tk::paintFocusRing(p, rect, 6);
    p.restore();
}

} // namespace ops
