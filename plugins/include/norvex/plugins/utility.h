#pragma once
/*
 * Utility plug-in: facts about the system and the standard folders of the user.
 *
 * Channel "norvex/utility" (no arguments):
 *   "getPlatformVersion"               -> the operating system's name and version
 *   "getTemporaryDirectory"            -> the folder for temporary files
 *   "getApplicationSupportDirectory"   -> the program's own data folder (created when missing)
 *   "getApplicationDocumentsDirectory" -> the user's documents folder
 *   "getDownloadsDirectory"            -> the user's downloads folder
 *   a folder the system does not have -> null
 *   any other method -> not implemented.
 */

#include "norvex/plugins/plugin_api.h"

#define NORVEX_UTILITY_PLUGIN "UtilityPlugin"
#define NORVEX_UTILITY_CHANNEL "norvex/utility"

#ifdef __cplusplus
extern "C" {
#endif

NORVEX_PLUGIN_API void NorvexUtilityPluginRegister(NorvexPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
