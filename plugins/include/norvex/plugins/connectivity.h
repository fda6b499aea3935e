#pragma once
/*
 * Network connectivity plug-in: the state of the machine's network, from the operating system.
 *
 * Channel "norvex/connectivity":
 *   "check" (no arguments) -> {"reachability": R, "transport": T}
 *       R: "online" (the internet is reachable), "site" (only a site or organisation network),
 *          "local" (only the local machine or link), "disconnected", or "unknown" when the
 *          system does not tell;
 *       T: "ethernet", "wifi", "cellular", "bluetooth" or "unknown".
 *   any other method -> not implemented.
 */

#include "norvex/plugins/plugin_api.h"

#define NORVEX_CONNECTIVITY_PLUGIN "ConnectivityPlugin"
#define NORVEX_CONNECTIVITY_CHANNEL "norvex/connectivity"

#ifdef __cplusplus
extern "C" {
#endif

NORVEX_PLUGIN_API void NorvexConnectivityPluginRegister(NorvexPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
