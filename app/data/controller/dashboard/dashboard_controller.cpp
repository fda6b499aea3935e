/*
 * Keeps the signed-in user's type, role, flags and module switches. initialData first fills them
 * from the settings store so the menus show at once. loadData then fetches the dashboard record,
 * copies its non-empty fields into both the members and the store, and rebuilds the module flags.
 * setClientMenu turns a module list into per-module booleans that depend on isClient, so userType
 * must be set before it runs. logout clears the stored data, then sends the user to the login
 * route.
 */
#include "data/controller/dashboard/dashboard_controller.h"

#include "core/utils/settings_keys.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/reply_decoder.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QSet>

DashboardController::DashboardController(DashboardRepo *repo, QObject *parent) : tk::Controller(parent), dashboardRepo(repo)
{
}

QCoro::Task<> DashboardController::initialData(bool shouldLoad)
{
    // The guard tells whether this controller still exists after an await, and each resume checks
    // it before touching any member.
    tk::Guard alive = tk::guard(this);
    isLoading = shouldLoad;
    notify();
    tk::SettingsStore *store = dashboardRepo->apiClient->sharedPreferences;
    // Values from the previous session are used until the server answers; unset keys fall back to
    // the defaults.
    userType = store->getString(SettingsKeys::userType).value_or(SettingsKeys::defaultUserType);
    roleTitle = store->getString(SettingsKeys::userRole).value_or(SettingsKeys::defaultUserRole);
    isAdmin = store->getBool(SettingsKeys::isAdmin).value_or(false);
    isSuperAdmin = store->getBool(SettingsKeys::isSuperAdmin).value_or(false);
    fbrEnabled = store->getBool(SettingsKeys::fbrEnabled).value_or(false);
    const QStringList stored = store->getStringList(SettingsKeys::allowedModules).value_or(QStringList());
    // An empty stored list leaves the module flags as they are rather than turning them all off.
    if (!stored.isEmpty())
        setClientMenu(stored);
    co_await loadData();
    if (!alive)
        co_return;
    // Read only after the fetch; if the controller was destroyed meanwhile, nothing more is
    // written.
    currencySymbol = store->getString(SettingsKeys::currencySymbol).value_or(SettingsKeys::fallbackCurrencySymbol);
    isLoading = false;
    notify();
}

QCoro::Task<> DashboardController::loadData()
{
    tk::Guard alive = tk::guard(this);
    const ResponseModel result = co_await dashboardRepo->getDashboardData();
    if (!alive)
        co_return;
    tk::SettingsStore *store = dashboardRepo->apiClient->sharedPreferences;
    // Any status other than 200 shows the failure text and leaves every flag and stored value
    // unchanged.
    if (result.statusCode == 200) {
        try {
            DashboardModel model = readReply<DashboardModel>(result);
            dashboardModel = model;
            if (model.success) {
                const std::optional<DashboardData> &data = model.data;
                // An absent or empty user type or role keeps the previous value, both in memory
                // and in the store.
                if (data && data->userType && !data->userType->isEmpty()) {
                    userType = *data->userType;
                    store->setString(SettingsKeys::userType, userType);
                }
                if (data && data->roleTitle && !data->roleTitle->isEmpty()) {
                    roleTitle = *data->roleTitle;
                    store->setString(SettingsKeys::userRole, roleTitle);
                }
                if (data && data->client) {
                    isAdmin = data->client->isAdmin;
                    isSuperAdmin = data->client->isSuperAdmin;
                    store->setBool(SettingsKeys::isAdmin, isAdmin);
                    store->setBool(SettingsKeys::isSuperAdmin, isSuperAdmin);
                }
                // Without data, fbrEnabled keeps its previous value, but that value is still
                // written back to the store.
                if (data)
                    fbrEnabled = data->fbrEnabled;
                store->setBool(SettingsKeys::fbrEnabled, fbrEnabled);
                // Uses modules, or permissions when modules is empty. Missing data gives an empty
                // list, which switches every module flag off.
                const QStringList modules =
                    !data ? QStringList() : (!data->modules.isEmpty() ? data->modules : data->permissions);
                store->setStringList(SettingsKeys::allowedModules, modules);
                // Runs after userType is updated above, so the client rules use the new type.
                setClientMenu(modules);
            } else {
                CustomSnackBar::error({model.message ? *model.message : tk::tr("Something went wrong")});
            }
        } catch (const tk::json::ReadError &) {
            // An unreadable reply leaves the record, the flags and the stored values as they
            // were, and is a failed load like any other: what the hub still shows is no answer.
            CustomSnackBar::error({tk::tr("Bad Response Format!")});
        }
    } else {
        CustomSnackBar::error({result.failureText(tk::tr("Something went wrong"))});
    }
    isLoading = false;
    notify();
}

void DashboardController::setClientMenu(const QStringList &modules)
{
    QSet<QString> keys;
    for (const QString &m : modules)
        keys.insert(m.toLower().trimmed());
    // An "all" entry enables every module that the user type allows.
    const bool all = keys.contains(QStringLiteral("all"));
    const bool client = isClient();
    auto has = [&](const char *key) { return all || keys.contains(QLatin1String(key)); };
    projectsEnabled = has("projects");
    contractsEnabled = has("contracts");
    proposalsEnabled = has("proposals");
    estimatesEnabled = has("estimates");
    invoicesEnabled = has("invoices");
    // Example: a non-client whose list holds only "invoices" gets invoices, payments and khata on.
    // A client with the same list gets invoices and khata, but not payments.
    paymentsEnabled = client ? has("payments") : (has("payments") || invoicesEnabled);
    ticketsEnabled = has("tickets");
    ordersEnabled = has("orders");
    // POS, attendance, expenses and procurement stay off for clients, even when the list holds
    // "all".
    posEnabled = !client && has("pos");
    khataEnabled = has("khata") || invoicesEnabled;
    attendanceEnabled = !client && has("attendance");
    expensesEnabled = !client && has("expenses");
    procurementEnabled = !client && has("procurement");
    vynEnabled = has("vyn");
    notify();
}

QCoro::Task<> DashboardController::logout()
{
    // The spinner stays on while the stored data is cleared. If the controller is destroyed
    // meanwhile, no snack bar or navigation follows.
    tk::Guard alive = tk::guard(this);
    isSubmitLoading = true;
    notify();
    co_await dashboardRepo->clearSharedPrefData();
    if (!alive)
        co_return;
    CustomSnackBar::success({tk::tr("Sign Out Successfully")});
    isSubmitLoading = false;
    notify();
    tk::nav().offAll(QStringLiteral("/login_screen"));
}
