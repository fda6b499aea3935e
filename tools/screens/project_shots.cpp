// The projects: the list (the default shot of its route) and the details of project 1 on each
// of its tabs, for a staff user (all four tabs) and for a client whose stored switches show
// the tasks but not the overview; and a project whose details cannot be read ("Retry").

#include "shots.h"

#include "core/utils/settings_keys.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/widgets/swipe_tabs.h"
#include "view/screens/project/project_details_screen.h"

namespace {

QWidget *details(shots::Context &ctx, bool staff, int tab)
{
    if (staff) {
        ctx.signIn(QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
        ctx.world.store->setString(SettingsKeys::userType, QStringLiteral("staff"));
    } else {
        ctx.signIn(QStringLiteral("client@norvex.example"), QStringLiteral("Client@2026"));
        ctx.world.store->setString(SettingsKeys::userType, QStringLiteral("client"));
        ctx.world.store->setString(SettingsKeys::clientCanViewTasks, QStringLiteral("1"));
        ctx.world.store->setString(SettingsKeys::clientCanViewOverview, QStringLiteral("0"));
    }
    ctx.open(QStringLiteral("/project_details_screen"), QStringLiteral("1"));
    ctx.waitForContent();
    if (auto *screen = qobject_cast<ProjectDetailsScreen *>(tk::nav().currentPage()); screen && tab > 0) {
        screen->tabs()->setCurrentIndex(tab);
        ctx.waitForContent();
        ctx.settle(600); // the pictures of the comments come over the network
    }
    return ctx.window();
}

} // namespace

NORVEX_SCREEN_SHOT(projectOverview, "project-details-overview", "/project_details_screen")
{
    return details(ctx, true, 0);
}

NORVEX_OVERLAY_SHOT(projectTasks, "project-details-tasks")
{
    return details(ctx, true, 1);
}

NORVEX_OVERLAY_SHOT(projectComments, "project-details-comments")
{
    return details(ctx, true, 2);
}

NORVEX_OVERLAY_SHOT(projectInvoices, "project-details-invoices")
{
    return details(ctx, true, 3);
}

NORVEX_OVERLAY_SHOT(projectClientTasks, "project-details-client-tasks")
{
    return details(ctx, false, 0);
}

NORVEX_OVERLAY_SHOT(projectClientInvoices, "project-details-client-invoices")
{
    return details(ctx, false, 2);
}

NORVEX_OVERLAY_SHOT(projectRetry, "project-details-retry")
{
    ctx.signIn();
    ctx.world.server.script("projects/1", testing::reply(500, ""));
    ctx.open(QStringLiteral("/project_details_screen"), QStringLiteral("1"));
    ctx.waitForContent();
    return ctx.window();
}
