// Stand-ins of the four plug-in libraries for the Windows check: each answers its channel's
// calls with "not implemented". Built once per plug-in, selected by NORVEX_STAND_IN_<NAME>.

#include "norvex/plugins/connectivity.h"
#include "norvex/plugins/file_selector.h"
#include "norvex/plugins/url_launcher.h"
#include "norvex/plugins/utility.h"

namespace {

void notImplemented(NorvexMethodCallRef call, const char *, const char *, void *)
{
    NorvexMethodCallRespondNotImplemented(call);
}

} // namespace

#if defined(NORVEX_STAND_IN_CONNECTIVITY)
void NorvexConnectivityPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_CONNECTIVITY_CHANNEL, notImplemented, nullptr);
}
#elif defined(NORVEX_STAND_IN_FILE_SELECTOR)
void NorvexFileSelectorPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_FILE_SELECTOR_CHANNEL, notImplemented, nullptr);
}
#elif defined(NORVEX_STAND_IN_UTILITY)
void NorvexUtilityPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_UTILITY_CHANNEL, notImplemented, nullptr);
}
#elif defined(NORVEX_STAND_IN_URL_LAUNCHER)
void NorvexUrlLauncherPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_URL_LAUNCHER_CHANNEL, notImplemented, nullptr);
}
#else
#error "Define which plug-in this stand-in is."
#endif
