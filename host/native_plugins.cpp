/*
 * Gives each native plug-in the registrar that the engine issues under that plug-in's name, so the
 * plug-in can attach itself to that engine.
 */
#include "native_plugins.h"

#include "norvex/plugins/connectivity.h"
#include "norvex/plugins/file_selector.h"
#include "norvex/plugins/url_launcher.h"
#include "norvex/plugins/utility.h"

namespace norvex::host {

void registerNativePlugins(NorvexEngineRef engine)
{
    // The four calls keep the order that the header states.
    NorvexConnectivityPluginRegister(NorvexEngineGetPluginRegistrar(engine, NORVEX_CONNECTIVITY_PLUGIN));
    NorvexFileSelectorPluginRegister(NorvexEngineGetPluginRegistrar(engine, NORVEX_FILE_SELECTOR_PLUGIN));
    NorvexUtilityPluginRegister(NorvexEngineGetPluginRegistrar(engine, NORVEX_UTILITY_PLUGIN));
    NorvexUrlLauncherPluginRegister(NorvexEngineGetPluginRegistrar(engine, NORVEX_URL_LAUNCHER_PLUGIN));
}

} // namespace norvex::host
