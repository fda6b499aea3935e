/*
 * Provides the list view and the row-button delegate that the counter's painted lists share.
 * PosListView sets a frameless, unfilled, pixel-scrolled, single-selection look. It moves the
 * current index onto whatever row becomes selected, and it lets typed text fall through to its
 * parent. ButtonRowDelegate follows mouse moves, presses and releases over the buttons that
 * partAt() finds in a row. It keeps the hovered and pressed row and button as persistent indexes,
 * and emits buttonClicked only when a left release lands on the same button the press started on.
 */
#include "view/screens/pos/pos_list_view.h"

#include "core/theme/app_style.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace pos {

PosListView::PosListView(const QString &objectName, const QString &accessibleName, QWidget *parent) : QListView(parent)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    // Tab focus only, so a click on a row leaves the keyboard focus in the search field.
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A slim bar that keeps to the edge, so the cards keep their width.
    AppStyle::setSlim(verticalScrollBar());
}

void PosListView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    QItemSelectionModel *selection = selectionModel();
    // The lambda captures the selection model of this particular setModel() call and runs with
    // this view as its context object.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [selection] {
        const QModelIndexList rows = selection->selectedIndexes();
        // NoUpdate moves only the current index and leaves the selection as it is; the inequality
        // test skips a call when the current row is already the selected one.
        if (!rows.isEmpty() && rows.first() != selection->currentIndex())
            selection->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
    });
}

bool isTypedText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not in the excluded set, so capitals and shifted symbols still count as typed text.
    // Ctrl+C is rejected by the modifier test, and a key with no text, such as an arrow, by the
    // empty test.
    return !event->text().isEmpty() && event->text().at(0).isPrint() && !(event->modifiers() & chords);
}

void PosListView::keyPressEvent(QKeyEvent *event)
{
    // Typing is never a jump to a row here: the text goes on to the counter.
    if (isTypedText(event)) {
        // An ignored key event propagates to the parent widget, which is how the counter receives
        // the text.
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

bool ButtonRowDelegate::partEnabled(const QModelIndex &, int) const
{
    // In the base class every button is off while frozen and on otherwise; subclasses may narrow
    // this per row and button.
    return !m_frozen;
}

bool ButtonRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // The whole viewport is repainted because a change of hover or press can also clear the
    // highlight in another row.
    auto repaint = [&option] {
        if (auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
            view->viewport()->update();
    };
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *e = static_cast<QMouseEvent *>(event);
    // partAt() returns 0 when the point is on no button.
    const int part = partAt(option.rect, option.direction, e->position().toPoint());
    if (type == QEvent::MouseMove) {
        // Hover is stored only while over a button, so moving onto a row's plain area resets it to
        // an invalid index and part 0.
        const QPersistentModelIndex over = part ? QPersistentModelIndex(index) : QPersistentModelIndex();
        if (over != m_hovered || part != m_hoveredPart) {
            m_hovered = over;
            m_hoveredPart = part;
            repaint();
        }
    } else if (type == QEvent::MouseButtonPress) {
        if (e->button() == Qt::LeftButton && part) {
            m_pressed = index;
            m_pressedPart = part;
            repaint();
        }
    } else {
        // The hit is tested before the press state is cleared, because isPressed() reads that
        // state.
        const bool hit = part && isPressed(index, part);
        if (m_pressed.isValid()) {
            m_pressed = QPersistentModelIndex();
            m_pressedPart = 0;
            repaint();
        }
        if (hit && e->button() == Qt::LeftButton) {
            if (partEnabled(index, part))
                emit buttonClicked(index, part);
            // The release is consumed even when the button is disabled, so the base class does not
            // act on a click meant for a button.
            return true;
        }
    }
    // Presses and unhandled releases still reach the base class after the button state is updated.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace pos
