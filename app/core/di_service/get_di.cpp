/*
 * Registers the start-up services in the shared registry and returns a translation map with one
 * en_US entry. openSettingsStore opens the settings store at most once and keeps it in function
 * statics. init registers that store and ApiClient directly. It registers the other services as
 * factories, and each factory looks up its own dependencies in the registry inside its lambda.
 */
#include "core/di_service/get_di.h"

#include "data/controller/common/theme_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "data/repo/splash/splash_repo.h"
#include "data/services/api_client.h"
#include "data/services/permission_service.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

namespace di {

tk::SettingsStore *openSettingsStore(QString *error)
{
    static tk::SettingsStore *store = nullptr;
    static QString lastError;
    // A failed open leaves store null, so the next call tries again and overwrites lastError with
    // the new error text.
    if (!store) {
        auto *opened = new tk::SettingsStore(tk::SettingsStore::defaultPath());
        if (opened->isOpen()) {
            store = opened;
        } else {
            lastError = opened->errorText();
            delete opened;
        }
    }
    if (error)
        *error = lastError;
    return store;
}

QCoro::Task<TranslationMap> init()
{
    auto &r = tk::registry();
    tk::SettingsStore *store = openSettingsStore();
    // The lambda returns the store opened above, which is nullptr when the open failed.
    r.lazyPut<tk::SettingsStore>([store] { return store; }, true);
    r.put(new ApiClient(store), true);
    r.lazyPut<PermissionService>([] { return new PermissionService(tk::registry().find<tk::SettingsStore>()); }, true);
    r.lazyPut<SplashRepo>([] { return new SplashRepo(tk::registry().find<ApiClient>()); });
    r.lazyPut<LocalizationController>(
        [] { return new LocalizationController(tk::registry().find<tk::SettingsStore>()); });
    r.lazyPut<SplashController>([] {
        return new SplashController(tk::registry().find<SplashRepo>(), tk::registry().find<LocalizationController>());
    });
    r.lazyPut<ThemeController>([] {
        auto *c = new ThemeController(tk::registry().find<tk::SettingsStore>());
        // The factory loads the stored theme before it returns, so the first caller already gets a
        // controller with its theme set.
        c->_loadCurrentTheme();
        return c;
    });
    co_return TranslationMap{{QStringLiteral("en_US"), {{QString(), QString()}}}};
}

} // namespace di
