/*
 * Keeps the host in a file-local pointer; exit goes through the host when one is set, else through
 * QCoreApplication::exit.
 */
#include "core/helper/app_exit.h"

#include "norvex/app_host.h"

#include <QCoreApplication>

namespace {
norvex::AppHost *g_host = nullptr;
}

void AppExit::setHost(norvex::AppHost *host)
{
    g_host = host;
}

norvex::AppHost *AppExit::host()
{
    return g_host;
}

void AppExit::exit(int code)
{
    if (g_host)
        g_host->exit(code);
    else
        QCoreApplication::exit(code);
}
