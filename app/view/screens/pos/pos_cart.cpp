/*
 * Backs the cart panel: CartModel shows the counter's cart list through a pointer,
 * CartLineDelegate paints each line with a minus and a plus button, and CartList turns keys and
 * accessible button presses into stepRequested signals. The model keeps its own row count,
 * m_shown, and changes it only inside the begin/end pairs of lineAppended, lineRemoved and reset.
 * So the counter must report each change to the cart through those methods, or views and the list
 * disagree. Painting, hit testing and the accessibility parts all take button geometry from the
 * static buttonRect, so they match in either layout direction.
 */
#include "view/screens/pos/pos_cart.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/screens/pos/pos_amounts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace pos {

namespace {

const QColor kMinusFill(0x2E, 0x2E, 0x2E);
const QColor kMinusIcon(0xBD, 0xBD, 0xBD);
const QColor kOffIcon(0x66, 0x66, 0x66);
// Sizes in pixels: the round buttons' diameter, the gap between them that holds the quantity, and
// the space kept at the line's end for the total.
constexpr int kButton = 28;
constexpr int kQuantityWidth = 34;
constexpr int kTotalWidth = 112;

} // namespace

// --- model ---------------------------------------------------------------------------------

CartModel::CartModel(const QList<CartItem> *cart, QObject *parent)
    : QAbstractListModel(parent), m_cart(cart), m_shown(int(cart->size()))
{
}

void CartModel::setCurrency(const QString &currency)
{
    // The accessible text and the total of every row carry the currency, so a real change
    // refreshes every shown row; an empty model emits nothing, since index(-1) would be invalid.
    if (currency == m_currency)
        return;
    m_currency = currency;
    if (m_shown > 0)
        emit dataChanged(index(0), index(m_shown - 1));
}

void CartModel::lineAppended()
{
    // The new line lands at the old count, so this expects exactly one line added since the last
    // report. For example, a cart grown from 3 to 4 inserts row 3; m_shown changes between begin
    // and end so rowCount moves only when the view expects it.
    beginInsertRows({}, m_shown, m_shown);
    m_shown = int(m_cart->size());
    endInsertRows();
}

void CartModel::lineChanged(int row)
{
    emit dataChanged(index(row), index(row));
}

void CartModel::lineRemoved(int row)
{
    // The cart has already shrunk, so the count is read again from it rather than decremented.
    beginRemoveRows({}, row, row);
    m_shown = int(m_cart->size());
    endRemoveRows();
}

void CartModel::reset()
{
    // For any change that is not a single append, change or removal, the view drops everything and
    // reads the cart again.
    beginResetModel();
    m_shown = int(m_cart->size());
    endResetModel();
}

int CartModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant CartModel::data(const QModelIndex &index, int role) const
{
    // Both bounds are checked because between a change to the cart and its report the list and
    // m_shown can differ, and indexing past the list's end is out of range.
    if (!index.isValid() || index.row() >= m_shown || index.row() >= m_cart->size())
        return {};
    const CartItem &line = (*m_cart)[index.row()];
    switch (role) {
    // The line shows as much of the title as fits; the tooltip and the name hold all of it.
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return line.title;
    case Qt::AccessibleTextRole:
        // One string for screen readers: title, whole-part quantity, and the line total with its
        // currency.
        return line.title + QStringLiteral(", ") + tk::tr("quantity") + QLatin1Char(' ') + wholePart(line.quantity) +
               QStringLiteral(", ") + m_currency +
               QLatin1Char(' ') + twoDecimals(line.lineTotal());
    case Qt::AccessibleDescriptionRole: return tk::tr("Plus raises and minus lowers the quantity");
    case QuantityRole: return wholePart(line.quantity);
    case LineTotalRole: return m_currency + QLatin1Char(' ') + twoDecimals(line.lineTotal());
    case IdRole: return line.id;
    default: return {};
    }
}

// --- line ----------------------------------------------------------------------------------

QRect CartLineDelegate::buttonRect(const QRect &rowRect, int part, Qt::LayoutDirection direction)
{
    // Centred vertically; the buttons sit left of the total's space with an 8 px gap. For a row
    // with right() 399, plusLeft is 399-112-8-28+1 = 252, so plus spans x 252 to 279 and minus
    // spans 190 to 217, leaving 218 to 251 (34 px) for the quantity.
    const int y = rowRect.center().y() - kButton / 2 + 1;
    const int plusLeft = rowRect.right() - kTotalWidth - 8 - kButton + 1;
    QRect r;
    if (part == plusButton)
        r = QRect(plusLeft, y, kButton, kButton);
    else if (part == minusButton)
        r = QRect(plusLeft - kQuantityWidth - kButton, y, kButton, kButton);
    // An unknown part gives a null rect, which contains no point. Valid rects are laid out left to
    // right and then mirrored within the row for right-to-left.
    return r.isNull() ? r : QStyle::visualRect(direction, rowRect, r);
}

int CartLineDelegate::partAt(const QRect &rowRect, Qt::LayoutDirection direction, const QPoint &pos) const
{
    for (int part : {minusButton, plusButton})
        if (buttonRect(rowRect, part, direction).contains(pos))
            return part;
    // 0 means the point hits no button.
    return 0;
}

