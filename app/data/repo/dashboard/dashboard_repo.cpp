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
    bool ok = store->setString(SettingsKeys::userName, QString());
    ok = store->setString(SettingsKeys::userEmail, QString()) && ok;
    ok = store->setString(SettingsKeys::accessType, QString()) && ok;
    ok = co_await apiClient->credentials()->write(SettingsKeys::accessToken, QString()) && ok;
    ok = store->setBool(SettingsKeys::rememberMe, false) && ok;
    co_return ok;
}
