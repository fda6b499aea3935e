// norvex-devserver: the local workspace server for the demo. Runs until stopped.

#include "server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
// Set only by the signal handler and polled by main; volatile sig_atomic_t is the type a handler
// may write and the loop then see.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char **argv)
{
    // Defaults: port 8084 on the loopback address, no log file, the ordinary organisation.
    int port = 8084;
    std::string host = "127.0.0.1";
    std::string log;
    bool large = false;
    // Any unknown argument, or a flag given without its value, prints the usage and exits with
    // status 2.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--host") && i + 1 < argc)
            host = argv[++i];
        else if (!std::strcmp(argv[i], "--log") && i + 1 < argc)
            log = argv[++i];
        else if (!std::strcmp(argv[i], "--large-organisation"))
            large = true;
        else {
            std::fprintf(stderr, "usage: %s [--port N] [--host ADDRESS] [--log FILE] [--large-organisation]\n", argv[0]);
            return 2;
        }
    }
    devserver::DevServer server;
    server.data().largeOrganisation = large;
    if (!log.empty())
        server.logTo(log);
    if (server.start(port, host) < 0) {
        std::fprintf(stderr, "norvex-devserver: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // Flushed at once so that a parent reading this line through a pipe, where stdout is fully
    // buffered, sees it as soon as the server listens.
    std::printf("norvex-devserver: serving the demo workspace on %s\n", server.url().c_str());
    std::fflush(stdout);
    // The handlers go in only once the server listens; each handler just sets the flag, and the
    // main thread then stops the server within about 100 ms.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
