/*
 * Gives item views that also derive from AccessibleRows an accessibility tree of their own: the
 * view is a list, each model row under the view's root is a list item, and each part a row reports
 * is a button inside that item. Row and part interfaces are built on first request, registered
 * with Qt and cached, rows by row number and parts by part id. A watcher on the model forgets the
 * cached rows whenever rows change, and the forgotten interfaces are deleted on a later event-loop
 * turn. Subclasses override the virtual hooks to say which rows activate, select themselves or
 * carry parts.
 */
#include "tk/widgets/accessible_rows.h"

#include "tk/widgets/accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>
#include <utility>

namespace tk {

// The defaults describe a row with no press action, no selection of its own (the view's selection
// model decides) and no parts.
bool AccessibleRows::rowActivates(const QModelIndex &) const
{
    return false;
}

void AccessibleRows::activateRow(const QModelIndex &) {}

std::optional<bool> AccessibleRows::rowSelected(const QModelIndex &) const
{
    return std::nullopt;
}

QList<AccessibleRows::Part> AccessibleRows::rowParts(const QModelIndex &) const
{
    return {};
}

void AccessibleRows::pressPart(const QModelIndex &, int) {}

namespace {

class ListAccessible;

// Forgets the rows' interfaces whenever the model's rows change: a row's interface stands for
// one row, and an interface kept across a reset would read another row's texts.
class RowsWatcher : public QObject {
public:
    // Parented to the view, so it can outlive the list interface until deleteLater runs; the
    // list's destructor clears list first, so later model signals and queued calls do nothing.
    RowsWatcher(QAbstractItemView *view, ListAccessible *list) : QObject(view), list(list) {}
    void follow(QAbstractItemModel *model);

    ListAccessible *list;
    // A QPointer, so a deleted model reads as null and is not disconnected again.
    QPointer<QAbstractItemModel> model;
};

class ListAccessible : public QAccessibleWidget {
public:
    ListAccessible(QAbstractItemView *view, AccessibleRows *rows)
        : QAccessibleWidget(view, QAccessible::List), m_rows(rows), m_watcher(new RowsWatcher(view, this))
    {
        // The current model is followed at once, so changes before the first question already
        // clear the cache.
        m_watcher->follow(view->model());
    }
    // Clearing the watcher's back pointer makes the queued call that forgetRows posts a no-op; the
    // forgotten rows are then deleted right here, since nothing else would delete them later.
    ~ListAccessible() override
    {
        if (m_watcher) {
            m_watcher->list = nullptr;
            m_watcher->deleteLater();
        }
        forgetRows();
        dropForgotten();
    }

    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(object()); }
    AccessibleRows *rows() const { return m_rows; }

    // Column 0 under the view's root index; an invalid index once the view or its model is gone.
    QModelIndex indexAt(int row) const
    {
        QAbstractItemModel *model = isValid() ? view()->model() : nullptr;
        return model ? model->index(row, 0, view()->rootIndex()) : QModelIndex();
    }

    int childCount() const override
    {
        // Picks up a model swapped in with setModel since the last question, forgetting the old
        // rows before counting.
        follow();
        QAbstractItemModel *model = isValid() ? view()->model() : nullptr;
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid())
            return nullptr;
        // Qt asks with screen coordinates, while indexAt expects viewport ones.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // Only a focused view with a current index has a focused row.
        if (!isValid() || !view()->hasFocus() || !view()->currentIndex().isValid())
            return nullptr;
        return child(view()->currentIndex().row());
    }

