#pragma once
// The modules of the local workspace server. Each adds its routes and seeds its data; add a
// new module's function here and in modules.cpp.

#include "server.h"

namespace devserver {

void registerAllRoutes(Routes &routes, Data &data);

void registerSessionRoutes(Routes &routes, Data &data);

} // namespace devserver
