// The route table: every route of the application in its order, each building its screen,
// the argument rules, one builder behind the hub's two names, and what navigation by a name
// does when the name is the current route or no route at all.

#include "core/route/route_helper.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "data/repo/splash/splash_repo.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "view/components/crm_screens.h"
#include "view/screens/project/project_details_screen.h"

#include <QRegularExpression>
#include <QTest>
#include <limits>

namespace {

// Pairs a route name with the class name its builder must produce. Both are plain C strings, so
// the table can be a constant array and the screen name can go straight to QObject::inherits.
struct Page {
    const char *route;
    const char *screen;
};

// The whole table, in its order: route name and the screen it builds.
const Page kTable[] = {
    {"/splash_screen", "SplashScreen"},
    {"/onboard_screen", "OnBoardIntroScreen"},
    {"/login_screen", "LoginScreen"},
    {"/registration_screen", "RegistrationScreen"},
    {"/forgot_password_screen", "ForgetPasswordScreen"},
    {"/dashboard_screen", "CommandHubScreen"},
    {"/hub_screen", "CommandHubScreen"},
    {"/legacy_overview_screen", "HomeScreen"},
    {"/project_screen", "ProjectsScreen"},
    {"/tasks_screen", "TasksScreen"},
    {"/project_details_screen", "ProjectDetailsScreen"},
    {"/invoice_screen", "InvoicesScreen"},
    {"/invoice_details_screen", "InvoiceDetailsScreen"},
    {"/contract_screen", "ContractsScreen"},
    {"/contract_details_screen", "ContractDetailsScreen"},
    {"/ticket_screen", "TicketsScreen"},
    {"/ticket_details_screen", "TicketDetailsScreen"},
    {"/estimate_screen", "EstimateScreen"},
    {"/estimate_details_screen", "EstimateDetailsScreen"},
    {"/payment_screen", "PaymentScreen"},
    {"/payment_details_screen", "PaymentDetailsScreen"},
    {"/proposal_screen", "ProposalScreen"},
    {"/proposal_details_screen", "ProposalDetailsScreen"},
    {"/profile_screen", "ProfileScreen"},
    {"/settings_screen", "MenuScreen"},
    {"/api_logs_screen", "ApiLogsScreen"},
    {"/privacy_screen", "PrivacyPolicyScreen"},
    {"/pos_screen", "PosScreen"},
    {"/khata_screen", "KhataScreen"},
    {"/orders_screen", "OrdersScreen"},
    {"/attendance_screen", "AttendanceScreen"},
    {"/expense_screen", "ExpenseScreen"},
    {"/procurement_screen", "ProcurementScreen"},
    {"/vyn_chat_screen", "VynChatScreen"},
};

// Collects the route names in kTable's order. The order test compares against this list, so a
// moved, added or dropped entry shows up as a list mismatch.
QStringList tableNames()
{
    QStringList names;
    for (const Page &p : kTable)
        names << QString::fromLatin1(p.route);
    return names;
}

// The page is the screen, or holds it (a builder may wrap its screen in a guard).
bool isScreen(QObject *page, const char *screen)
{
    // A builder that returned null counts as building no screen, and the check fails instead of
    // crashing.
    if (!page)
        return false;
    // inherits walks the meta-object's bases too, so a subclass of the named screen also passes.
    if (page->inherits(screen))
        return true;
    // findChildren searches recursively, so a screen nested at any depth inside a wrapper is
    // found, and the first match ends the search.
    for (QObject *child : page->findChildren<QObject *>())
        if (child->inherits(screen))
            return true;
    return false;
}

} // namespace