    // The rows' interfaces are no longer handed out; they are deleted once the event loop is
    // back, since the change may come from one of them (a press that removes its own line).
    void forgetRows()
    {
        if (m_cells.isEmpty())
            return;
        // The ids are kept, not deleted, and the cache is emptied, so child() builds fresh
        // interfaces from now on.
        m_forgotten += m_cells.values();
        m_cells.clear();
        // Queued with the watcher as context, so the call is dropped if the watcher is deleted
        // first, and it checks list in case the list interface has ended meanwhile.
        if (m_watcher)
            QMetaObject::invokeMethod(
                m_watcher.data(),
                [watcher = m_watcher.data()] {
                    if (watcher->list)
                        watcher->list->dropForgotten();
                },
                Qt::QueuedConnection);
    }
    void dropForgotten()
    {
        // The list is taken out before any deletion, so a second call finds nothing to delete
        // twice.
        const QList<QAccessible::Id> ids = std::exchange(m_forgotten, {});
        for (QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    // Const because childCount and child are; it changes only the watcher, reached through a
    // pointer.
    void follow() const
    {
        if (m_watcher && isValid() && m_watcher->model != view()->model())
            m_watcher->follow(view()->model());
    }

    AccessibleRows *m_rows;
    QPointer<RowsWatcher> m_watcher;
    // Keyed by row number, so any change that can shift row numbers must empty it; mutable because
    // child() fills it from const methods.
    mutable QHash<int, QAccessible::Id> m_cells;
    QList<QAccessible::Id> m_forgotten;
};

// The old model is disconnected and the cache forgotten even when next is null, so no row of a
// replaced model is handed out again.
void RowsWatcher::follow(QAbstractItemModel *next)
{
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = next;
    if (list)
        list->forgetRows();
    if (!next)
        return;
    auto forget = [this] {
        if (list)
            list->forgetRows();
    };
    // Resets, layout changes, inserts, removes and moves can all give a row number to another row;
    // a change of data alone keeps the numbers and is not watched.
    connect(next, &QAbstractItemModel::modelReset, this, forget);
    connect(next, &QAbstractItemModel::layoutChanged, this, forget);
    connect(next, &QAbstractItemModel::rowsInserted, this, forget);
    connect(next, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(next, &QAbstractItemModel::rowsMoved, this, forget);
}

// A button painted in a row.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Identified by row and part id rather than by position, so a part that moves within its row
    // stays the same interface.
    PartAccessible(const ListAccessible *list, QAccessibleInterface *row, const QPersistentModelIndex &index, int id)
        : m_list(list), m_row(row), m_view(list->view()), m_index(index), m_id(id)
    {
    }

    // Looked up afresh on every call: nullopt once the view is gone, the row removed, or the row
    // no longer reports this id, and isValid, text, rect, state and the actions all go through it.
    std::optional<AccessibleRows::Part> part() const
    {
        if (!m_view || !m_index.isValid())
            return std::nullopt;
        for (const AccessibleRows::Part &p : m_list->rows()->rowParts(m_index))
            if (p.id == m_id)
                return p;
        return std::nullopt;
    }

    bool isValid() const override { return part().has_value(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return m_row; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const auto p = part();
        return p && t == QAccessible::Name ? p->name : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const auto p = part();
        if (!p)
            return {};
        // Part rectangles are in viewport coordinates: a part at (10, 4) in a viewport whose
        // origin is at screen point (200, 300) reports a top-left of (210, 304), with its size
        // unchanged.
        return QRect(m_view->viewport()->mapToGlobal(p->rect.topLeft()), p->rect.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const auto p = part();
        if (!p) {
            s.invalid = true;
            return s;
        }
        s.disabled = !p->enabled;
        // Invisible when the view is hidden or the part lies outside the viewport, for example
        // after it has scrolled out.
        if (!m_view->isVisible() || !p->rect.intersects(m_view->viewport()->rect()))
            s.invisible = true;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        const auto p = part();
        // A disabled part offers no action at all.
        return p && p->enabled ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        const auto p = part();
        // A press of a button that is off does what a click of it does: nothing.
        if (name == pressAction() && p && p->enabled)
            m_list->rows()->pressPart(m_index, m_id);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    const ListAccessible *m_list;
    QAccessibleInterface *m_row;
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    int m_id;
};

// One row of the list; a cell of one column, as Qt's own lists show their rows.
class RowAccessible : public QAccessibleInterface,
                      public QAccessibleActionInterface,
                      public QAccessibleTableCellInterface {
public:
    // The persistent index follows the row through moves and turns invalid once the row is
    // removed, which makes isValid false.
    RowAccessible(const ListAccessible *list, const QModelIndex &index)
        : m_list(list), m_view(list->view()), m_index(index)
    {
    }
    // Every part this row registered is deleted with it, so no part is left holding this row as
    // its parent.
    ~RowAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_parts))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Returns the view's registered interface, which rowsFactory made a ListAccessible.
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }

    QList<AccessibleRows::Part> parts() const
    {
        return isValid() ? m_list->rows()->rowParts(m_index) : QList<AccessibleRows::Part>();
    }
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<AccessibleRows::Part> all = parts();
        if (index < 0 || index >= all.size())
            return nullptr;
        const int id = all[index].id;
        // A missing entry reads as 0 and counts as none; a registered id whose interface is gone
        // is rebuilt as well.
        if (const QAccessible::Id known = m_parts.value(id))
            if (QAccessibleInterface *iface = QAccessible::accessibleInterface(known))
                return iface;
        // const_cast because child() is const while the part keeps a non-const parent pointer.
        auto *iface = new PartAccessible(m_list, const_cast<RowAccessible *>(this), m_index, id);
        m_parts.insert(id, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<AccessibleRows::Part> all = parts();
        for (int i = 0; i < all.size(); ++i)
            if (const QAccessible::Id known = m_parts.value(all[i].id))
                if (QAccessible::accessibleInterface(known) == child)
                    return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid())
            return nullptr;
        const QPoint at = m_view->viewport()->mapFromGlobal(QPoint(x, y));
        const QList<AccessibleRows::Part> all = parts();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].rect.contains(at))
                return child(i);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            // Falls back to the display text when the model gives no accessible text.
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description: return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates and is mapped to screen coordinates, as for parts.
        const QRect r = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect r = m_view->visualRect(m_index);
        if (!m_view->isVisible() || !r.intersects(m_view->viewport()->rect()))
            s.invisible = true;
        s.disabled = !(m_index.flags() & Qt::ItemIsEnabled);
        s.focusable = m_view->focusPolicy() != Qt::NoFocus;
        s.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        // The row's own answer wins: if rowSelected returns false, the row is still selectable but
        // not selected, even in a view without selection.
        const std::optional<bool> own = m_list->rows()->rowSelected(m_index);
        s.selectable = own.has_value() || viewSelects();
        s.selected = own ? *own : (m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index));
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table of this cell is the list, its parent.
    QAccessibleInterface *table() const override { return parent(); }

    QStringList actionNames() const override
    {
        QStringList names;
        // Disabled rows offer no action; the others offer press, toggle and set-focus, in that
        // order, as far as each applies.
        if (!isValid() || !(m_index.flags() & Qt::ItemIsEnabled))
            return names;
        if (m_list->rows()->rowActivates(m_index))
            names << pressAction();
        if (viewSelects())
            names << toggleAction();
        if (m_view->focusPolicy() != Qt::NoFocus)
            names << setFocusAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        // Rechecking the names keeps doAction from acting on a disabled row or on an action the
        // row lacks, and guarantees that the selection model exists for a toggle.
        if (!actionNames().contains(name))
            return;
        if (name == pressAction()) {
            m_list->rows()->activateRow(m_index);
        } else if (name == toggleAction()) {
            QItemSelectionModel *selection = m_view->selectionModel();
            if (selection->isSelected(m_index)) {
                selection->select(m_index, QItemSelectionModel::Deselect);
            } else {
                // In single selection the other row is cleared first, so at most one row stays
                // selected.
                if (m_view->selectionMode() == QAbstractItemView::SingleSelection)
                    m_view->clearSelection();
                selection->select(m_index, QItemSelectionModel::Select);
            }
        } else if (name == setFocusAction()) {
            // Focus first, then the current index, so the view is already focused when the current
            // row changes.
            m_view->setFocus(Qt::OtherFocusReason);
            m_view->setCurrentIndex(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool viewSelects() const
    {
        return m_view->selectionModel() && m_view->selectionMode() != QAbstractItemView::NoSelection;
    }

    const ListAccessible *m_list;
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    mutable QHash<int, QAccessible::Id> m_parts;
};

QAccessibleInterface *ListAccessible::child(int index) const
{
    // follow() runs first so that a new model's rows are never served from the old cache;
    // childCount checks the range against the current row count.
    follow();
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const QAccessible::Id known = m_cells.value(index))
        if (QAccessibleInterface *iface = QAccessible::accessibleInterface(known))
            return iface;
    auto *iface = new RowAccessible(this, indexAt(index));
    m_cells.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

int ListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // A linear scan of the cache: only rows already handed out since the last forgetting can be
    // found.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

QAccessibleInterface *rowsFactory(const QString &, QObject *object)
{
    // Only views that also derive from AccessibleRows get this list; for any other object nullptr
    // is returned, so Qt asks its other factories.
    auto *view = qobject_cast<QAbstractItemView *>(object);
    auto *rows = view ? dynamic_cast<AccessibleRows *>(view) : nullptr;
    return rows ? new ListAccessible(view, rows) : nullptr;
}

} // namespace

void AccessibleRows::adoptAccessibleRows(QAbstractItemView *view)
{
    // Instantiated with ListAccessible, so a plain interface Qt made while the view was being
    // built is dropped and the next request reaches rowsFactory.
    adoptAccessible<ListAccessible>(view, rowsFactory);
}

} // namespace tk
