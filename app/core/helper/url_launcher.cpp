/*
 * Sends link-open requests to the host's plug-in channel as a JSON object holding the fully
 * encoded URL, and installs that path as the opener for every HTML view.
 */
#include "core/helper/url_launcher.h"

#include "core/helper/app_exit.h"
#include "norvex/app_host.h"
#include "tk/json.h"
#include "tk/widgets/html_view.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QUrl>
#include <boost/json/object.hpp>

void UrlLauncher::launch(const QUrl &url)
{
    norvex::AppHost *host = AppExit::host();
    // No host, or a scheme HtmlView does not accept, returns quietly with no snack bar.
    if (!host || !tk::HtmlView::isOpenable(url))
        return;
    const boost::json::object arguments{{"url", tk::json::fromQString(url.toString(QUrl::FullyEncoded))}};
    host->invokeMethod(QString::fromLatin1(channel), QStringLiteral("launch"),
                       QByteArray::fromStdString(tk::json::serialize(arguments)), [](const norvex::MethodResult &result) {
                           // Only a successful reply whose body, trimmed, is exactly true counts
                           // as opened; any other reply shows the error.
                           const bool opened = result.kind == norvex::MethodResult::Kind::Success &&
                                               result.json.trimmed() == "true";
                           if (!opened)
                               CustomSnackBar::error({});
                       });
}

void UrlLauncher::install()
{
    tk::HtmlView::setLinkOpener(&UrlLauncher::launch);
}
