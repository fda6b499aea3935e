#pragma once
// A list of task cards: a model of the tasks and a delegate that paints a TaskCard into each
// row, so a list of thousands costs what is on screen. A click, Enter or Space on a row, or
// pressing or selecting the row through the accessibility tree, is a tap on its card
// (tapped()); arrow keys only move the keyboard's current row. Each row's accessible name is
// the card's text, and the card drawn as selected is the selected row there.

#include "tk/widgets/accessible_rows.h"
#include "view/screens/task/task_card.h"

#include <QAbstractListModel>
#include <QListView>
#include <optional>
#include <unordered_map>
#include <vector>

class TaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The texts of a task the list showed before stay with it while the task lives (the same
    // Task, as a filter that narrows and widens again gives it back).
    void setTasks(QList<TaskRef> tasks);
    const QList<TaskRef> &tasks() const { return m_tasks; }
    TaskRef taskAt(int row) const { return m_tasks.value(row); }
    // What the card of `row` shows, made the first time the row's height, paint or text is asked
    // for and kept while the list shows its task; null for a row the list does not have.
    std::shared_ptr<const TaskCard::Texts> textsAt(int row) const;
    // How many tasks have had their texts made since the list was made: each once.
    int textsMade() const { return m_textsMade; }
    // Drops every task's texts (another language or theme): they are made again when asked.
    void dropTexts();
    // The task drawn as selected: the one with this id (none when null).
    void setSelectedId(const std::optional<QString> &id);
    std::optional<QString> selectedId() const { return m_selectedId; }
    bool isSelected(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<TaskRef> m_tasks;
    mutable std::vector<std::shared_ptr<const TaskCard::Texts>> m_texts; // by row
    // The texts of every live task the list has shown.
    struct Kept {
        std::weak_ptr<const Task> task;
        std::shared_ptr<const TaskCard::Texts> texts;
    };
    mutable std::unordered_map<const Task *, Kept> m_kept;
    mutable int m_textsMade = 0;
    std::optional<QString> m_selectedId;
};

class TaskList : public QListView, public tk::AccessibleRows {
    Q_OBJECT
public:
    // `spacing`: the gap between two cards.
    explicit TaskList(int spacing, QWidget *parent = nullptr);

    // The row under the mouse button while it is held down, drawn pressed; -1 for none.
    int pressedRow() const { return m_pressedRow; }

    TaskListModel *taskModel() const { return m_model; }
    void setTasks(QList<TaskRef> tasks) { m_model->setTasks(std::move(tasks)); }
    int spacingBetweenCards() const { return m_spacing; }
    // The card of a row, as the delegate paints it.
    TaskCard cardAt(int row) const;
    // What every card's inspector is handed (the owner's reload); none by default.
    void setOnUpdated(std::function<void()> onUpdated) { m_onUpdated = std::move(onUpdated); }
    const std::function<void()> &onUpdated() const { return m_onUpdated; }

signals:
    void tapped(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool rowActivates(const QModelIndex &) const override { return true; }
    void activateRow(const QModelIndex &index) override { emit tapped(index.row()); }
    std::optional<bool> rowSelected(const QModelIndex &index) const override { return m_model->isSelected(index.row()); }

private:
    TaskListModel *m_model;
    int m_spacing;
    std::function<void()> m_onUpdated;
    int m_pressedRow = -1;
};
