/*
 * Shows the task list fetched from the API, filtered by a status pill and a search text. From
 * dualPaneFrom wide, the list sits beside an inspector pane for the selected task. A stacked
 * layout switches between the loader, the error panel and the content. refresh picks the page from
 * isLoading, errorMessage and tasks, then refreshList and refreshInspector bring the shown parts
 * up to date. loadTasks is a coroutine numbered by m_loadSerial so only the newest reply is
 * applied, and it records focus, the current row and the scroll position so they return by task
 * id. Changes made in the inspector or the create sheet call back through guardedReload, which
 * reloads only while the screen still exists.
 */
#include "view/screens/task/tasks_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "data/services/permission_service.h"
#include "data/services/reply_decoder.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_loader.h"
#include "view/components/look.h"
#include "view/components/no_data_widget.h"
#include "view/screens/task/create_task_sheet.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_list.h"
#include "view/screens/task/task_look.h"
#include "view/screens/task/task_widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// The pills' status ids and labels, in the current language.
QList<QPair<QString, QString>> pillRows()
{
    // "all" switches off the status test in passes; the other ids are compared as strings with
    // each task's statusId.
    return {{QStringLiteral("all"), tk::tr("All Tasks")},
            {QStringLiteral("1"), tk::tr("To Do")},
            {QStringLiteral("2"), tk::tr("In Progress")},
            {QStringLiteral("3"), tk::tr("Review")},
            {QStringLiteral("4"), tk::tr("Done")}};
}

