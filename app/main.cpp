// The entry the engine calls when it loads this library.

#include "my_app.h"
#include "norvex/app_host.h"

extern "C" __attribute__((visibility("default"))) void norvex_app_main(norvex::AppHost *host)
{
    app::main(host);
}
