/*
 * Runs the program from start to end in a fixed order. It sets up a console and COM, builds the
 * project record from "data" and the command line, creates the main window with quit-on-close, and
 * pumps messages until the loop ends. COM is uninitialized only if its initialization succeeded,
 * on both the failure path and the normal exit.
 */
#include "startup.h"

#include "engine_window.h"
#include "project_record.h"
#include "utils.h"

#include "os/os.h"

#include <cstdio>
#include <memory>

namespace norvex::host {

int runHost()
{
    // A console is opened only when no parent console could be attached and a debugger is present.
    if (!os::attachToParentConsole() && os::isDebuggerPresent())
        openDebugConsole();

    const bool comInitialized = os::initializeComApartment();

    ProjectRecord project = ProjectRecord::fromDataFolder("data");
    project.entryArguments = entryArgumentsFromCommandLine();

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->create("NORVEX Workspace", {10, 10}, {1280, 720})) {
        window.reset();
        if (comInitialized)
            os::uninitializeCom();
        return 1;
    }
    window->enableQuitOnClose(true);

    const int exitCode = runMessageLoop();

    if (comInitialized)
        os::uninitializeCom();
    window.reset();
    return exitCode;
}

// getMessage returns 0 for the quit message and a negative value on error; every other message is
// translated and dispatched.
int runMessageLoop()
{
    os::Message message{};
    for (;;) {
        const int result = os::getMessage(&message);
        if (result == 0)
            return 0;
        if (result < 0) {
            // Retrying would only fail again, as fast as it can: end the run instead.
            std::fprintf(stderr, "The window's messages could not be read; the program ends.\n");
            std::fflush(stderr);
            return 1;
        }
        os::translateMessage(&message);
        os::dispatchMessage(&message);
    }
}

} // namespace norvex::host
