#include "view/components/record_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr qreal kIconSize = 16;
constexpr qreal kIconGap = 4;
constexpr qreal kEndsGap = 10;
constexpr qreal kChipPadX = 8;
constexpr qreal kChipPadY = 3;

QFont fontOf(const CardText &text)
{
    return AppTheme::font(text.pixelSize, text.weight);
}

qreal textHeight(const CardText &text)
{
    qreal h = QFontMetricsF(fontOf(text)).height();
    if (!text.icon.isEmpty())
        h = std::max(h, kIconSize);
    if (text.outlined)
        h += 2 * kChipPadY;
    return h;
}

qreal naturalWidth(const CardText &text)
{
    if (text.text.isEmpty() && text.icon.isEmpty())
        return 0;
    qreal w = QFontMetricsF(fontOf(text)).horizontalAdvance(text.text);
    if (!text.icon.isEmpty())
        w += kIconSize + kIconGap;
    if (text.outlined)
        w += 2 * kChipPadX;
    return w;
}

qreal rowHeight(const CardRow &row)
{
    switch (row.kind) {
    case CardRow::Kind::Space:
        return row.space;
    case CardRow::Kind::Divider:
        return 2 * row.space + 0.5;
    case CardRow::Kind::Texts:
        break;
    }
    return std::max(textHeight(row.start), textHeight(row.end));
}

// Draws `text` into `slot` (its width already decided), aligned to the slot's start or end.
void paintText(QPainter &p, const QRectF &slot, const CardText &text, bool atEnd, bool rtl)
{
    if (slot.width() <= 0 || (text.text.isEmpty() && text.icon.isEmpty()))
        return;
    const QColor colour = text.color.isValid() ? text.color : AppTheme::current().bodyText;
    const QFont font = fontOf(text);
    const QFontMetricsF metrics(font);
    const qreal width = std::min(naturalWidth(text), slot.width());
    // Where the text's own box lies in the slot: at the start or the end, mirrored right to left.
    const bool left = atEnd == rtl;
    QRectF box(left ? slot.left() : slot.right() - width, slot.top(), width, slot.height());
    if (text.outlined) {
        const qreal h = metrics.height() + 2 * kChipPadY;
        const QRectF chip(box.left() + 0.5, box.center().y() - h / 2 + 0.5, box.width() - 1, h - 1);
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(chip, 4, 4);
        box.adjust(kChipPadX, 0, -kChipPadX, 0);
    }
    if (!text.icon.isEmpty()) {
        const QRectF icon(rtl ? box.right() - kIconSize : box.left(), box.center().y() - kIconSize / 2, kIconSize,
                          kIconSize);
        tk::icons::paint(p, icon, text.icon, text.iconColor.isValid() ? text.iconColor : ColorResources::gold);
        box.adjust(rtl ? 0 : kIconSize + kIconGap, 0, rtl ? -(kIconSize + kIconGap) : 0, 0);
    }
    p.setFont(font);
    p.setPen(colour);
    const QString shown = metrics.elidedText(text.text, Qt::ElideRight, box.width() + 0.5);
    p.drawText(box, int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

} // namespace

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
    return parts.join(QStringLiteral(", "));
}

QColor RecordCard::secondaryText()
{
    return look::withAlpha(AppTheme::current().bodyText, 0.6);
}

int RecordCardPainter::height(const RecordCard &card)
{
    qreal h = 2 * RecordCard::padding;
    for (const CardRow &row : card.rows)
        h += rowHeight(row);
    return int(std::ceil(h));
}

void RecordCardPainter::paint(QPainter &p, const QRectF &box, const RecordCard &card, State state,
                              Qt::LayoutDirection direction)
{
    const AppTheme::Data &theme = AppTheme::current();
    const bool rtl = direction == Qt::RightToLeft;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, card.radius, card.radius);
    // A faint drop below the card stands for its elevation.
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 70));
    p.fillPath(shape, theme.card);
    p.save();
    p.setClipPath(shape);
    const qreal edgeX = rtl ? box.right() - RecordCard::edgeWidth : box.left();
    p.fillRect(QRectF(edgeX, box.top(), RecordCard::edgeWidth, box.height()),
               card.edge.isValid() ? card.edge : ColorResources::statusBlue);
    if (state.pressed || state.hovered)
        p.fillPath(shape, QColor(255, 255, 255, state.pressed ? 20 : 10));
    p.restore();
    if (state.focused) {
        p.setPen(QPen(look::withAlpha(ColorResources::gold, 0.8), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), card.radius, card.radius);
    }

    const qreal pad = RecordCard::padding;
    const QRectF inner = box.adjusted(rtl ? pad : pad + RecordCard::edgeWidth, pad,
                                      rtl ? -(pad + RecordCard::edgeWidth) : -pad, -pad);
    qreal y = inner.top();
    for (const CardRow &row : card.rows) {
        const qreal h = rowHeight(row);
        if (row.kind == CardRow::Kind::Divider) {
            p.fillRect(QRectF(inner.left(), y + row.space, inner.width(), 0.5),
                       look::withAlpha(ColorResources::getDividerColor(), 0.3));
        } else if (row.kind == CardRow::Kind::Texts) {
            // The end text keeps its width up to most of the row; the start text takes the rest.
            const qreal endWidth = std::min(naturalWidth(row.end), inner.width() * 0.6);
            const qreal startWidth = std::min(std::max<qreal>(0, inner.width() - endWidth - (endWidth > 0 ? kEndsGap : 0)),
                                              inner.width() * row.start.widthShare);
            const QRectF startSlot(rtl ? inner.right() - startWidth : inner.left(), y, startWidth, h);
            const QRectF endSlot(rtl ? inner.left() : inner.right() - endWidth, y, endWidth, h);
            paintText(p, startSlot, row.start, false, rtl);
            paintText(p, endSlot, row.end, true, rtl);
        }
        y += h;
    }
    p.restore();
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
