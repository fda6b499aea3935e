#pragma once
// The task inspector: one task's title and priority, its workflow status as four chips that
// change it, its description, its dates, and a field that posts a note on the task. Shown in
// a bottom sheet opened from a task card, and in the right pane of the tasks screen's wide
// layout. It talks to the server itself and tells its owner about a confirmed status change
// through `onUpdated`.
//
// Requests under way outlive the inspector: a confirmed change still shows its message and
// still calls `onUpdated` after the inspector was closed; only its effects on the inspector
// itself are skipped.

#include "view/screens/task/task_card.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class ApiClient;
class BottomSheetHeaderRow;
class GoldButton;
class PriorityChip;
class QLabel;
class QLineEdit;
class QStackedWidget;
class StatusChip;
namespace tk {
class DotsSpinner;
class HtmlView;
struct HtmlTextStyle;
class TextController;
} // namespace tk

class TaskDetailsBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit TaskDetailsBottomSheet(TaskRef task, std::function<void()> onUpdated = {}, QWidget *parent = nullptr);
    ~TaskDetailsBottomSheet() override;

    const TaskRef &task() const { return m_task; }

    // The state of the inspector.
    QString currentStatusId;
    bool isUpdatingStatus = false;
    bool isPosting = false;
    tk::TextController *noteController;
    // The chips, their order and the success message, in the current language.
    static QList<QPair<int, QString>> statusTitles();

    QCoro::Task<> updateStatus(int statusId);
    QCoro::Task<> postComment();

    // Without the "update" right of tasks (when a PermissionService is registered) the chips
    // are shown and ignore taps.
    static bool canUpdateStatus();
    // The chip colour of a priority id ("1" when absent).
    static QColor priorityColor(const std::optional<QString> &priorityId);
    // What the description box renders: the task's description, or a paragraph saying there
    // is none; on white text, headings gold and bold, "strong" amber.
    static QString descriptionHtml(const Task &task);
    static QHash<QString, tk::HtmlTextStyle> descriptionStyles();
    tk::HtmlView *descriptionView() const { return m_description; }

    BottomSheetHeaderRow *headerRow() const { return m_header; }

private:
    void refresh();
    // The inspector's own texts in the current language (again at every change of language).
    void retranslate();
    QString taskUrl(const QString &action) const;

    TaskRef m_task;
    std::function<void()> m_onUpdated;
    QPointer<ApiClient> m_apiClient;

    BottomSheetHeaderRow *m_header;
    QLabel *m_title;
    PriorityChip *m_priority;
    QStackedWidget *m_statusArea;
    tk::DotsSpinner *m_statusSpinner;
    QList<StatusChip *> m_chips;
    tk::HtmlView *m_description;
    QLabel *m_startDate;
    QLabel *m_deadline;
    QLineEdit *m_note;
    GoldButton *m_post;
    QLabel *m_workflowCaption;
    QLabel *m_objectiveCaption;
    QLabel *m_startCaption;
    QLabel *m_deadlineCaption;
    QLabel *m_noteCaption;
};
