#pragma once
// The tasks screen: the tasks the server gives the signed-in user, narrowed by a status pill
// and a search text, each opened in the task inspector; and the sheet that creates a task.
// From 960 logical pixels wide a list and the inspector stand side by side (five elevenths
// and six); below that a single list whose cards open the inspector in a bottom sheet.
//
// The widgets are made once: crossing the breakpoint only shows or hides the right pane and
// changes what a tap on a card does, so the search text, the pill, the scroll position and
// the keyboard's place survive resizes and reloads. The inspector is made anew for every
// other task selected and after every reload.

#include "view/screens/task/task_card.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiClient;
class CustomFAB;
class CustomLoader;
class NoDataWidget;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class TaskDetailsBottomSheet;
class TaskList;
class TaskSearchField;
namespace tk {
class RefreshArea;
class TextController;
} // namespace tk

class TasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit TasksScreen(QWidget *parent = nullptr);
    ~TasksScreen() override;

    // The builder of "/tasks_screen".
    static QWidget *build(const QVariant &argument);

    static constexpr int dualPaneFrom = 960;

    // The screen's state.
    QPointer<ApiClient> apiClient;
    tk::TextController *searchController;
    bool isLoading = true;
    std::optional<QString> errorMessage;
    QList<TaskRef> tasks;
    TaskRef selectedTask;
    QString statusFilter = QStringLiteral("all");
    QString searchQuery;

    QCoro::Task<> loadTasks();
    // The tasks that pass the status filter and the search text, in server order.
    QList<TaskRef> filteredTasks() const;
    void _showCreateTaskModal();

    // Whether this task passes `statusFilter` and `query` (trimmed and lower-cased by the
    // caller).
    static bool passes(const Task &task, const QString &statusFilter, const QString &query);
    // "New Task" is offered when no PermissionService is registered or when it grants "tasks"
    // creation.
    static bool canCreateTasks();

    bool isDualPane() const { return m_dual; }
    TaskList *list() const { return m_list; }
    // The inspector of the right pane (null while no task is selected or below 960).
    TaskDetailsBottomSheet *inspector() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void refreshList();
    void refreshInspector();
    void applyReply(const struct ResponseModel &reply);
    void select(const TaskRef &task);
    void applyWidth(int width);
    // The screen's own texts in the current language (again at every change of language).
    void retranslate();
    // `loadTasks` for the cards, the inspectors and the create sheet, which may outlive the screen.
    std::function<void()> guardedReload();

    QWidget *_buildSearchBox();
    QWidget *_buildFilterPills();
    QWidget *_buildMobileSingleList();
    QWidget *_buildDesktopDualPane();
    QWidget *_buildErrorPanel();

    bool m_dual = false;
    bool m_widthKnown = false;
    int m_loadSerial = 0;
    // Set while a load runs: the inspector is made anew once it ends.
    bool m_inspectorStale = true;
    // Where the keyboard was when a load began, to return there when it ends.
    bool m_listHadFocus = false;
    QString m_focusInInspector;
    std::optional<QString> m_currentId;
    int m_scrollValue = 0;

    QStackedLayout *m_stack = nullptr;
    CustomLoader *m_loader = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_content = nullptr;
    QHBoxLayout *m_panes = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_right = nullptr;
    TaskSearchField *m_search = nullptr;
    QButtonGroup *m_pills = nullptr;
    TaskList *m_list = nullptr;
    tk::RefreshArea *m_listRefresh = nullptr;
    NoDataWidget *m_empty = nullptr;
    QScrollArea *m_inspectorScroll = nullptr;
    QWidget *m_placeholder = nullptr;
    QLabel *m_placeholderTitle = nullptr;
    QLabel *m_placeholderText = nullptr;
    QAbstractButton *m_retry = nullptr;
    QAbstractButton *m_viewLogs = nullptr;
    QPointer<TaskDetailsBottomSheet> m_inspector;
    CustomFAB *m_newTask = nullptr;
};
