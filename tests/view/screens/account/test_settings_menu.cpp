// The settings menu: its entries by the module flags, where each leads, the Dark Mode switch,
// the logout, the back key, "What's New" over the changelog request and the language sheet.

#include "account_fixture.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "data/data_test_support.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "my_app.h"
#include "tk/assets.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/switch.h"
#include "view/components/my_utils.h"
#include "view/screens/language/language_bottom_sheet_screen.h"
#include "view/screens/menu/changelog_sheet.h"
#include "view/screens/menu/menu_screen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>

using namespace testing;
using accounttest::find;

namespace {

// Opens the settings menu over a stub hub page whose DashboardController carries the user type and
// module flags, then checks the entries, where each leads, the dark mode switch, logout, the back
// key, the changelog sheet and the language sheet. openMenu sets the flags on the controller
// directly rather than through a dashboard request. A few tests build the root view so language
// and layout direction follow the app, and must undo it with leaveTheRootView. kAlways is the tail
// every menu ends with, after any module shortcuts.
const QStringList kAlways{"Profile",          "Language",          "Dark Mode", "What's New (v2.0.0)",
                          "API Diagnostics & Logs", "Privacy & Policy", "Logout"};

// A page that registers the session's controller with its route, as the hub does.
QWidget *hubStub(const QString &name)
{
    // The repository gets the registry's ApiClient, so the controller speaks to the scripted
    // server like the real hub's would.
    auto *repo = tk::registry().put(new DashboardRepo(tk::registry().find<ApiClient>()));
    tk::registry().put(new DashboardController(repo));
    // The plain page carries the route name; theBackKey finds the page below by that name.
    return accounttest::plainPage(name);
}

ChangelogSheet *openSheet()
{
    // Null while no changelog sheet is shown, so QTRY can poll it.
    return find<ChangelogSheet>(QStringLiteral("changelogSheet"));
}

} // namespace

class SettingsMenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // Null when the current page is not the menu, for example after it has been left.
    MenuScreen *menu() const { return qobject_cast<MenuScreen *>(tk::nav().currentPage()); }
    DashboardController *dashboard() const { return tk::registry().find<DashboardController>(); }

    // The hub with the flags of `modules` for a user of `userType`, the menu over it.
    MenuScreen *openMenu(const QString &userType = QStringLiteral("staff"), const QStringList &modules = {"all"},
                         const QString &below = RouteHelper::dashboardScreen)
    {
        // The page below is built first, and building it registers the DashboardController the
        // menu reads.
        tk::nav().offAll(below);
        DashboardController *c = dashboard();
        c->userType = userType;
        // Flags are set directly on the controller, so no dashboard reply needs scripting.
        c->setClientMenu(modules);
        tk::nav().push(RouteHelper::settingsScreen);
        // One event loop turn lets the push take effect before the page is read.
        QTest::qWait(1);
        return menu();
    }

    // The root view with the theme and language controllers it follows, the menu over the hub.
    std::unique_ptr<MyApp> openMenuInTheRootView()
    {
        // Replaces the controllers from init with fresh ones over the same store, before the root
        // view that follows them is built.
        tk::registry().remove<ThemeController>(true);
        tk::registry().remove<LocalizationController>(true);
        tk::registry().put(new ThemeController(world->store), true);
        tk::registry().put(new LocalizationController(world->store), true);
        // An empty translation map, so texts come from the language files chosen later.
        auto app = std::make_unique<MyApp>(TranslationMap{});
        app->initialRoute = RouteHelper::loginScreen;
        app->build();
        openMenu();
        return app;
    }
    // The root view leaves an application-wide event filter and possibly a right-to-left
    // direction; both are undone so later tests start from left to right.
    static void leaveTheRootView(MyApp &app)
    {
        qApp->removeEventFilter(&app);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    // The language of `code`, chosen in the language sheet of the menu.
    void chooseLanguage(const QString &code)
    {
        // Opens the language sheet from the menu, then taps the card named "languageCard:" plus
        // the code.
        QTest::mouseClick(menu()->entry("Language"), Qt::LeftButton);
        QTest::mouseClick(find<LanguageCard>(QStringLiteral("languageCard:") + code), Qt::LeftButton);
    }

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        // An admin user, signed in before the registry is filled.
        world->signIn("admin@norvex.example", "Admin@2026");
        tk::registry().put(new ThemeController(world->store));
        tk::registry().put(new LocalizationController(world->store));
        // Every test starts from the light theme, whatever a previous test left.
        AppTheme::apply(false);
        tk::RouteTable routes = accounttest::routesWith(
            {RouteHelper::vynChatScreen, RouteHelper::posScreen, RouteHelper::khataScreen, RouteHelper::ordersScreen,
             RouteHelper::attendanceScreen, RouteHelper::expenseScreen, RouteHelper::procurementScreen,
             RouteHelper::profileScreen, RouteHelper::apiLogsScreen, RouteHelper::privacyScreen,
             RouteHelper::loginScreen});
        // All three hub routes get the stub, so the menu can be opened over each of them.
        for (const QString &hub : {RouteHelper::dashboardScreen, RouteHelper::hubScreen, RouteHelper::legacyOverviewScreen})
            routes.insert(hub, [hub](const QVariant &) { return hubStub(hub); });
        tk::nav().setRoutes(routes);
        QVERIFY(accounttest::showWindow({800, 900}));
    }
    void cleanup()
    {
        takeSnacks();
        tk::nav().view()->hide();
        world.reset();
        // Restores the light theme a dark mode test may have left applied.
        AppTheme::apply(false);
    }

    void theEntriesFollowTheFlags_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QStringList>("modules");
        // Only the shortcuts are listed per row; kAlways is appended in the test.
        QTest::addColumn<QStringList>("before"); // the shortcuts above "Profile"
        QTest::newRow("staff, all") << "staff" << QStringList{"all"}
                                    << QStringList{"VYN AI Copilot",
                                                   "POS Retail Counter",
                                                   "Party Khata (Ledger)",
                                                   "Store & Orders",
                                                   "Staff Attendance (Clock In)",
                                                   "Business Expenses",
                                                   "Procurement & Warehouse"};
        // A client with "all" still gets no point of sale, attendance, expenses or procurement
        // entry.
        QTest::newRow("client, all: never the staff modules")
            << "client" << QStringList{"all"}
            << QStringList{"VYN AI Copilot", "Party Khata (Ledger)", "Store & Orders"};
        // A client whose modules are only the staff ones gets no shortcut at all.
        QTest::newRow("client, staff modules only")
            << "client" << QStringList{"pos", "attendance", "expenses", "procurement"} << QStringList{};
        // For staff, invoices bring the ledger shortcut.
        QTest::newRow("staff, invoices: the ledger follows") << "staff" << QStringList{"invoices"}
                                                            << QStringList{"Party Khata (Ledger)"};
        QTest::newRow("empty module list") << "staff" << QStringList{} << QStringList{};
    }
    void theEntriesFollowTheFlags()
    {
        QFETCH(QString, userType);
        QFETCH(QStringList, modules);
        QFETCH(QStringList, before);
        MenuScreen *screen = openMenu(userType, modules);
        QVERIFY(screen);
        // The shortcuts come first, in a fixed order, then the entries every user has.
        QCOMPARE(screen->entryLabels(), before + kAlways);
        // A reload that changes the flags changes the entries at once.
        dashboard()->setClientMenu({});
        // The shortcuts vanish on the same call, with no extra event processing.
        QCOMPARE(screen->entryLabels(), kAlways);
        // The footer shows the workspace name and version.
        QCOMPARE(find<QLabel>("menuFooter")->text(), QStringLiteral("NORVEX Workspace v2.0.0"));
    }

    void eachEntryOpensItsPage_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        // Each row pairs an entry's label with the route it is expected to push.
        QTest::newRow("VYN") << "VYN AI Copilot" << RouteHelper::vynChatScreen;
        QTest::newRow("POS") << "POS Retail Counter" << RouteHelper::posScreen;
        QTest::newRow("Khata") << "Party Khata (Ledger)" << RouteHelper::khataScreen;
        QTest::newRow("Orders") << "Store & Orders" << RouteHelper::ordersScreen;
        QTest::newRow("Attendance") << "Staff Attendance (Clock In)" << RouteHelper::attendanceScreen;
        QTest::newRow("Expenses") << "Business Expenses" << RouteHelper::expenseScreen;
        QTest::newRow("Procurement") << "Procurement & Warehouse" << RouteHelper::procurementScreen;
        QTest::newRow("Profile") << "Profile" << RouteHelper::profileScreen;
        QTest::newRow("Diagnostics") << "API Diagnostics & Logs" << RouteHelper::apiLogsScreen;
        QTest::newRow("Privacy") << "Privacy & Policy" << RouteHelper::privacyScreen;
    }
    void eachEntryOpensItsPage()
    {
        QFETCH(QString, label);
        QFETCH(QString, route);
        MenuScreen *screen = openMenu();
        // Entries are found by their visible label.
        MenuItems *item = screen->entry(label);
        QVERIFY(item);
        // The entry's accessible name is its label.
        QCOMPARE(item->accessibleName(), label);
        item->setFocus(Qt::TabFocusReason);
        QTest::keyClick(item, Qt::Key_Return);
        // The page is pushed over the menu, which stays on the stack.
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::dashboardScreen, RouteHelper::settingsScreen, route}));
        QVERIFY(!tk::nav().currentArgument().isValid()); // the ledger without a party id
    }

    void theDarkModeSwitchStoresAndAppliesTheTheme()
    {
        MenuScreen *screen = openMenu();
        DarkModeRow *row = screen->darkModeRow();
        // The row and its drawn switch start unchecked under the light theme applied in init.
        QVERIFY(!row->isChecked() && !row->switchButton()->isChecked());
        // A click anywhere on the row toggles it.
        QTest::mouseClick(row, Qt::LeftButton);
        auto *theme = tk::registry().find<ThemeController>();
        QVERIFY(theme->darkTheme);
        // The choice is stored in the settings as well as applied.
        QCOMPARE(world->store->getBool(SettingsKeys::theme), std::optional<bool>(true));
        QVERIFY(AppTheme::isDark());
        // The dark theme's scaffold colour is now the current one.
        QCOMPARE(AppTheme::current().scaffold, QColor(0x12, 0x12, 0x12));
        QVERIFY(screen->darkModeRow()->isChecked() && screen->darkModeRow()->switchButton()->isChecked());
        // The system bars follow the theme.
        QCOMPARE(MyUtils::systemBars().statusBar, QColor(0xD4, 0xAF, 0x37));
        // Twice: the first theme again, stored false.
        screen->darkModeRow()->setFocus(Qt::TabFocusReason);
        // Space on the focused row toggles it back.
        QTest::keyClick(screen->darkModeRow(), Qt::Key_Space);
        QVERIFY(!theme->darkTheme && !AppTheme::isDark());
        QCOMPARE(world->store->getBool(SettingsKeys::theme), std::optional<bool>(false));
        // The scaffold returns to the non-dark theme's colour.
        QCOMPARE(AppTheme::current().scaffold, QColor(0x1A, 0x1A, 0x1A));
    }

    // Assistive technology switches the row by its toggle action, without a click.
    void theDarkModeSwitchByAssistiveTechnology()
    {
        MenuScreen *screen = openMenu();
        auto *theme = tk::registry().find<ThemeController>();
        // One control: the switch drawn in the row is no second, nameless check box.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(screen->darkModeRow());
        // The row is a single check box with the row's name and no children, so the drawn switch
        // is not exposed as a second, unnamed control.
        QCOMPARE(row->role(), QAccessible::CheckBox);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Dark Mode"));
        QCOMPARE(row->childCount(), 0);
        QVERIFY(row->state().checkable && !row->state().checked);
        // toggleAccessibly reports whether the toggle action ran.
        QVERIFY(accounttest::toggleAccessibly(screen->darkModeRow()));
        QVERIFY(QAccessible::queryAccessibleInterface(screen->darkModeRow())->state().checked);
        QVERIFY(theme->darkTheme && AppTheme::isDark());
        QCOMPARE(world->store->getBool(SettingsKeys::theme), std::optional<bool>(true));
        // The row and its switch both follow the accessible toggle.
        QVERIFY(screen->darkModeRow()->isChecked() && screen->darkModeRow()->switchButton()->isChecked());
        QVERIFY(accounttest::toggleAccessibly(screen->darkModeRow()));
        QVERIFY(!theme->darkTheme && !AppTheme::isDark());
        QVERIFY(!screen->darkModeRow()->isChecked() && !screen->darkModeRow()->switchButton()->isChecked());
    }

    void logout()
    {
        // Remember me is set so the test can see logout clear it.
        world->store->setBool(SettingsKeys::rememberMe, true);
        MenuScreen *screen = openMenu();
        QTest::mouseClick(screen->entry("Logout"), Qt::LeftButton);
        QVERIFY(tk::nav().isDialogOpen());
        // Answering No closes the dialog and leaves the menu where it was.
        QTest::mouseClick(tk::nav().topOverlay()->findChild<QAbstractButton *>(QStringLiteral("dialogNoButton")),
                          Qt::LeftButton);
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().current(), RouteHelper::settingsScreen);

        QStringList seen;
        QObject scope;
        // Records the menu's last entry at each controller change; the first record shows what
        // stood in Logout's place while signing out.
        connect(dashboard(), &tk::Controller::changed, &scope, [&] { seen << screen->entryLabels().last(); });
        QTest::mouseClick(screen->entry("Logout"), Qt::LeftButton);
        QTest::mouseClick(tk::nav().topOverlay()->findChild<QAbstractButton *>(QStringLiteral("dialogYesButton")),
                          Qt::LeftButton);
        // Signing out is asynchronous; the stack ends with only the login page.
        QTRY_COMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        QCOMPARE(seen.first(), QStringLiteral("(logging out)")); // the ring stood in the entry's place
        // Remember me is cleared.
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(false));
        // The token is stored as an empty string, not removed.
        QCOMPARE(world->storedToken(), std::optional<QString>(QString()));
        // One success snack confirms the sign-out.
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Sign Out Successfully"});
    }

    // Back from the menu: a new command hub route in its place, whatever lies below, so the hub
    // is built anew and loads its module flags again.
    void theBackKey_data()
    {
        QTest::addColumn<QString>("below");
        QTest::newRow("over the hub") << RouteHelper::dashboardScreen;
        QTest::newRow("over the hub's second route") << RouteHelper::hubScreen;
        QTest::newRow("over the legacy overview") << RouteHelper::legacyOverviewScreen;
    }
    void theBackKey()
    {
        QFETCH(QString, below);
        openMenu(QStringLiteral("staff"), {"all"}, below);
        // A QPointer, so the check below still works if the page below has been deleted.
        const QPointer<QWidget> belowPage = tk::nav().view()->findChild<QWidget *>(below);
        QVERIFY(belowPage);
        // Escape sent to an entry reaches the menu's back handling.
        QTest::keyClick(find<MenuItems>("menuItem:Profile"), Qt::Key_Escape);
        // The menu is replaced by a new dashboard route, leaving the page below where it was.
        QCOMPARE(tk::nav().stack(), (QStringList{below, RouteHelper::dashboardScreen}));
        // The dashboard on top is a new page, not the one below made current again.
        QVERIFY(tk::nav().currentPage() != belowPage.data());
        QCOMPARE(tk::nav().currentPage()->objectName(), RouteHelper::dashboardScreen);
    }
    void theBackKeyWithNothingBelow()
    {
        openMenu();
        // The menu becomes the only page on the stack.
        tk::nav().offAll(RouteHelper::settingsScreen);
        // One event loop turn lets the replacement take effect.
        QTest::qWait(1);
        QVERIFY(menu());
        QTest::keyClick(menu(), Qt::Key_Escape);
        // With nothing below, back leaves just a new dashboard.
        QCOMPARE(tk::nav().stack(), QStringList{RouteHelper::dashboardScreen});
    }

    void whatsNew_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("header");
        // Each card reads as its four labels joined by '|', with "-" for a label that is absent.
        QTest::addColumn<QStringList>("cards"); // version | CATEGORY | title | summary ("-" for no line)
        // The card expected whenever the reply gives no usable releases.
        const QString builtIn = QStringLiteral("v2.0.0|MAJOR|NORVEX Workspace v2.0 — Unified Role-Adaptive Portal|"
                                               "Unified desktop & mobile app for Superadmin, Admin, Staff/Cashier, and "
                                               "Customers with Royal Gold branding, POS, Khata, Procurement, "
                                               "Attendance, and VYN AI Copilot.");
        // Status 0 leaves the endpoint unscripted, so the test server's own releases answer; a
        // release without a summary has no summary label.
        QTest::newRow("the server's releases")
            << 0 << "" << "What's New • v2.0.0"
            << QStringList{"v2.0.0|MAJOR|NORVEX Workspace v2.0 — Unified Role-Adaptive Portal|"
                           "One desktop app for administrators, staff, cashiers and customers: the command hub adapts "
                           "to each user's modules, with the point of sale, party khata, procurement, attendance and "
                           "the VYN AI Copilot.",
                           "v1.9.2|FIX|Fiscal invoice numbers on every receipt|Receipts of the point of sale now "
                           "always show the FBR invoice number and its QR code when the sale was registered.",
                           "v1.9.0|FEATURE|Shift attendance|Staff clock in and out from the workspace; managers see "
                           "the day's history.",
                           "v1.8.0|RELEASE|Arabic, Spanish and French|-"};
        // An empty release list falls back to the built-in card, while the header still takes the
        // server's version.
        QTest::newRow("no releases, the server's version")
            << 200 << R"({"success": true, "data": {"workspace_version": "2.1.4", "releases": []}})"
            << "What's New • v2.1.4" << QStringList{builtIn};
        // A numeric version shows as its digits, categories are upper-cased, a missing category
        // reads RELEASE, a missing version is empty, an empty summary gets no label, and an entry
        // that is not an object is skipped.
        QTest::newRow("lower-case and missing category, empty summary, a number as version")
            << 200
            << R"({"success": true, "data": {"releases": [{"version": 3, "category": "hotfix", "title": "A"},
                  {"title": "B", "summary": ""}, "not a release"]}})"
            << "What's New • v2.0.0" << QStringList{"3|HOTFIX|A|-", "|RELEASE|B|-"};
        // A failed status ignores the body, version included.
        QTest::newRow("a failed reply") << 500 << R"({"success": true, "data": {"workspace_version": "9"}})"
                                        << "What's New • v2.0.0" << QStringList{builtIn};
        QTest::newRow("not JSON") << 200 << "<html>maintenance</html>" << "What's New • v2.0.0" << QStringList{builtIn};
        // success must be the boolean true; the string "true" counts as a failure.
        QTest::newRow("success as text") << 200 << R"({"success": "true", "data": {"workspace_version": "9"}})"
                                         << "What's New • v2.0.0" << QStringList{builtIn};
        // data must be an object; a list falls back to the built-in card.
        QTest::newRow("data a list") << 200 << R"({"success": true, "data": [{"title": "x"}]})"
                                     << "What's New • v2.0.0" << QStringList{builtIn};
        // A null version keeps the built-in version in the header.
        QTest::newRow("null version") << 200 << R"({"success": true, "data": {"workspace_version": null}})"
                                      << "What's New • v2.0.0" << QStringList{builtIn};
    }
    void whatsNew()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, header);
        QFETCH(QStringList, cards);
        // Status 0 leaves the endpoint unscripted, so the test server's own reply is used.
        if (status)
            world->server.script("changelog", reply(status, body.toStdString()));
        MenuScreen *screen = openMenu();
        QTest::mouseClick(screen->entry("What's New (v2.0.0)"), Qt::LeftButton);
        // The sheet opens only after the reply has been handled.
        QTRY_VERIFY(openSheet());
        QVERIFY(tk::nav().isBottomSheetOpen());
        QCOMPARE(openSheet()->findChild<QLabel *>(QStringLiteral("changelogHeader"))->text(), header);
        QStringList shown;
        // Cards are read in the order the sheet holds them.
        for (QWidget *card : openSheet()->findChildren<QWidget *>(QStringLiteral("releaseCard"))) {
            const auto text = [card](const char *name) {
                auto *l = card->findChild<QLabel *>(QString::fromLatin1(name));
                // An absent label reads "-", matching the data rows.
                return l ? l->text() : QStringLiteral("-");
            };
            shown << QStringList{text("releaseVersion"), text("releaseCategory"), text("releaseTitle"),
                                 text("releaseSummary")}
                         .join(QLatin1Char('|'));
        }
        QCOMPARE(shown, cards);
        const auto sent = world->server.requestsTo("changelog");
        // One request per opening.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().method, std::string("GET"));
        // A plain GET with no authorization header.
        QVERIFY(!sent.front().hasHeader("authorization"));
        // The close button closes the sheet.
        QTest::mouseClick(openSheet()->findChild<QWidget *>(QStringLiteral("changelogClose")), Qt::LeftButton);
        QVERIFY(!tk::nav().isBottomSheetOpen());
    }

    void theSheetStaysAtMostSeventyTwoPercentHigh()
    {
        QString releases;
        // Forty releases, joined with commas after the first, built into one JSON array.
        for (int i = 0; i < 40; ++i)
            releases += QStringLiteral(R"(%1{"version": "v%2", "title": "Release %2", "summary": "Things."})")
                            .arg(i ? QStringLiteral(",") : QString())
                            .arg(i);
        world->server.script("changelog",
                             reply(200, (R"({"success": true, "data": {"releases": [)" + releases + "]}}").toStdString()));
        MenuScreen *screen = openMenu();
        QTest::mouseClick(screen->entry("What's New (v2.0.0)"), Qt::LeftButton);
        QTRY_VERIFY(openSheet() && openSheet()->isVisible());
        // The sheet is capped at 72% of the view's height: with a 900-pixel view that is at most
        // 648.
        QVERIFY(openSheet()->height() <= int(tk::nav().view()->height() * 0.72));
        // All 40 cards exist even though the sheet is capped.
        QCOMPARE(openSheet()->findChildren<QWidget *>(QStringLiteral("releaseCard")).size(), 40);
    }

    void leavingBeforeTheReplyOpensNoSheet()
    {
        devserver::ScriptedReply slow = reply(200, R"({"success": true, "data": {}})");
        // A 300 ms delay leaves time to leave the menu before the reply arrives.
        slow.delayMs = 300;
        world->server.script("changelog", slow);
        // The call log holds a reply as soon as it has arrived, before the menu sees it.
        const auto replies = [this] {
            // Counts the log entries whose URL ends in "changelog", one per reply received.
            return std::count_if(world->api->apiLogs.cbegin(), world->api->apiLogs.cend(),
                                 [](const ApiLogEntry &e) { return e.url.endsWith(QLatin1String("changelog")); });
        };
        MenuScreen *screen = openMenu();
        QTest::mouseClick(screen->entry("What's New (v2.0.0)"), Qt::LeftButton);
        // The reply arrives while the profile lies over the menu.
        QTest::mouseClick(screen->entry("Profile"), Qt::LeftButton);
        // The reply has arrived while the profile was on top.
        QTRY_COMPARE(replies(), 1);
        // Pending events run, so a late sheet would have opened by now.
        QCoreApplication::processEvents();
        // No sheet opened over the profile.
        QVERIFY(!tk::nav().isBottomSheetOpen());
        // The reply arrives after the menu has gone.
        tk::nav().back();
        // A second request, after which the menu itself is left.
        QTest::mouseClick(menu()->entry("What's New (v2.0.0)"), Qt::LeftButton);
        tk::nav().back();
        QTRY_COMPARE(replies(), 2);
        QCoreApplication::processEvents();
        // No sheet exists at all, hidden or shown.
        QVERIFY(!openSheet());
        QVERIFY(!tk::nav().isBottomSheetOpen());
    }

    void theLanguageSheetStoresAndAppliesTheChoice()
    {
        MenuScreen *screen = openMenu();
        QTest::mouseClick(screen->entry("Language"), Qt::LeftButton);
        auto *sheet = find<LanguageBottomSheetScreen>("languageSheet");
        QVERIFY(sheet && tk::nav().isBottomSheetOpen());
        QStringList names;
        // Cards are read in the order the sheet lays them out.
        for (LanguageCard *card : sheet->body()->cards())
            names << card->accessibleName();
        // Each card's accessible name is its language's own name, in this order.
        QCOMPARE(names, (QStringList{"English", "العربية", "Spanish", "French"}));
        QTest::mouseClick(find<LanguageCard>("languageCard:es"), Qt::LeftButton);
        // Choosing a language closes the sheet.
        QVERIFY(!tk::nav().isBottomSheetOpen());
        QCOMPARE(world->store->getString(SettingsKeys::languageCode), std::optional<QString>("es"));
        // Spanish comes with the country code "US".
        QCOMPARE(world->store->getString(SettingsKeys::countryCode), std::optional<QString>("US"));
        // The translations now hold only the Spanish locale.
        QCOMPARE(tk::Translations::instance().localeKeys(), QStringList{"es_US"});
        QCOMPARE(tk::registry().find<LocalizationController>()->locale, (AppLocale{"es", "US"}));
        // Texts translated through the toolkit follow the chosen language at once.
        QCOMPARE(tk::tr("Language"), QStringLiteral("Idioma"));
        // The menu's rows follow the language.
        QTRY_COMPARE(menu()->entry("Language")->accessibleName(), QStringLiteral("Idioma"));
    }

    void aLanguageFileThatCannotBeReadChangesNothing()
    {
        QTemporaryDir assets;
        // A temporary asset root holds the language files for this test only.
        QDir().mkpath(assets.filePath(QStringLiteral("lang")));
        QFile broken(assets.filePath(QStringLiteral("lang/fr.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // A JSON array where the language file must hold an object.
        broken.write("[\"not an object\"]");
        broken.close();
        const QString root = tk::Assets::root();
        // The previous root is kept so it can be restored below.
        tk::Assets::setRoot(assets.path());
        MenuScreen *screen = openMenu();
        QTest::mouseClick(screen->entry("Language"), Qt::LeftButton);
        for (const char *code : {"fr", "es"}) { // broken, missing
            QTest::mouseClick(find<LanguageCard>(QStringLiteral("languageCard:") + QLatin1String(code)), Qt::LeftButton);
            // The sheet stays open after each choice that cannot be read.
            QVERIFY(tk::nav().isBottomSheetOpen());
        }
        // The root is restored before the checks, so a failing check does not leave it pointing at
        // the temporary directory.
        tk::Assets::setRoot(root);
        // Nothing is stored and the locale stays English with the US country code.
        QVERIFY(!world->store->contains(SettingsKeys::languageCode));
        QCOMPARE(tk::registry().find<LocalizationController>()->locale, (AppLocale{"en", "US"}));
        // No snack reports the failure.
        QVERIFY(takeSnacks().isEmpty());
    }

    // With the root view: Arabic lays every page out right to left, French again left to right.
    void theLayoutDirectionFollowsTheLanguage()
    {
        const std::unique_ptr<MyApp> app = openMenuInTheRootView();
        // Arabic first, then French, to see the direction both set and reset.
        for (const auto &[code, direction] : {std::pair{"ar", Qt::RightToLeft}, std::pair{"fr", Qt::LeftToRight}}) {
            chooseLanguage(QLatin1String(code));
            // The application's direction changes.
            QCOMPARE(QApplication::layoutDirection(), direction);
            // The page on top follows it.
            QCOMPARE(tk::nav().currentPage()->layoutDirection(), direction);
        }
        // The root view's filter and direction are undone before the next test.
        leaveTheRootView(*app);
    }

    // Only English is declared to the toolkit, so Qt's own texts (a text field's context menu,
    // the standard dialog buttons) stay English whichever language the sheet chooses.
    void qtsOwnTextsStayEnglishInEveryLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("French") << "fr";
        QTest::newRow("Spanish") << "es";
        QTest::newRow("Arabic") << "ar";
    }
    void qtsOwnTextsStayEnglishInEveryLanguage()
    {
        QFETCH(QString, code);
        const std::unique_ptr<MyApp> app = openMenuInTheRootView();
        // Fresh widgets each call, so the texts reflect whatever translators are installed at that
        // moment.
        const auto qtTexts = [] {
            QLineEdit field;
            const std::unique_ptr<QMenu> contextMenu(field.createStandardContextMenu());
            QDialogButtonBox buttons(QDialogButtonBox::Cancel);
            // The context menu's first action and the Cancel button; section keeps the text before
            // the tab that separates a shortcut.
            return QStringList{contextMenu->actions().first()->text().section(QLatin1Char('\t'), 0, 0),
                               buttons.button(QDialogButtonBox::Cancel)->text()};
        };
        // The language is chosen through the sheet, as a user would.
        chooseLanguage(code);
        // Qt's own texts stay in English, mnemonic ampersand included.
        QCOMPARE(qtTexts(), (QStringList{"&Undo", "Cancel"}));
        leaveTheRootView(*app);
    }
};

// Builds a full QApplication and runs every slot of SettingsMenuTest.
QTEST_MAIN(SettingsMenuTest)
#include "test_settings_menu.moc"
