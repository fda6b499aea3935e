// The legacy overview and its drawer: the counter cards and drawer entries by the module
// flags, the header, the counters, the project section, pull-to-refresh, the drawer's taps
// and the back key.

#include "account_fixture.h"
#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/data_test_support.h"
#include "tk/settings_store.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"
#include "view/screens/home/home_drawer.h"
#include "view/screens/home/home_screen.h"
#include "view/screens/home/overview_card.h"
#include "view/screens/hub/hub_drawer.h"
#include "view/screens/project/project_card.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>

using namespace testing;

namespace {

// Drives the legacy overview page and its drawer from a scripted "dashboard" reply and checks what
// the page builds from it. Each slot starts from a fresh DataWorld with a signed-in user, scripts
// the reply with the helper here, and reaches the page through open(), which waits for the
// screen's controller to stop loading. The checks find widgets by object name: overview cards,
// drawer entries, header labels and project cards. They also read the navigator's stack after taps
// and keys. cleanup drains snack bars, hides the view and drops the world, so no script, store
// value or snack passes from one row to the next.
devserver::ScriptedReply dashboard(const std::string &data)
{
    // The fragment is spliced in unquoted as the value of "data", so it must be JSON on its own:
    // "null" gives {"success": true, "data": null}, while a bare word would make the whole body
    // unparsable.
    return reply(200, R"({"success": true, "data": )" + data + "}");
}

QString valueOf(HomeScreen *screen, const QString &card)
{
    // Cards are named "overviewCard:" plus a key, for instance "overviewCard:due"; the findChild
    // result is dereferenced at once, so the card must exist on the page even when the test only
    // wants its text.
    return screen->findChild<OverviewCard *>(QStringLiteral("overviewCard:") + card)->value;
}

} // namespace

// The world is created in init and reset in cleanup, so every test function and every data row
// gets its own scripted server and settings store.
class LegacyOverviewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // Replaces the whole stack, so the overview is the only page and a back key has nothing below
    // it to return to.
    HomeScreen *open()
    {
        tk::nav().offAll(RouteHelper::legacyOverviewScreen);
        auto *screen = qobject_cast<HomeScreen *>(tk::nav().currentPage());
        // Returns null when the page is not a HomeScreen or the first load has not ended within 10
        // seconds; callers QVERIFY the result before touching the screen.
        if (!screen || !QTest::qWaitFor([screen] { return !screen->controller()->isLoading; }, 10000))
            return nullptr;
        return screen;
    }

