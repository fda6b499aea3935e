#include "core/route/route_helper.h"

#include "view/screens/hub/command_hub_screen.h"

RouteHelper::RouteHelper()
{
    routes.append({dashboardScreen, &CommandHubScreen::build});
    routes.append({hubScreen, &CommandHubScreen::build});
}

tk::RouteTable RouteHelper::table() const
{
    tk::RouteTable t;
    for (const auto &[name, builder] : routes)
        t.insert(name, builder);
    return t;
}
