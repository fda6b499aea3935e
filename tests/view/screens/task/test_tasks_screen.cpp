// The tasks screen against the local workspace server: the outcomes of a load, the selection
// across reloads, the breakpoint, the search and the pills, the inspector of the right pane,
// the "New Task" button and the create-task sheet.

#include "core/route/route_helper.h"
#include "data/data_test_support.h"
#include "data/services/permission_service.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_loader.h"
#include "view/components/dialog/date_picker_dialog.h"
#include "view/components/no_data_widget.h"
#include "view/screens/task/create_task_sheet.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_list.h"
#include "view/screens/task/task_widgets.h"
#include "view/screens/task/tasks_screen.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <boost/json.hpp>

using namespace testing;

namespace {

using Text = std::optional<QString>;

// A task row as the server writes it; only the keys the screen reads.
std::string row(const std::string &id, const std::string &title, const std::string &statusId,
                const std::string &description = "", const std::string &assignee = "")
{
    // description and assigned_to_user are always written, while status_id is left out when empty,
    // which gives a task without a status.
    boost::json::object o{{"id", id}, {"title", title}, {"description", description}, {"assigned_to_user", assignee}};
    if (!statusId.empty())
        o["status_id"] = statusId;
    return boost::json::serialize(o);
}

std::string list(const std::vector<std::string> &rows)
{
    // Rows are joined as raw JSON text inside a success envelope, so a row that is not an object,
    // such as "17", passes through unchanged.
    std::string out = R"({"success":true,"message":"Tasks","data":[)";
    for (size_t i = 0; i < rows.size(); ++i)
        out += (i ? "," : "") + rows[i];
    return out + "]}";
}

QStringList ids(const QList<TaskRef> &tasks)
{
    QStringList out;
    for (const TaskRef &t : tasks)
        out << t->id.value_or(QStringLiteral("<null>"));
    return out;
}

} // namespace

