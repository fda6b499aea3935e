/*
 * Fetches the dashboard, and clears the stored session settings and token.
 */
#include "data/repo/dashboard/dashboard_repo.h"

#include "core/utils/settings_keys.h"
#include "tk/credential_store.h"
#include "tk/settings_store.h"

QCoro::Task<ResponseModel> DashboardRepo::getDashboardData()
{
    return get(QStringLiteral("dashboard"));
}

QCoro::Task<bool> DashboardRepo::clearSharedPrefData()
{
    tk::SettingsStore *store = apiClient->sharedPreferences;
    // One save for the three texts, awaited before the token.
    store->setString(SettingsKeys::userName, QString());
    store->setString(SettingsKeys::userEmail, QString());
    bool ok = co_await store->setString(SettingsKeys::accessType, QString());
    // co_await sits left of && so every write runs even after an earlier failure. ok ends false if
    // any awaited write failed.
    ok = co_await apiClient->credentials()->write(SettingsKeys::accessToken, QString()) && ok;
    ok = co_await store->setBool(SettingsKeys::rememberMe, false) && ok;
    co_return ok;
}
