#include "my_app.h"

#include "core/helper/app_exit.h"
#include "core/helper/url_launcher.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "norvex/app_host.h"
#include "tk/assets.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <cstdio>

MyApp::MyApp(TranslationMap t, QObject *parent) : QObject(parent), translations(std::move(t)) {}

QWidget *MyApp::build()
{
    auto *theme = tk::registry().find<ThemeController>();
    auto *localization = tk::registry().find<LocalizationController>();
    connect(theme, &tk::Controller::changed, this, &MyApp::rebuild);
    connect(localization, &tk::Controller::changed, this, &MyApp::rebuild);
    qApp->installEventFilter(this);
    QWidget *view = tk::nav().view();
    AppTheme::drawFirstFrameFirst(view);
    for (auto it = translations.constBegin(); it != translations.constEnd(); ++it)
        tk::Translations::instance().addTable(it.key(), it.value());
    rebuild();
    m_built = true;
    tk::nav().offAll(initialRoute);
    return view;
}

void MyApp::rebuild()
{
    auto *theme = tk::registry().find<ThemeController>();
    auto *localization = tk::registry().find<LocalizationController>();
    AppTheme::apply(theme && theme->darkTheme);
    if (localization)
        localization->applyToApplication();
    tk::nav().setRoutes(RouteHelper().table());
    if (m_built)
        tk::nav().rebuildAll();
}

bool MyApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F12 && !key->isAutoRepeat()) {
            // Seen once per key press: the event is handled at its first receiver.
            tk::nav().push(RouteHelper::apiLogsScreen);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace app {

namespace {

// The platform's standard client, which makes its TLS settings when the first https request
// needs them: reading them loads the TLS library and its configuration, a cost no start-up
// should pay for a server spoken to in plain http, or before its first frame.
class PlatformClient : public QNetworkAccessManager {
protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        if (request.url().scheme() == QLatin1String("https"))
            MyHttpOverrides::configureTls();
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    }
};

} // namespace

QNetworkAccessManager *MyHttpOverrides::createHttpClient()
{
    return new PlatformClient;
}

void MyHttpOverrides::configureTls()
{
    static bool configured = false;
    if (configured)
        return;
    configured = true;
    // Ordinary verification against the system's certificates: a certificate that fails it
    // fails the request.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslConfiguration::setDefaultConfiguration(ssl);
}

void MyHttpOverrides::install()
{
    tk::Http::setFactory(&MyHttpOverrides::createHttpClient);
}

QCoro::Task<> main(norvex::AppHost *host)
{
    // 1. The toolkit's binding to the engine.
    AppExit::setHost(host);
    UrlLauncher::install();
    if (host)
        tk::Assets::setRoot(host->assetsPath());

    // 2.-3. The settings store, registered lazily.
    QString error;
    tk::SettingsStore *store = di::openSettingsStore(&error);
    if (!store) {
        const QString text = QStringLiteral("NORVEX Workspace cannot start: its settings cannot be opened.\n") + error;
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QStringLiteral("NORVEX Workspace"), text);
        if (host)
            host->exit(1);
        co_return;
    }
    tk::registry().lazyPut<tk::SettingsStore>([store] { return store; });

    // 4. The start-up services.
    TranslationMap translations = co_await di::init();

    // 5. The process-wide HTTP client settings.
    MyHttpOverrides::install();

    // 6. The root view.
    auto *root = new MyApp(std::move(translations), qApp);
    QWidget *view = root->build();
    if (host)
        host->runApp(view);
}

} // namespace app