// A widget that paints one flat colour, used for the 1 px divider and the inspector pane's
// background.
class Fill : public QWidget {
public:
    explicit Fill(const QColor &color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// A label showing plain, centred, wrapped text in the given colour, size and weight.
QLabel *plainLabel(const QString &text, const QColor &color, int size, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    look::setTextStyle(label, color, size, weight);
    return label;
}

// True when widget is container or lies inside it; false when either is null.
bool isInside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

// The API client comes from the registry. loadTasks sends a request only when one was found.
TasksScreen::TasksScreen(QWidget *parent) : QWidget(parent), apiClient(tk::registry().find<ApiClient>())
{
    setObjectName(QStringLiteral("tasksScreen"));
    searchController = new tk::TextController(this);
    // Each edit re-filters the loaded tasks at once, with no request.
    connect(searchController, &tk::TextController::textChanged, this, [this](const QString &text) {
        searchQuery = text;
        refreshList();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("Tasks & Deliverables")));
    auto *body = new QWidget;
    column->addWidget(body, 1);
    // The stack holds the loader, the error panel and the content; refresh chooses between them.
    m_stack = new QStackedLayout(body);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);
    m_errorPage = _buildErrorPanel();
    m_stack->addWidget(m_errorPage);
    m_content = _buildDesktopDualPane();
    m_stack->addWidget(m_content);

    // The button opens the create-task sheet. Its visibility follows the permission checked here
    // at construction.
    m_newTask = new CustomFAB(QString(), QStringLiteral("add_task"), [this] { _showCreateTaskModal(); });
    m_newTask->setObjectName(QStringLiteral("newTaskButton"));
    m_newTask->setColors(ColorResources::gold, Qt::black);
    m_newTask->placeIn(this);
    m_newTask->setVisible(canCreateTasks());
    AppTheme::follow(this, [this] { retranslate(); });

    // refresh shows a page for the initial state; the first request waits until the first frame is
    // painted.
    refresh();
    tk::afterFirstFrame(this, [this] { loadTasks(); });
}

TasksScreen::~TasksScreen() = default;

QWidget *TasksScreen::build(const QVariant &)
{
    // The route's argument is not used.
    return new TasksScreen;
}

TaskDetailsBottomSheet *TasksScreen::inspector() const
{
    return m_inspector;
}

bool TasksScreen::canCreateTasks()
{
    // Allowed when PermissionService grants "create" on "tasks".
    return PermissionService::allows(QStringLiteral("tasks"), QStringLiteral("create"));
}

// --- Building ----------------------------------------------------------------------------------

QWidget *TasksScreen::_buildSearchBox()
{
    // The hint is left empty here; retranslate sets it and the accessible name.
    m_search = new TaskSearchField(searchController, QString());
    return m_search;
}

QWidget *TasksScreen::_buildFilterPills()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("taskFilterPills"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip takes no focus itself, so Tab moves from the search field straight to the pills.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFixedHeight(38);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_pills = new QButtonGroup(this);
    m_pills->setExclusive(true);
    for (const auto &[id, label] : pillRows()) {
        auto *pill = new FilterPill(id, label, strip);
        // The pill matching the current statusFilter starts checked.
        pill->setChecked(id == statusFilter);
        m_pills->addButton(pill);
        // Turned on by a tap, the keyboard or the accessibility tree's toggle alike; the group
        // turns the others off.
        connect(pill, &QAbstractButton::toggled, this, [this, id = id](bool on) {
            // Turning off is ignored, since the group turns the old pill off when another turns
            // on, and so is re-checking the current filter.
            if (!on || id == statusFilter)
                return;
            statusFilter = id;
            refreshList();
        });
        // A pill scrolled out of view comes back when the keyboard reaches it.
        pill->installEventFilter(this);
        row->addWidget(pill);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    return scroll;
}

QWidget *TasksScreen::_buildMobileSingleList()
{
    m_list = new TaskList(8);
    m_list->setOnUpdated(guardedReload());
    // A row without a task is ignored. In two panes the tap selects the task into the inspector;
    // in one pane it is handed to the card itself.
    connect(m_list, &TaskList::tapped, this, [this](int row) {
        const TaskRef task = m_list->taskModel()->taskAt(row);
        if (!task)
            return;
        if (m_dual)
            select(task);
        else
            m_list->cardAt(row).tap();
    });
    // The empty-state notice lies over the list's viewport; eventFilter keeps it the viewport's
    // size.
    m_empty = new NoDataWidget(QStringLiteral("No tasks found."), m_list->viewport());
    // The empty state lies in the list, so the list still takes the pull that reloads it.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_empty->hide();
    m_list->viewport()->installEventFilter(this);
    // A pull on the list starts loadTasks.
    m_listRefresh = new tk::RefreshArea(m_list, [this] { return loadTasks(); });
    m_listRefresh->setColor(ColorResources::gold);
    return m_listRefresh;
}

QWidget *TasksScreen::_buildDesktopDualPane()
{
    auto *content = new QWidget;
    m_panes = new QHBoxLayout(content);
    m_panes->setContentsMargins(0, 0, 0, 0);
    m_panes->setSpacing(0);

    m_left = new QWidget;
    auto *left = new QVBoxLayout(m_left);
    left->setContentsMargins(16, 14, 16, 0);
    left->setSpacing(10);
    left->addWidget(_buildSearchBox());
    left->addWidget(_buildFilterPills());
    left->addWidget(_buildMobileSingleList(), 1);
    // The list takes 5 parts of the width and the inspector pane 6, with a 1 px divider between
    // them.
    m_panes->addWidget(m_left, 5);

    m_divider = new Fill(TaskLook::hairline);
    m_divider->setFixedWidth(1);
    m_panes->addWidget(m_divider);

    m_right = new Fill(TaskLook::inspectorPanel);
    m_right->setObjectName(QStringLiteral("inspectorPane"));
    auto *right = new QStackedLayout(m_right);
    m_placeholder = new QWidget;
    m_placeholder->setObjectName(QStringLiteral("inspectorPlaceholder"));
    auto *hint = new QVBoxLayout(m_placeholder);
    hint->setContentsMargins(40, 0, 40, 0);
    hint->addStretch(1);
    hint->addWidget(new tk::IconLabel(QStringLiteral("touch_app"), TaskLook::secondaryText, 48), 0, Qt::AlignHCenter);
    hint->addSpacing(12);
    m_placeholderTitle = plainLabel(QString(), ColorResources::gold, 16, QFont::DemiBold);
    hint->addWidget(m_placeholderTitle);
    hint->addSpacing(6);
    m_placeholderText = plainLabel(QString(), TaskLook::secondaryText, 13);
    hint->addWidget(m_placeholderText);
    hint->addStretch(1);
    right->addWidget(m_placeholder);
    // The inspector frame is put in this scroll area by refreshInspector; the placeholder shows
    // while there is none.
    m_inspectorScroll = new QScrollArea;
    m_inspectorScroll->setObjectName(QStringLiteral("inspectorScroll"));
    m_inspectorScroll->setFrameShape(QFrame::NoFrame);
    m_inspectorScroll->setWidgetResizable(true);
    m_inspectorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inspectorScroll->viewport()->setAutoFillBackground(false);
    right->addWidget(m_inspectorScroll);
    m_panes->addWidget(m_right, 6);
    return content;
}

// An icon, the selectable error text, and Retry and View Logs buttons, inside a RefreshArea so a
// pull also reloads.
QWidget *TasksScreen::_buildErrorPanel()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("taskErrorScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("taskErrorPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 80, 24, 24);
    column->setSpacing(14);
    column->addWidget(new tk::IconLabel(QStringLiteral("error_outline"), ColorResources::statusRed, 56), 0,
                      Qt::AlignHCenter);
    m_errorText = plainLabel(QString(), Qt::white, 14);
    m_errorText->setObjectName(QStringLiteral("taskErrorText"));
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_errorText);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto *retry = new GoldButton(QString());
    m_retry = retry;
    retry->setObjectName(QStringLiteral("taskRetryButton"));
    retry->setMinimumWidth(110);
    connect(retry, &QAbstractButton::clicked, this, [this] { loadTasks(); });
    buttons->addWidget(retry);
    auto *logs = new GoldButton(QString());
    m_viewLogs = logs;
    logs->setObjectName(QStringLiteral("taskViewLogsButton"));
    logs->setMinimumWidth(110);
    // Opens the API logs route.
    connect(logs, &QAbstractButton::clicked, this, [] { tk::nav().push(RouteHelper::apiLogsScreen); });
    buttons->addWidget(logs);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    scroll->setWidget(panel);
    auto *area = new tk::RefreshArea(scroll, [this] { return loadTasks(); });
    area->setColor(ColorResources::gold);
    return area;
}

