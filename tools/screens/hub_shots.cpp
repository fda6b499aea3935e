// The command hub: the demo staff user's hub wide and narrow, the rail collapsed, the drawer
// open, a search that matches nothing, the administrator's hub with every pillar at full
// height, figures beyond any count (also in Arabic), and a dashboard that could not be read.
//
// Where a state exists only on one side of the 800 breakpoint, the other run of the shot takes
// the window to the breakpoint's edge instead (800 for the rail and the search, 799 for the
// drawer), so both pictures show the state.

#include "shots.h"

#include "support/test_support.h"
#include "view/screens/hub/command_hub_screen.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Signs in through the sign-in controller against the shot's server, as a user would: the
// session keys are stored and the hub opens on "/dashboard_screen".
CommandHubScreen *signInToHub(shots::Context &ctx, const QString &email, const QString &password, QSize size = {})
{
    QWidget *window = ctx.window();
    if (size.isValid())
        window->resize(size);
    ctx.signInThroughApp(email, password);
    return window->findChild<CommandHubScreen *>();
}

CommandHubScreen *staffHub(shots::Context &ctx, QSize size = {})
{
    return signInToHub(ctx, QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"), size);
}

void click(CommandHubScreen *hub, const QString &name)
{
    if (auto *button = hub ? hub->findChild<QAbstractButton *>(name) : nullptr)
        button->click();
}

} // namespace

NORVEX_SCREEN_SHOT(hubStaff, "hub", "/dashboard_screen")
{
    staffHub(ctx);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(hubRailCollapsed, "hub-rail-collapsed")
{
    CommandHubScreen *hub = staffHub(ctx, ctx.narrow() ? QSize(800, ctx.size.height()) : QSize());
    click(hub, QStringLiteral("railToggle"));
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(hubDrawer, "hub-drawer")
{
    CommandHubScreen *hub = staffHub(ctx, ctx.narrow() ? QSize() : QSize(799, ctx.size.height()));
    click(hub, QStringLiteral("menuButton"));
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(hubSearchNoMatch, "hub-search-no-match")
{
    CommandHubScreen *hub = staffHub(ctx, ctx.narrow() ? QSize(800, ctx.size.height()) : QSize());
    if (auto *field = hub ? hub->findChild<QLineEdit *>(QStringLiteral("hubSearchField")) : nullptr) {
        field->setFocus();
        field->setText(QStringLiteral("payroll"));
    }
    ctx.settle(300);
    return ctx.window();
}

NORVEX_SCREEN_SHOT(hubAdmin, "hub-admin", "/hub_screen")
{
    CommandHubScreen *hub = signInToHub(ctx, QStringLiteral("admin@norvex.example"), QStringLiteral("Admin@2026"));
    auto *scroll = hub ? hub->findChild<QScrollArea *>(QStringLiteral("hubScroll")) : nullptr;
    if (!scroll)
        return ctx.window();
    // Tall enough for every pillar: grown by what is still left to scroll.
    for (int i = 0; i < 4 && scroll->verticalScrollBar()->maximum() > 0; ++i) {
        ctx.window()->resize(ctx.size.width(), ctx.window()->height() + scroll->verticalScrollBar()->maximum());
        ctx.settle(200);
    }
    return ctx.window();
}

namespace {

// The staff user's hub with a dashboard whose figures no 64-bit count holds.
void largeFigures(shots::Context &ctx)
{
    devserver::ScriptedReply reply;
    reply.body = R"({"success": true, "data": {"user_type": "staff", "role_title": "Project Manager",
                     "modules": ["all"], "widgets": {"due": 1234567890123456789012345678901234567890,
                     "payments": "98765432109876543210987654321", "project_count": 123456789012345678901}}})";
    ctx.world.server.script("dashboard", reply);
    staffHub(ctx);
    ctx.settle(300);
}

} // namespace

NORVEX_OVERLAY_SHOT(hubLargeFigures, "hub-large-figures")
{
    largeFigures(ctx);
    return ctx.window();
}

// The dashboard reply could not be read: the hub as the stored session left it, and the snack
// bar that says so.
NORVEX_OVERLAY_SHOT(hubFailedLoad, "hub-failed-load")
{
    ctx.world.server.script("dashboard", testing::reply(200, R"({"success": true, "data": [1]})"));
    staffHub(ctx);
    ctx.settle(1200); // the snack bar's entry
    return ctx.window();
}
