#include "data/controller/splash/splash_controller.h"

#include "core/utils/settings_keys.h"
#include "data/controller/localization/localization_controller.h"
#include "data/model/splash/overview_model.h"
#include "data/repo/splash/splash_repo.h"
#include "data/services/reply_decoder.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

SplashController::SplashController(SplashRepo *repo, LocalizationController *localization, QObject *parent)
    : tk::Controller(parent), splashRepo(repo), localizationController(localization)
{
}

QCoro::Task<> SplashController::gotoNextPage()
{
    tk::Guard alive = tk::guard(this);
    co_await loadLanguage();
    if (!alive)
        co_return;
    tk::SettingsStore *store = splashRepo->apiClient->sharedPreferences;
    const bool remembered = store->getBool(SettingsKeys::rememberMe).value_or(false);
    const bool onboarded = store->getBool(SettingsKeys::onboardKey).value_or(false);
    notify();
    getData(remembered, onboarded);
}

QCoro::Task<> SplashController::loadLanguage()
{
    localizationController->loadCurrentLanguage();
    const AppLocale locale = localizationController->locale;
    // Read off the event loop's turn: the file is small and the splash is showing meanwhile.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (const auto table = LocalizationController::readTable(locale.languageCode))
        tk::Translations::instance().addTable(locale.key(), *table);
}

QCoro::Task<> SplashController::getData(bool remembered, bool onboarded)
{
    tk::Guard alive = tk::guard(this);
    const ResponseModel result = co_await splashRepo->getOverviewData();
    if (!alive)
        co_return;
    if (result.statusCode == 200) {
        try {
            const OverviewModel model = readReply<OverviewModel>(result);
            if (model.success == true) {
                tk::SettingsStore *store = splashRepo->apiClient->sharedPreferences;
                const OverviewData d = model.data.value_or(OverviewData{});
                const std::pair<const QString &, const tk::json::Text &> values[] = {
                    {SettingsKeys::appTitle, d.appTitle},
                    {SettingsKeys::appLogo, d.appLogo},
                    {SettingsKeys::appLanguage, d.language},
                    {SettingsKeys::currencySymbol, d.currencySymbol},
                    {SettingsKeys::currencyPosition, d.currencyPosition},
                    {SettingsKeys::defaultCurrency, d.defaultCurrency},
                    {SettingsKeys::disableLogin, d.disableLogin},
                    {SettingsKeys::disableRegistration, d.disableRegistration},
                    {SettingsKeys::clientCanViewTasks, d.clientCanViewTasks},
                    {SettingsKeys::clientCanViewOverview, d.clientCanViewOverview},
                };
                // One save for all ten; the routing follows it, whether it reached the file or not.
                std::optional<tk::SettingsWrite> last;
                for (const auto &[key, value] : values)
                    last = store->setString(key, value.value_or(QString()));
                co_await *last;
                if (!alive)
                    co_return;
            } else if (model.message) {
                CustomSnackBar::error({*model.message});
            } else {
                CustomSnackBar::error({});
            }
        } catch (const tk::json::ReadError &) {
            // An unreadable reply stores nothing; the sign-in screen will show what is wrong.
        }
    } else {
        CustomSnackBar::error({result.message});
    }
    notify();
    // One second, to the millisecond: a coarse timer may end the pause up to 5 % early or late.
    QTimer pause;
    pause.setSingleShot(true);
    pause.setTimerType(Qt::PreciseTimer);
    pause.start(routingDelayMs);
    co_await pause;
    if (!alive)
        co_return;
    const QString target = !onboarded  ? QStringLiteral("/onboard_screen")
                           : remembered ? QStringLiteral("/dashboard_screen")
                                        : QStringLiteral("/login_screen");
    // The splash route goes wherever it stands, so a route opened meanwhile (the diagnostics by
    // F12) stays on top; when a 401 has already replaced the splash, the top route goes.
    if (!tk::nav().replaceRoute(QStringLiteral("/splash_screen"), target))
        tk::nav().replace(target);
}
