// The road in: splash, onboarding, sign-in and the server dialog.

#include "shots.h"

#include "core/utils/settings_keys.h"
#include "support/test_support.h"
#include "data/controller/login/login_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/widgets/page_view.h"
#include "view/components/form.h"
#include "view/screens/login/login_screen.h"
#include "view/screens/onboard/on_board_intro_screen.h"

#include <QApplication>
#include <QWidget>

NORVEX_SCREEN_SHOT(splash, "splash", "/splash_screen")
{
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/splash_screen"));
    // Held on the splash: the picture shows the screen, not where it leads.
    tk::registry().find<SplashController>()->routingDelayMs = 60000;
    // 300 ms is far below the 60000 ms delay, so the picture is taken before any routing.
    ctx.settle(300);
    return w;
}

NORVEX_SCREEN_SHOT(onboarding, "onboarding", "/onboard_screen")
{
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/onboard_screen"));
    ctx.settle(300);
    return w;
}

// Shares the onboard route with the screen shot above, so it claims no route. It jumps the pager
// to page 2 and settles 500 ms so the page change shows.
NORVEX_OVERLAY_SHOT(onboardingLast, "onboarding-last-page")
{
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/onboard_screen"));
    auto *screen = qobject_cast<OnBoardIntroScreen *>(tk::nav().currentPage());
    screen->pagerKey->jumpToPage(2);
    ctx.settle(500);
    return w;
}

NORVEX_SCREEN_SHOT(login, "login", "/login_screen")
{
    // The tenant slug is written to the run's settings store before the window and route exist, so
    // it is in place when the login screen is opened.
    ctx.world.store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/login_screen"));
    ctx.settle(300);
    return w;
}

NORVEX_OVERLAY_SHOT(loginValidation, "login-validation")
{
    // Registration is disabled in the store before opening. validate() is then called on the form
    // as opened, with nothing typed.
    ctx.world.store->setString(SettingsKeys::disableRegistration, QStringLiteral("1"));
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/login_screen"));
    ctx.settle(200);
    qobject_cast<LoginScreen *>(tk::nav().currentPage())->formKey.validate();
    ctx.settle(300);
    return w;
}

NORVEX_OVERLAY_SHOT(serverDialog, "login-server-dialog")
{
    ctx.world.store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/login_screen"));
    ctx.settle(200);
    qobject_cast<LoginScreen *>(tk::nav().currentPage())->_showWorkspaceServerDialog();
    ctx.settle(300);
    return w;
}

NORVEX_OVERLAY_SHOT(loginCredentialWait, "login-credential-wait")
{
    QWidget *w = ctx.window();
    ctx.open(QStringLiteral("/login_screen"));
    ctx.settle(200);
    // The controller's flags are set directly and notify() is called, so the screen redraws in the
    // waiting state without any real submission.
    auto *controller = tk::registry().find<LoginController>();
    controller->isSubmitLoading = true;
    controller->isWaitingForCredentials = true;
    controller->notify();
    ctx.settle(300);
    return w;
}

// The server dialog with its "Save Server" reached by Tab.
NORVEX_OVERLAY_SHOT(serverDialogKeyboard, "login-server-dialog-keyboard")
{
    // Reuses serverDialog to reach the open dialog. The window is made active, waiting up to 2000
    // ms, before focus is set. If the save button is not found, the dialog is still returned
    // without that focus.
    QWidget *w = serverDialog(ctx);
    QApplication::setActiveWindow(w);
    ctx.waitUntil([w] { return w->isActiveWindow(); }, 2000);
    w->setAttribute(Qt::WA_KeyboardFocusChange);
    if (auto *save = w->findChild<QWidget *>(QStringLiteral("serverSaveButton")))
        save->setFocus(Qt::TabFocusReason);
    ctx.settle(300);
    return w;
}
