// The command hub: the demo staff user's hub wide and narrow, the rail collapsed, the drawer
// open, a search that matches nothing, and the administrator's hub with every pillar at full
// height.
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
