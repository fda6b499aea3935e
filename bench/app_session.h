#pragma once
// The application as a benchmark's child runs it: its theme, its settings in `folder`, the
// workspace server at `url` and the user of `token` signed in, the route table set and the main
// window shown at the desktop size, with no page open yet.

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

#include <QString>
#include <QWidget>

namespace bench {

inline QWidget *showSignedInApplication(const QString &url, const QString &token, const QString &folder)
{
    AppTheme::apply(false);
    auto *store = new tk::SettingsStore(folder + QStringLiteral("/settings.ini"));
    store->setString(SettingsKeys::currencySymbol, QStringLiteral("Rs."));
    tk::registry().put(store, true);
    UrlContainer::domainUrl = url;
    auto *credentials = new tk::MemoryCredentialStore;
    tk::CredentialStore::setInstance(credentials);
    QCoro::waitFor(credentials->write(QStringLiteral("access_token"), token));
    tk::registry().put(new ApiClient(store), true);
    tk::nav().setRoutes(RouteHelper().table());
    QWidget *window = tk::nav().view();
    window->resize(1280, 720);
    window->show();
    return window;
}

} // namespace bench