void TasksScreen::retranslate()
{
    m_newTask->setLabel(tk::tr("New Task"));
    const QString hint = tk::tr("Search tasks by title, assignee, or keyword...");
    m_search->lineEdit()->setPlaceholderText(hint);
    m_search->lineEdit()->setAccessibleName(hint);
    const QList<QPair<QString, QString>> rows = pillRows();
    // Pills are matched to the new labels by status id, so their text follows the language without
    // rebuilding the strip.
    for (QAbstractButton *button : m_pills->buttons()) {
        auto *pill = static_cast<FilterPill *>(button);
        for (const auto &[id, label] : rows)
            if (id == pill->statusId()) {
                pill->setText(label);
            }
    }
    m_placeholderTitle->setText(tk::tr("Select a task from the list"));
    m_placeholderText->setText(tk::tr("Click any deliverable on the left to inspect specifications, change progress "
                                      "status, and log updates."));
    m_retry->setText(tk::tr("Retry"));
    m_viewLogs->setText(tk::tr("View Logs"));
}

// --- Loading -----------------------------------------------------------------------------------

QCoro::Task<> TasksScreen::loadTasks()
{
    // The screen may be destroyed while the request is awaited; self is checked before anything is
    // touched after it.
    const QPointer<TasksScreen> self(this);
    // Loads may overlap (two quick status changes each reload the list): only the newest one's
    // reply is applied, and the loader stays until it has arrived.
    const int load = ++m_loadSerial;
    // The state is recorded only when this load is not joining one whose loader is already shown.
    // Otherwise the snapshot would be of the loader, with the list hidden and focus gone.
    if (!isLoading || m_stack->currentWidget() != m_loader) {
        m_listHadFocus = isInside(QApplication::focusWidget(), m_list);
        QWidget *focus = QApplication::focusWidget();
        // The focused inspector widget is remembered by object name, because the inspector is
        // rebuilt after the load.
        m_focusInInspector = m_inspector && isInside(focus, m_inspector) ? focus->objectName() : QString();
        const QModelIndex current = m_list->currentIndex();
        const TaskRef currentTask = current.isValid() ? m_list->taskModel()->taskAt(current.row()) : nullptr;
        m_currentId = currentTask ? currentTask->id : std::nullopt;
        m_scrollValue = m_list->verticalScrollBar()->value();
    }
    isLoading = true;
    errorMessage.reset();
    // Marked stale so refreshInspector rebuilds the inspector even for the same task, from the
    // newly loaded objects.
    m_inspectorStale = true;
    refresh();
    ResponseModel reply;
    if (apiClient)
        reply = co_await apiClient->request(UrlContainer::baseUrl() + QStringLiteral("tasks"), QStringLiteral("get"),
                                            {}, {.passHeader = true}, readerOf<TasksModel>());
    if (!self || load != m_loadSerial)
        co_return;
    applyReply(reply);
    isLoading = false;
    // isLoading is cleared before refresh, so refresh leaves the loader.
    refresh();
}