// Every test drives the tasks route through the global navigator against a fresh signed-in
// DataWorld; screen points at the page the navigator owns and is only valid until the route
// changes.
class TasksScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;
    TasksScreen *screen = nullptr;

    // Opens "/tasks_screen" in a window `width` wide and waits for its first load.
    bool open(int width = 1280)
    {
        tk::nav().view()->resize(width, 800);
        tk::nav().view()->show();
        // offAll replaces the whole stack, so each open starts from a new TasksScreen and its
        // first load.
        tk::nav().offAll(RouteHelper::tasksScreen);
        screen = qobject_cast<TasksScreen *>(tk::nav().currentPage());
        // false when the page is not a TasksScreen or the load has not finished within 10 s.
        return screen && QTest::qWaitFor([this] { return !screen->isLoading; }, 10000);
    }
    bool reload()
    {
        // loadTasks is called directly, and the wait is on isLoading, the same as open.
        screen->loadTasks();
        return QTest::qWaitFor([this] { return !screen->isLoading; }, 10000);
    }
    template <class W = QWidget>
    W *find(const QString &name) const
    {
        return screen->findChild<W *>(name);
    }
    bool shown(const QString &name) const
    {
        // A missing widget counts as not shown.
        auto *w = find(name);
        return w && w->isVisible();
    }
    size_t requestsTo(const std::string &path, const std::string &method = "GET") const
    {
        size_t n = 0;
        // The comparison adds 1 for each request with the wanted method and 0 otherwise.
        for (const auto &r : world->server.requestsTo(path))
            n += r.method == method;
        return n;
    }
    void tapRow(int row)
    {
        TaskList *list = screen->list();
        // The click lands on the centre of the row's rectangle in the viewport, the same place a
        // user would tap.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->taskModel()->index(row)).center());
    }
    // Read from the list's model, so these are the ids that survive the search and the pill.
    QStringList listedIds() const { return ids(screen->list()->taskModel()->tasks()); }

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        world->signIn("staff@norvex.example", "Staff@2026");
        // The real route table is copied, then the API-logs and dashboard routes are replaced by
        // labels named after the route, so navigation to them can be checked without building
        // those screens.
        tk::RouteTable routes = RouteHelper().table();
        for (const QString &stub : {RouteHelper::apiLogsScreen, RouteHelper::dashboardScreen})
            routes.insert(stub, [stub](const QVariant &) {
                auto *page = new QLabel(stub);
                page->setObjectName(stub);
                return page;
            });
        tk::nav().setRoutes(routes);
    }
    void cleanup()
    {
        // Hiding the view before the world is reset leaves the next test's window to start hidden.
        tk::nav().view()->hide();
        world.reset();
        screen = nullptr;
    }

    void theDemoTasksLoadAndTheFirstIsSelected()
    {
        QVERIFY(open());
        // Opening the screen makes exactly one GET to tasks.
        QCOMPARE(requestsTo("tasks"), size_t(1));
        QVERIFY(screen->tasks.size() >= 40);
        QVERIFY(screen->isDualPane());
        // The default width of 1280 is above the breakpoint, so the first task is selected and
        // shown in the right pane.
        QCOMPARE(screen->selectedTask, screen->tasks.first());
        QVERIFY(screen->inspector());
        QCOMPARE(screen->inspector()->task(), screen->tasks.first());
        QVERIFY(shown(QStringLiteral("newTaskButton")));
    }

    // What one load leaves on screen, with and without an earlier list.
    void aLoadsOutcome_data()
    {
        // "earlier" means a list was already loaded before the scripted reply answers a reload. A
        // 404 counts as no tasks and empties any earlier list. A failure with a list on screen
        // keeps that list while still setting the error text. A body that is not JSON, or is JSON
        // but not an object, gives "Failed to load tasks: " plus the reader's detail.
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shows"); // "list", "empty" or "error"
        QTest::addColumn<QString>("error"); // the error text ("" none; ending in ": " a prefix)

        const QString empty = QString::fromStdString(list({}));
        QTest::newRow("200 true, empty list") << false << 200 << empty << "empty" << "";
        QTest::newRow("200 true, no data") << false << 200 << R"({"success":true})" << "empty" << "";
        QTest::newRow("200 false, nothing on screen") << false << 200 << R"({"success":false,"message":"No access."})"
                                                      << "error" << "No access.";
        QTest::newRow("200 false, a list on screen") << true << 200 << R"({"success":false,"message":"No access."})"
                                                     << "list" << "No access.";
        QTest::newRow("404 is no tasks") << false << 404 << R"({"message":"Not found"})" << "empty" << "";
        QTest::newRow("404 empties a list") << true << 404 << "" << "empty" << "";
        QTest::newRow("500") << false << 500 << R"({"message":"x"})" << "error" << "Server Error";
        QTest::newRow("500, a list on screen") << true << 500 << "" << "list" << "Server Error";
        // An empty 200 reply, and one without "success" and "message", carry the word "Success":
        // never shown as an error.
        QTest::newRow("empty 200") << false << 200 << "" << "error" << "Failed to load tasks.";
        QTest::newRow("200 without success or message") << false << 200 << R"({"data":[]})" << "error"
                                                        << "Failed to load tasks.";
        QTest::newRow("not JSON") << false << 200 << "<html>" << "error" << "Failed to load tasks: ";
        QTest::newRow("not an object") << false << 200 << "[1,2]" << "error" << "Failed to load tasks: ";
    }
    void aLoadsOutcome()
    {
        QFETCH(bool, earlier);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, shows);
        QFETCH(QString, error);
        // With an earlier list, the screen first loads the server's own list and the scripted
        // reply answers the reload; otherwise the scripted reply answers the first load.
        if (earlier)
            QVERIFY(open(700));
        world->server.script("tasks", reply(status, body.toStdString()));
        QVERIFY(earlier ? reload() : open(700));
        // A missing error is compared as an empty string, so the rows with no error expect "".
        const QString shownError = screen->errorMessage.value_or(QString());
        if (error.endsWith(QLatin1String(": ")))
            QVERIFY2(shownError.startsWith(error) && shownError.size() > error.size(), qPrintable(shownError));
        else
            QCOMPARE(shownError, error);
        // The error panel takes the list's place only when nothing is left to show.
        QCOMPARE(shown(QStringLiteral("taskErrorPanel")), shows == QLatin1String("error"));
        if (shows == QLatin1String("error"))
            QCOMPARE(find<QLabel>(QStringLiteral("taskErrorText"))->text(), shownError);
        QCOMPARE(shown(QStringLiteral("taskList")), shows != QLatin1String("error"));
        // Only the "list" outcome leaves rows in the model.
        QCOMPARE(screen->list()->taskModel()->rowCount() > 0, shows == QLatin1String("list"));
        if (shows == QLatin1String("empty")) {
            auto *none = screen->findChild<NoDataWidget *>();
            QVERIFY(none->isVisible());
            QCOMPARE(none->shownText(), QStringLiteral("No tasks found."));
            QVERIFY(!screen->selectedTask);
        }
        // Whatever the outcome, the loader is hidden once the load ends.
        QVERIFY(!screen->findChild<CustomLoader *>()->isVisible());
    }

    // A list too large to read on the UI thread is read where the reply is decoded; it shows
    // like any other, and one that does not read fails whole with the reader's error.
    void aLargeList_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable") << true;
        QTest::newRow("one row that is not a task") << false;
    }
    void aLargeList()
    {
        QFETCH(bool, readable);
        std::vector<std::string> rows;
        // 4000 rows, each with a long description, make the reply large.
        for (int i = 1; i <= 4000; ++i)
            rows.push_back(row(std::to_string(i), "Task number " + std::to_string(i), "1",
                               "A description long enough to make the list large"));
        if (!readable)
            rows.back() = "17";
        world->server.script("tasks", reply(200, list(rows)));
        QVERIFY(open(700));
        if (readable) {
            QCOMPARE(screen->tasks.size(), qsizetype(4000));
            QCOMPARE(screen->tasks.last()->title, Text(QStringLiteral("Task number 4000")));
            QVERIFY(!screen->errorMessage);
        } else {
            // Only the prefix is fixed; the rest is the reader's own message.
            QVERIFY2(screen->errorMessage.value_or(QString()).startsWith(QStringLiteral("Failed to load tasks: ")),
                     qPrintable(screen->errorMessage.value_or(QString())));
        }
    }

    void theErrorPanelsButtons()
    {
        // The failing reply is scripted for one request, so the retry gets the server's own list.
        world->server.script("tasks", reply(500, "", 1));
        QVERIFY(open(700));
        QVERIFY(shown(QStringLiteral("taskErrorPanel")));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("taskRetryButton")), Qt::LeftButton);
        QTRY_VERIFY(!screen->isLoading);
        // The retry button made the second GET.
        QCOMPARE(requestsTo("tasks"), size_t(2));
        QVERIFY(shown(QStringLiteral("taskList")));
        QVERIFY(!screen->errorMessage);

        // A failure with a list already on screen keeps the list and shows no panel.
        world->server.script("tasks", reply(500, "", 1));
        QVERIFY(reload());
        QVERIFY(shown(QStringLiteral("taskList"))); // the earlier list stays, without the error
        QVERIFY(!shown(QStringLiteral("taskErrorPanel")));

        world->server.script("tasks", reply(503, "", 1));
        // Scripted replies are used newest first, as the comments on the two reloads below show:
        // the empty 200 answers the first reload and the 503 the second.
        world->server.script("tasks", reply(200, list({}), 1));
        QVERIFY(reload()); // the list is now empty
        QVERIFY(reload()); // and this one fails: the panel
        // The panel shows now because no list is left to keep.
        QVERIFY(shown(QStringLiteral("taskErrorPanel")));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("taskViewLogsButton")), Qt::LeftButton);
        // The view-logs button navigates to the API-logs route, here the stub label.
        QCOMPARE(tk::nav().current(), RouteHelper::apiLogsScreen);
    }

    void theSelectionIsKeptByIdAcrossReloads()
    {
        const std::string a = row("11", "Alpha", "1"), b = row("12", "Beta", "2"), c = row("13", "Gamma", "3");
        world->server.script("tasks", reply(200, list({a, b, c})));
        QVERIFY(open());
        QCOMPARE(screen->selectedTask->id, Text(QStringLiteral("11")));
        // Row 2 is task 13, and its card alone shows as selected.
        tapRow(2);
        QCOMPARE(screen->selectedTask->id, Text(QStringLiteral("13")));
        QVERIFY(screen->list()->cardAt(2).isSelected);
        QVERIFY(!screen->list()->cardAt(0).isSelected);

        world->server.script("tasks", reply(200, list({c, a})));
        QVERIFY(reload());
        QCOMPARE(screen->selectedTask->id, Text(QStringLiteral("13")));
        // The selection is matched by id and re-pointed at the reloaded list's object, not kept as
        // the old one.
        QCOMPARE(screen->selectedTask, screen->tasks.first()); // the new list's object

        world->server.script("tasks", reply(200, list({b, a})));
        QVERIFY(reload());
        // When the selected id is missing from the new list, the first task is selected instead.
        QCOMPARE(screen->selectedTask->id, Text(QStringLiteral("12"))); // gone: the first

        world->server.script("tasks", reply(200, list({})));
        QVERIFY(reload());
        // An empty list leaves nothing selected, shows the placeholder and removes the inspector.
        QVERIFY(!screen->selectedTask);
        QVERIFY(shown(QStringLiteral("inspectorPlaceholder")));
        QVERIFY(!screen->inspector());
    }

    void theBreakpointIs960_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dual");
        // The two-pane layout starts at exactly 960 pixels wide.
        QTest::newRow("959") << 959 << false;
        QTest::newRow("960") << 960 << true;
    }
    void theBreakpointIs960()
    {
        QFETCH(int, width);
        QFETCH(bool, dual);
        QVERIFY(open(width));
        QCOMPARE(screen->isDualPane(), dual);
        QCOMPARE(shown(QStringLiteral("inspectorPane")), dual);
        if (dual) {
            // Five elevenths on the left, six on the right.
            const int left = find(QStringLiteral("taskList"))->parentWidget()->parentWidget()->width();
            const int right = find(QStringLiteral("inspectorPane"))->width();
            // The widths should stand in a 5:6 ratio. Since 6L - 5R moves by 6 per pixel on the
            // left and by 5 per pixel on the right, the tolerance of 11 allows about one pixel of
            // rounding on each side; for example, 440 and 528 give 2640 and 2640.
            QVERIFY2(std::abs(left * 6 - right * 5) <= 11, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        }
        tapRow(1);
        // In the single layout a tap opens the inspector as a bottom sheet, and the selection
        // stays on task 0.
        QCOMPARE(tk::nav().isBottomSheetOpen(), !dual);
        QCOMPARE(screen->selectedTask, dual ? screen->tasks.at(1) : screen->tasks.at(0));
        if (!dual) {
            auto *sheet = tk::nav().topOverlay()->findChild<TaskDetailsBottomSheet *>();
            QCOMPARE(sheet->task(), screen->tasks.at(1));
            // In the single layout no card is drawn as selected, even though a task is selected.
            QVERIFY(!screen->list()->cardAt(0).isSelected); // the single list shows no selection
        }
    }

    // Crossing the breakpoint keeps what the user typed and picked.
    void resizingKeepsTheSearchAndThePill()
    {
        QVERIFY(open(1280));
        screen->searchController->setText(QStringLiteral("schema"));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("filterPill:2")), Qt::LeftButton);
        const QStringList before = listedIds();
        // Going from 1280 to 700 crosses the breakpoint, and the screen rebuilds into the single
        // layout.
        tk::nav().view()->resize(700, 800);
        QTRY_VERIFY(!screen->isDualPane());
        QCOMPARE(find<QLineEdit>(QStringLiteral("taskSearchBox"))->text(), QStringLiteral("schema"));
        QCOMPARE(screen->statusFilter, QStringLiteral("2"));
        QCOMPARE(listedIds(), before);
        // Still a single GET: changing layout does not reload the list.
        QCOMPARE(requestsTo("tasks"), size_t(1));
    }

    // Task 4 has no status and counts as To Do under pill 1. Task 5 has status 5 and appears only
    // under All. The search is trimmed and lower-cased and looks in the title ("Print barcode
    // labels"), the assignee ("Sana Malik") and the raw description markup, which is why "strong"
    // finds task 5.
    void theSearchAndThePillsCombine_data()
    {
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << "all" << "" << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("To Do takes a task without status") << "1" << "" << QStringList{"1", "4"};
        QTest::newRow("Review") << "3" << "" << QStringList{"3"};
        QTest::newRow("status 5 only under All") << "4" << "" << QStringList{"6"};
        QTest::newRow("search trimmed and lower-cased") << "all" << "  BARCODE " << QStringList{"2", "5"};
        QTest::newRow("search in the assignee") << "all" << "sana" << QStringList{"3"};
        QTest::newRow("search in the markup") << "all" << "strong" << QStringList{"5"};
        QTest::newRow("search and pill") << "2" << "barcode" << QStringList{"2"};
        QTest::newRow("nothing passes") << "3" << "barcode" << QStringList{};
    }
    void theSearchAndThePillsCombine()
    {
        QFETCH(QString, pill);
        QFETCH(QString, search);
        world->server.script("tasks", reply(200, list({row("1", "Set up backups", "1"),
                                                       row("2", "Print barcode labels", "2"),
                                                       row("3", "Review layouts", "3", "", "Sana Malik"),
                                                       row("4", "Train supervisors", ""),
                                                       row("5", "Scanner rollout", "5", "<strong>Barcode</strong> guns"),
                                                       row("6", "Go live", "4")})));
        QVERIFY(open(700));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("filterPill:") + pill), Qt::LeftButton);
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("taskSearchBox")), search);
        // searchQuery holds the text as typed, spaces included; trimming and lower-casing only
        // happen when rows are matched.
        QCOMPARE(screen->searchQuery, search);
        QTEST(listedIds(), "listed");
        // The model and filteredTasks must agree row for row.
        QTEST(ids(screen->filteredTasks()), "listed");
        // The no-data widget shows exactly when the filter leaves nothing.
        QCOMPARE(screen->findChild<NoDataWidget *>()->isVisible(), screen->filteredTasks().isEmpty());
        QCOMPARE(shown(QStringLiteral("taskSearchClear")), !search.isEmpty());
        auto *chosen = find<QAbstractButton>(QStringLiteral("filterPill:") + pill);
        QStringList checked;
        for (FilterPill *p : screen->findChildren<FilterPill *>())
            if (p->isChecked())
                checked << p->statusId();
        QCOMPARE(checked, QStringList{pill});
        // Tapping the chosen pill again changes nothing; the clear button empties the search.
        QTest::mouseClick(chosen, Qt::LeftButton);
        QVERIFY(chosen->isChecked());
        QCOMPARE(screen->statusFilter, pill);
        if (!search.isEmpty()) {
            QTest::mouseClick(find<QAbstractButton>(QStringLiteral("taskSearchClear")), Qt::LeftButton);
            QCOMPARE(screen->searchQuery, QString());
            QCOMPARE(find<QLineEdit>(QStringLiteral("taskSearchBox"))->text(), QString());
        }
    }

    // What a screen reader does with a pill: its action chooses it, as a tap would.
    void aPillIsChosenThroughTheAccessibilityTree()
    {
        world->server.script("tasks", reply(200, list({row("1", "Alpha", "1"), row("2", "Beta", "2")})));
        QVERIFY(open(700));
        auto *pill = find<QAbstractButton>(QStringLiteral("filterPill:2"));
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(pill);
        // The pill's accessible name is the status title, not its id.
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("In Progress"));
        QVERIFY(node->actionInterface() && !node->actionInterface()->actionNames().isEmpty());
        node->actionInterface()->doAction(node->actionInterface()->actionNames().first());
        QTRY_COMPARE(screen->statusFilter, QStringLiteral("2"));
        QCOMPARE(listedIds(), QStringList{"2"});
        QVERIFY(!find<QAbstractButton>(QStringLiteral("filterPill:all"))->isChecked());
        // The pill's checked state is visible to the accessibility tree as well.
        QVERIFY(node->state().checked);
    }

    // In the wide layout a selection the filter hides stays in the right pane, and the empty
    // list says so in its own words.
    void aFilteredOutSelectionStays()
    {
        world->server.script("tasks", reply(200, list({row("1", "Alpha", "1"), row("2", "Beta", "2")})));
        QVERIFY(open());
        QCOMPARE(screen->selectedTask->id, Text(QStringLiteral("1")));
        // Pill 4 hides both tasks, whose statuses are 1 and 2.
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("filterPill:4")), Qt::LeftButton);
        QVERIFY(listedIds().isEmpty());
        // A list emptied by the filter uses this text, unlike "No tasks found." for a load that
        // returned nothing.
        QCOMPARE(screen->findChild<NoDataWidget *>()->shownText(), QStringLiteral("No matching tasks found."));
        QVERIFY(screen->inspector());
        // The selected task stays in the right pane even though no row shows it.
        QCOMPARE(screen->inspector()->task()->id, Text(QStringLiteral("1")));
    }

    // Another task gets a fresh inspector; so does every reload; the same one keeps its own.
    void theInspectorIsFreshForAnotherTaskAndAfterEveryReload()
    {
        QVERIFY(open());
        QPointer<TaskDetailsBottomSheet> first = screen->inspector();
        // Half-typed text marks the first inspector, so the test can tell whether it survives.
        first->noteController->setText(QStringLiteral("half-typed"));
        tapRow(0); // the selected task again
        // Tapping the selected task again keeps the same inspector and its text.
        QCOMPARE(screen->inspector(), first.data());
        tapRow(1);
        QPointer<TaskDetailsBottomSheet> second = screen->inspector();
        QVERIFY(second && second != first);
        QCOMPARE(second->task(), screen->tasks.at(1));
        // A task without a status opens with status "1".
        QCOMPARE(second->currentStatusId, screen->tasks.at(1)->statusId.value_or("1"));
        QCOMPARE(second->noteController->text(), QString());
        QVERIFY(!second->isUpdatingStatus && !second->isPosting);
        // The replaced inspector is destroyed, possibly later, so the QPointer is waited on until
        // it becomes null.
        QTRY_VERIFY(!first);
        QVERIFY(reload());
        // A reload builds a new inspector even though the task id is the same.
        QVERIFY(screen->inspector() && screen->inspector() != second.data());
        QCOMPARE(screen->inspector()->task()->id, screen->tasks.at(1)->id);
    }

    void theRightPanesCloseButtonClearsTheSelection()
    {
        QVERIFY(open());
        // The close button sits in the inspector's header row.
        auto *close = screen->inspector()->headerRow()->findChild<BottomSheetCloseButton *>();
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!screen->selectedTask);
        QVERIFY(shown(QStringLiteral("inspectorPlaceholder")));
        // Closing the pane only clears the selection; the route and the page stay the same.
        QCOMPARE(tk::nav().current(), RouteHelper::tasksScreen);
        QCOMPARE(tk::nav().currentPage(), screen);
        for (int r = 0; r < screen->list()->taskModel()->rowCount(); ++r)
            QVERIFY(!screen->list()->cardAt(r).isSelected);
    }

    // The road of the day: a status change in the right pane, one request, the reload shows it
    // on the selected card; then a note on the fresh inspector.
    void aStatusChangeInThePaneReloadsTheList()
    {
        QVERIFY(open());
        tapRow(2);
        const QString id = *screen->selectedTask->id;
        // Chip 3 is used unless the task is already in status 3, in which case chip 2; either way
        // the click is a real change.
        auto *review = screen->inspector()->findChild<StatusChip *>(QStringLiteral("statusChip:3"));
        if (screen->selectedTask->statusId == QStringLiteral("3"))
            review = screen->inspector()->findChild<StatusChip *>(QStringLiteral("statusChip:2"));
        const int to = review->statusId();
        QTest::mouseClick(review, Qt::LeftButton);
        // A confirmed change triggers a reload of the list, so a second GET is expected.
        QTRY_COMPARE(requestsTo("tasks"), size_t(2));
        QTRY_VERIFY(!screen->isLoading);
        QCOMPARE(requestsTo(("tasks/" + id + "/status").toStdString(), "POST"), size_t(1));
        QCOMPARE(screen->selectedTask->id, Text(id));
        // The selected card shows the new status from the reloaded list.
        QCOMPARE(screen->selectedTask->statusId, Text(QString::number(to)));
        const int selectedRow = int(screen->tasks.indexOf(screen->selectedTask));
        QVERIFY(screen->list()->cardAt(selectedRow).isSelected);
        QCOMPARE(screen->inspector()->currentStatusId, QString::number(to));
        // The reload replaced the inspector, so the fresh one is held through a QPointer in case
        // it is replaced again.
        const QPointer<TaskDetailsBottomSheet> inspector(screen->inspector());
        inspector->noteController->setText(QStringLiteral("Moved on"));
        inspector->postComment();
        QVERIFY(inspector->isPosting);
        // Whether the note reloads anything shows only once its reply has come.
        QTRY_VERIFY(inspector && !inspector->isPosting);
        QCOMPARE(requestsTo(("tasks/" + id + "/comment").toStdString(), "POST"), size_t(1));
        QCOMPARE(inspector->noteController->text(), QString()); // logged
        // A note triggers no reload: the GET count stays at 2.
        QCOMPARE(requestsTo("tasks"), size_t(2)); // a note reloads nothing
    }

    // A status change the server confirms only after the screen was left: the inspector still
    // tells its success and calls back, and nothing runs on the gone screen (no reload).
    void aChangeConfirmedAfterLeavingTouchesNoScreen_data()
    {
        // At 1280 the change is made in the right pane; at 700 it is made in the sheet opened from
        // a card.
        QTest::addColumn<int>("width");
        QTest::newRow("the right pane's inspector") << 1280;
        QTest::newRow("a card's inspector sheet") << 700;
    }
    void aChangeConfirmedAfterLeavingTouchesNoScreen()
    {
        QFETCH(int, width);
        world->server.script("tasks", reply(200, list({row("7", "Alpha", "1")})));
        // The gate holds the status reply until the test opens it, after the screen is gone.
        const auto gate = std::make_shared<devserver::ReplyGate>();
        devserver::ScriptedReply confirmed = reply(200, R"({"success":true,"message":"Updated"})");
        confirmed.gate = gate;
        world->server.script("tasks/7/status", confirmed);
        tk::nav().view()->resize(width, 800);
        tk::nav().view()->show();
        // The dashboard is put underneath first, so back() has a page to return to.
        tk::nav().offAll(RouteHelper::dashboardScreen);
        tk::nav().push(RouteHelper::tasksScreen);
        screen = qobject_cast<TasksScreen *>(tk::nav().currentPage());
        QVERIFY(screen);
        QTRY_VERIFY(!screen->isLoading);
        TaskDetailsBottomSheet *inspector = screen->inspector();
        // The narrow layout has no inspector in a pane, so tapping the row opens one as a sheet.
        if (!inspector) {
            tapRow(0);
            QVERIFY(tk::nav().isBottomSheetOpen());
            inspector = tk::nav().topOverlay()->findChild<TaskDetailsBottomSheet *>();
        }
        QVERIFY(inspector);
        QTest::mouseClick(inspector->findChild<StatusChip *>(QStringLiteral("statusChip:2")), Qt::LeftButton);
        // The POST has reached the server, where the gate now holds its reply.
        QTRY_COMPARE(requestsTo("tasks/7/status", "POST"), size_t(1));

        const QPointer<TasksScreen> left(screen);
        const QPointer<TaskDetailsBottomSheet> closed(inspector);
        // screen is cleared before leaving, so no helper touches the page once it is destroyed.
        screen = nullptr;
        QVERIFY(tk::nav().back());
        // Going back destroys both the screen and its inspector before the reply is released.
        QTRY_VERIFY(!left && !closed);
        gate->open();
        QTRY_VERIFY(tk::nav().currentSnackBar());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: Status updated to In Progress")});
        // Processing events lets any queued reload run before the requests are counted.
        QCoreApplication::processEvents();
        // Only the first load's GET: the late confirmation reloaded nothing.
        QCOMPARE(requestsTo("tasks"), size_t(1));
        QCOMPARE(tk::nav().current(), RouteHelper::dashboardScreen);
    }

    // Two loads overlap: the older reply arrives last and is dropped; the loader stays until
    // the newest has answered.
    void theNewestLoadWins()
    {
        QVERIFY(open());
        const std::string fresh = list({row("1", "Alpha", "3")});
        const std::string stale = list({row("1", "Alpha", "1")});
        // Per the comments below, the gated stale reply is scripted last and answers the first
        // load, while the fresh reply answers the second.
        world->server.script("tasks", reply(200, fresh, 1));
        devserver::ScriptedReply late = reply(200, stale, 1);
        const auto gate = std::make_shared<devserver::ReplyGate>();
        late.gate = gate; // held until the newer load has answered
        world->server.script("tasks", late); // answers the first of the two
        screen->loadTasks();
        // Waiting until the first load is at the server before starting the second fixes the order
        // in which the requests arrive.
        QTRY_COMPARE(requestsTo("tasks"), size_t(2)); // the first is at the server before the second
        screen->loadTasks();
        QTRY_VERIFY(!screen->isLoading);
        // Three GETs in all: the open, plus the two overlapping loads.
        QCOMPARE(requestsTo("tasks"), size_t(3));
        QCOMPARE(screen->tasks.size(), 1);
        QCOMPARE(screen->tasks.first()->statusId, Text(QStringLiteral("3")));
        // A new log entry is the signal that the held reply has finally been handled.
        const qsizetype logged = world->api->apiLogs.size();
        gate->open();
        QTRY_COMPARE(world->api->apiLogs.size(), logged + 1); // the late reply has come
        // The stale reply arrived last but was dropped: the status is still 3.
        QCOMPARE(screen->tasks.first()->statusId, Text(QStringLiteral("3")));
        QVERIFY(!screen->isLoading);
    }

    // Module names are matched exactly, so "Tasks" does not grant rights for "tasks". With no
    // service the button is offered; an administrator is offered it even with empty rights.
    void theNewTaskButtonFollowsTheRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no service") << "<none>" << false << true;
        QTest::newRow("create right") << R"({"tasks":{"create":true}})" << false << true;
        QTest::newRow("no create right") << R"({"tasks":{"read":true,"update":true}})" << false << false;
        QTest::newRow("Tasks is another module") << R"({"Tasks":{"create":true}})" << false << false;
        QTest::newRow("administrator") << "{}" << true << true;
    }
    void theNewTaskButtonFollowsTheRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, admin);
        QFETCH(bool, offered);
        if (rights != QLatin1String("<none>"))
            tk::registry().put(new PermissionService(world->store), true)
                ->savePermissions(boost::json::parse(rights.toStdString()), admin);
        devserver::ScriptedReply wait = reply(200, list({}), 1);
        const auto gate = std::make_shared<devserver::ReplyGate>();
        // The load is held open by the gate so the button can be checked while the loader shows.
        wait.gate = gate; // the loader stays until the test has looked at it
        world->server.script("tasks", wait);
        tk::nav().view()->resize(900, 700);
        tk::nav().view()->show();
        tk::nav().offAll(RouteHelper::tasksScreen);
        screen = qobject_cast<TasksScreen *>(tk::nav().currentPage());
        QTRY_VERIFY(screen->isLoading && screen->findChild<CustomLoader *>()->isVisible());
        QCOMPARE(shown(QStringLiteral("newTaskButton")), offered); // also while loading
        gate->open();
        QTRY_VERIFY(!screen->isLoading);
        QCOMPARE(shown(QStringLiteral("newTaskButton")), offered);
        if (offered) { // floating over the body, 16 from the corner, where a click reaches it
            auto *fab = find<CustomFAB>(QStringLiteral("newTaskButton"));
            // childAt at the button's centre returns the button itself, so no other widget covers
            // it.
            QCOMPARE(screen->childAt(fab->geometry().center()), fab);
            // QRect::bottom() is y + height - 1, hence the -1: the gap under the button is exactly
            // 16 pixels.
            QCOMPARE(screen->height() - fab->geometry().bottom() - 1, 16);
        }
    }

    // The screen's and the inspector's texts are looked up, and again at a change of language;
    // the create-task sheet opened then speaks the new language too.
    void theTextsFollowTheLanguage()
    {
        QVERIFY(open());
        auto &t = tk::Translations::instance();
        // The table is registered as "fr_US" while the language set is "fr"; the expectations
        // below require the French texts to be found all the same.
        t.addTable(QStringLiteral("fr_US"), {{QStringLiteral("New Task"), QStringLiteral("Nouvelle tâche")},
                                             {QStringLiteral("Review"), QStringLiteral("En revue")},
                                             {QStringLiteral("Workflow Status:"), QStringLiteral("État du flux :")},
                                             {QStringLiteral("Post"), QStringLiteral("Publier")},
                                             {QStringLiteral("Search tasks by title, assignee, or keyword..."),
                                              QStringLiteral("Rechercher...")},
                                             {QStringLiteral("Create Deliverable"), QStringLiteral("Créer le livrable")},
                                             {QStringLiteral("Major"), QStringLiteral("Majeure")}});
        t.setLanguage(QStringLiteral("fr"));
        // Every call fetches the inspector and the widgets anew and reads their current texts, so
        // the same lambda checks both languages.
        const auto texts = [this] {
            TaskDetailsBottomSheet *inspector = screen->inspector();
            QStringList captions;
            for (const QLabel *label : inspector->findChildren<QLabel *>())
                captions << label->text();
            return QStringList{find<CustomFAB>(QStringLiteral("newTaskButton"))->text(),
                               find<QAbstractButton>(QStringLiteral("filterPill:3"))->text(),
                               inspector->findChild<QAbstractButton *>(QStringLiteral("statusChip:3"))->text(),
                               inspector->findChild<QAbstractButton *>(QStringLiteral("taskNotePostButton"))->text(),
                               find<QLineEdit>(QStringLiteral("taskSearchBox"))->placeholderText(),
                               captions.contains(QStringLiteral("État du flux :")) ? QStringLiteral("caption") : QString()};
        };
        // Review appears twice, once on the filter pill and once on the inspector's chip.
        QCOMPARE(texts(), (QStringList{"Nouvelle tâche", "En revue", "En revue", "Publier", "Rechercher...", "caption"}));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("newTaskButton")), Qt::LeftButton);
        auto *sheet = tk::nav().topOverlay()->findChild<CreateTaskSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QAbstractButton *>(QStringLiteral("createTaskButton"))->text(),
                 QStringLiteral("Créer le livrable"));
        // The sheet's default priority, Major, also shows translated.
        QCOMPARE(sheet->findChild<CustomDropDownTextField *>()->currentText(), QStringLiteral("Majeure"));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("createTaskClose")), Qt::LeftButton);
        QTRY_VERIFY(!tk::nav().isBottomSheetOpen());

        // Once the tables are cleared and English is set, every text returns to its source, and
        // the caption check finds no French label.
        t.clear();
        t.setLanguage(QStringLiteral("en"));
        QCOMPARE(texts(), (QStringList{"New Task", "Review", "Review", "Post",
                                       "Search tasks by title, assignee, or keyword...", ""}));
    }

    // --- The create-task sheet ---------------------------------------------------------------

    void theCreateSheetOpensFresh()
    {
        QVERIFY(open(700));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("newTaskButton")), Qt::LeftButton);
        auto *sheet = tk::nav().topOverlay()->findChild<CreateTaskSheet *>();
        QVERIFY(sheet);
        // A new sheet starts at priority 2, shown as Major.
        QCOMPARE(sheet->priorityId, 2);
        QCOMPARE(sheet->findChild<CustomDropDownTextField *>()->currentText(), QStringLiteral("Major"));
        const qint64 ahead = QDateTime::currentDateTime().secsTo(sheet->deadline);
        // 604800 seconds is seven days; the 60-second margin covers the time between building the
        // sheet and this check.
        QVERIFY2(ahead > 604800 - 60 && ahead <= 604800, qPrintable(QString::number(ahead)));
        // The deadline box shows the date as yyyy-MM-dd.
        QCOMPARE(sheet->findChild<QAbstractButton *>(QStringLiteral("deadlineBox"))->text(),
                 QDate::currentDate().addDays(7).toString(QStringLiteral("yyyy-MM-dd")));
        sheet->titleController->setText(QStringLiteral("Typed"));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("createTaskClose")), Qt::LeftButton);
        QTRY_VERIFY(!tk::nav().isBottomSheetOpen());
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("newTaskButton")), Qt::LeftButton);
        sheet = tk::nav().topOverlay()->findChild<CreateTaskSheet *>();
        // Closing discards the sheet, so the next one opens with an empty title.
        QCOMPARE(sheet->titleController->text(), QString()); // the input was discarded
        QCOMPARE(requestsTo("tasks", "POST"), size_t(0));
    }

    void anEmptyTitleIsRefused()
    {
        // The sheet is built with an empty callback and never shown; submit is called directly.
        CreateTaskSheet sheet({});
        // A title of spaces only trims to nothing and is refused before any request.
        sheet.titleController->setText(QStringLiteral("   "));
        sheet.submit();
        QVERIFY(!sheet.isSubmitting);
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"error: Please provide a task title."});
        QTest::qWait(50);
        QCOMPARE(requestsTo("tasks", "POST"), size_t(0));
    }

    void theCreationSendsItsFields_data()
    {
        QTest::addColumn<QString>("objectives");
        QTest::addColumn<int>("priority");
        QTest::addColumn<std::string>("description");
        // The objectives are sent trimmed as the description field; empty objectives give an empty
        // description.
        QTest::newRow("objectives trimmed, Critical") << "  Label every bin.  " << 3 << std::string("Label every bin.");
        QTest::newRow("no objectives, Minor") << "" << 1 << std::string("");
    }
    void theCreationSendsItsFields()
    {
        QFETCH(QString, objectives);
        QFETCH(int, priority);
        QFETCH(std::string, description);
        int created = 0;
        auto *sheet = new CreateTaskSheet([&] { ++created; });
        // showOverlay returns a handle that is used below to check the sheet has closed.
        const int overlay = tk::nav().showOverlay(tk::OverlayKind::BottomSheet, sheet);
        sheet->titleController->setText(QStringLiteral("  Print shelf labels "));
        sheet->objectivesController->setText(objectives);
        auto *priorityBox = sheet->findChild<CustomDropDownTextField *>();
        // setCurrentIndex does not emit activated, which QComboBox only does on user interaction,
        // so the signal is emitted by hand to reach the sheet's handler.
        priorityBox->setCurrentIndex(priorityBox->findData(priority));
        emit priorityBox->activated(priorityBox->currentIndex());
        QCOMPARE(sheet->priorityId, priority);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("createTaskButton")), Qt::LeftButton);
        QVERIFY(sheet->isSubmitting);
        QTRY_COMPARE(created, 1);
        const auto sent = world->server.requestsTo("tasks");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].method, std::string("POST"));
        const std::string deadline = QDate::currentDate().addDays(7).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        // The title is sent trimmed, the deadline is seven days from today, and project_id is
        // always "0".
        QCOMPARE(sent[0].form, (devserver::Fields{{"title", "Print shelf labels"},
                                                  {"description", description},
                                                  {"priority_id", std::to_string(priority)},
                                                  {"deadline", deadline},
                                                  {"project_id", "0"}}));
        // The sheet closes itself after a successful creation.
        QVERIFY(!tk::nav().isOverlayOpen(overlay));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Deliverable task created successfully!"});
    }

    // For a creation, an empty 200 counts as success, unlike a status change or a note. A refusal
    // shows the server's message, or "Failed to create task." when there is none; a 500 shows
    // "Server Error". A message that is not a string gives the "Error creating task: " prefix,
    // even with a 201.
    void theCreationsOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("201") << 201 << R"({"success":true,"message":"Task created."})"
                             << "success: Deliverable task created successfully!";
        QTest::newRow("empty 200 counts as success") << 200 << "" << "success: Deliverable task created successfully!";
        QTest::newRow("200 false with message") << 200 << R"({"success":false,"message":"Duplicate title."})"
                                                << "error: Duplicate title.";
        QTest::newRow("200 false without") << 200 << R"({"success":false})" << "error: Failed to create task.";
        QTest::newRow("422") << 422 << R"({"success":false,"message":"The title field is required."})"
                             << "error: The title field is required.";
        QTest::newRow("500") << 500 << "" << "error: Server Error";
        QTest::newRow("not JSON") << 200 << "<html>" << "error: Error creating task: ";
        QTest::newRow("message not text") << 201 << R"({"success":false,"message":["a"]})"
                                          << "error: Error creating task: ";
    }
    void theCreationsOutcome()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, snack);
        QVERIFY(open(700));
        // Only the creation is scripted: the reload after a success takes the route's own list.
        world->server.script("tasks", reply(status, body.toStdString(), 1));
        const bool ok = snack.startsWith(QLatin1String("success"));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("newTaskButton")), Qt::LeftButton);
        auto *sheet = tk::nav().topOverlay()->findChild<CreateTaskSheet *>();
        // A successful creation closes and destroys the sheet, so it is watched through a
        // QPointer.
        const QPointer<CreateTaskSheet> alive(sheet);
        sheet->titleController->setText(QStringLiteral("Count the stock"));
        sheet->submit();
        QTRY_VERIFY(!alive || !alive->isSubmitting);
        const QList<Snack> snacks = takeSnacks();
        QCOMPARE(snacks.size(), 1);
        // The snack is rebuilt as "kind: message" to match the data column.
        const QString shown = snacks[0].kind + QStringLiteral(": ") + snacks[0].message;
        if (snack.endsWith(QLatin1String(": ")))
            QVERIFY2(shown.startsWith(snack) && shown.size() > snack.size(), qPrintable(shown));
        else
            QCOMPARE(shown, snack);
        // On failure the sheet stays open, with its title kept.
        QCOMPARE(tk::nav().isBottomSheetOpen(), !ok);
        if (ok) {
            // A success triggers a reload, the second GET to tasks.
            QTRY_COMPARE(requestsTo("tasks"), size_t(2)); // the list reloads
        } else {
            QCOMPARE(alive->titleController->text(), QStringLiteral("Count the stock"));
            QTest::qWait(50);
            // A failure triggers no reload.
            QCOMPARE(requestsTo("tasks"), size_t(1));
        }
    }

    void aCreatedTaskShowsInTheList()
    {
        QVERIFY(open());
        const qsizetype before = screen->tasks.size();
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("newTaskButton")), Qt::LeftButton);
        auto *sheet = tk::nav().topOverlay()->findChild<CreateTaskSheet *>();
        sheet->titleController->setText(QStringLiteral("Count the stock"));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("createTaskButton")), Qt::LeftButton);
        // With nothing scripted, the server stores the task, and the reload lists it last with
        // status 1.
        QTRY_COMPARE(screen->tasks.size(), before + 1);
        QTRY_VERIFY(!screen->isLoading);
        QCOMPARE(screen->tasks.last()->title, Text(QStringLiteral("Count the stock")));
        QCOMPARE(screen->tasks.last()->statusId, Text(QStringLiteral("1")));
    }

    void theDeadlinePickerOffersItsDays()
    {
        CreateTaskSheet sheet({});
        const QDateTime now = QDateTime::currentDateTime();
        // Pickable dates begin 30 days before now and end at a fixed last date.
        QCOMPARE(CreateTaskSheet::firstPickableDate(now), now.date().addDays(-30));
        QCOMPARE(CreateTaskSheet::lastPickableDate(), QDate(2035, 1, 1));
        // pickDeadline opens a CalendarDialog as the top overlay, starting on the current
        // deadline.
        sheet.pickDeadline();
        auto *picker = qobject_cast<CalendarDialog *>(tk::nav().topOverlay());
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->selectedDate(), sheet.deadline.date());
        QCOMPARE(picker->calendar()->minimumDate(), now.date().addDays(-30));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2035, 1, 1));
        const QDate chosen = now.date().addDays(20);
        // activated stands in for a user choosing a day, 20 days ahead; the deadline changes to
        // it.
        emit picker->calendar()->activated(chosen);
        QTRY_COMPARE(sheet.deadline.date(), chosen);

        // Opened again it starts on the chosen day; a date too far back cannot be picked, and
        // a cancelled picker leaves the deadline.
        sheet.pickDeadline();
        picker = qobject_cast<CalendarDialog *>(tk::nav().topOverlay());
        QCOMPARE(picker->calendar()->selectedDate(), chosen);
        // A day 31 days back is below the calendar's minimum, so the dialog stays open.
        emit picker->calendar()->activated(now.date().addDays(-31));
        QVERIFY(tk::nav().isDialogOpen());
        QTest::mouseClick(picker->findChild<QAbstractButton *>(QStringLiteral("datePickerCancel")), Qt::LeftButton);
        QTRY_VERIFY(!tk::nav().isDialogOpen());
        // Posted events are flushed so that any late deadline change would land before the final
        // check.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(sheet.deadline.date(), chosen);
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test.
QTEST_MAIN(TasksScreenTest)
#include "test_tasks_screen.moc"
