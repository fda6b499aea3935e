/*
 * Answers "check" on its channel with a JSON object naming the network's reachability and
 * transport medium, as Qt's network information reports them. The handler sends any other method a
 * not-implemented reply. It fetches the shared backend through networkInformation and maps the two
 * Qt enumerations to lowercase names. It falls back to "unknown" when there is no backend, or when
 * the backend cannot report the medium. Registration installs the handler without user data.
 */
#include "norvex/plugins/connectivity.h"

#include "support/method_call.h"

#include <QNetworkInformation>
#include <boost/json/object.hpp>
#include <cstring>

namespace {

using Reachability = QNetworkInformation::Reachability;
using TransportMedium = QNetworkInformation::TransportMedium;

const char *reachabilityName(Reachability reachability)
{
    switch (reachability) {
    case Reachability::Online:
        return "online";
    case Reachability::Site:
        return "site";
    case Reachability::Local:
        return "local";
    case Reachability::Disconnected:
        return "disconnected";
    case Reachability::Unknown:
        break;
    }
    // Unknown, and any value the switch does not list, ends here.
    return "unknown";
}

const char *transportName(TransportMedium medium)
{
    switch (medium) {
    case TransportMedium::Ethernet:
        return "ethernet";
    case TransportMedium::WiFi:
        return "wifi";
    case TransportMedium::Cellular:
        return "cellular";
    case TransportMedium::Bluetooth:
        return "bluetooth";
    case TransportMedium::Unknown:
        break;
    }
    return "unknown";
}

// The system's network information, loaded at the first question; null when this system
// offers none.
QNetworkInformation *networkInformation()
{
    // A function-local static, so loading happens once, on the first call, and C++ makes that
    // initialisation thread-safe. A backend with reachability support is preferred over the
    // platform default. If both fail, no later call retries, and every answer is "unknown".
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) ||
                               QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

void handleMethodCall(NorvexMethodCallRef call, const char *method, const char *, void *)
{
    if (std::strcmp(method, "check") != 0) {
        NorvexMethodCallRespondNotImplemented(call);
        return;
    }
    QNetworkInformation *information = networkInformation();
    boost::json::object state;
    state["reachability"] = information ? reachabilityName(information->reachability()) : "unknown";
    // Transport needs its own feature check: a backend chosen for reachability may not report the
    // medium.
    state["transport"] = information && information->supports(QNetworkInformation::Feature::TransportMedium)
                             ? transportName(information->transportMedium())
                             : "unknown";
    norvex::plugins::respond(call, state);
}

} // namespace

void NorvexConnectivityPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_CONNECTIVITY_CHANNEL, handleMethodCall, nullptr);
}
