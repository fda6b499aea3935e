#include "core/route/route_helper.h"

RouteHelper::RouteHelper()
{
}

tk::RouteTable RouteHelper::table() const
{
    tk::RouteTable t;
    for (const auto &[name, builder] : routes)
        t.insert(name, builder);
    return t;
}
