/*
 * The application engine's embedding interface, as a native host and the native plug-ins see
 * it. Plain C with opaque types: the host includes nothing else of the engine, and nothing of
 * the toolkit the engine is built on.
 *
 * A host fills a project record, creates a view controller of its window's client size (which
 * starts the engine with the application code), parents the view's native window into its
 * own, offers its top-level window messages to the engine first, and shows its window once
 * the engine reports the first drawn frame.
 */
#ifndef NORVEX_ENGINE_H
#define NORVEX_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(NORVEX_ENGINE_BUILD)
#define NORVEX_ENGINE_API __declspec(dllexport)
#else
#define NORVEX_ENGINE_API __declspec(dllimport)
#endif
#else
#define NORVEX_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NorvexViewControllerState *NorvexViewControllerRef;
typedef struct NorvexEngineState *NorvexEngineRef;
typedef struct NorvexViewState *NorvexViewRef;
typedef struct NorvexPluginRegistrarState *NorvexPluginRegistrarRef;
typedef struct NorvexMethodCallState *NorvexMethodCallRef;

/* A native window: HWND on Windows; the windowing layer's window object elsewhere. */
typedef void *NorvexNativeWindow;
/* A monitor: HMONITOR on Windows; the windowing layer's screen object elsewhere. */
typedef void *NorvexMonitor;

/* Where the application lies. Paths are relative to the folder of the host program. */
typedef struct {
    size_t struct_size;                 /* sizeof(NorvexProjectRecord) */
    const char *assets_path;            /* the assets folder, e.g. "data/assets" */
    const char *icu_data_path;          /* the ICU data file, e.g. "data/icudtl.dat" */
    const char *app_library_path;       /* the compiled application code, e.g. "data/app.so" */
    const char *entry_point;            /* NULL or "": the application's default entry */
    int entry_argument_count;
    const char *const *entry_arguments; /* UTF-8, handed to the application unchanged */
} NorvexProjectRecord;

/* Creates the engine with the application code and a view of the given size (physical
 * pixels). Returns NULL, after writing "Failed to create view controller." to the standard
 * error stream, when the engine or its view cannot be made (for instance a missing or
 * unloadable application library). The record is copied. */
NORVEX_ENGINE_API NorvexViewControllerRef NorvexViewControllerCreate(int width, int height,
                                                                     const NorvexProjectRecord *project);

/* Shuts the engine down and releases the view. */
NORVEX_ENGINE_API void NorvexViewControllerRelease(NorvexViewControllerRef controller);

NORVEX_ENGINE_API NorvexEngineRef NorvexViewControllerGetEngine(NorvexViewControllerRef controller);
NORVEX_ENGINE_API NorvexViewRef NorvexViewControllerGetView(NorvexViewControllerRef controller);

/* Asks for a new frame to be drawn now. */
NORVEX_ENGINE_API void NorvexViewControllerForceRedraw(NorvexViewControllerRef controller);

/* Offers a top-level window message to the engine first. Returns true, with the message's
 * result in *result, when the engine handled it; false when the host should go on. */
NORVEX_ENGINE_API bool NorvexViewControllerHandleTopLevelMessage(NorvexViewControllerRef controller,
                                                                 NorvexNativeWindow window, uint32_t message,
                                                                 uintptr_t wparam, intptr_t lparam,
                                                                 intptr_t *result);

/* The view's native child window, to be parented into the host's window. */
NORVEX_ENGINE_API NorvexNativeWindow NorvexViewGetNativeWindow(NorvexViewRef view);

NORVEX_ENGINE_API void NorvexEngineReloadSystemFonts(NorvexEngineRef engine);

/* Runs `callback` once, after the next frame has been drawn. */
typedef void (*NorvexFrameCallback)(void *user_data);
NORVEX_ENGINE_API void NorvexEngineSetNextFrameCallback(NorvexEngineRef engine, NorvexFrameCallback callback,
                                                        void *user_data);

/* The registrar through which the named plug-in reaches the engine. */
NORVEX_ENGINE_API NorvexPluginRegistrarRef NorvexEngineGetPluginRegistrar(NorvexEngineRef engine,
                                                                          const char *plugin_name);

/* The DPI of a monitor (96 at 100 %). */
NORVEX_ENGINE_API unsigned NorvexGetDpiForMonitor(NorvexMonitor monitor);

/* Re-attaches the engine's output streams after the host gave the process a new console. */
NORVEX_ENGINE_API void NorvexResyncOutputStreams(void);

/* ---- for plug-ins: message channels ---------------------------------------------------- */

/* Called on the UI thread for each method call the application sends on the channel.
 * `arguments_json` is the JSON text of the arguments ("null" when there are none). The
 * handler answers exactly once, now or later, through one of the Respond functions. */
typedef void (*NorvexMethodHandler)(NorvexMethodCallRef call, const char *method, const char *arguments_json,
                                    void *user_data);

NORVEX_ENGINE_API void NorvexRegistrarSetMethodHandler(NorvexPluginRegistrarRef registrar, const char *channel,
                                                       NorvexMethodHandler handler, void *user_data);

/* The view of the engine the registrar belongs to (a parent for dialogs a plug-in shows). */
NORVEX_ENGINE_API NorvexViewRef NorvexRegistrarGetView(NorvexPluginRegistrarRef registrar);

NORVEX_ENGINE_API void NorvexMethodCallRespondSuccess(NorvexMethodCallRef call, const char *result_json);
NORVEX_ENGINE_API void NorvexMethodCallRespondError(NorvexMethodCallRef call, const char *code,
                                                    const char *message);
NORVEX_ENGINE_API void NorvexMethodCallRespondNotImplemented(NorvexMethodCallRef call);

#ifdef __cplusplus
}
#endif

#endif /* NORVEX_ENGINE_H */