// init gives each test a fresh testing::World and cleanup drops it, so stored settings and world
// state do not carry from one test into the next.
class RouteTableTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    void init()
    {
        world = std::make_unique<testing::World>();
        // lazyPut defers building SplashRepo until something asks for it. The lambda reads world
        // at that moment, so it has to run between init and cleanup.
        tk::registry().lazyPut<SplashRepo>([this] { return new SplashRepo(world->api); });
        tk::registry().put(new LocalizationController(world->store));
    }
    void cleanup() { world.reset(); }

    void theRoutesStandInTheTablesOrder()
    {
        QStringList listed;
        // Only the names of the name–builder pairs are kept. The comparison checks membership and
        // order, but not which builder each name has.
        for (const auto &[name, builder] : RouteHelper().routes)
            listed << name;
        // QCOMPARE on two QStringLists fails on any difference in length, order or spelling, and
        // it prints both lists.
        QCOMPARE(listed, tableNames());
    }

    // One row per table entry, named by its route, so a failing row names the route that broke.
    void everyRouteBuildsItsScreen_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("screen");
        for (const Page &p : kTable)
            QTest::newRow(p.route) << QString::fromLatin1(p.route) << QString::fromLatin1(p.screen);
    }
    void everyRouteBuildsItsScreen()
    {
        QFETCH(QString, route);
        QFETCH(QString, screen);
        const tk::RouteTable table = RouteHelper().table();
        // Presence is checked first, so a missing name fails with its own message instead of
        // calling a builder that is not in the table.
        QVERIFY2(table.contains(route), qPrintable(route + QStringLiteral(" is missing")));
        // Built as the navigator builds a page: its registrations go with it.
        const QVariant argument = route.endsWith(QLatin1String("_details_screen")) ? QVariant(QStringLiteral("1")) : QVariant();
        // The id 1000 only has to match the later removeRoute. Detail routes get the text "1" as
        // their argument and every other route gets an invalid QVariant.
        tk::registry().beginRoute(1000);
        // value(route) fetches the builder and calls it at once. The returned widget belongs to
        // the test until it is deleted below.
        QWidget *page = table.value(route)(argument);
        tk::registry().endRoute();
        // inherits takes a char pointer, so the name is converted to Latin-1. The temporary
        // QByteArray lives until the end of this full expression.
        QVERIFY(isScreen(page, screen.toLatin1().constData()));
        // The page is deleted before removeRoute(1000), so it is gone before the registrations
        // made while it was built are removed.
        delete page;
        tk::registry().removeRoute(1000);
    }

    // The rule tested above is the one the detail builders apply.
    void theDetailRoutesTakeTheirIdByTheRule_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariant>("argument");
        // Four arguments: a digit string, an int, an invalid QVariant and an empty but valid
        // string. Each is applied to every detail route.
        const QVariant arguments[] = {QVariant(QStringLiteral("42")), QVariant(7), QVariant(), QVariant(QString())};
        // Only names ending in "_details_screen" get rows. With this table that is seven routes,
        // from project to proposal, giving 28 rows.
        for (const Page &p : kTable)
            if (QByteArray(p.route).endsWith("_details_screen"))
                for (const QVariant &a : arguments)
                    QTest::addRow("%s %s", p.route, a.isValid() ? qPrintable(a.toString()) : "none")
                        << QString::fromLatin1(p.route) << a;
    }
    void theDetailRoutesTakeTheirIdByTheRule()
    {
        QFETCH(QString, route);
        QFETCH(QVariant, argument);
        tk::registry().beginRoute(1000);
        QWidget *page = RouteHelper().table().value(route)(argument);
        tk::registry().endRoute();
        // qobject_cast looks only at the page itself, not at its children. A screen wrapped in a
        // guard would fail here even though isScreen accepts it.
        auto *details = qobject_cast<CrmDetailsScreen *>(page);
        auto *project = qobject_cast<ProjectDetailsScreen *>(page);
        QVERIFY(details || project);
        // The expected id comes from idArgument applied to the same argument. For QVariant(7), the
        // argument rules require "7", so the screen's recordId or projectId must be "7".
        QCOMPARE(details ? details->recordId() : project->projectId, RouteHelper::idArgument(argument));
        delete page;
        tk::registry().removeRoute(1000);
    }

    void theHubsTwoNamesOpenTheSameScreen()
    {
        // The hub is opened with a signed-in world.
        world->signIn("staff@norvex.example", "Staff@2026");
        // Installs a freshly built table on the process-wide navigator.
        tk::nav().setRoutes(RouteHelper().table());
        for (const QString &name : {RouteHelper::dashboardScreen, RouteHelper::hubScreen}) {
            // offAll clears the stack and opens the name. Its result must report that the
            // navigation happened, once for each of the two names.
            QVERIFY(tk::nav().offAll(name));
            QVERIFY(isScreen(tk::nav().currentPage(), "CommandHubScreen"));
            // Its first load ends before the world does.
            const QPointer<DashboardController> c = tk::registry().find<DashboardController>();
            QTRY_VERIFY(c && !c->isLoading);
        }
    }

    void theArgumentRules_data()
    {
        // The columns are the argument, the text idArgument must return ("" when there is no
        // argument), and the int partyIdArgument must return. Whenever the argument is not an
        // integer within int's range, the int falls back to 1.
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("partyId");
        QTest::newRow("none") << QVariant() << "" << 1;
        QTest::newRow("id text") << QVariant(QStringLiteral("42")) << "42" << 42;
        QTest::newRow("integer") << QVariant(7) << "7" << 7;
        QTest::newRow("not an integer") << QVariant(QStringLiteral("INV-0042")) << "INV-0042" << 1;
        QTest::newRow("a fraction") << QVariant(QStringLiteral("4.5")) << "4.5" << 1;
        // The id text keeps the blanks, but the party id still reads 9 from " 9 ".
        QTest::newRow("blanks around digits") << QVariant(QStringLiteral(" 9 ")) << " 9 " << 9;
        // A double of 2.0 gives the id "2" but the party id 1, so only integer types and integer
        // text count as numbers.
        QTest::newRow("a number of another kind") << QVariant(2.0) << "2" << 1;
        // Beyond the id's range a number is one of another kind, never one wrapped into range.
        QTest::newRow("largest id") << QVariant(2147483647) << "2147483647" << 2147483647;
        QTest::newRow("largest id as text") << QVariant(QStringLiteral("2147483647")) << "2147483647" << 2147483647;
        QTest::newRow("a negative integer") << QVariant(-3) << "-3" << -3;
        // int(-2147483648LL) is int's smallest value, the lowest party id accepted.
        QTest::newRow("smallest id") << QVariant(qlonglong(-2147483648LL)) << "-2147483648" << int(-2147483648LL);
        QTest::newRow("one beyond the largest id") << QVariant(qlonglong(2147483648LL)) << "2147483648" << 1;
        QTest::newRow("one below the smallest id") << QVariant(qlonglong(-2147483649LL)) << "-2147483649" << 1;
        // Wrapping 4294967297 into 32 bits would also give 1, so this row alone cannot tell
        // wrapping from the fallback.
        QTest::newRow("2^32 + 1") << QVariant(qlonglong(4294967297LL)) << "4294967297" << 1;
        // Here wrapping would give 2 and the fallback gives 1, so this row tells them apart.
        QTest::newRow("2^32 + 2, unsigned") << QVariant(qulonglong(4294967298ULL)) << "4294967298" << 1;
        QTest::newRow("2^32 + 1 as text") << QVariant(QStringLiteral("4294967297")) << "4294967297" << 1;
        QTest::newRow("largest unsigned") << QVariant(std::numeric_limits<qulonglong>::max()) << "18446744073709551615"
                                          << 1;
        // The largest 32-bit unsigned value would wrap to -1, but it gets the fallback 1.
        QTest::newRow("largest unsigned 32 bits") << QVariant(std::numeric_limits<uint>::max()) << "4294967295" << 1;
        QTest::newRow("largest unsigned as text") << QVariant(QStringLiteral("18446744073709551615"))
                                                  << "18446744073709551615" << 1;
        // An unsigned type is accepted as long as its value fits in int.
        QTest::newRow("a small unsigned") << QVariant(5u) << "5" << 5;
    }
    void theArgumentRules()
    {
        QFETCH(QVariant, argument);
        QFETCH(QString, id);
        QFETCH(int, partyId);
        QCOMPARE(RouteHelper::idArgument(argument), id);
        QCOMPARE(RouteHelper::partyIdArgument(argument), partyId);
    }

    // Pushing the name already on top returns false and leaves the stack as it was. The page also
    // stays the same object, so nothing is rebuilt.
    void pushingTheCurrentRouteDoesNothing()
    {
        tk::nav().setRoutes(RouteHelper().table());
        tk::nav().offAll(RouteHelper::loginScreen);
        QWidget *page = tk::nav().currentPage();
        QVERIFY(!tk::nav().push(RouteHelper::loginScreen));
        QCOMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        QCOMPARE(tk::nav().currentPage(), page);
    }

    void aNameOutsideTheTableIsLoggedOnceAndOpensNothing()
    {
        tk::nav().setRoutes(RouteHelper().table());
        tk::nav().offAll(RouteHelper::loginScreen);
        // The three navigation members are taken as member-function pointers and called in turn
        // through .*, each with the same unknown name and an invalid argument.
        for (const auto &go : {&tk::Navigator::push, &tk::Navigator::replace, &tk::Navigator::offAll}) {
            // ignoreMessage absorbs exactly one matching warning and failOnWarning fails on any
            // further warning naming the route. Together they allow one log line per call, not
            // two.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Navigation to /no_such_screen ignored")));
            QTest::failOnWarning(QRegularExpression(QStringLiteral("no_such_screen")));
            QVERIFY(!(tk::nav().*go)(QStringLiteral("/no_such_screen"), QVariant()));
            // After each refused call the stack still holds only the login route.
            QCOMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        }
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(RouteTableTest)
#include "test_route_table.moc"
