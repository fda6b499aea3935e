#pragma once
// Ending the application on the user's request (the exit dialog). The run belongs to the host
// program when there is one: it ends the process through the host, else through the event loop.

namespace norvex {
class AppHost;
}

class AppExit {
public:
    AppExit() = delete;

    // Set once by the application's entry; nullptr when the code runs without a host (tests,
    // the screenshot program).
    static void setHost(norvex::AppHost *host);
    static norvex::AppHost *host();

    static void exit(int code = 0);
};
