// Sign-in: the reply's records, the session written in its order, refusals, the server change.

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/login/login_controller.h"
#include "data/model/authorization/authorization_response_model.h"
#include "data/model/login/login_model.h"
#include "data/repo/login/login_repo.h"
#include "data/services/api_client.h"
#include "data/services/permission_service.h"
#include "test_support.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <boost/json.hpp>

using testing::await;
using testing::reply;

namespace {
// Reads the message property of the snack bar the navigator shows now, or an empty string when
// none is up, so tests can compare the text the user would see.
QString shown()
{
    QWidget *bar = tk::nav().currentSnackBar();
    return bar ? bar->property("message").toString() : QString();
}
} // namespace

// Each slot runs against a new World made in init and dropped in cleanup, so scripted replies,
// stored settings and the navigator stack set by one slot do not reach the next.
class SignInTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;
    // Put into the registry in init and used through this raw pointer;
    // aSignInCompletesWhenItsControllerGoes deletes it and sets this back to null.
    LoginController *controller = nullptr;

private slots:
    // Builds the World, stubs the two routes the sign-in moves between and resets the stack to the
    // login screen, so every later stack check starts from {"/login_screen"}.
    void init()
    {
        world = std::make_unique<testing::World>();
        world->stubRoutes({QStringLiteral("/login_screen"), QStringLiteral("/dashboard_screen")});
        tk::nav().offAll(QStringLiteral("/login_screen"));
        // The factory captures this and reads world->store when the service is first built, so the
        // service is tied to the current slot's store.
        tk::registry().lazyPut<PermissionService>([this] { return new PermissionService(world->store); }, true);
        // The repo and the controller both go through world->api, so the World's scripted server
        // answers the sign-in.
        auto *repo = tk::registry().put(new LoginRepo(world->api));
        controller = tk::registry().put(new LoginController(repo));
    }
    // Dropping the World after each slot means the next init starts from a new one.
    void cleanup() { world.reset(); }

    // Each row is one reply record and the fields expected from it, with "-" for an optional that
    // stays empty. For example, {"client_id": 31, "id": null} gives id "31" because client_id is
    // read when id is null.
    void loginData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("userType");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("modules"); // "-" for none read
        // A numeric id is read as text: 17 becomes "17".
        QTest::newRow("numeric id") << R"({"id": 17})" << "17" << "-" << "-" << "client" << false << "-";
        QTest::newRow("client_id when no id") << R"({"client_id": 31, "id": null})" << "31" << "-" << "-" << "client"
                                              << false << "-";
        QTest::newRow("company from its object") << R"({"company": {"company_name": "Indus"}})" << "-" << "Indus"
                                                 << "-" << "client" << false << "-";
        // The record's own company_name wins over the one inside company: "A", not "B".
        QTest::newRow("own company name first") << R"({"company_name": "A", "company": {"company_name": "B"}})"
                                                << "-" << "A" << "-" << "client" << false << "-";
        // With no type key, type falls back on role_title ("Cashier"), while userType keeps its
        // own value "staff".
        QTest::newRow("type falls back on role") << R"({"role_title": "Cashier", "user_type": "staff"})" << "-" << "-"
                                                 << "Cashier" << "staff" << false << "-";
        QTest::newRow("admin as 1") << R"({"is_admin": 1})" << "-" << "-" << "-" << "client" << true << "-";
        QTest::newRow("admin as true") << R"({"is_admin": true})" << "-" << "-" << "-" << "client" << true << "-";
        QTest::newRow("admin as text 1") << R"({"is_admin": "1"})" << "-" << "-" << "-" << "client" << false << "-";
        // With modules null, the module list comes from the keys of permissions whatever their
        // values, so "tickets" is listed even though it is false.
        QTest::newRow("modules from permission keys")
            << R"({"modules": null, "permissions": {"pos": true, "tickets": false}})" << "-" << "-" << "-" << "client"
            << false << "pos,tickets";
        // A modules list wins over permissions, and its numbers become text: ["pos", 7] gives
        // "pos,7" and the "x" permission is not used.
        QTest::newRow("modules list") << R"({"modules": ["pos", 7], "permissions": {"x": 1}})" << "-" << "-" << "-"
                                      << "client" << false << "pos,7";
        // A modules value that is not a list leaves _modules empty, so modules() is empty too.
        QTest::newRow("modules not a list") << R"({"modules": "all"})" << "-" << "-" << "-" << "client" << false << "-";
    }
    // Parses the row's record and compares each field, turning an empty optional into "-" so one
    // text column covers both cases.
    void loginData()
    {
        QFETCH(QString, data);
        QFETCH(QString, id);
        QFETCH(QString, company);
        QFETCH(QString, type);
        QFETCH(QString, userType);
        QFETCH(bool, admin);
        QFETCH(QString, modules);
        const LoginData d = tk::json::parseAs<LoginData>(data);
        QCOMPARE(d.id.value_or(QStringLiteral("-")), id);
        QCOMPARE(d.companyName.value_or(QStringLiteral("-")), company);
        QCOMPARE(d.type.value_or(QStringLiteral("-")), type);
        // userType has no "-" case: every row without user_type expects "client".
        QCOMPARE(d.userType, userType);
        QCOMPARE(d.isAdmin, admin);
        QCOMPARE(d._modules ? d._modules->join(QLatin1Char(',')) : QStringLiteral("-"), modules);
        // modules() is empty exactly when no module list was read; no row reads a list that is
        // empty.
        QCOMPARE(d.modules().isEmpty(), modules == QLatin1String("-"));
    }

    // Comparing the serialized text checks the key set and the key order at once. The numeric id 5
    // goes out as "5", absent optionals as null, user_type as "client", and the keys of
    // permissions as "modules": ["pos"], while permissions, company and fbr are not written as
    // keys of their own.
    void theWriterKeepsItsKeysAndOrder()
    {
        const LoginData d = tk::json::parseAs<LoginData>(
            QStringLiteral(R"({"token": "t", "id": 5, "permissions": {"pos": {}}, "company": {}, "fbr": {}})"));
        QCOMPARE(QString::fromStdString(boost::json::serialize(tk::json::write(d))),
                 QStringLiteral(R"({"token":"t","id":"5","company_name":null,"first_name":null,"last_name":null,)"
                                R"("type":null,"address":null,"email":null,"user_type":"client","role_title":null,)"
                                R"("is_admin":false,"is_super_admin":false,"tenant_slug":null,"modules":["pos"]})"));
    }

    // An absent message reads as the text "null" and action_id 9 as "9", but "success": 1 throws
    // ReadError instead of being read as true.
    void authorizationRecordIsStrictOnSuccess()
    {
        const auto ok = tk::json::parseAs<AuthorizationResponseModel>(QStringLiteral(R"({"success": true, "data": {"action_id": 9}})"));
        QCOMPARE(ok.message, QStringLiteral("null"));
        QCOMPARE(ok.data->actionId, QStringLiteral("9"));
        QVERIFY_THROWS_EXCEPTION(tk::json::ReadError,
                                 tk::json::parseAs<AuthorizationResponseModel>(QStringLiteral(R"({"success": 1})")));
    }

    // Puts settings writes and credential writes into one list, prefixing the latter with
    // "credential:", so the test checks their order across both stores.
    void aSignInStoresTheSessionInItsOrder()
    {
        QStringList writes;
        connect(world->store, &tk::SettingsStore::written, this, [&writes](const QString &k) { writes << k; });
        connect(world->credentials, &tk::MemoryCredentialStore::written, this,
                [&writes](const QString &k) { writes << QStringLiteral("credential:") + k; });
        QVERIFY(QCoro::waitFor(world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"))));
        writes.clear();
        controller->emailController->setText(QStringLiteral("  staff@norvex.example "));
        controller->passwordController->setText(QStringLiteral("Staff@2026"));
        // Set directly so the first expected write, "remember me", happens.
        controller->rememberMe = true;
        // The values checked below (user 7, staff, Project Manager, Rs., POS-118204) come from the
        // World's default login reply.
        await(controller->loginUser());

        // The rights, written last and not awaited, reach the file with the next save.
        QTRY_COMPARE(writes, (QStringList{"remember me", "user_id", "credential:access_token", "user_type_key",
                                      "user_role_key", "is_admin_key", "is_super_admin_key", "company_name_key",
                                      "allowed_modules_key", "tenant_slug_key", "currency-symbol", "fbr_enabled_key",
                                      "fbr_pos_id_key", "user_granular_permissions"}));
        auto *s = world->store;
        QCOMPARE(s->getBool(SettingsKeys::rememberMe), std::optional<bool>(true));
        QCOMPARE(s->getString(SettingsKeys::userId), std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(s->getString(SettingsKeys::userType), std::optional<QString>(QStringLiteral("staff")));
        QCOMPARE(s->getString(SettingsKeys::userRole), std::optional<QString>(QStringLiteral("Project Manager")));
        QCOMPARE(s->getString(SettingsKeys::companyName), std::optional<QString>(QStringLiteral("Crescent Trading Co.")));
        QCOMPARE(s->getStringList(SettingsKeys::allowedModules)->first(), QStringLiteral("projects"));
        QCOMPARE(s->getString(SettingsKeys::currencySymbol), std::optional<QString>(QStringLiteral("Rs.")));
        QCOMPARE(s->getBool(SettingsKeys::fbrEnabled), std::optional<bool>(true));
        QCOMPARE(s->getString(SettingsKeys::fbrPosId), std::optional<QString>(QStringLiteral("POS-118204")));
        // The PermissionService looked up in the registry already reflects the rights written
        // last, here the right to create tasks.
        QVERIFY(tk::registry().find<PermissionService>()->canCreate(QStringLiteral("tasks")));

        // The token went to the credential store only.
        const QString token = world->storedToken().value_or(QString());
        QVERIFY(!token.isEmpty());
        QFile file(world->settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(token.toUtf8()));

        // Only the dashboard is left, so the sign-in replaced the whole stack rather than pushing
        // onto the login screen.
        QCOMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
        QVERIFY(!controller->isSubmitLoading);
        // The last recorded login request: it carries no authorization header but does carry the
        // stored tenant slug.
        const auto sent = world->server.requestsTo("login").back();
        QCOMPARE(sent.field("email"), std::string("staff@norvex.example")); // trimmed
        QVERIFY(!sent.hasHeader("authorization"));
        QCOMPARE(sent.header("x-tenant-slug"), std::string("demo"));
    }

    // Another request's 401 may replace the stack, and this controller goes with the sign-in
    // route, while the session is being written: the sign-in completes without touching it.
    void aSignInCompletesWhenItsControllerGoes()
    {
        controller->emailController->setText(QStringLiteral("staff@norvex.example"));
        controller->passwordController->setText(QStringLiteral("Staff@2026"));
        QPointer<LoginController> gone(controller);
        connect(world->store, &tk::SettingsStore::written, this, [&gone](const QString &key) {
            // Removing and deleting happen only when the registry still held the controller, so a
            // later write of the same key does not delete it twice.
            if (key == SettingsKeys::rememberMe && tk::registry().remove<LoginController>())
                delete gone.data(); // at once, as when its route went just before this save
        });
        // The first key written during sign-in is "remember me", so the controller is gone before
        // the token and the rest are saved.
        await(controller->loginUser());
        QVERIFY(!gone);
        // Cleared so no later code in this slot uses the deleted controller.
        controller = nullptr;
        // The token is still stored and the dashboard still reached although the controller was
        // deleted mid-way.
        QVERIFY(world->storedToken());
        QTRY_COMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
    }

    // The sign-in saves through a store whose folder has been turned into a file, so the first
    // write fails.
    void aSessionThatCannotBeSavedFailsTheSignIn()
    {
        // The settings folder turns into a file: no save can reach the store's file any more.
        tk::SettingsStore broken(world->dir.filePath(QStringLiteral("gone/settings.ini")));
        // The store opens while its folder still exists; the folder is then removed and a plain
        // file takes its name.
        QVERIFY(broken.isOpen());
        QVERIFY(QDir(world->dir.filePath(QStringLiteral("gone"))).removeRecursively());
        QFile blocker(world->dir.filePath(QStringLiteral("gone")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Only the api's sharedPreferences is swapped for the broken store during the sign-in,
        // then set back to world->store before the checks.
        world->api->sharedPreferences = &broken;
        controller->emailController->setText(QStringLiteral("staff@norvex.example"));
        controller->passwordController->setText(QStringLiteral("Staff@2026"));
        await(controller->loginUser());
        world->api->sharedPreferences = world->store;

        // A failed save shows the generic sign-in failure text, the token is not written and the
        // login screen stays.
        QCOMPARE(shown(), QStringLiteral("Sign in failed. Please check credentials & server."));
        QVERIFY(!world->storedToken()); // the failed save came before the token
        QCOMPARE(tk::nav().current(), QStringLiteral("/login_screen"));
        QVERIFY(!controller->isSubmitLoading);
    }

    // Each row is the login reply's status and body and the snack text expected. A non-blank
    // server message is shown, with 42 shown as "42"; the text "null" and blank messages fall back
    // on "Login failed,please try again"; bodies that are not JSON, not an object or with a
    // non-object data show the generic failure.
    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        // success true with an empty token is a refusal, and the server's message is shown.
        QTest::newRow("empty token") << 200 << R"({"success": true, "message": "No token for you", "data": {"token": ""}})"
                                     << "No token for you";
        QTest::newRow("no data") << 200 << R"({"success": true})" << "Login failed,please try again";
        QTest::newRow("null message") << 200 << R"({"success": false, "message": "null"})"
                                      << "Login failed,please try again";
        QTest::newRow("numeric message") << 200 << R"({"success": false, "message": 42})" << "42";
        QTest::newRow("wrong password") << 401 << R"({"success": false, "message": "These credentials do not match."})"
                                        << "These credentials do not match.";
        // A 500 shows "Server Error" whatever its body says.
        QTest::newRow("server error") << 500 << "oops" << "Server Error";
        QTest::newRow("not an object") << 200 << R"([1])" << "Sign in failed. Please check credentials & server.";
        QTest::newRow("data not an object") << 200 << R"({"success": true, "data": "x"})"
                                            << "Sign in failed. Please check credentials & server.";
        QTest::newRow("not json") << 200 << "<html>" << "Sign in failed. Please check credentials & server.";
        // A token holding CR LF or a non-ASCII character fails the sign-in, and the tenant_slug
        // beside it is not stored either.
        QTest::newRow("token with a line break")
            << 200 << R"({"success": true, "data": {"token": "abc\r\nX-Evil: 1", "tenant_slug": "acme"}})"
            << "Sign in failed. Please check credentials & server.";
        QTest::newRow("token outside ASCII") << 200 << R"({"success": true, "data": {"token": "abc\u00e9"}})"
                                             << "Sign in failed. Please check credentials & server.";
        QTest::newRow("blank message") << 200 << R"({"success": false, "message": "  \t "})"
                                       << "Login failed,please try again";
        QTest::newRow("blank message of an error status") << 422 << R"({"message": "   "})"
                                                          << "Login failed,please try again";
        // "Success" is never an error text.
        QTest::newRow("an empty 200") << 200 << "" << "Login failed,please try again";
    }
    // For every refusal nothing is written to settings or credentials, the fields keep what was
    // typed, loading ends and the login screen stays.
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        world->server.script("login", reply(status, body.toStdString()));
        controller->emailController->setText(QStringLiteral("someone@norvex.example"));
        controller->passwordController->setText(QStringLiteral(" secret "));
        QStringList writes;
        connect(world->store, &tk::SettingsStore::written, this, [&writes](const QString &k) { writes << k; });
        await(controller->loginUser());
        QCOMPARE(shown(), message);
        QVERIFY(writes.isEmpty());
        QVERIFY(!world->storedToken());
        QCOMPARE(controller->emailController->text(), QStringLiteral("someone@norvex.example"));
        QCOMPARE(controller->passwordController->text(), QStringLiteral(" secret "));
        QVERIFY(!controller->isSubmitLoading);
        QCOMPARE(tk::nav().current(), QStringLiteral("/login_screen"));
        // The password goes out with its blanks (" secret "), unlike the email, which is trimmed.
        QCOMPARE(world->server.requestsTo("login").back().field("password"), std::string(" secret "));
    }

    // Each row's extra text goes inside data after the token; fbrEnabled is "-" when the key stays
    // unwritten.
    void optionalKeysOfTheReply_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("fbrEnabled"); // "-" untouched
        QTest::newRow("no slug, no fbr") << "" << "chosen" << "-";
        // A padded slug is trimmed before it is stored: "  acme  " becomes "acme".
        QTest::newRow("padded slug") << R"(, "tenant_slug": "  acme  ")" << "acme" << "-";
        // A blank slug is ignored and the slug stored before, "chosen", stays.
        QTest::newRow("blank slug ignored") << R"(, "tenant_slug": "   ")" << "chosen" << "-";
        // "enabled" given as the text "true" is stored as false, not left unwritten.
        QTest::newRow("fbr enabled as text") << R"(, "fbr": {"enabled": "true"})" << "chosen" << "false";
        // A numeric pos_id is stored as text: 5 becomes "5".
        QTest::newRow("fbr enabled") << R"(, "fbr": {"enabled": true, "pos_id": 5})" << "chosen" << "true";
    }
    void optionalKeysOfTheReply()
    {
        QFETCH(QString, extra);
        QFETCH(QString, slug);
        QFETCH(QString, fbrEnabled);
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("chosen"));
        // For the padded-slug row the body reads {"success": true, "data": {"token": "abc",
        // "tenant_slug": "  acme  "}}.
        world->server.script("login", reply(200, (R"({"success": true, "data": {"token": "abc")" + extra + "}}").toStdString()));
        world->server.script("dashboard", reply(200, "{}"));
        controller->emailController->setText(QStringLiteral("a@b.example"));
        controller->passwordController->setText(QStringLiteral("x"));
        await(controller->loginUser());
        // With only a token in the reply, the stored defaults are user id "-1", role "User", type
        // "client" and an empty module list.
        QCOMPARE(world->store->getString(SettingsKeys::tenantSlug), std::optional<QString>(slug));
        const auto fbr = world->store->getBool(SettingsKeys::fbrEnabled);
        // Maps the optional bool onto the row's text: true, false, or "-" when unwritten.
        QCOMPARE(fbr ? (*fbr ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("-"), fbrEnabled);
        QCOMPARE(world->store->getString(SettingsKeys::userId), std::optional<QString>(QStringLiteral("-1")));
        QCOMPARE(world->store->getString(SettingsKeys::userRole), std::optional<QString>(QStringLiteral("User")));
        QCOMPARE(world->store->getString(SettingsKeys::userType), std::optional<QString>(QStringLiteral("client")));
        QCOMPARE(world->store->getStringList(SettingsKeys::allowedModules), std::optional<QStringList>(QStringList{}));
        if (fbrEnabled == QLatin1String("true"))
            QCOMPARE(world->store->getString(SettingsKeys::fbrPosId), std::optional<QString>(QStringLiteral("5")));
    }

    // What the server writes never turns into a header of its choosing: a token that could not
    // travel in one fails the sign-in, a slug that could not is not stored.
    void serverTextNeverBecomesAHeader_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("authorization"); // of the next request; "-" for none
        QTest::addColumn<QString>("tenant");
        QTest::newRow("token") << R"({"token": "abc\r\nX-Evil: 1"})" << "-" << "chosen";
        QTest::newRow("slug") << R"({"token": "abc", "tenant_slug": "acme\r\nX-Evil: 1"})" << "Bearer abc" << "chosen";
    }
    // After the sign-in a probe request is sent with the api's headers, to check what the server's
    // text turned into.
    void serverTextNeverBecomesAHeader()
    {
        QFETCH(QString, data);
        QFETCH(QString, authorization);
        QFETCH(QString, tenant);
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("chosen"));
        world->server.script("login", reply(200, (R"({"success": true, "data": )" + data + "}").toStdString()));
        world->server.script("probe", reply(200, "{}"));
        controller->emailController->setText(QStringLiteral("a@b.example"));
        controller->passwordController->setText(QStringLiteral("x"));
        await(controller->loginUser());
        // Neither row changes the stored slug: the token row fails the sign-in, the slug row
        // refuses its slug.
        QCOMPARE(world->store->getString(SettingsKeys::tenantSlug), std::optional<QString>(QStringLiteral("chosen")));

        // passHeader asks the api to attach its session headers, which are what this test
        // inspects.
        await(world->api->request(UrlContainer::baseUrl() + QStringLiteral("probe"), QStringLiteral("get"), {},
                                  {.passHeader = true}));
        const auto sent = world->server.requestsTo("probe").back();
        QVERIFY(!sent.hasHeader("x-evil"));
        // The token row leaves no authorization header; the slug row sends "Bearer abc" with the
        // tenant "chosen".
        QCOMPARE(sent.hasHeader("authorization") ? QString::fromStdString(sent.header("authorization")) : QStringLiteral("-"),
                 authorization);
        QCOMPARE(QString::fromStdString(sent.header("x-tenant-slug")), tenant);
    }

    void aRefusedSlugChangesNothing_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::newRow("line break") << "acme\r\nX-Evil: 1";
        QTest::newRow("tab inside") << "ac\tme";
        QTest::newRow("outside ASCII") << "café";
    }
    // Sets up a full session, then asks for another server with a slug that cannot be sent as a
    // header text.
    void aRefusedSlugChangesNothing()
    {
        QFETCH(QString, slug);
        const QString server = UrlContainer::domainUrl;
        world->store->setString(SettingsKeys::domainUrl, server);
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        world->store->setBool(SettingsKeys::rememberMe, true);
        await(world->credentials->write(QStringLiteral("access_token"), QStringLiteral("issued-here")));
        controller->initData();
        await(controller->updateWorkspaceServer(QStringLiteral("http://elsewhere.example"), slug));
        // The token, remember-me, the domain both in memory and in settings, and the slug all stay
        // as they were, and a snack message is shown.
        QCOMPARE(world->storedToken(), std::optional<QString>(QStringLiteral("issued-here")));
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(true));
        QCOMPARE(UrlContainer::domainUrl, server);
        QCOMPARE(world->store->getString(SettingsKeys::domainUrl), std::optional<QString>(server));
        QCOMPARE(world->store->getString(SettingsKeys::tenantSlug), std::optional<QString>(QStringLiteral("demo")));
        QCOMPARE(controller->tenantSlug, QStringLiteral("demo"));
        QVERIFY(!shown().isEmpty());
    }

    // "SAME" stands for the current domainUrl and is replaced when the row runs.
    void changingTheServerEndsTheSession_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("ended");
        QTest::newRow("same values") << "SAME" << "demo" << false;
        // A trailing slash and blanks around the url and the slug are dropped before comparing, so
        // this row counts as no change.
        QTest::newRow("same with a slash and blanks") << "SAME/ " << " demo " << false;
        QTest::newRow("another server") << "http://127.0.0.1:1" << "demo" << true;
        QTest::newRow("another tenant") << "SAME" << "acme" << true;
        // An empty slug differs from "demo", so removing the tenant ends the session too.
        QTest::newRow("tenant removed") << "SAME" << "" << true;
    }
    // ended means the token was deleted and remember-me set to false; either way serverUrl ends
    // equal to domainUrl, without a trailing slash, and the slug is kept trimmed.
    void changingTheServerEndsTheSession()
    {
        QFETCH(QString, url);
        QFETCH(QString, slug);
        QFETCH(bool, ended);
        url.replace(QStringLiteral("SAME"), UrlContainer::domainUrl);
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        world->store->setBool(SettingsKeys::rememberMe, true);
        await(world->credentials->write(QStringLiteral("access_token"), QStringLiteral("issued-here")));
        await(controller->updateWorkspaceServer(url, slug));
        QCOMPARE(!world->storedToken().has_value(), ended);
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(!ended));
        QCOMPARE(controller->serverUrl, UrlContainer::domainUrl);
        QVERIFY(!controller->serverUrl.endsWith(QLatin1Char('/')));
        QCOMPARE(controller->tenantSlug, slug.trimmed());
    }

    // One changeRememberMe call turns the box on, and clearTextField empties both fields and turns
    // it off again.
    void clearingTheFormAndTheBox()
    {
        controller->emailController->setText(QStringLiteral("x"));
        controller->passwordController->setText(QStringLiteral("y"));
        controller->changeRememberMe();
        QVERIFY(controller->rememberMe);
        controller->clearTextField();
        QVERIFY(controller->emailController->text().isEmpty());
        QVERIFY(controller->passwordController->text().isEmpty());
        QVERIFY(!controller->rememberMe);
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        // initData reads the stored slug into the controller.
        controller->initData();
        QCOMPARE(controller->tenantSlug, QStringLiteral("demo"));
    }
};

QTEST_MAIN(SignInTest)
#include "test_sign_in.moc"
