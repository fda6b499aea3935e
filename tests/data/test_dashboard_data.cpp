// The dashboard: module flags by user type, the reply's readings, the stored session, logout.

#include "core/utils/settings_keys.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/model/dashboard/dashboard_model.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/data_test_support.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/record.h"
#include "tk/settings_store.h"

using testing::await;
using testing::reply;

namespace {
// Lists the names of the flags that are on, always in this fixed order of 14 flags. The expected
// lists in the rows follow the same order, because `QCOMPARE` on `QStringList` is order-sensitive.
QStringList enabled(const DashboardController &c)
{
    QStringList on;
    const std::pair<const char *, bool> flags[] = {
        {"projects", c.projectsEnabled},     {"contracts", c.contractsEnabled},   {"proposals", c.proposalsEnabled},
        {"estimates", c.estimatesEnabled},   {"invoices", c.invoicesEnabled},     {"payments", c.paymentsEnabled},
        {"tickets", c.ticketsEnabled},       {"orders", c.ordersEnabled},         {"pos", c.posEnabled},
        {"khata", c.khataEnabled},           {"attendance", c.attendanceEnabled}, {"expenses", c.expensesEnabled},
        {"procurement", c.procurementEnabled}, {"vyn", c.vynEnabled}};
    // The binding is named `on_` so that it does not shadow the result list `on`.
    for (const auto &[name, on_] : flags)
        if (on_)
            on << QString::fromLatin1(name);
    return on;
}

} // namespace

// Each test slot gets a fresh `World` from `init` and loses it in `cleanup`, so server scripts,
// the store and the navigation stack never carry over between slots.
class DashboardDataTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;
    // Points to the controller that `init` puts into the registry. This class never deletes it.
    DashboardController *controller = nullptr;

