/*
 * Handles "canLaunch" and "launch" for a URL given as {"url": ...}. Both parse the URL strictly
 * and test it with isLaunchable. canLaunch returns that test as a boolean. launch refuses with an
 * error when the test fails and otherwise reports whether the desktop service opened the URL. A
 * missing or non-text "url", or arguments that do not parse, give bad_arguments before the URL is
 * looked at.
 */
#include "norvex/plugins/url_launcher.h"

#include "support/method_call.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstring>

namespace {

// Web pages and e-mail only: any other scheme could open a local file or start a program.
bool isLaunchable(const QUrl &url)
{
    // A URL that StrictMode parsing rejected is invalid and so never opened.
    if (!url.isValid())
        return false;
    // Lowercasing makes the scheme check case-insensitive.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

void handleMethodCall(NorvexMethodCallRef call, const char *method, const char *argumentsJson, void *)
{
    const bool canLaunch = std::strcmp(method, "canLaunch") == 0;
    if (!canLaunch && std::strcmp(method, "launch") != 0) {
        NorvexMethodCallRespondNotImplemented(call);
        return;
    }
    const std::optional<boost::json::value> arguments = norvex::plugins::parseArguments(argumentsJson);
    const std::optional<QString> text = arguments ? norvex::plugins::textArgument(*arguments, "url") : std::nullopt;
    if (!text) {
        norvex::plugins::respondBadArguments(call, "A \"url\" text is needed.");
        return;
    }
    const QUrl url(*text, QUrl::StrictMode);
    if (canLaunch) {
        // canLaunch only answers true or false; it never sends the "refused" error.
        norvex::plugins::respond(call, isLaunchable(url));
        return;
    }
    if (!isLaunchable(url)) {
        NorvexMethodCallRespondError(call, "refused", "Only http, https and mailto links are opened.");
        return;
    }
    norvex::plugins::respond(call, QDesktopServices::openUrl(url));
}

} // namespace

void NorvexUrlLauncherPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_URL_LAUNCHER_CHANNEL, handleMethodCall, nullptr);
}
