// The splash sequence (language, public settings, routing), the profile and the privacy page.

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/localization/localization_controller.h"
#include "data/controller/privacy/privacy_controller.h"
#include "data/controller/profile/profile_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "data/model/splash/overview_model.h"
#include "data/repo/privacy/privacy_repo.h"
#include "data/repo/profile/profile_repo.h"
#include "data/repo/splash/splash_repo.h"
#include "test_support.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include <QTcpServer>

using testing::await;
using testing::reply;

namespace {
// The ten public settings keys, in the same order as the stored column of publicSettings_data.
const QStringList kPublicKeys{"app-title",         "app-logo",         "app-language",
                              "currency-symbol",   "currency-position", "default-currency",
                              "disable-login",     "disable-registration", "client-can-view-tasks",
                              "client-can-view-overview"};
} // namespace

class SplashProfilePrivacyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;
    SplashController *splash = nullptr;

private slots:
    // Stubs the four routes the splash can reach and starts the stack on the splash;
    // routingDelayMs of 50 keeps the pause before routing short.
    void init()
    {
        world = std::make_unique<testing::World>();
        world->stubRoutes({"/splash_screen", "/onboard_screen", "/dashboard_screen", "/login_screen"});
        tk::nav().offAll(QStringLiteral("/splash_screen"));
        auto *repo = tk::registry().put(new SplashRepo(world->api));
        auto *localization = tk::registry().put(new LocalizationController(world->store));
        splash = tk::registry().put(new SplashController(repo, localization));
        splash->routingDelayMs = 50;
    }
    void cleanup() { world.reset(); }

    // -1 leaves a key unstored. Not onboarded always leads to onboarding, even when remembered;
    // onboarded and remembered leads to the dashboard even with no server; onboarded and not
    // remembered leads to sign-in.
    void routing_data()
    {
        QTest::addColumn<int>("onboarded"); // -1: not stored
        QTest::addColumn<int>("remembered");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("target");
        QTest::newRow("first start") << -1 << -1 << true << "/onboard_screen";
        QTest::newRow("not onboarded, remembered") << 0 << 1 << true << "/onboard_screen";
        QTest::newRow("remembered") << 1 << 1 << true << "/dashboard_screen";
        QTest::newRow("sign-in needed") << 1 << 0 << true << "/login_screen";
        QTest::newRow("remembered, server unreachable") << 1 << 1 << false << "/dashboard_screen";
    }
    void routing()
    {
        QFETCH(int, onboarded);
        QFETCH(int, remembered);
        QFETCH(bool, reachable);
        QFETCH(QString, target);
        if (onboarded >= 0)
            world->store->setBool(SettingsKeys::onboardKey, onboarded);
        if (remembered >= 0)
            world->store->setBool(SettingsKeys::rememberMe, remembered);
        if (!reachable) {
            // The listener closes when this block ends, leaving the domain pointing at a local
            // port with nothing behind it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            UrlContainer::domainUrl = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        } else {
            // The reply is held back 200 ms so the test can see the splash stay while it waits.
            auto slow = reply(200, R"({"success": true, "data": {"currency_symbol": "Rs."}})");
            slow.delayMs = 200;
            world->server.script("overview", slow);
        }
        splash->gotoNextPage();
        if (reachable) {
            // The request is out and its reply not in yet: the splash stays.
            QTRY_COMPARE(world->server.requestsTo("overview").size(), size_t(1));
            QCOMPARE(tk::nav().current(), QStringLiteral("/splash_screen"));
        }
        // QTRY_COMPARE waits out the reply and the routing pause; the target replaces the whole
        // stack.
        QTRY_COMPARE(tk::nav().stack(), QStringList{target});
        if (!reachable)
            QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("No internet connection"));
    }

    // The routing replaces the splash wherever it stands: a route opened during the pause (the
    // diagnostics by F12) stays on top, and going back from it lands on the routed screen.
    // When nothing is left of the splash (a 401 replaced it), the top route goes.
    void theRoutingReplacesTheSplashItself_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<bool>("pushDuringThePause");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("route pushed meanwhile") << 200 << false << true
                                                << QStringList{"/login_screen", "/api_logs_screen"};
        QTest::newRow("splash replaced by a 401") << 401 << true << false << QStringList{"/dashboard_screen"};
    }
    // Re-stubs the routes to add the diagnostics screen so it can be pushed during the pause.
    void theRoutingReplacesTheSplashItself()
    {
        QFETCH(int, status);
        QFETCH(bool, remembered);
        QFETCH(bool, pushDuringThePause);
        QFETCH(QStringList, stack);
        world->stubRoutes({"/splash_screen", "/onboard_screen", "/dashboard_screen", "/login_screen", "/api_logs_screen"});
        tk::nav().offAll(QStringLiteral("/splash_screen"));
        world->store->setBool(SettingsKeys::onboardKey, true);
        world->store->setBool(SettingsKeys::rememberMe, remembered);
        await(world->credentials->write(QStringLiteral("access_token"), QStringLiteral("old")));
        auto slow = reply(status, R"({"success": true})");
        slow.delayMs = 100;
        world->server.script("overview", slow);
        // The 401 reply comes at 100 ms and the splash's routing only after 500 ms, so the login
        // stack from ending the session is seen first.
        splash->routingDelayMs = 500; // room to see the 401's own routing before the splash's
        splash->gotoNextPage();
        if (pushDuringThePause) {
            tk::nav().push(QStringLiteral("/api_logs_screen"));
            QCOMPARE(tk::nav().stack(), (QStringList{"/splash_screen", "/api_logs_screen"}));
        }
        if (status == 401)
            QTRY_COMPARE(tk::nav().stack(), QStringList{"/login_screen"}); // the session ends first
        // In the 401 row the remembered splash routing then replaces the login screen with the
        // dashboard.
        QTRY_COMPARE(tk::nav().stack(), stack);
        if (pushDuringThePause && status == 200) {
            // Going back from the diagnostics screen lands on the screen the splash routed to.
            tk::nav().requestBack();
            QCOMPARE(tk::nav().stack(), QStringList{"/login_screen"});
        }
    }

    // "DEMO" uses the World's default overview reply. A numeric disable_registration makes the
    // record unreadable, so, as with a refusal, nothing is stored; a reply without data writes ten
    // empty texts.
    void publicSettings_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("stored"); // the ten values, or empty when nothing is stored
        QTest::newRow("the demo settings") << "DEMO"
                                           << QStringList{"NORVEX Workspace", "files/system/norvex_logo.png", "en", "Rs.",
                                                          "left", "PKR", "0", "0", "1", "1"};
        QTest::newRow("no data writes empty texts") << R"({"success": true})" << QStringList(10, QString());
        QTest::newRow("numeric switch is unreadable") << R"({"success": true, "data": {"disable_registration": 1}})"
                                                      << QStringList();
        QTest::newRow("refused") << R"({"success": false, "message": "Maintenance"})" << QStringList();
    }
    void publicSettings()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, stored);
        // The "before" value shows whether the currency symbol was overwritten.
        world->store->setString(SettingsKeys::currencySymbol, QStringLiteral("before"));
        if (body != QLatin1String("DEMO"))
            world->server.script("overview", reply(200, body.toStdString()));
        await(splash->getData(false, true));
        if (stored.isEmpty()) {
            QCOMPARE(world->store->getString(SettingsKeys::currencySymbol), std::optional<QString>(QStringLiteral("before")));
            QVERIFY(!world->store->contains(SettingsKeys::appTitle));
        } else {
            // A missing key reads as "(absent)", which no row expects, so each of the ten keys
            // must have been written.
            for (int i = 0; i < kPublicKeys.size(); ++i)
                QCOMPARE(world->store->getString(kPublicKeys[i]).value_or(QStringLiteral("(absent)")), stored[i]);
        }
        if (body.contains(QLatin1String("Maintenance")))
            QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("Maintenance"));
    }

    void theStoredLanguageIsLoadedUnderItsLocale()
    {
        // Language "ar" with country "SA" should load translations under "ar_SA" and set the same
        // locale on the controller.
        world->store->setString(SettingsKeys::languageCode, QStringLiteral("ar"));
        world->store->setString(SettingsKeys::countryCode, QStringLiteral("SA"));
        await(splash->loadLanguage());
        QVERIFY(tk::Translations::instance().localeKeys().contains(QStringLiteral("ar_SA")));
        QCOMPARE(splash->localizationController->locale, (AppLocale{QStringLiteral("ar"), QStringLiteral("SA")}));
    }

    void profile()
    {
        world->signIn("client@norvex.example", "Client@2026");
        auto *c = tk::registry().put(new ProfileController(tk::registry().put(new ProfileRepo(world->api))));
        // The controller is loading as soon as it is built, before loadData is called.
        QVERIFY(c->isLoading);
        await(c->loadData());
        QVERIFY(!c->isLoading);
        QCOMPARE(c->profileModel.data->firstName, std::optional<QString>(QStringLiteral("Omar")));
        // A failed load keeps the record and says why.
        world->server.script("profile", reply(423, R"({"message": "Profile locked"})"));
        await(c->loadData());
        QCOMPARE(c->profileModel.data->firstName, std::optional<QString>(QStringLiteral("Omar")));
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("Profile locked"));
        // A numeric phone is read as text, and is_admin given as "1" reads as false.
        const auto phone = tk::json::parseAs<ProfileModel>(QStringLiteral(R"({"data": {"phone": 3001234567, "is_admin": "1"}})"));
        QCOMPARE(phone.data->phone, std::optional<QString>(QStringLiteral("3001234567")));
        QVERIFY(!phone.data->isAdmin);
    }

    // A data string is the document itself; otherwise content comes before description; with
    // neither, or with a body that is not JSON, the document is empty.
    void privacyDocument_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("document");
        QTest::newRow("data text") << R"({"data": "<p>A</p>"})" << "<p>A</p>";
        QTest::newRow("content") << R"({"data": {"content": "<p>B</p>", "description": "x"}})" << "<p>B</p>";
        QTest::newRow("description") << R"({"data": {"description": "<p>C</p>"}})" << "<p>C</p>";
        QTest::newRow("nothing") << R"({"data": {"title": "x"}})" << "";
        QTest::newRow("not json") << "<html>" << "";
        // Read from the JSON the request decoded on a worker.
        const QString longer = QStringLiteral("<p>%1</p>").arg(QString(400 * 1024, QLatin1Char('d')));
        // A 400 KiB page checks that a large body is read in full.
        QTest::newRow("a large page") << QStringLiteral(R"({"data": {"content": "%1"}})").arg(longer) << longer;
    }
    void privacyDocument()
    {
        QFETCH(QString, body);
        QFETCH(QString, document);
        world->server.script("knowledge_base/privacy-policy", testing::reply(200, body.toStdString()));
        auto *c = tk::registry().put(new PrivacyController(tk::registry().put(new PrivacyRepo(world->api))));
        await(c->loadData());
        QCOMPARE(c->document, document);
    }

    // Even after a sign-in, the privacy page request goes out without an authorization header.
    void thePrivacyPageIsFetchedWithoutTheToken()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        auto *c = tk::registry().put(new PrivacyController(tk::registry().put(new PrivacyRepo(world->api))));
        await(c->loadData());
        QVERIFY(c->document.startsWith(QLatin1String("<h1>Privacy Policy</h1>")));
        QVERIFY(!world->server.requestsTo("knowledge_base/privacy-policy").back().hasHeader("authorization"));
    }
};

QTEST_MAIN(SplashProfilePrivacyTest)
#include "test_splash_profile_privacy.moc"
