// The changelog behind "What's New": public, like the privacy page.

#include "../modules.h"

#include <boost/json.hpp>

namespace devserver {

void registerChangelogRoutes(Routes &routes, Data &)
{
    routes.get(
        "changelog",
        [](const Request &, Data &) {
            return Reply::json({{"success", true}, {"message", "Changelog"}, {"data", fixture("changelog.json")}});
        },
        Access::Public);
}

} // namespace devserver