private slots:
    void init()
    {
        world = std::make_unique<testing::World>();
        // Only these two routes are stubbed. Tests start on the dashboard, and logout moves to the
        // login screen.
        world->stubRoutes({QStringLiteral("/dashboard_screen"), QStringLiteral("/login_screen")});
        tk::nav().offAll(QStringLiteral("/dashboard_screen"));
        // The repository uses the world's API, so replies scripted on `world->server` are what the
        // controller reads.
        auto *repo = tk::registry().put(new DashboardRepo(world->api));
        controller = tk::registry().put(new DashboardController(repo));
    }
    void cleanup() { world.reset(); }

    void moduleFlags_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QStringList>("modules");
        QTest::addColumn<QStringList>("flags");
        // Blanks are trimmed, case is ignored and a repeat changes nothing. `"  Projects "` and
        // `"INVOICES"` count as `projects` and `invoices`.
        const QStringList mixed{QStringLiteral("  Projects "), QStringLiteral("INVOICES"), QStringLiteral("INVOICES")};
        const QStringList everyFlag{"projects", "contracts", "proposals", "estimates", "invoices", "payments", "tickets",
                                    "orders", "pos", "khata", "attendance", "expenses", "procurement", "vyn"};
        // The same list gives a client `projects`, `invoices` and `khata`, while staff also get
        // `payments`. The flags depend on the user type as well as the names.
        QTest::newRow("client, mixed case and blanks") << "client" << mixed << QStringList{"projects", "invoices", "khata"};
        QTest::newRow("staff, same list") << "staff" << mixed << QStringList{"projects", "invoices", "payments", "khata"};
        // For a client `"all"` switches on ten flags. It leaves out `pos`, `attendance`,
        // `expenses` and `procurement`, which staff get with `"ALL"`.
        QTest::newRow("client, all") << "client" << QStringList{"all"}
                                     << QStringList{"projects", "contracts", "proposals", "estimates", "invoices",
                                                    "payments", "tickets", "orders", "khata", "vyn"};
        QTest::newRow("staff, all") << "staff" << QStringList{"ALL"} << everyFlag;
        QTest::newRow("client, pos and attendance") << "client" << QStringList{"pos", "attendance"} << QStringList{};
        // The type comparison is case-sensitive: `"Client"` is not a client, so `pos` and
        // `attendance` stay on.
        QTest::newRow("Client is not a client") << "Client" << QStringList{"pos", "attendance"}
                                                << QStringList{"pos", "attendance"};
        QTest::newRow("unknown keys ignored") << "staff" << QStringList{"crm", "ledger"} << QStringList{};
        QTest::newRow("empty list switches all off") << "staff" << QStringList{} << QStringList{};
    }
    void moduleFlags()
    {
        QFETCH(QString, userType);
        QFETCH(QStringList, modules);
        QFETCH(QStringList, flags);
        // Switching everything on first makes each row prove that the new list also turns off what
        // it does not name, rather than only adding flags.
        controller->setClientMenu({QStringLiteral("all")});
        controller->userType = userType;
        controller->setClientMenu(modules);
        QCOMPARE(enabled(*controller), flags);
    }

    // `data` is the body of the reply's data object. `storedType` and `modules` are what the
    // settings store should then hold, and `flags` is what the controller should show.
    void replies_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QStringList>("modules");
        QTest::addColumn<QStringList>("flags");
        // The permission object decides the modules here. The row expects `tickets` (`true`) and
        // `khata` (`0`) to be stored and shown, while `"no"`, `false` and `null` keep their
        // modules off.
        QTest::newRow("permission object keys") << R"({"user_type": "staff", "modules": [],
              "permissions": {"tickets": true, "pos": "no", "orders": false, "khata": 0, "vyn": null}})"
                                                << "staff" << QStringList{"tickets", "khata"}
                                                << QStringList{"tickets", "khata"};
        // A permission list works as the module list. For staff, `invoices` then shows `payments`
        // and `khata` as well.
        QTest::newRow("permission list for a non-client") << R"({"user_type": "staff", "permissions": ["invoices"]})"
                                                          << "staff" << QStringList{"invoices"}
                                                          << QStringList{"invoices", "payments", "khata"};
        // With no top-level type, the type comes from the client object. The stored modules keep
        // `pos`, but a client's flags drop it.
        QTest::newRow("type from the client") << R"({"client": {"user_type": "client"}, "modules": ["pos", "projects"]})"
                                              << "client" << QStringList{"pos", "projects"} << QStringList{"projects"};
        QTest::newRow("Client counts as staff") << R"({"user_type": "Client", "modules": ["pos"]})" << "Client"
                                                << QStringList{"pos"} << QStringList{"pos"};
    }
    void replies()
    {
        QFETCH(QString, data);
        QFETCH(QString, storedType);
        QFETCH(QStringList, modules);
        QFETCH(QStringList, flags);
        // Wraps the row's data in a successful envelope and serves it as the 200 reply to the next
        // dashboard request.
        world->server.script("dashboard", reply(200, (R"({"success": true, "data": )" + data + "}").toStdString()));
        await(controller->loadData());
        QCOMPARE(world->store->getString(SettingsKeys::userType), std::optional<QString>(storedType));
        QCOMPARE(world->store->getStringList(SettingsKeys::allowedModules), std::optional<QStringList>(modules));
        QCOMPARE(enabled(*controller), flags);
        // After the load has been awaited, the loading flag must be down again.
        QVERIFY(!controller->isLoading);
    }

    void counters_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("count");
        QTest::newRow("number") << "1500" << "1500";
        QTest::newRow("text") << "\"1500\"" << "1500";
        // Counts are rounded half away from zero: `"1500.50"` and `1500.5` give `1501`, and
        // `-20.5` gives `-21`.
        QTest::newRow("decimal text rounds") << "\"1500.50\"" << "1501";
        QTest::newRow("decimal number rounds") << "1500.5" << "1501";
        QTest::newRow("whole fraction") << "1500.0" << "1500";
        QTest::newRow("negative") << "-20.5" << "-21";
        // Text that is no number and null both count as `"0"`, the same as the absent `payments`
        // checked below.
        QTest::newRow("letters") << "\"many\"" << "0";
        QTest::newRow("null") << "null" << "0";
        QTest::newRow("an exponent") << "\"1.5e3\"" << "1500";
        // Beyond what 64 bits hold: written in full, never 0.
        QTest::newRow("beyond 64 bits") << "\"9223372036854775808\"" << "9223372036854775808";
        // 9223372036854775807 is the largest signed 64-bit value. The row above it, one more, must
        // come back in full too.
        QTest::newRow("the largest 64-bit count") << "\"9223372036854775807\"" << "9223372036854775807";
        QTest::newRow("40 digits as a number") << "1234567890123456789012345678901234567890.4"
                                               << "1234567890123456789012345678901234567890";
        QTest::newRow("40 digits as a text") << "\"1234567890123456789012345678901234567890\""
                                             << "1234567890123456789012345678901234567890";
        // Too long to be worked out: as the server wrote it.
        QTest::newRow("an exponent beyond any count") << "\"110e130\"" << "110e130";
        // `110e130` is 11 × 10^131, that is `"11"` and then 131 zeros, 133 digits. Written out,
        // those digits come back unchanged.
        QTest::newRow("its digits written out") << "\"11" + QString(131, QLatin1Char('0')) + "\""
                                                << "11" + QString(131, QLatin1Char('0'));
        QTest::newRow("a number beyond a double") << "1e400" << "1e400";
    }
    void counters()
    {
        QFETCH(QString, value);
        QFETCH(QString, count);
        // `arg` splices the row's raw JSON, so a value given in quotes reaches the reader as text
        // and one without quotes as a number.
        const auto w = tk::json::parseAs<WidgetsData>(QStringLiteral(R"({"due": %1})").arg(value));
        QCOMPARE(w.due, count);
        QCOMPARE(w.payments, QStringLiteral("0")); // absent
    }

    // The first load sets what the later failures must leave alone: the tickets flag, the role
    // title and the due count `408501`.
    void aServerFailureKeepsWhatWasThere()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        await(controller->initialData());
        QVERIFY(controller->ticketsEnabled);
        QCOMPARE(controller->roleTitle, QStringLiteral("Project Manager"));
        QCOMPARE(controller->dashboardModel.data->widgets->due, QStringLiteral("408501"));

        // Drops the snacks shown so far, so that each later check sees only what the next load
        // shows.
        testing::takeSnacks();
        world->server.script("dashboard", reply(404, R"({"message": ""})"));
        await(controller->initialData(false));
        // A failure whose message tells nothing is said all the same.
        QCOMPARE(testing::snackTexts(testing::takeSnacks()), QStringList{QStringLiteral("error: Something went wrong")});
        QVERIFY(controller->ticketsEnabled);
        QVERIFY(!controller->isLoading);

        // A client that is text rather than an object fails the reply as a bad format. The client
        // read earlier, with the first name Bilal, stays.
        world->server.script("dashboard", reply(200, R"({"success": true, "data": {"client": "me"}})"));
        await(controller->loadData());
        QVERIFY(controller->ticketsEnabled);
        QCOMPARE(controller->dashboardModel.data->client->firstName, std::optional<QString>(QStringLiteral("Bilal")));
        QCOMPARE(testing::snackTexts(testing::takeSnacks()), QStringList{QStringLiteral("error: Bad Response Format!")});

        // A reply with success false shows `"Something went wrong"` and leaves the flags as they
        // were.
        world->server.script("dashboard", reply(200, R"({"success": false})"));
        await(controller->loadData());
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("Something went wrong"));
        QVERIFY(controller->ticketsEnabled);

        // A successful reply with no data is no failure. It switches every flag off and stores an
        // empty module list.
        world->server.script("dashboard", reply(200, R"({"success": true})"));
        await(controller->loadData());
        QCOMPARE(enabled(*controller), QStringList{});
        QCOMPARE(world->store->getStringList(SettingsKeys::allowedModules), std::optional<QStringList>(QStringList{}));
    }

    // A dashboard that did not load says so, once, whatever kept it from loading: what the hub
    // still shows ("User", "Due: 0") is what was there before, never a reply nobody could read.
    void aFailedLoadIsSaidOnce_data()
    {
        // `failure` is either one of the keywords the test checks for below or, for any other
        // value, the raw body of a 200 reply.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("a time-out") << "timeout" << "Connection timed out. Please check workspace server URL.";
        QTest::newRow("a lost connection") << "dropped" << "No internet connection";
        QTest::newRow("a reply over the limit") << "over the limit" << "Bad Response Format!";
        QTest::newRow("invalid UTF-8") << "invalid utf-8" << "Bad Response Format!";
        QTest::newRow("JSON nested 100,000 deep") << "deep" << "Bad Response Format!";
        QTest::newRow("a lone surrogate") << R"({"success": true, "message": "\ud800", "data": {}})" << "Bad Response Format!";
        QTest::newRow("data that is not an object") << R"({"success": true, "data": [1]})" << "Bad Response Format!";
        QTest::newRow("not JSON") << "<html>maintenance</html>" << "Bad Response Format!";
        QTest::newRow("an empty reply") << "" << "Bad Response Format!";
        QTest::newRow("a server error") << "500" << "Server Error";
    }
    // The first load leaves some flags on, so the check after the failed load shows that they
    // survive.
    void aFailedLoadIsSaidOnce()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        world->signIn("staff@norvex.example", "Staff@2026");
        await(controller->initialData());
        const QStringList flags = enabled(*controller);
        QVERIFY(!flags.isEmpty());
        testing::takeSnacks();

        if (failure == QLatin1String("timeout")) {
            // The reply is never sent, so the 200 ms limit runs out.
            world->api->timeoutMs = 200;
            world->server.script("dashboard", testing::unanswered(reply(200, "{}")));
        } else if (failure == QLatin1String("dropped")) {
            world->server.script("dashboard", testing::dropped());
        } else if (failure == QLatin1String("over the limit")) {
            // The body is more than 2000 bytes, against a limit of 1024.
            world->api->maxReplyBytes = 1024;
            world->server.script("dashboard", reply(200, R"({"success": true})" + std::string(2000, ' ')));
        } else if (failure == QLatin1String("invalid utf-8")) {
            world->server.script("dashboard", reply(200, "{\"success\": true, \"message\": \"\xC3\x28\"}"));
        } else if (failure == QLatin1String("deep")) {
            // 100,000 opening brackets and then as many closing ones make well-formed JSON. The
            // row expects it to be refused as a bad format all the same.
            world->server.script("dashboard", reply(200, std::string(100000, '[') + std::string(100000, ']')));
        } else if (failure == QLatin1String("500")) {
            world->server.script("dashboard", reply(500, "<html>oops</html>"));
        } else {
            // The row's text is sent as a 200 body, so `""` gives an empty reply.
            world->server.script("dashboard", reply(200, failure.toStdString()));
        }
        await(controller->initialData(false));
        // Exactly one snack: the failure is reported once, whichever kind it is.
        QCOMPARE(testing::snackTexts(testing::takeSnacks()), QStringList{QStringLiteral("error: ") + message});
        QCOMPARE(enabled(*controller), flags);
        QCOMPARE(controller->dashboardModel.data->widgets->due, QStringLiteral("408501"));
        QVERIFY(!controller->isLoading);
    }

    // The dashboard's projects, held by their texts and read while the reply is parsed, are the
    // records the project list's own reader makes of the same elements, in the reply's order.
    void theProjectsReadAsTheProjectRecordDoes_data()
    {
        QTest::addColumn<QString>("projects");
        // The JSON escapes to the end are written with C++ backslashes because the tail is a plain
        // literal, not a raw one.
        QTest::newRow("texts, escapes, other scripts")
            << QStringLiteral(R"([{"id":"7","description":"\u062a\u0637\u0628\u064a\u0642 \ud83d\ude00 \u0000",)"
                              R"("status_title":"","company_name":"Indus Textiles","title":"Loom )") +
                   "\\\"B\\\" \\\\ retrofit\\n\\u00e9\"}]";
        QTest::newRow("numbers as numbers")
            << R"([{"id":17,"price":1250.5,"total_points":120,"completed_points":1e400,"deadline":-0.0,"status_id":1500.00}])";
        QTest::newRow("nulls and absent keys") << R"([{"id":null,"title":"x"},{},{"labels":null,"status_id":"2"}])";
        QTest::newRow("booleans, arrays and objects")
            << R"([{"deleted":true,"starred_by":false,"labels_list":[{"a":1.50},"b"],"labels":{"x":null}}])";
        // A key given twice checks that both readers keep the same one of the two titles.
        QTest::newRow("unknown keys and a key given twice") << R"([{"zzz":[1],"title":"first","id":"3","title":"second"}])";
        QTest::newRow("none") << "[]";
    }
    void theProjectsReadAsTheProjectRecordDoes()
    {
        QFETCH(QString, projects);
        world->server.script("dashboard", reply(200, (R"({"success": true, "data": {"user_type": "staff", "projects": )" +
                                                       projects + R"(, "modules": ["projects"]}})")
                                                          .toStdString()));
        await(controller->loadData());
        QVERIFY(controller->dashboardModel.data);
        const tk::json::RecordList<Project> &read = controller->dashboardModel.data->projects;
        // Parses the same text again on its own, so each element can be read by the plain
        // `Project` reader for comparison.
        const boost::json::array elements = tk::json::parse(projects).as_array();
        QCOMPARE(read.size(), qsizetype(elements.size()));
        // Each record is written back to JSON and serialized. Equal text means equal fields and
        // values, element by element in the reply's order.
        for (qsizetype i = 0; i < read.size(); ++i)
            QCOMPARE(tk::json::serialize(boost::json::value(tk::json::write(read.at(i)))),
                     tk::json::serialize(boost::json::value(tk::json::write(tk::json::read<Project>(elements[size_t(i)])))));
        QCOMPARE(enabled(*controller), QStringList{"projects"});
    }

    // A project that is no object fails the whole reply, which leaves what was there; a list that
    // is no array is no projects.
    void aProjectThatIsNoObjectFailsTheReply_data()
    {
        QTest::addColumn<QString>("projects");
        QTest::addColumn<bool>("reads");
        QTest::newRow("a number among the projects") << R"([{"id":"1"},5])" << false;
        QTest::newRow("an array as a project") << R"([[{"id":"1"}]])" << false;
        QTest::newRow("a text as a project") << R"(["{}"])" << false;
        QTest::newRow("an object instead of the list") << R"({"id":"1"})" << true;
        QTest::newRow("a text instead of the list") << R"("[]")" << true;
        QTest::newRow("null instead of the list") << "null" << true;
    }
    void aProjectThatIsNoObjectFailsTheReply()
    {
        QFETCH(QString, projects);
        QFETCH(bool, reads);
        // A first load with one project, id `9`, and the `tickets` module gives the state that a
        // failing reply must leave in place.
        world->server.script("dashboard",
                             reply(200, R"({"success": true, "data": {"modules": ["tickets"], "projects": [{"id": "9"}]}})"));
        await(controller->loadData());
        QCOMPARE(controller->dashboardModel.data->projects.size(), 1);
        world->server.script("dashboard", reply(200, (R"({"success": true, "data": {"modules": ["projects"], "projects": )" +
                                                       projects + "}}")
                                                          .toStdString()));
        await(controller->loadData());
        QVERIFY(!controller->isLoading);
        // A projects value that is no array reads as no projects and applies the new modules. A
        // non-object element fails the reply, and the earlier project and flags stay.
        if (reads) {
            QVERIFY(controller->dashboardModel.data->projects.isEmpty());
            QCOMPARE(enabled(*controller), QStringList{"projects"});
        } else {
            QCOMPARE(controller->dashboardModel.data->projects.first().id, std::optional<QString>(QStringLiteral("9")));
            QCOMPARE(enabled(*controller), QStringList{"tickets"});
        }
    }

    void theStoredListAppliesBeforeTheReply()
    {
        // The stored type and module list come before the reply, which is delayed by 300 ms so the
        // load can be seen half done.
        world->store->setString(SettingsKeys::userType, QStringLiteral("staff"));
        world->store->setStringList(SettingsKeys::allowedModules, {QStringLiteral("pos")});
        auto r = reply(200, R"({"success": true, "data": {"user_type": "staff", "modules": ["tickets"]}})");
        r.delayMs = 300;
        world->server.script("dashboard", r);
        bool done = false;
        // Named, so that its captures outlive the statement while the coroutine runs.
        auto load = [&]() -> QCoro::Task<> {
            co_await controller->initialData();
            done = true;
        };
        // The coroutine runs until the controller waits on the delayed reply. While it waits, the
        // stored list already sets the flags and the loading flag is up.
        load();
        QVERIFY(controller->isLoading);
        QCOMPARE(enabled(*controller), QStringList{"pos"});
        // Spins the event loop until the delayed reply has been read and the load has finished.
        QTRY_VERIFY(done);
        QCOMPARE(enabled(*controller), QStringList{"tickets"});
        // After the first load the symbol is `"Rs."`. A symbol written to the store afterwards is
        // what the next load picks up.
        QCOMPARE(controller->currencySymbol, std::optional<QString>(QStringLiteral("Rs.")));
        world->store->setString(SettingsKeys::currencySymbol, QStringLiteral("$"));
        await(controller->initialData(false));
        QCOMPARE(controller->currencySymbol, std::optional<QString>(QStringLiteral("$")));
    }

    void logoutClearsTheSessionInItsOrder()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setBool(SettingsKeys::rememberMe, true);
        world->store->setString(SettingsKeys::accessType, QStringLiteral("Token"));
        // Waits for this write to finish, so that it is not among the writes recorded below.
        QVERIFY(QCoro::waitFor(world->store->setString(SettingsKeys::userType, QStringLiteral("staff"))));
        QStringList writes;
        // Records every key written, from both stores, in one list in the order written, with the
        // credential writes prefixed so the two stores can be told apart.
        connect(world->store, &tk::SettingsStore::written, this, [&writes](const QString &k) { writes << k; });
        connect(world->credentials, &tk::MemoryCredentialStore::written, this,
                [&writes](const QString &k) { writes << QStringLiteral("credential:") + k; });
        await(controller->logout());
        // Logout writes the name, the email and the access type, then the stored token, and last
        // `remember me`. It never writes the user type, which stays `"staff"`.
        QCOMPARE(writes, (QStringList{"user_name", "user_email", "access_type", "credential:access_token", "remember me"}));
        // The token ends up as an empty string, not removed.
        QCOMPARE(world->storedToken(), std::optional<QString>(QString()));
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(false));
        QCOMPARE(world->store->getString(SettingsKeys::userType), std::optional<QString>(QStringLiteral("staff")));
        // Navigation leaves only the login screen on the stack.
        QCOMPARE(tk::nav().stack(), QStringList{"/login_screen"});
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("Sign Out Successfully"));
        QVERIFY(!controller->isSubmitLoading);
    }
};

// As in the other test file, `QTEST_MAIN` provides `main()`, and the `.moc` include is needed for
// the `Q_OBJECT` class declared here.
QTEST_MAIN(DashboardDataTest)
#include "test_dashboard_data.moc"