void TasksScreen::applyReply(const ResponseModel &reply)
{
    // A 404 is taken as an empty list with no selection, not as an error.
    if (reply.statusCode == 404) {
        tasks.clear();
        selectedTask.reset();
        return;
    }
    // On failure the tasks are kept, so refresh can still show the earlier list.
    if (reply.statusCode != 200 || !reply.hasBody) {
        errorMessage = reply.failureText(tk::tr("Failed to load tasks."));
        return;
    }
    try {
        // Read where the reply was decoded, on a worker when it is large.
        const TasksModel model = readReply<TasksModel>(reply);
        // Any value other than true counts as failure. The reply's message is used when present,
        // else the generic text.
        if (model.success != true) {
            errorMessage = model.message ? *model.message : reply.failureText(tk::tr("Failed to load tasks."));
            return;
        }
        QList<TaskRef> loaded;
        if (model.data) {
            loaded.reserve(model.data->size());
            for (const Task &task : *model.data)
                loaded << std::make_shared<const Task>(task);
        }
        tasks = std::move(loaded);
        if (tasks.isEmpty()) {
            selectedTask.reset();
            return;
        }
        // The selection is kept by id; the first task when there was none or it is gone.
        TaskRef kept;
        if (selectedTask)
            for (const TaskRef &task : tasks)
                if (task->id == selectedTask->id) {
                    kept = task;
                    break;
                }
        // If task "7" was selected and the new list has a task with id "7", that new object is
        // selected; otherwise the first task is.
        selectedTask = kept ? kept : tasks.first();
    } catch (const std::exception &e) {
        qDebug().noquote() << "Tasks: could not read the list:" << e.what();
        // A reading error leaves the loaded list and the selection unchanged.
        errorMessage = tk::tr("Failed to load tasks: ") + QString::fromUtf8(e.what());
    }
}

// --- Filtering ---------------------------------------------------------------------------------

bool TasksScreen::passes(const Task &task, const QString &statusFilter, const QString &query)
{
    // A task without a statusId counts as "1". Under filter "2" it is hidden, and under "all" it
    // is shown.
    if (statusFilter != QLatin1String("all") && task.statusId.value_or(QStringLiteral("1")) != statusFilter)
        return false;
    // The caller passes the query trimmed and lowercased, so only the task's fields are lowercased
    // here. "bob" matches an assignee "Bob Lee".
    if (query.isEmpty())
        return true;
    // The description is searched as received, markup included.
    for (const std::optional<QString> *text : {&task.title, &task.description, &task.assignedToUser})
        if (text->value_or(QString()).toLower().contains(query))
            return true;
    return false;
}

QList<TaskRef> TasksScreen::filteredTasks() const
{
    // Trimmed and lowercased once for every task tested.
    const QString query = searchQuery.trimmed().toLower();
    QList<TaskRef> out;
    for (const TaskRef &task : tasks)
        if (passes(*task, statusFilter, query))
            out << task;
    return out;
}

// --- Showing -----------------------------------------------------------------------------------

void TasksScreen::refresh()
{
    // The loader stays for as long as any load is in progress.
    if (isLoading) {
        m_stack->setCurrentWidget(m_loader);
        return;
    }
    // The error page appears only when there is nothing to show. Otherwise the content appears and
    // the error is not shown.
    if (errorMessage && tasks.isEmpty()) {
        m_errorText->setText(*errorMessage);
        m_stack->setCurrentWidget(m_errorPage);
        return;
    }
    // An earlier list stays on screen after a failed load, without the error.
    refreshList();
    refreshInspector();
    m_stack->setCurrentWidget(m_content);
    // Focus goes back to the list when it was there before the load.
    if (m_listHadFocus)
        m_list->setFocus(Qt::OtherFocusReason);
    m_listHadFocus = false;
}

void TasksScreen::refreshList()
{
    const QList<TaskRef> shown = filteredTasks();
    // The selected card is marked only in two panes, where the inspector shows it.
    m_list->taskModel()->setSelectedId(m_dual && selectedTask ? selectedTask->id : std::nullopt);
    // The lists are compared by task pointer. A keystroke that leaves the same tasks shown leaves
    // the model alone, while a new load always replaces it because each load makes new objects.
    if (shown != m_list->taskModel()->tasks()) {
        const QModelIndex current = m_list->currentIndex();
        const TaskRef currentTask = current.isValid() ? m_list->taskModel()->taskAt(current.row()) : nullptr;
        // The row and scroll recorded before a load win over the live ones, since the list may
        // have changed while the loader covered it.
        const std::optional<QString> currentId = m_currentId ? m_currentId : currentTask ? currentTask->id : std::nullopt;
        const int scroll = m_currentId ? m_scrollValue : m_list->verticalScrollBar()->value();
        m_list->setTasks(shown);
        // The keyboard's row and the scroll position stay where they were, by task id.
        for (int row = 0; currentId && row < shown.size(); ++row)
            if (shown[row]->id == currentId) {
                m_list->setCurrentIndex(m_list->taskModel()->index(row));
                break;
            }
        // The rows are laid out now so the scroll range fits the new rows; setValue would
        // otherwise be clamped to the old range.
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(scroll);
        // The recorded row is used by one list change only.
        m_currentId.reset();
    }
    m_empty->setMessage(m_dual ? QStringLiteral("No matching tasks found.") : QStringLiteral("No tasks found."));
    m_empty->setVisible(shown.isEmpty());
    m_empty->setGeometry(m_list->viewport()->rect());
}

