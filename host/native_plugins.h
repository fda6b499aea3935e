#pragma once

#include "norvex/engine.h"

namespace norvex::host {

// Registers the native plug-ins with the engine: connectivity, file selection, utility and URL
// launching, in this order.
void registerNativePlugins(NorvexEngineRef engine);

} // namespace norvex::host
