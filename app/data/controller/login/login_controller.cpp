#include "data/controller/login/login_controller.h"

#include "core/helper/converter.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/repo/login/login_repo.h"
#include "data/services/permission_service.h"
#include "data/services/reply_decoder.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QTimer>

namespace {
// A settings or credential write that did not reach the disk ends the sign-in.
struct StoreFailure {};

void require(bool written)
{
    if (!written)
        throw StoreFailure{};
}

const QString kSignInFailed = QStringLiteral("Sign in failed. Please check credentials & server.");
const QString kSlugRefused = QStringLiteral("The tenant slug may hold plain letters, digits and punctuation only.");
} // namespace

LoginController::LoginController(LoginRepo *repo, QObject *parent)
    : tk::Controller(parent), loginRepo(repo), emailFocusNode(new tk::FocusNode(this)),
      passwordFocusNode(new tk::FocusNode(this)), emailController(new tk::TextController(this)),
      passwordController(new tk::TextController(this)), serverUrl(UrlContainer::domainUrl)
{
}

void LoginController::initData()
{
    notify();
    serverUrl = UrlContainer::domainUrl;
    tenantSlug = loginRepo->apiClient->sharedPreferences->getString(SettingsKeys::tenantSlug).value_or(QString());
    notify();
}

QCoro::Task<> LoginController::loginUser()
{
    tk::Guard alive = tk::guard(this);
    isSubmitLoading = true;
    notify();
    const ResponseModel result =
        co_await loginRepo->loginUser(emailController->text().trimmed(), passwordController->text());
    if (!alive)
        co_return;
    try {
        if (result.statusCode == 200 && !result.responseJson.isEmpty()) {
            const LoginModel model = readReply<LoginModel>(result);
            if (model.success && model.data && model.data->token && !model.data->token->isEmpty()) {
                // A token that could not travel in a header is no token: the sign-in fails before
                // anything of the reply is stored.
                if (!isHeaderSafe(*model.data->token))
                    throw tk::json::ReadError("the token cannot be sent");
                co_await checkAndGotoNextStep(model);
                if (!alive)
                    co_return;
            } else {
                const QString message = model.message.value_or(QString());
                CustomSnackBar::error({Converter::messageOr(message == QLatin1String("null") ? QString() : message,
                                                            tk::tr("Login failed,please try again"))});
            }
        } else {
            CustomSnackBar::error({result.failureText(tk::tr("Login failed,please try again"))});
        }
    } catch (const tk::json::ReadError &) {
        CustomSnackBar::error({kSignInFailed});
    } catch (const StoreFailure &) {
        CustomSnackBar::error({kSignInFailed});
    }
    if (!alive)
        co_return;
    isSubmitLoading = false;
    isWaitingForCredentials = false;
    notify();
}

QCoro::Task<> LoginController::checkAndGotoNextStep(LoginModel model)
{
    const LoginData &d = *model.data;
    // Taken before the first await: a 401 of another request may replace the stack meanwhile,
    // and this controller goes with the sign-in route; the session is written all the same.
    tk::SettingsStore *store = loginRepo->apiClient->sharedPreferences;
    tk::CredentialStore *credentials = loginRepo->apiClient->credentials();
    // The writes between two awaits go to the file in one save; awaiting the last of them
    // gives that save's result, so the token is stored only after the first two reached it.
    const tk::Guard alive = tk::guard(this);
    store->setBool(SettingsKeys::rememberMe, rememberMe);
    require(co_await store->setString(SettingsKeys::userId, d.id.value_or(QStringLiteral("-1"))));
    {
        // A write that does not end soon is waiting for the person at the storage's own prompt.
        QTimer prompt;
        prompt.setSingleShot(true);
        if (alive) {
            connect(&prompt, &QTimer::timeout, this, [this] {
                isWaitingForCredentials = true;
                notify();
            });
            prompt.start(kCredentialPromptMs);
        }
        const bool written = co_await credentials->write(SettingsKeys::accessToken, *d.token);
        prompt.stop();
        if (alive && isWaitingForCredentials) {
            isWaitingForCredentials = false;
            notify();
        }
        require(written);
    }
    store->setString(SettingsKeys::userType, d.userType);
    store->setString(SettingsKeys::userRole, d.roleTitle ? *d.roleTitle : d.type.value_or(QStringLiteral("User")));
    store->setBool(SettingsKeys::isAdmin, d.isAdmin);
    store->setBool(SettingsKeys::isSuperAdmin, d.isSuperAdmin);
    store->setString(SettingsKeys::companyName, d.companyName.value_or(QStringLiteral("NORVEX Workspace")));
    tk::SettingsWrite last = store->setStringList(SettingsKeys::allowedModules, d.modules());
    if (d.tenantSlug && !d.tenantSlug->trimmed().isEmpty() && isHeaderSafe(d.tenantSlug->trimmed()))
        last = store->setString(SettingsKeys::tenantSlug, d.tenantSlug->trimmed());
    if (d.company) {
        const auto *symbol = d.company->if_contains("currency_symbol");
        if (symbol && !symbol->is_null())
            last = store->setString(SettingsKeys::currencySymbol, tk::json::textForm(*symbol));
    }
    if (d.fbr) {
        const auto *enabled = d.fbr->if_contains("enabled");
        store->setBool(SettingsKeys::fbrEnabled, enabled && enabled->is_bool() && enabled->get_bool());
        last = store->setString(SettingsKeys::fbrPosId, tk::json::textOrNull(d.fbr->if_contains("pos_id")).value_or(QString()));
    }
    require(co_await last);
    if (tk::registry().isRegistered<PermissionService>())
        tk::registry().find<PermissionService>()->savePermissions(d.permissions, d.isAdmin);
    tk::nav().offAll(QStringLiteral("/dashboard_screen"));
}

QCoro::Task<> LoginController::updateWorkspaceServer(QString url, QString slug)
{
    tk::Guard alive = tk::guard(this);
    ApiClient *api = loginRepo->apiClient;
    tk::SettingsStore *store = api->sharedPreferences;
    QString newServer = url.trimmed();
    while (newServer.endsWith(QLatin1Char('/')))
        newServer.chop(1);
    const QString newTenant = slug.trimmed();
    if (!isHeaderSafe(newTenant)) {
        // Refused before anything changes: the session and the server stay as they were.
        CustomSnackBar::error({kSlugRefused});
        co_return;
    }
    const QString oldTenant = store->getString(SettingsKeys::tenantSlug).value_or(QString());
    if (newServer != UrlContainer::domainUrl || newTenant != oldTenant) {
        // A token issued by one server must never travel to another.
        store->setBool(SettingsKeys::rememberMe, false);
        co_await api->credentials()->remove(SettingsKeys::accessToken);
        if (!alive)
            co_return;
    }
    co_await api->setDomainUrl(url, slug); // the slug passed the same rule above
    if (!alive)
        co_return;
    serverUrl = UrlContainer::domainUrl;
    tenantSlug = store->getString(SettingsKeys::tenantSlug).value_or(QString());
    notify();
}

void LoginController::clearTextField()
{
    passwordController->clear();
    emailController->clear();
    rememberMe = false;
    notify();
}

void LoginController::changeRememberMe()
{
    rememberMe = !rememberMe;
    notify();
}
