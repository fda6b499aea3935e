#pragma once
/*
 * URL launching plug-in: opens web and e-mail links with the user's default programs. Only
 * http and https URLs with a host and mailto URLs with an address are opened; every other
 * scheme (file, javascript, custom program schemes ...) is refused, so that no link can start
 * a local program or open a local file.
 *
 * Channel "norvex/url_launcher"; arguments {"url": "https://..."}:
 *   "canLaunch" -> true when the URL would be opened, false otherwise
 *   "launch"    -> true when the system opened it, false when it could not;
 *                  error "refused" for a URL that is not opened on principle;
 *                  error "bad_arguments" without a "url" text
 *   any other method -> not implemented.
 */

#include "norvex/plugins/plugin_api.h"

#define NORVEX_URL_LAUNCHER_PLUGIN "UrlLauncherPlugin"
#define NORVEX_URL_LAUNCHER_CHANNEL "norvex/url_launcher"

#ifdef __cplusplus
extern "C" {
#endif

NORVEX_PLUGIN_API void NorvexUrlLauncherPluginRegister(NorvexPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
