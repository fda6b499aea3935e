/*
 * Builds the one network manager on first use, from the installed factory or else a plain
 * QNetworkAccessManager.
 */
#include "tk/http.h"

namespace tk {

namespace {
Http::Factory g_factory;
QNetworkAccessManager *g_client = nullptr;
} // namespace

void Http::setFactory(Factory factory)
{
    g_factory = std::move(factory);
}

QNetworkAccessManager *Http::client()
{
    if (!g_client)
        g_client = g_factory ? g_factory() : new QNetworkAccessManager;
    return g_client;
}

} // namespace tk
