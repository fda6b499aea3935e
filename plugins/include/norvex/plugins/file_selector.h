#pragma once
/*
 * File selection plug-in: the system's dialogs for choosing files and folders. Each call
 * opens one dialog over the application's window and answers when the user closes it.
 *
 * Channel "norvex/file_selector"; arguments are one JSON object, every key optional:
 *   "acceptedTypeGroups": [{"label": "Images", "extensions": ["png", "jpg"]}, ...]
 *   "initialDirectory": a folder path
 *   "confirmButtonText": the label of the dialog's accept button
 *   "suggestedName": a file name (getSavePath only)
 *
 *   "openFile"         -> the chosen file's path, or null when the user cancelled
 *   "openFiles"        -> a list of paths, empty when the user cancelled
 *   "getSavePath"      -> the path to save to, or null when the user cancelled
 *   "getDirectoryPath" -> the chosen folder's path, or null when the user cancelled
 *   arguments that are not such an object -> error "bad_arguments"
 *   any other method -> not implemented.
 */

#include "norvex/plugins/plugin_api.h"

#define NORVEX_FILE_SELECTOR_PLUGIN "FileSelectorPlugin"
#define NORVEX_FILE_SELECTOR_CHANNEL "norvex/file_selector"

#ifdef __cplusplus
extern "C" {
#endif

NORVEX_PLUGIN_API void NorvexFileSelectorPluginRegister(NorvexPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
