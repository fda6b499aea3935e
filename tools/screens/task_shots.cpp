// The tasks screen: the list and the inspector side by side (the wide run) and the single list
// (the narrow one), a task picked further down, the inspector in its bottom sheet, the
// create-task sheet, a search that finds nothing, and the error panel.
//
// Where a state exists only on one side of the 960 breakpoint, the other run takes the window
// to the breakpoint's edge (960 for the dual pane, 959 for the sheet).

#include "shots.h"

#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "view/screens/task/task_list.h"
#include "view/screens/task/tasks_screen.h"

#include <QAbstractButton>

namespace {

TasksScreen *openTasks(shots::Context &ctx, int width = 0)
{
    ctx.signIn(QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
    QWidget *window = ctx.window();
    if (width)
        window->resize(width, ctx.size.height());
    ctx.open(QStringLiteral("/tasks_screen"));
    ctx.waitForContent();
    return qobject_cast<TasksScreen *>(tk::nav().currentPage());
}

void tapRow(TasksScreen *screen, int row)
{
    if (screen && screen->list()->taskModel()->rowCount() > row)
        emit screen->list()->tapped(row);
}

} // namespace

NORVEX_SCREEN_SHOT(tasks, "tasks", "/tasks_screen")
{
    openTasks(ctx);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(tasksSelected, "tasks-selected")
{
    TasksScreen *screen = openTasks(ctx, ctx.size.width() < TasksScreen::dualPaneFrom ? TasksScreen::dualPaneFrom : 0);
    tapRow(screen, 2);
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(tasksInspectorSheet, "tasks-inspector-sheet")
{
    TasksScreen *screen = openTasks(ctx, ctx.size.width() >= TasksScreen::dualPaneFrom ? TasksScreen::dualPaneFrom - 1 : 0);
    tapRow(screen, 1);
    ctx.settle(400);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(tasksCreateSheet, "tasks-create-sheet")
{
    TasksScreen *screen = openTasks(ctx);
    if (screen)
        screen->_showCreateTaskModal();
    ctx.settle(400);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(tasksNoMatch, "tasks-no-match")
{
    TasksScreen *screen = openTasks(ctx);
    if (screen) {
        if (auto *pill = screen->findChild<QAbstractButton *>(QStringLiteral("filterPill:3")))
            pill->click();
        screen->searchController->setText(QStringLiteral("payroll"));
    }
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(tasksError, "tasks-error")
{
    devserver::ScriptedReply failure;
    failure.status = 500;
    failure.body = R"({"success":false,"message":"The task service is not answering."})";
    ctx.world.server.script("tasks", failure);
    openTasks(ctx);
    return ctx.window();
}
