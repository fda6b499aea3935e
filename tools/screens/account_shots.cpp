// Account and settings: registration (with its messages), password reset, the settings menu for
// a staff user and a customer, "What's New", the language sheet, the legacy overview and its
// drawer, the profile and the diagnostics log with successful and failed calls.

#include "shots.h"

#include "core/route/route_helper.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "view/screens/api_logs/api_logs_screen.h"
#include "view/screens/home/home_screen.h"
#include "view/screens/hub/hub_drawer.h"
#include "view/screens/menu/menu_screen.h"
#include "view/screens/registration/registration_screen.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Signs in with the given account through the app's own flow, then pushes the settings route. It
// returns the top page as a MenuScreen, or null if the page is of another type; callers that use
// the result check for null.
MenuScreen *menuOf(shots::Context &ctx, const QString &email, const QString &password)
{
    // The hub registers the session's controller the menu reads.
    ctx.signInThroughApp(email, password);
    tk::nav().push(RouteHelper::settingsScreen);
    // Waits before reading currentPage(), so the pushed page is the one returned.
    ctx.settle(300);
    return qobject_cast<MenuScreen *>(tk::nav().currentPage());
}

// The staff account that the settings shots share.
MenuScreen *staffMenu(shots::Context &ctx)
{
    return menuOf(ctx, QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
}

} // namespace

NORVEX_SCREEN_SHOT(registration, "registration", "/registration_screen")
{
    // The other single-screen shots follow this pattern too: open the route, wait for content,
    // then return ctx.window().
    ctx.open(RouteHelper::registrationScreen);
    ctx.waitForContent();
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(registrationMessages, "registration-messages")
{
    ctx.open(RouteHelper::registrationScreen);
    ctx.waitForContent();
    if (auto *screen = qobject_cast<RegistrationScreen *>(tk::nav().currentPage())) {
        // Chooses the personal tile before validating, so the messages belong to that form.
        screen->findChild<QAbstractButton *>(QStringLiteral("personalTile"))->click();
        // Validating the untouched form makes its messages appear.
        screen->accountForm()->formKey.validate();
        // The foot of the form: the agreement row, the button and the sign-in link.
        ctx.settle(200);
        // Scrolls to the bottom only after the settle, so the maximum reflects the form with its
        // messages in place.
        if (auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("registrationScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    ctx.settle(300);
    return ctx.window();
}

NORVEX_SCREEN_SHOT(forgotPassword, "forgot-password", "/forgot_password_screen")
{
    // Opens login first and then pushes forgot-password onto it.
    ctx.open(RouteHelper::loginScreen);
    tk::nav().push(RouteHelper::forgotPasswordScreen);
    ctx.settle(300);
    return ctx.window();
}

NORVEX_SCREEN_SHOT(settingsStaff, "settings", "/settings_screen")
{
    // The returned menu is not needed; reaching the screen is enough for this shot.
    staffMenu(ctx);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(settingsClient, "settings-client")
{
    menuOf(ctx, QStringLiteral("client@norvex.example"), QStringLiteral("Client@2026"));
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(settingsChangelog, "settings-whats-new")
{
    // The sheet is opened only when the menu was found. The wait ends once the navigator reports
    // an open bottom sheet, and the settle then follows.
    if (MenuScreen *menu = staffMenu(ctx)) {
        menu->_showChangelog();
        ctx.waitUntil([] { return tk::nav().isBottomSheetOpen(); });
    }
    ctx.settle(400);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(settingsLanguage, "settings-language")
{
    if (MenuScreen *menu = staffMenu(ctx))
        menu->_openLanguageSheet();
    ctx.settle(400);
    return ctx.window();
}

NORVEX_SCREEN_SHOT(legacyOverview, "legacy-overview", "/legacy_overview_screen")
{
    ctx.signIn(QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
    ctx.open(RouteHelper::legacyOverviewScreen);
    ctx.waitForContent();
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(legacyOverviewDrawer, "legacy-overview-drawer")
{
    ctx.signIn(QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
    ctx.open(RouteHelper::legacyOverviewScreen);
    ctx.waitForContent();
    // Opens the drawer only if the top page is a HomeScreen; the longer settle follows the open.
    if (auto *screen = qobject_cast<HomeScreen *>(tk::nav().currentPage()))
        screen->drawer()->open();
    ctx.settle(500);
    return ctx.window();
}

NORVEX_SCREEN_SHOT(profile, "profile", "/profile_screen")
{
    ctx.signIn(QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
    ctx.open(RouteHelper::profileScreen);
    ctx.waitForContent();
    return ctx.window();
}

namespace {
// A session's worth of calls: the hub's own requests, and a few that failed.
void someCalls(shots::Context &ctx)
{
    // Signing in through the app is what produces the hub's own logged requests.
    ctx.signInThroughApp(QStringLiteral("staff@norvex.example"), QStringLiteral("Staff@2026"));
    auto *api = tk::registry().find<ApiClient>();
    const QString base = UrlContainer::baseUrl();
    // Adds four entries by hand, with codes 408, 201, 500 and 0, so the log also shows failures
    // and an empty body.
    api->_recordLog(QStringLiteral("Request timeout (25s)"), 25003, QStringLiteral("get"), 408, base + QStringLiteral("tickets"));
    api->_recordLog(QStringLiteral("{\"success\": true, \"data\": {\"clocked_in\": true}}"), 188, QStringLiteral("post"),
                    201, base + QStringLiteral("attendance/log_time"));
    api->_recordLog(QStringLiteral("<html><body><h1>502 Bad Gateway</h1></body></html>"), 97, QStringLiteral("get"), 500,
                    base + QStringLiteral("invoices"));
    api->_recordLog(QString(), 12, QStringLiteral("get"), 0, base + QStringLiteral("pos/items"));
}
} // namespace

NORVEX_SCREEN_SHOT(apiLogs, "api-logs", "/api_logs_screen")
{
    someCalls(ctx);
    // Pushed after the entries are recorded, so the screen lists all of them.
    tk::nav().push(RouteHelper::apiLogsScreen);
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(apiLogsErrorsOnly, "api-logs-errors-only")
{
    someCalls(ctx);
    tk::nav().push(RouteHelper::apiLogsScreen);
    if (auto *screen = qobject_cast<ApiLogsScreen *>(tk::nav().currentPage()))
        screen->toggleErrorsOnly();
    ctx.settle(300);
    return ctx.window();
}
