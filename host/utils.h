#pragma once
// Process helpers of the host's start-up: a console for diagnostics and the command line as
// the application's entry arguments.

#include "os/os.h"

#include <string>
#include <vector>

namespace norvex::host {

// Gives the process a console of its own and points the standard streams, and the engine's,
// at it.
void openDebugConsole();

// The program's command-line arguments without the program path, as UTF-8, in their order.
std::vector<std::string> entryArgumentsFromCommandLine();

// The UTF-8 form of a UTF-16 text; "" for a null, empty or invalid (unpaired surrogate) text.
std::string toUtf8(const os::WideChar *text);

} // namespace norvex::host