QSize CartLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), lineHeight);
}

void CartLineDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    // The focus ring shows only after keyboard navigation; a mouse click just gets the faint
    // selection or hover fill.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
        tk::paintFocusRing(*p, row, 6);
    } else if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(255, 255, 255, 10));
        p->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 6, 6);
    }

    // Laid out left to right, each part then placed for the line's direction.
    const Qt::LayoutDirection direction = option.direction;
    auto place = [&](const QRect &r) { return QStyle::visualRect(direction, row, r); };
    auto drawButton = [&](int part, const QString &icon, const QColor &fill, const QColor &glyph) {
        const QRect r = buttonRect(row, part, direction);
        const bool enabled = partEnabled(index, part);
        // A disabled button is always grey with a dim glyph, whatever colours it was given.
        // Pressed darkens and hover lightens only an enabled button.
        QColor f = enabled ? fill : kMinusFill;
        if (enabled && isPressed(index, part))
            f = f.darker(125);
        else if (enabled && isHovered(index, part))
            f = f.lighter(118);
        p->setPen(Qt::NoPen);
        p->setBrush(f);
        p->drawEllipse(QRectF(r));
        tk::icons::paint(*p, QRectF(r).adjusted(6, 6, -6, -6), icon, enabled ? glyph : kOffIcon);
    };
    drawButton(minusButton, QStringLiteral("remove"), kMinusFill, kMinusIcon);
    drawButton(plusButton, QStringLiteral("add"), ColorResources::gold, QColor(0x11, 0x11, 0x11));

    // Taken unmirrored on purpose: the quantity and title rects below are built left to right and
    // mirrored once by place, so a mirrored minus here would mirror them twice.
    const QRect minus = buttonRect(row, minusButton);
    p->setFont(AppTheme::font(14, QFont::Bold));
    p->setPen(Qt::white);
    p->drawText(place(QRect(minus.right() + 1, row.top(), kQuantityWidth, row.height())), Qt::AlignCenter,
                index.data(CartModel::QuantityRole).toString());

    const QFont totalFont = AppTheme::font(13, QFont::DemiBold);
    const QFontMetrics totalMetrics(totalFont);
    // Four pixels short of the reserved width leaves a margin at the line's end. The total is
    // elided at its start, so the final digits stay visible.
    const QRect total(row.right() - kTotalWidth + 1, row.top(), kTotalWidth - 4, row.height());
    p->setFont(totalFont);
    p->setPen(Qt::white);
    p->drawText(place(total), QStyle::visualAlignment(direction, Qt::AlignRight) | Qt::AlignVCenter,
                totalMetrics.elidedText(index.data(CartModel::LineTotalRole).toString(), Qt::ElideLeft, total.width()));

    const QFont titleFont = AppTheme::font(13, QFont::Medium);
    const QFontMetrics tm(titleFont);
    // The title runs from 6 px in to 10 px before the minus button: with row.left() 0 and minus at
    // 190, it gets 174 px.
    const QRect title(row.left() + 6, row.top(), minus.left() - 10 - (row.left() + 6), row.height());
    p->setFont(titleFont);
    p->setPen(QColor(0xEE, 0xEE, 0xEE));
    // The product's name reads in its own direction, cut at its own end.
    tk::bidi::drawText(*p, place(title), QStyle::visualAlignment(direction, Qt::AlignLeft) | Qt::AlignVCenter,
                       tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, title.width()));
    p->restore();
}

// --- list ----------------------------------------------------------------------------------

CartList::CartList(QWidget *parent) : PosListView(QStringLiteral("posCartList"), tk::tr("Cart"), parent)
{
    adoptAccessibleRows(this);
}

QList<tk::AccessibleRows::Part> CartList::rowParts(const QModelIndex &index) const
{
    const auto *delegate = qobject_cast<const CartLineDelegate *>(itemDelegate());
    // Without this delegate there are no button rects to report, so the row shows no parts.
    if (!delegate || !index.isValid())
        return {};
    const QString title = index.data(Qt::DisplayRole).toString();
    const QRect row = visualRect(index);
    QList<Part> parts;
    // Minus then plus, each with the same rect used to paint and hit test it, and enabled as the
    // delegate paints it.
    for (const auto &[part, name] : {std::pair{CartLineDelegate::minusButton, tk::tr("Decrease %1")},
                                     std::pair{CartLineDelegate::plusButton, tk::tr("Increase %1")}})
        parts.append({part, name.arg(title), CartLineDelegate::buttonRect(row, part, layoutDirection()),
                      delegate->partEnabled(index, part)});
    return parts;
}

void CartList::pressPart(const QModelIndex &index, int part)
{
    // Any part other than plus steps down.
    emit stepRequested(index, part == CartLineDelegate::plusButton ? 1 : -1);
}

void CartList::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Plus:
    // "=" also raises, because on common layouts "+" needs Shift on that key.
    case Qt::Key_Equal: step = 1; break;
    case Qt::Key_Minus: step = -1; break;
    default: break;
    }
    // Other keys, or no current line, go to the base view, so arrow navigation keeps working.
    if (step != 0 && currentIndex().isValid()) {
        emit stepRequested(currentIndex(), step);
        event->accept();
        return;
    }
    PosListView::keyPressEvent(event);
}

} // namespace pos
