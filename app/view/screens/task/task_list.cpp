/*
 * TaskListModel holds the rows' shared Task pointers and makes each row's TaskCard::Texts on
 * demand. It keeps those texts both by row and by Task address, so a task that comes back in a
 * later list reuses them. TaskCardDelegate gets a short-lived TaskCard from TaskList::cardAt for
 * every size or paint request and gives it the row minus the gap below it. TaskList turns clicks,
 * Enter and Space, and selections made through the accessibility tree into tapped(row) without
 * ever keeping a selection, and it tracks the pressed row so it can be drawn pressed. A change of
 * language or theme drops all texts and lays the rows out again.
 */
#include "view/screens/task/task_list.h"

#include "core/theme/app_theme.h"
#include "tk/translations.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

namespace {

class TaskCardDelegate : public QStyledItemDelegate {
public:
    explicit TaskCardDelegate(TaskList *list) : QStyledItemDelegate(list), m_list(list) {}

    // The card's height at the viewport's width plus the gap, except for the last row; with a
    // 96-pixel card and spacing 12, a row is 108 pixels and the last row 96.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int width = m_list->viewport()->width();
        const int gap = index.row() + 1 < index.model()->rowCount() ? m_list->spacingBetweenCards() : 0;
        return {width, m_list->cardAt(index.row()).heightForWidth(width) + gap};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int gap = index.row() + 1 < index.model()->rowCount() ? m_list->spacingBetweenCards() : 0;
        // The gap is cut from the row's bottom, so the card gets exactly the height it reported.
        const QRect card = option.rect.adjusted(0, 0, 0, -gap);
        TaskCard::PaintState state;
        state.hovered = option.state & QStyle::State_MouseOver;
        // Drawn focused only while the list itself has focus.
        state.focused = m_list->hasFocus() && m_list->currentIndex() == index;
        state.pressed = m_list->pressedRow() == index.row();
        state.direction = option.direction;
        m_list->cardAt(index.row()).paint(*painter, card, state);
    }

private:
    TaskList *m_list;
};

} // namespace

void TaskListModel::setTasks(QList<TaskRef> tasks)
{
    // What tasks that are gone kept goes with them.
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = it->second.task.expired() ? m_kept.erase(it) : std::next(it);
    // Pruning runs before m_tasks is replaced, so the outgoing list's tasks are still owned and
    // keep their texts; they are dropped by a later call once nothing else holds them.
    beginResetModel();
    m_tasks = std::move(tasks);
    // The per-row cache starts as nulls and textsAt fills it.
    m_texts.assign(size_t(m_tasks.size()), nullptr);
    endResetModel();
}

std::shared_ptr<const TaskCard::Texts> TaskListModel::textsAt(int row) const
{
    // Returns null for a row out of range or a null TaskRef.
    if (row < 0 || row >= m_tasks.size() || !m_tasks[row])
        return nullptr;
    auto &texts = m_texts[size_t(row)];
    if (texts)
        return texts;
    const TaskRef &task = m_tasks[row];
    // Keyed by address; the weak-pointer check below stops texts of a freed Task from being handed
    // to a new Task at the same address.
    Kept &kept = m_kept[task.get()];
    if (!kept.texts || kept.task.lock() != task) {
        kept.task = task;
        kept.texts = std::make_shared<const TaskCard::Texts>(TaskCard::Texts::of(*task));
        ++m_textsMade;
    }
    texts = kept.texts;
    return texts;
}

void TaskListModel::dropTexts()
{
    m_kept.clear();
    // The per-row cache is cleared too, and dataChanged over every row makes the view ask again.
    std::fill(m_texts.begin(), m_texts.end(), nullptr);
    if (!m_tasks.isEmpty())
        emit dataChanged(index(0), index(int(m_tasks.size()) - 1));
}

void TaskListModel::setSelectedId(const std::optional<QString> &id)
{
    // An equal id changes nothing; otherwise every row is repainted, since the old and new
    // selected rows are not tracked.
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    if (!m_tasks.isEmpty())
        emit dataChanged(index(0), index(int(m_tasks.size()) - 1));
}

bool TaskListModel::isSelected(int row) const
{
    const TaskRef task = taskAt(row);
    // A task without an id is never selected, nor is any task while no id is set.
    return task && m_selectedId && task->id == m_selectedId;
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tasks.size());
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const auto texts = textsAt(index.row());
        return texts ? texts->accessibleText : QString();
    }
    // The selected look, for those who do not see it.
    if (role == Qt::AccessibleDescriptionRole)
        return isSelected(index.row()) ? tk::tr("Selected") : QString();
    return {};
}

TaskList::TaskList(int spacing, QWidget *parent) : QListView(parent), m_spacing(spacing)
{
    setObjectName(QStringLiteral("taskList"));
    m_model = new TaskListModel(this);
    setModel(m_model);
    setItemDelegate(new TaskCardDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // In per-pixel mode the single step is in pixels: 24 per arrow or wheel notch.
    verticalScrollBar()->setSingleStep(24);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Selection is how the accessibility tree picks a row; the view never selects by itself.
    setSelectionMode(QAbstractItemView::SingleSelection);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit tapped(index.row()); });
    // The pressed row is repainted with the pressed look; mouseReleaseEvent and a model reset
    // clear it, so a stale row is never drawn pressed.
    connect(this, &QListView::pressed, this, [this](const QModelIndex &index) {
        m_pressedRow = index.row();
        viewport()->update(visualRect(index));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_pressedRow = -1; });
    // Since selectionCommand gives NoUpdate, a selection here comes from the accessibility tree;
    // it is cleared at once and turned into a tap, and the second selectionChanged that the
    // clearing causes is caught by the empty check.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection &selected) {
        if (selected.indexes().isEmpty())
            return;
        const int row = selected.indexes().first().row();
        selectionModel()->clearSelection();
        emit tapped(row);
    });
    // Another language or theme: the cards' texts are made again.
    AppTheme::follow(this, [this] {
        m_model->dropTexts();
        scheduleDelayedItemsLayout();
    });
    adoptAccessibleRows(this);
}

TaskCard TaskList::cardAt(int row) const
{
    // A fresh TaskCard for each call, holding the model's shared texts rather than copies of them.
    const bool selected = m_model->isSelected(row);
    TaskCard card(m_model->taskAt(row), m_onUpdated, selected);
    card.texts = m_model->textsAt(row);
    return card;
}

QItemSelectionModel::SelectionFlags TaskList::selectionCommand(const QModelIndex &, const QEvent *) const
{
    // Mouse and keyboard never change the selection.
    return QItemSelectionModel::NoUpdate;
}

void TaskList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With no current row the key goes on to QListView.
        if (currentIndex().isValid()) {
            emit tapped(currentIndex().row());
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void TaskList::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed row is cleared before its repaint, so the repaint draws it unpressed.
    const int pressed = std::exchange(m_pressedRow, -1);
    if (pressed >= 0)
        viewport()->update(visualRect(m_model->index(pressed)));
    QListView::mouseReleaseEvent(event);
}

void TaskList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The cards' heights follow the width (the description wraps).
    scheduleDelayedItemsLayout();
}
