#pragma once

namespace norvex::host {

// The whole run of the program: console, COM, the engine's project from the data folder, the
// main window and its message loop. Returns the exit code: 1 when the window cannot be created
// or the messages cannot be read, 0 once the window was closed.
int runHost();

// Dispatches the thread's messages until the quit message (0) or until they cannot be read (1).
int runMessageLoop();

} // namespace norvex::host
