#pragma once
// How a native plug-in library exports its one registration function. A plug-in library is
// built with NORVEX_PLUGIN_BUILD and includes only its own header; the host includes them all.

#include "norvex/engine.h"

#if defined(_WIN32)
#if defined(NORVEX_PLUGIN_BUILD)
#define NORVEX_PLUGIN_API __declspec(dllexport)
#else
#define NORVEX_PLUGIN_API __declspec(dllimport)
#endif
#else
#define NORVEX_PLUGIN_API __attribute__((visibility("default")))
#endif
