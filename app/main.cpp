#include "norvex/app_host.h"

#include <QLabel>

extern "C" __attribute__((visibility("default"))) void norvex_app_main(norvex::AppHost *host)
{
    host->runApp(new QLabel(QStringLiteral("NORVEX Workspace")));
}