void TasksScreen::refreshInspector()
{
    auto *right = static_cast<QStackedLayout *>(m_right->layout());
    // With no selection, or in one pane, the inspector is dropped and the hint shows.
    if (!selectedTask || !m_dual) {
        if (m_inspector)
            m_inspector->deleteLater();
        right->setCurrentWidget(m_placeholder);
        return;
    }
    const bool sameTask = m_inspector && m_inspector->task() == selectedTask;
    // The inspector is rebuilt for a different task or after a load, and kept otherwise, so a
    // re-filter does not reset what is open in it.
    if (!sameTask || m_inspectorStale) {
        if (m_inspector)
            m_inspector->deleteLater();
        // The inspector is given guardedReload, so a confirmed change reloads the list.
        m_inspector = new TaskDetailsBottomSheet(selectedTask, guardedReload());
        auto *frame = new QWidget;
        frame->setAutoFillBackground(false);
        auto *pad = new QVBoxLayout(frame);
        pad->setContentsMargins(20, 16, 20, 20);
        pad->addWidget(m_inspector);
        pad->addStretch(1);
        // In the pane the sheet's close button clears the selection; the screen stays.
        if (auto *close = m_inspector->headerRow()->findChild<BottomSheetCloseButton *>())
            connect(close, &BottomSheetCloseButton::clicked, this, [this] { select(nullptr); });
        m_inspectorScroll->setWidget(frame); // deletes the previous frame
        // The focus found inside the inspector before the load goes back to the widget of the same
        // name.
        if (!m_focusInInspector.isEmpty())
            if (auto *again = m_inspector->findChild<QWidget *>(m_focusInInspector))
                again->setFocus(Qt::OtherFocusReason);
    }
    m_focusInInspector.clear();
    m_inspectorStale = false;
    right->setCurrentWidget(m_inspectorScroll);
}

void TasksScreen::select(const TaskRef &task)
{
    // A null task clears the selection, and refreshInspector then shows the placeholder.
    selectedTask = task;
    m_list->taskModel()->setSelectedId(m_dual && task ? task->id : std::nullopt);
    refreshInspector();
}

void TasksScreen::applyWidth(int width)
{
    // At least dualPaneFrom wide gives two panes. Work is done only on the first call or when the
    // mode flips, not on every resize.
    const bool dual = width >= dualPaneFrom;
    if (m_widthKnown && dual == m_dual)
        return;
    m_widthKnown = true;
    m_dual = dual;
    m_divider->setVisible(dual);
    m_right->setVisible(dual);
    // In one pane the inspector is hidden and the list fills the row.
    m_panes->setStretch(0, dual ? 5 : 1);
    // During a load the loader stays; the refresh that follows the load uses the new mode.
    if (!isLoading)
        refresh();
}

bool TasksScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the empty-state notice the size of the viewport.
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize)
        m_empty->setGeometry(m_list->viewport()->rect());
    if (event->type() == QEvent::FocusIn)
        if (auto *pill = qobject_cast<FilterPill *>(watched))
            if (auto *strip = findChild<QScrollArea *>(QStringLiteral("taskFilterPills")))
                strip->ensureWidgetVisible(pill, 8, 0);
    return QWidget::eventFilter(watched, event);
}

void TasksScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then the mode is chosen from the new width.
    applyWidth(width());
}

void TasksScreen::_showCreateTaskModal()
{
    (new CustomBottomSheet(new CreateTaskSheet(guardedReload())))->customBottomSheet();
}

std::function<void()> TasksScreen::guardedReload()
{
    // The inspectors and the create sheet call this after a confirmed change even when they
    // (and this screen) are gone: the route may have been left while the reply was on its way.
    return [self = QPointer<TasksScreen>(this)] {
        // The QPointer is null once the screen is destroyed, and the call is then skipped.
        if (self)
            self->loadTasks();
    };
}
