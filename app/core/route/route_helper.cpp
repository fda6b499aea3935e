#include "core/route/route_helper.h"

#include "view/screens/login/login_screen.h"
#include "view/screens/onboard/on_board_intro_screen.h"
#include "view/screens/splash/splash_screen.h"

RouteHelper::RouteHelper()
{
    routes = {
        {splashScreen, [](const QVariant &) -> QWidget * { return new SplashScreen; }},
        {onboardScreen, [](const QVariant &) -> QWidget * { return new OnBoardIntroScreen; }},
        {loginScreen, [](const QVariant &) -> QWidget * { return new LoginScreen; }},
    };
}

tk::RouteTable RouteHelper::table() const
{
    tk::RouteTable t;
    for (const auto &[name, builder] : routes)
        t.insert(name, builder);
    return t;
}
