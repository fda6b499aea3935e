// The host program norvex-workspace.

#include "startup.h"

#include "os/os.h"

NORVEX_OS_PROGRAM_ENTRY
{
    return norvex::host::runHost();
}
