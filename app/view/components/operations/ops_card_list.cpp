/*
 * RowModel holds the ops::Row list and exposes each row's accessible text, key and whether it is a
 * tappable card through item roles. OpsCardList shows that model in a QListView whose
 * OpsRowDelegate sizes and paints every row through ops::RowPainter. A row's height is the room
 * above it, plus its painted height at the content band's width, plus the room below it. The band
 * is the viewport narrowed by the padding and, on wide windows, centred at a maximum width.
 * Clicks, and Enter, Return or Space on the current row, emit rowActivated with the row's key, but
 * only for tappable cards.
 */
#include "view/components/operations/ops_card_list.h"

#include "tk/widgets/focus_ring.h"
#include "view/components/custom_card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace ops {

void RowModel::setRows(QList<Row> rows)
{
    // A full reset makes the view drop its cached row sizes and ask the delegate again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.accessibleText();
    case KeyRole:
        return row.key;
    case TappableRole:
        // Only card rows can be tappable; other kinds report false even if their card data is
        // marked tappable.
        return row.kind == Row::Kind::Card && row.card.tappable;
    default:
        return {};
    }
}

Qt::ItemFlags RowModel::flags(const QModelIndex &index) const
{
    // Valid rows are enabled but never selectable, matching NoSelection below.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ops

OpsCardList::OpsCardList(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("opsCardList"));
    m_model = new ops::RowModel(this);
    setModel(m_model);
    setItemDelegate(new OpsRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    // Rows differ in height (cards, headers, gaps), so each row's height is asked of the delegate.
    setUniformItemSizes(false);
    setMouseTracking(true);
    // Without WA_Hover the delegate would never see State_MouseOver for the hovered row.
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractItemView::clicked, this, &OpsCardList::activate);
    adoptAccessibleRows(this);
}

void OpsCardList::setRows(QList<ops::Row> rows)
{
    // The scroll position survives a reload (a pull-to-refresh keeps the reader's place).
    const int position = verticalScrollBar()->value();
    m_model->setRows(std::move(rows));
    // Laying out at once updates the scroll bar's range before the old position is restored; if
    // the new list is shorter, setValue clamps it to the new maximum.
    doItemsLayout();
    verticalScrollBar()->setValue(position);
}

void OpsCardList::setPadding(const QMargins &padding)
{
    m_padding = padding;
    scheduleDelayedItemsLayout();
}

void OpsCardList::setGap(int gap)
{
    m_gap = gap;
    scheduleDelayedItemsLayout();
}

void OpsCardList::setMaxContentWidth(int maxWidth, int fromWidth)
{
    m_maxWidth = maxWidth;
    m_fromWidth = fromWidth;
    scheduleDelayedItemsLayout();
    // The band also moves already painted rows, so the viewport is repainted besides being laid
    // out.
    viewport()->update();
}

QRect OpsCardList::contentBand() const
{
    const int full = viewport()->width();
    int outer = full;
    int left = 0;
    // For example, a 1200-wide viewport with maxWidth 800 in a window at least fromWidth wide
    // gives left 200 and outer 800; with 15 of padding on each side the band starts at 215 and is
    // 770 wide.
    if (m_maxWidth > 0 && full > m_maxWidth && window()->width() >= m_fromWidth) {
        left = (full - m_maxWidth) / 2;
        outer = m_maxWidth;
    }
    // Only the horizontal extent is meaningful; the height of 1 is never used.
    return QRect(left + m_padding.left(), 0, std::max(0, outer - m_padding.left() - m_padding.right()), 1);
}

QRect OpsCardList::contentRect(int row) const
{
    const QRect item = visualRect(m_model->index(row));
    // The cast holds because the constructor installs an OpsRowDelegate.
    const auto *delegate = static_cast<const OpsRowDelegate *>(itemDelegate());
    const QRect band = contentBand();
    return QRect(band.left(), item.top() + delegate->spaceAbove(row), band.width(),
                 item.height() - delegate->spaceAbove(row) - delegate->spaceBelow(row));
}

void OpsCardList::activate(const QModelIndex &index)
{
    if (index.isValid() && index.data(ops::RowModel::TappableRole).toBool())
        emit rowActivated(index.data(ops::RowModel::KeyRole));
}

void OpsCardList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // On a row that is not tappable, these keys fall through to QListView's own handling.
        if (currentIndex().isValid() && currentIndex().data(ops::RowModel::TappableRole).toBool()) {
            activate(currentIndex());
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void OpsCardList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The band depends on the window's width as well as the list's.
    scheduleDelayedItemsLayout();
}

OpsRowDelegate::OpsRowDelegate(OpsCardList *list) : QStyledItemDelegate(list), m_list(list) {}

int OpsRowDelegate::spaceAbove(int row) const
{
    const auto &rows = m_list->rows();
    // Only the first row carries the top padding; a card row adds its shadow's top room on top of
    // that.
    int space = row == 0 ? m_list->padding().top() : 0;
    if (row < rows.size() && rows[row].kind == ops::Row::Kind::Card)
        space += CustomCard::shadowRoom().top();
    return space;
}

int OpsRowDelegate::spaceBelow(int row) const
{
    const auto &rows = m_list->rows();
    // The last row gets the bottom padding instead of a gap.
    if (row >= rows.size() - 1)
        return m_list->padding().bottom();
    // A negative gapAfter means the list's gap; 0 lets the next row touch this one.
    return rows[row].gapAfter >= 0 ? rows[row].gapAfter : m_list->gap();
}

QSize OpsRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto &rows = m_list->rows();
    if (index.row() >= rows.size())
        return {};
    const int width = m_list->contentBand().width();
    // For example, a middle card row with a 3-pixel shadow room, a painted height of 60 and the
    // default gap of 8 is 3 + 60 + 8 = 71 high.
    const int h = spaceAbove(index.row()) + ops::RowPainter::height(rows[index.row()], width) + spaceBelow(index.row());
    // The hint spans the whole viewport, so hover and clicks cover the full row width and not only
    // the band.
    return {m_list->viewport()->width(), h};
}

void OpsRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto &rows = m_list->rows();
    if (index.row() >= rows.size())
        return;
    const QRect band = m_list->contentBand();
    const int above = spaceAbove(index.row());
    const QRect content(band.left(), option.rect.top() + above, band.width(),
                        option.rect.height() - above - spaceBelow(index.row()));
    // The focus ring is drawn only on the current row, and only when tk::showsFocusRing allows it
    // for this list.
    const bool focused = tk::showsFocusRing(m_list) && m_list->currentIndex() == index;
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    ops::RowPainter::paint(*painter, content, rows[index.row()], option.direction, focused, hovered, m_list);
}