private slots:
    void init()
    {
        // A new world per test, so a reply scripted for one row never answers the next row's
        // request.
        world = std::make_unique<DataWorld>();
        world->signIn("staff@norvex.example", "Staff@2026");
        // The pages that taps in these tests open; the drawer, the cards and the project list
        // navigate to these routes.
        tk::nav().setRoutes(accounttest::routesWith({RouteHelper::projectScreen, RouteHelper::invoiceScreen,
                                                     RouteHelper::paymentScreen, RouteHelper::settingsScreen,
                                                     RouteHelper::profileScreen, RouteHelper::loginScreen,
                                                     RouteHelper::ticketScreen, RouteHelper::khataScreen,
                                                     RouteHelper::projectDetailsScreen}));
        // A fixed 700 by 900 window gives the card rows a known width for the share check in
        // cardsAndDrawerFollowTheFlags.
        QVERIFY(accounttest::showWindow({700, 900}));
    }
    void cleanup()
    {
        // Snacks not taken by the test itself are drained so a later snackTexts check counts only
        // its own.
        takeSnacks();
        tk::nav().view()->hide();
        // Resetting the world last, after the view is hidden, leaves nothing of the session for
        // the next init.
        world.reset();
    }

    void theLoaderShowsUntilTheFirstLoadEnds()
    {
        // Navigates without open(), since open() would wait past the loading state this test needs
        // to see.
        tk::nav().offAll(RouteHelper::legacyOverviewScreen);
        auto *screen = qobject_cast<HomeScreen *>(tk::nav().currentPage());
        QVERIFY(screen->controller()->isLoading);
        QVERIFY(screen->findChild<CustomLoader *>()->isVisibleTo(screen));
        // QTRY polls the event loop until the reply from the scripted server has been handled.
        QTRY_VERIFY(!screen->controller()->isLoading);
        QVERIFY(!screen->findChild<CustomLoader *>()->isVisibleTo(screen));
        // Exactly one request: showing the page and finishing the load must not start a second
        // dashboard call.
        QCOMPARE(world->server.requestsTo("dashboard").size(), size_t(1));
    }

    // Each row gives the reply's data object, the expected card titles of the two card rows, and
    // the drawer's entry titles in order.
    void cardsAndDrawerFollowTheFlags_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("drawer");
        QTest::newRow("client, invoices only")
            << R"({"user_type": "client", "modules": ["invoices"]})"
            << QList<QStringList>{{"Total Invoiced"}, {"Amount Due"}} << QStringList{"Invoices", "Party Khata", "Settings"};
        // For staff, invoices bring payments along, as a card beside Amount Due and as a drawer
        // entry; the client row above gets neither.
        QTest::newRow("staff, invoices only: payments follow")
            << R"({"user_type": "staff", "modules": ["invoices"]})"
            << QList<QStringList>{{"Total Invoiced"}, {"Payments", "Amount Due"}}
            << QStringList{"Invoices", "Payments", "Party Khata", "Settings"};
        // With no modules both card rows are empty and Settings is the only titled drawer entry
        // left.
        QTest::newRow("no module")
            << R"({"user_type": "staff", "modules": [], "permissions": []})" << QList<QStringList>{{}, {}}
            << QStringList{"Settings"};
        // The "all" module turns on every card and every drawer entry.
        QTest::newRow("staff, all")
            << R"({"user_type": "staff", "modules": ["all"]})"
            << QList<QStringList>{{"Projects", "Total Invoiced"}, {"Payments", "Amount Due"}}
            << QStringList{"POS Retail Counter", "Projects",         "Contracts",        "Proposals",
                           "Estimates",          "Invoices",         "Payments",         "Party Khata",
                           "Store Orders",       "Procurement & POs", "Shift Attendance", "Business Expenses",
                           "Tickets",            "VYN Copilot AI",   "Settings"};
    }
    void cardsAndDrawerFollowTheFlags()
    {
        QFETCH(QString, data);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, drawer);
        // The reply is scripted before open(), because the page starts its request as soon as it
        // is built.
        world->server.script("dashboard", dashboard(data.toStdString()));
        HomeScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->cardRows(), rows);
        QCOMPARE(screen->homeDrawer()->entryTitles(), drawer);
        // Logout is checked apart from the titles: the "no module" row expects only Settings from
        // entryTitles while the logout button still exists.
        QVERIFY(screen->findChild<QAbstractButton *>(QStringLiteral("homeDrawerLogout")));
        // The project section is shown exactly when the controller reports projects as enabled, so
        // both sides of that flag are covered across the rows.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("homeProjects"))->isVisibleTo(screen),
                 screen->controller()->projectsEnabled);
        // A card alone fills its row; two share it in equal parts.
        QCoreApplication::processEvents();
        // Hidden cards are skipped; only the visible ones in a row share its width.
        for (OverviewCard *card : screen->findChildren<OverviewCard *>()) {
            if (!card->isVisibleTo(screen))
                continue;
            QWidget *row = card->parentWidget();
            int visible = 0;
            for (OverviewCard *other : row->findChildren<OverviewCard *>())
                visible += other->isVisibleTo(screen) ? 1 : 0;
            // With a row 660 wide and 12 of spacing, two visible cards get (660 - 12) / 2 = 324
            // each; a single visible card gets the full 660.
            const int share = visible == 1 ? row->width() : (row->width() - row->layout()->spacing()) / 2;
            // One pixel of slack covers the odd remainder: for a row 661 wide the integer share is
            // 324, while the layout may hand 325 to one card.
            QVERIFY2(std::abs(card->width() - share) <= 1, qPrintable(card->title));
        }
    }

    void theCounters_data()
    {
        QTest::addColumn<QString>("symbol"); // "-" for none stored
        QTest::addColumn<QString>("widgets");
        QTest::addColumn<QStringList>("values"); // projects, total invoiced, payments, due
        // Payments arrive as the string "700" and still show as the number with the symbol before
        // it.
        QTest::newRow("stored symbol") << "Rs." << R"({"project_count": 4, "total_invoiced": 1250, "payments": "700", "due": 550})"
                                       << QStringList{"4", "Rs.1250", "Rs.700", "Rs.550"};
        // With nothing stored, the expected prefix is "Rs.", the symbol used when the store has
        // none.
        QTest::newRow("no stored symbol") << "-" << R"({"project_count": 1, "total_invoiced": 9, "payments": 0, "due": 9})"
                                          << QStringList{"1", "Rs.9", "Rs.0", "Rs.9"};
        // Missing counters read as zero, and the stored symbol is prefixed exactly as stored, its
        // trailing space included.
        QTest::newRow("another symbol") << "PKR " << R"({"total_invoiced": 10})"
                                        << QStringList{"0", "PKR 10", "PKR 0", "PKR 0"};
        // With widgets null every counter falls back to zero, the money counters still carrying
        // the symbol.
        QTest::newRow("no counters") << "Rs." << "null" << QStringList{"0", "Rs.0", "Rs.0", "Rs.0"};
    }
    void theCounters()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, widgets);
        QFETCH(QStringList, values);
        // The "-" marker leaves the store untouched so the page's default symbol applies.
        if (symbol != QLatin1String("-"))
            world->store->setString(SettingsKeys::currencySymbol, symbol);
        // The widgets object is spliced into a staff reply with every module, so all four counter
        // cards exist to be read.
        world->server.script(
            "dashboard", dashboard(R"({"user_type": "staff", "modules": ["all"], "widgets": )" + widgets.toStdString() + "}"));
        HomeScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE((QStringList{valueOf(screen, "projects"), valueOf(screen, "totalInvoiced"), valueOf(screen, "payments"),
                              valueOf(screen, "due")}),
                 values);
    }

    void theHeader_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<QString>("subtitle");
        // The welcome line is "Welcome " followed by first and last name joined by a space; the
        // subtitle is the job title and the company joined by " - ".
        QTest::newRow("full") << R"({"first_name": "Bilal", "last_name": "Ahmed", "job_title": "Project Manager",
                                     "company_name": "Crescent Trading Co."})"
                              << "Welcome Bilal Ahmed" << "Project Manager - Crescent Trading Co.";
        // A missing last name still leaves the joining space, giving a trailing blank; a missing
        // job title leaves the subtitle starting with " - ".
        QTest::newRow("first name only, no job title") << R"({"first_name": "Omar", "company_name": "Omar Traders"})"
                                                       << "Welcome Omar " << " - Omar Traders";
        // With no client both names are empty, so the welcome line ends in two blanks and the
        // subtitle is only the separator.
        QTest::newRow("no client") << "null" << "Welcome  " << " - ";
    }
    void theHeader()
    {
        QFETCH(QString, client);
        QFETCH(QString, welcome);
        QFETCH(QString, subtitle);
        world->server.script("dashboard",
                             dashboard(R"({"user_type": "staff", "modules": [], "client": )" + client.toStdString() + "}"));
        HomeScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("homeWelcome"))->text(), welcome);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("homeSubtitle"))->text(), subtitle);
        // The drawer's name label is the welcome text after "Welcome ": for the "no client" row
        // that is a single blank.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("homeDrawerName"))->text(),
                 welcome.mid(QStringLiteral("Welcome ").size()));
    }

    void aFailedLoadStillShowsThePage()
    {
        // The stored module list and user type stand in for the flags the failed reply cannot
        // give, so the cards must still be built from them.
        world->store->setStringList(SettingsKeys::allowedModules, {"projects", "invoices"});
        world->store->setString(SettingsKeys::userType, QStringLiteral("staff"));
        // A 500 with an empty body fails the load; the page must still show instead of staying on
        // the loader.
        world->server.script("dashboard", reply(500, ""));
        HomeScreen *screen = open();
        QVERIFY(screen);
        // Both card rows come from the stored staff flags, payments included since invoices are
        // among them.
        QCOMPARE(screen->cardRows(), (QList<QStringList>{{"Projects", "Total Invoiced"}, {"Payments", "Amount Due"}}));
        // Counters fall back to zero, the money ones with the default symbol.
        QCOMPARE(valueOf(screen, "projects"), QStringLiteral("0"));
        QCOMPARE(valueOf(screen, "due"), QStringLiteral("Rs.0"));
        auto *empty = screen->findChild<NoDataWidget *>();
        // The empty-data widget stands in for the missing project list.
        QVERIFY(empty && empty->isVisibleTo(screen));
        QCOMPARE(empty->message(), QStringLiteral("Sorry! there are no data to show"));
        // A single error snack reports the failure, in the "kind: text" form snackTexts produces.
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"error: Server Error"});
    }

    // The dashboard's projects are the project list's cards, in the reply's order; a tap, Enter
    // or Space opens that project's details.
    void theProjectsAreProjectCards_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a tap on the first") << 0 << false;
        QTest::newRow("Enter on the second") << 1 << true;
    }
    void theProjectsAreProjectCards()
    {
        QFETCH(int, card);
        QFETCH(bool, byKey);
        // The first project has every optional field; the second only its title and status, to
        // show how missing fields are left out.
        world->server.script("dashboard", dashboard(R"({"user_type": "staff", "modules": ["projects"], "projects": [
            {"id": "7", "title": "Loom retrofit", "status_id": "2", "status_title": "Completed", "description": "Hall B",
             "company_name": "Indus Textiles", "deadline": "2026-05-15"},
            {"id": "12", "title": "Dye house", "status_id": "5", "status_title": "Cancelled"}]})"));
        HomeScreen *screen = open();
        QVERIFY(screen);
        // With projects in the reply the empty-data widget is not created at all, not merely
        // hidden.
        QVERIFY(!screen->findChild<NoDataWidget *>());
        const QList<ProjectCard *> cards = screen->findChildren<ProjectCard *>();
        QCOMPARE(cards.size(), 2);
        // The accessible name joins the fields that are present with ", " in a fixed order; the
        // second card shows that absent ones are dropped with their separators.
        QCOMPARE(cards[0]->accessibleName(), QStringLiteral("Loom retrofit, Completed, Hall B, Indus Textiles, 2026-05-15"));
        // The card's edge colour follows the project's status: green is expected for the first
        // row's status and red for the second's.
        QCOMPARE(cards[0]->card().edge, ColorResources::statusGreen);
        QCOMPARE(cards[1]->accessibleName(), QStringLiteral("Dye house, Cancelled"));
        QCOMPARE(cards[1]->card().edge, ColorResources::statusRed);
        // One under the other, 10 apart, as tall as they draw.
        QVERIFY(cards[0]->isVisibleTo(screen) && cards[1]->isVisibleTo(screen));
        // QTRY waits for the layout pass that gives the card its drawn height.
        QTRY_COMPARE(cards[0]->height(), cards[0]->sizeHint().height());
        // QRect::bottom() is inclusive, so the gap is top minus bottom minus one: a first card
        // ending at 109 and a second starting at 120 are 10 apart.
        QCOMPARE(cards[1]->geometry().top() - cards[0]->geometry().bottom() - 1, 10);

        if (byKey) {
            // The card takes keyboard focus first, as it would by Tab, before Return is sent to
            // it.
            cards[card]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(cards[card], Qt::Key_Return);
        } else {
            QTest::mouseClick(cards[card], Qt::LeftButton);
        }
        // Details are pushed over the overview, which stays below on the stack.
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::legacyOverviewScreen, RouteHelper::projectDetailsScreen}));
        // The route argument is the project's id as a string, taken from the reply.
        QCOMPARE(tk::nav().currentArgument(), QVariant(card == 0 ? QStringLiteral("7") : QStringLiteral("12")));
    }

    void aCardOpensItsModule_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("route");
        // Each row names a card key and the route its activation is expected to push.
        QTest::newRow("projects") << "projects" << RouteHelper::projectScreen;
        QTest::newRow("total invoiced") << "totalInvoiced" << RouteHelper::invoiceScreen;
        QTest::newRow("payments") << "payments" << RouteHelper::paymentScreen;
        // The Amount Due card leads to the invoices, like Total Invoiced.
        QTest::newRow("due") << "due" << RouteHelper::invoiceScreen;
    }
    void aCardOpensItsModule()
    {
        QFETCH(QString, card);
        QFETCH(QString, route);
        // All modules, so every card named in the data rows exists.
        world->server.script("dashboard", dashboard(R"({"user_type": "staff", "modules": ["all"]})"));
        HomeScreen *screen = open();
        auto *button = screen->findChild<OverviewCard *>(QStringLiteral("overviewCard:") + card);
        button->setFocus(Qt::TabFocusReason);
        // Return on a focused card triggers it as a tap would.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::legacyOverviewScreen, route}));
    }

    void theDrawer()
    {
        // A client with tickets, so the drawer has a ticket entry to tap.
        world->server.script("dashboard", dashboard(R"({"user_type": "client", "modules": ["tickets"]})"));
        HomeScreen *screen = open();
        QVERIFY(!screen->drawer()->isOpen());
        // The drawer starts closed and opens only from the bar's button.
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("openDrawerButton")), Qt::LeftButton);
        QVERIFY(screen->drawer()->isOpen());
        // The back key closes the open drawer first.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(!screen->drawer()->isOpen());
        // Escape only closed the drawer: the page stays and, unlike theBackKeyAsksToExit, no exit
        // dialog opens.
        QCOMPARE(tk::nav().current(), RouteHelper::legacyOverviewScreen);
        QVERIFY(!tk::nav().isDialogOpen());

        screen->drawer()->open();
        bool closedFirst = false;
        QObject scope;
        // Records the drawer's state at the moment the route changes; the scope object ends the
        // connection when the test returns, before the lambda's references go stale.
        connect(&tk::nav(), &tk::Navigator::routeChanged, &scope, [&] { closedFirst = !screen->drawer()->isOpen(); });
        // Drawer entries are named "homeDrawerEntry:" plus their route path.
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("homeDrawerEntry:/ticket_screen")),
                          Qt::LeftButton);
        // The drawer was already closed when the ticket route was pushed.
        QVERIFY(closedFirst);
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::legacyOverviewScreen, RouteHelper::ticketScreen}));
        // Back to the overview so the next step starts from it.
        tk::nav().back();

        screen->drawer()->open();
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("viewProfileButton")), Qt::LeftButton);
        // The profile button closes the drawer as well as opening the profile.
        QVERIFY(!screen->drawer()->isOpen());
        QCOMPARE(tk::nav().current(), RouteHelper::profileScreen);
        tk::nav().back();

        // Logout, after the confirmation.
        screen->drawer()->open();
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("homeDrawerLogout")), Qt::LeftButton);
        // Logout asks first; nothing navigates until the dialog is answered.
        QVERIFY(tk::nav().isDialogOpen());
        QTest::mouseClick(tk::nav().topOverlay()->findChild<QAbstractButton *>(QStringLiteral("dialogYesButton")),
                          Qt::LeftButton);
        // Signing out is asynchronous, so QTRY waits until the stack holds only the login page.
        QTRY_COMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Sign Out Successfully"});
    }

    void theBackKeyAsksToExit()
    {
        HomeScreen *screen = open();
        // With the drawer closed, Escape asks before leaving instead of popping the only page.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(tk::nav().isDialogOpen());
        QVERIFY(tk::nav().view()->findChild<QWidget *>(QStringLiteral("exitDialog")));
        // The dialog is open over the page; the route itself has not changed.
        QCOMPARE(tk::nav().current(), RouteHelper::legacyOverviewScreen);
    }

    void theBarOpensTheSettings()
    {
        HomeScreen *screen = open();
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("homeSettingsButton")), Qt::LeftButton);
        QCOMPARE(tk::nav().current(), RouteHelper::settingsScreen);
    }

    void pullToRefreshReloadsWithoutTheLoader()
    {
        // The first reply reports one project, the one read by open().
        world->server.script("dashboard", dashboard(R"({"user_type": "staff", "modules": ["projects"],
                                                        "widgets": {"project_count": 1}})"));
        HomeScreen *screen = open();
        // Scripted again before the refresh so the second request reports two projects.
        world->server.script("dashboard", dashboard(R"({"user_type": "staff", "modules": ["projects"],
                                                        "widgets": {"project_count": 2}})"));
        bool loaderSeen = false;
        QObject scope;
        // Checks the loader on every change the controller signals during the refresh; once seen,
        // the flag stays set.
        connect(screen->controller(), &tk::Controller::changed, &scope,
                [&] { loaderSeen = loaderSeen || screen->findChild<CustomLoader *>()->isVisibleTo(screen); });
        // Starts the same reload a pull gesture would, without simulating the drag.
        screen->refreshArea()->refresh();
        QTRY_COMPARE(valueOf(screen, "projects"), QStringLiteral("2"));
        QVERIFY(!loaderSeen);
        // One request from open() and one from the refresh.
        QCOMPARE(world->server.requestsTo("dashboard").size(), size_t(2));
    }
};

// Builds a full QApplication, as the widget tests need, and runs every slot of LegacyOverviewTest.
QTEST_MAIN(LegacyOverviewTest)
#include "test_legacy_overview.moc"
