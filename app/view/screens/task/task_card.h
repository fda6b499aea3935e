#pragma once
// The card of one task in the task lists (the tasks screen, in its single list and its left
// pane, and a project's Tasks tab): the title with its status pill, the cleaned description,
// the assignee and the deadline; drawn as selected when asked. Task lists are long, so the
// card is painted into its row by TaskList rather than made of widgets.
//
// A tap runs `onTap` when one is given; otherwise it opens the task inspector in a bottom
// sheet with the card's task and `onUpdated`.

#include "data/model/task/tasks_model.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QPainter;

// A task as the lists, cards and the inspector share it: read once, never changed.
using TaskRef = std::shared_ptr<const Task>;

class TaskCard {
public:
    explicit TaskCard(TaskRef task, std::function<void()> onUpdated = {}, bool isSelected = false,
                      std::function<void()> onTap = {});

    TaskRef task;
    std::function<void()> onUpdated;
    bool isSelected = false;
    std::function<void()> onTap;

    // What the card shows of its task: made once per task (its description cleaned once) and
    // kept by the list that shows the task, with the description's lines for the width and
    // direction last asked for, so neither a height question nor a paint makes them again.
    struct Texts {
        QString title, status, description, assignee, deadline;
        QColor color;
        bool subTask = false;
        QString accessibleText;

        static Texts of(const Task &task);
        // The description's lines at `width` (at most two, the last cut with an ellipsis).
        const QStringList &lines(int width, Qt::LayoutDirection direction) const;

    private:
        mutable int m_linesWidth[2] = {-1, -1}; // left to right, right to left
        mutable QStringList m_lines[2];
    };
    // The card's texts; none: made from the task when asked.
    std::shared_ptr<const Texts> texts;

    void tap() const;

    // Painting inside a list row: the card fills `rect`.
    struct PaintState {
        bool hovered = false;
        bool pressed = false; // the mouse button held down on it
        bool focused = false; // the keyboard's current row
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };
    int heightForWidth(int width) const;
    void paint(QPainter &painter, const QRect &rect, const PaintState &state) const;
    // What a person sees on the card, as one text (the row's accessible name).
    QString accessibleText() const;

    // The description without markup: tags and "&nbsp;" become blanks, runs of white space
    // one blank, both ends trimmed. No other entity is decoded. Only the first part of a long
    // description is read and kept (more than two lines of the widest card), then "…".
    static QString cleanedDescription(const QString &description);
    // The title, or "Untitled Task".
    static QString titleText(const Task &task);
    // The status title capitalised word by word, then translated; "" when absent.
    static QString statusText(const Task &task);
    // The assignee, or "Unassigned" when absent or empty.
    static QString assigneeText(const Task &task);
    // The status colour of the status id ("1" when absent).
    static QColor statusColor(const Task &task);
    // A parent task id other than "0" (absent counts as "0").
    static bool isSubTask(const Task &task);

    static constexpr int edgeWidth = 5;
    static constexpr qreal radius = 8;
};
