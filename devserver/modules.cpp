#include "modules.h"

namespace devserver {

void registerAllRoutes(Routes &routes, Data &data)
{
    registerSessionRoutes(routes, data);
}

} // namespace devserver
