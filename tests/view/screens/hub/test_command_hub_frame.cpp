// The command hub's frame: entry and reload, the breakpoint, the rail, the top bar, the drawer
// with its logout, the back key and pull-to-refresh.

#include "hub_fixture.h"

#include "core/utils/settings_keys.h"
#include "tk/credential_store.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/widgets/refresh_area.h"
#include "view/screens/hub/hub_drawer.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolTip>
#include <QWheelEvent>

using hubtest::Hub;

namespace {

// At 1280 pixels the hub is well above the 800-pixel breakpoint that theBreakpoint pins, and above
// the 1000 pixels at which the top bar must cut no name.
const QSize kWide(1280, 720);
// At 700 pixels the hub is below the 800-pixel breakpoint, so the rail, search and name column
// hide and the menu button opens the drawer instead.
const QSize kNarrow(700, 900);

// Every route a test may land on, apart from the hub's own.
const QStringList kStubs{"/login_screen", "/invoice_screen", "/project_screen", "/settings_screen",
                         "/api_logs_screen", "/profile_screen"};

// The rail with no module flags on: the hub itself plus the two entries that show for every user.
// The "payments alone" row expects this same list, so the payments flag adds no rail entry.
const QStringList kNoFlagRail{"Overview Hub", "API Logs", "Settings"};
// All 17 rail entries, in the rail's own order rather than the flag table's. The projects flag
// brings both "Projects" and "Tasks", and no entry comes from payments.
const QStringList kAllFlagRail{"Overview Hub",       "Invoices & Billing", "POS Terminal",      "Party Khata",
                               "Projects",           "Tasks",              "Procurement & POs", "Shift Attendance",
                               "Business Expenses",  "Store Orders",       "Estimates",         "Proposals",
                               "Contracts",          "Support Tickets",    "VYN Copilot AI",    "API Logs",
                               "Settings"};
// The drawer holds fewer tiles than the rail has entries: projects and tasks share one tile, and
// estimates, proposals, contracts and API logs have none. The logout tile is not counted because
// its name lacks the "drawerTile:" prefix.
const QStringList kAllFlagDrawer{"POS Terminal",     "Invoices & Billing", "Party Khata Ledger", "Projects & Tasks",
                                 "Procurement & POs", "Shift Attendance",  "Business Expenses",  "Store Orders",
                                 "Support Tickets",   "VYN Copilot AI",    "Settings"};

// Builds a dashboard reply by hand, with no message member and the status left at the
// ScriptedReply default. `data` must be the text of a JSON object; `delayMs` holds the reply back
// so a test can watch the hub while it is on its way.
devserver::ScriptedReply dashboardReply(const std::string &data, int delayMs = 0)
{
    devserver::ScriptedReply r;
    // For example, data {"modules": ["projects"]} gives the body {"success": true, "data":
    // {"modules": ["projects"]}}.
    r.body = R"({"success": true, "data": )" + data + "}";
    r.delayMs = delayMs;
    return r;
}

} // namespace

// QTest runs each private slot as one test function and feeds the rows of a slot's "_data" twin
// into it. Every test builds its own Hub, and so its own World.
class CommandHubFrameTest : public QObject {
    Q_OBJECT
private slots:
    // This test repeats Hub::open step by step instead of calling it, so that it can look at the
    // screen before the first load ends.
    void everyHubRouteRegistersItsChainAndReloads()
    {
        Hub hub;
        hub.world.signIn("staff@norvex.example", "Staff@2026");
        hub.routes(kStubs);
        hub.resize(kWide);
        tk::nav().view()->show();
        // offAll replaces the whole stack with the hub, so the hub is the only page.
        tk::nav().offAll(RouteHelper::dashboardScreen);
        auto *first = qobject_cast<CommandHubScreen *>(tk::nav().currentPage());
        QVERIFY(first);
        // Before the first frame: the loader alone, no rail, no top bar.
        QVERIFY(first->controller()->isLoading);
        // hub.screen is set by hand here because open() was not used, and loaderShown and find
        // read through it.
        hub.screen = first;
        QVERIFY(hub.loaderShown());
        QVERIFY(!hub.find("navigationRail")->isVisible());
        QVERIFY(!hub.find("executiveTopbar")->isVisible());
        // QTRY_VERIFY keeps the event loop running until the condition holds or its default
        // timeout ends.
        QTRY_VERIFY(!first->controller()->isLoading);
        // Exactly one request: building the screen and its first refresh must not start a second
        // load.
        QCOMPARE(hub.world.server.requestsTo("dashboard").size(), size_t(1));
        QTRY_VERIFY(!hub.loaderShown());
        QVERIFY(hub.find("navigationRail")->isVisible());
        // The staff user's own modules, from the reply.
        QVERIFY(hub.railLabels().contains("Invoices & Billing"));
        // The staff user's default reply from the local server does not enable the counter.
        QVERIFY(!hub.railLabels().contains("POS Terminal"));

        // The second route name builds the same screen over the same controller, and reloads.
        DashboardController *kept = first->controller();
        // Pushing the second route name starts its reload at once, which is why isLoading can be
        // checked before the event loop turns.
        QVERIFY(tk::nav().push(RouteHelper::hubScreen));
        auto *second = qobject_cast<CommandHubScreen *>(tk::nav().currentPage());
        // The second screen is a new widget, but it is built over the controller the first one
        // used.
        QVERIFY(second && second != first);
        QCOMPARE(second->controller(), kept);
        QVERIFY(kept->isLoading);
        QTRY_VERIFY(!kept->isLoading);
        // Each entry through a hub route adds exactly one dashboard request.
        QCOMPARE(hub.world.server.requestsTo("dashboard").size(), size_t(2));

        // A hub that replaces the stack starts from a fresh state and loads once more.
        second->isRailExpanded = false;
        // The second screen's rail is collapsed before this call, so a third screen that still
        // shows it expanded, with an empty search, proves this state is not carried over.
        tk::nav().offAll(RouteHelper::dashboardScreen);
        auto *third = qobject_cast<CommandHubScreen *>(tk::nav().currentPage());
        QVERIFY(third->isRailExpanded);
        QVERIFY(third->searchQuery.isEmpty());
        QTRY_VERIFY(!third->controller()->isLoading);
        QCOMPARE(hub.world.server.requestsTo("dashboard").size(), size_t(3));
    }

    // The entry's load notifies twice before its request and three times with its reply; the
    // hub refreshes once for each of those two turns, not five times.
    void theHubRefreshesOncePerTurnOfItsLoad()
    {
        Hub hub;
        // The gate keeps the scripted reply back until open() is called, so the hub can be checked
        // between its request and its reply.
        auto gate = std::make_shared<devserver::ReplyGate>();
        devserver::ScriptedReply held = dashboardReply(R"({"user_type": "staff", "modules": ["projects"]})");
        held.gate = gate;
        // The reply is scripted before sign-in and navigation, so the very first load receives it.
        hub.world.server.script("dashboard", held);
        hub.world.signIn("staff@norvex.example", "Staff@2026");
        hub.routes(kStubs);
        hub.resize(kWide);
        tk::nav().view()->show();
        tk::nav().offAll(RouteHelper::dashboardScreen);
        hub.screen = qobject_cast<CommandHubScreen *>(tk::nav().currentPage());
        QVERIFY(hub.screen);
        // The request reaches the local server asynchronously, hence the polling compare.
        QTRY_COMPARE(hub.world.server.requestsTo("dashboard").size(), size_t(1));
        QVERIFY(hub.loaderShown());
        // The two notifies sent before the request have been folded into a single refresh.
        QCOMPARE(hub.screen->refreshCount(), 1);
        gate->open();
        QTRY_VERIFY(!hub.loaderShown());
        // A reply whose only module is "projects" puts both Projects and Tasks on the rail.
        QCOMPARE(hub.railLabels(), (QStringList{"Overview Hub", "Projects", "Tasks", "API Logs", "Settings"}));
        // The three notifies that came with the reply add only one more refresh, for a total of 2.
        QCOMPARE(hub.screen->refreshCount(), 2);
    }

    // Several updates in one turn: one refresh, and the next frame shows the newest state, also
    // when that frame was asked for before the updates came.
    void updatesOfOneTurnShowTheNewestInTheNextFrame()
    {
        Hub hub;
        QVERIFY(hub.open(kWide));
        auto *role = hub.find<tk::ElidedLabel>("profileRole");
        QStringList painted;
        // Records the label's text at each paint event. Returning false lets the paint go on, so
        // the log sees exactly what was drawn.
        class PaintLog : public QObject {
        public:
            PaintLog(tk::ElidedLabel *label, QStringList *log) : m_label(label), m_log(log) {}
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (watched == m_label && event->type() == QEvent::Paint)
                    *m_log << m_label->text();
                return false;
            }

        private:
            tk::ElidedLabel *m_label;
            QStringList *m_log;
        } log(role, &painted);
        role->installEventFilter(&log);
        const int before = hub.screen->refreshCount();
        // Asks for a repaint before any update, which covers the case of a frame requested ahead
        // of the new state.
        role->update();
        DashboardController *c = hub.controller();
        // Three notifies in a row without returning to the event loop, so all of them fall into
        // one turn.
        for (const char *title : {"Planner", "Auditor", "Treasurer"}) {
            c->roleTitle = QString::fromLatin1(title);
            c->notify();
        }
        QTRY_VERIFY(!painted.isEmpty());
        // The first paint after the updates already shows the last title; neither "Planner" nor
        // "Auditor" is ever drawn.
        QCOMPARE(painted.first(), QStringLiteral("Treasurer"));
        // The banner shows the role title in upper case followed by " COMMAND CENTER".
        QCOMPARE(hub.text("bannerHeadline"), QStringLiteral("TREASURER COMMAND CENTER"));
        QCOMPARE(hub.screen->refreshCount(), before + 1);
        // The logger is detached before it goes out of scope at the end of the test.
        role->removeEventFilter(&log);
    }

    // The two rows pin the exact boundary: 800 is the narrowest wide width and 799 the widest
    // narrow one.
    void theBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("800 is wide") << 800 << true;
        QTest::newRow("799 is narrow") << 799 << false;
    }
    void theBreakpoint()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Hub hub;
        QVERIFY(hub.open(QSize(width, 700)));
        // The rail, the search field and the name column show only when the hub is wide, and the
        // menu button only when it is narrow.
        QCOMPARE(hub.screen->isWide(), wide);
        QCOMPARE(hub.find("navigationRail")->isVisible(), wide);
        QCOMPARE(hub.find("hubSearchField")->isVisible(), wide);
        QCOMPARE(hub.find("profileNameColumn")->isVisible(), wide);
        QCOMPARE(hub.button("menuButton")->isVisible(), !wide);
        QVERIFY(hub.find("profileAvatar")->isVisible());
        QVERIFY(hub.find("brandChip")->isVisible());
        // The top bar keeps its height of 64 on both sides of the breakpoint.
        QCOMPARE(hub.find("executiveTopbar")->height(), 64);
    }

    // In a tight top bar the search gives up its room before the company or the user's name
    // is cut: a name is cut only while the search is at its least width.
    void theSearchYieldsBeforeTheNamesAreCut_data()
    {
        // Each row sets the window width, whether the rail is collapsed first, and whether the
        // whole application is laid out right to left.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("800") << 800 << false << false;
        QTest::newRow("800, right to left") << 800 << false << true;
        // A collapsed rail leaves more of the 800 pixels to the top bar than an expanded one does.
        QTest::newRow("800, the rail collapsed") << 800 << true << false;
        QTest::newRow("900") << 900 << false << false;
        QTest::newRow("1000") << 1000 << false << false;
        QTest::newRow("1280") << 1280 << false << false;
    }
    void theSearchYieldsBeforeTheNamesAreCut()
    {
        QFETCH(int, width);
        QFETCH(bool, collapsed);
        QFETCH(bool, rightToLeft);
        // The layout direction is set for the whole application, so it has to be reset even when a
        // check fails.
        if (rightToLeft)
            qApp->setLayoutDirection(Qt::RightToLeft);
        // The guard runs when the function returns, including the early return of a failed
        // QVERIFY, so later tests start left to right.
        const auto restore = qScopeGuard([] { qApp->setLayoutDirection(Qt::LeftToRight); });
        Hub hub;
        // Every top-bar button, and the longest names of the demo users.
        QVERIFY(hub.open(QSize(width, 700), {}, "admin@norvex.example", "Admin@2026"));
        if (collapsed) {
            QTest::mouseClick(hub.button("railToggle"), Qt::LeftButton);
            // Waits for the collapse animation to end, then settles so the top bar is laid out
            // again at its new width.
            QTRY_COMPARE(hub.find("navigationRail")->width(), int(CommandHubScreen::railCollapsedWidth));
            hubtest::settle();
        }
        QWidget *search = hub.find("hubSearchBox");
        auto *brand = hub.find<tk::ElidedLabel>("brandName");
        auto *name = hub.find<tk::ElidedLabel>("profileName");
        // The bar counts as cut if any of its three elided labels shows less than its full text.
        const bool cut = brand->isElided() || name->isElided() || hub.find<tk::ElidedLabel>("profileRole")->isElided();
        // The search box may only be at its minimum width while something is cut.
        if (cut)
            QCOMPARE(search->width(), search->minimumWidth());
        // At the narrowest wide bar the company's first word and the user's first name still
        // show whole.
        const auto shown = [](tk::ElidedLabel *label) {
            // Lays the text out as a single line at the label's content width; the first line's
            // text is what the label actually shows.
            return tk::ElidedLabel::layoutLines(label->text(), label->font(), label->contentsRect().width(), 1,
                                                label->layoutDirection())
                .texts.value(0);
        };
        QVERIFY2(shown(brand).startsWith(QStringLiteral("Crescent ")), qPrintable(shown(brand)));
        QVERIFY2(shown(name).startsWith(QStringLiteral("Amara")), qPrintable(shown(name)));
        // Whatever is cut, every item of the bar stays inside it.
        QWidget *bar = hub.find("executiveTopbar");
        // The profile area's rectangle, mapped into the bar, must lie wholly inside the bar's own
        // rectangle.
        QVERIFY(QRect(QPoint(0, 0), bar->size()).contains(QRect(hub.find("profileArea")->mapTo(bar, QPoint(0, 0)),
                                                                  hub.find("profileArea")->size())));
        // From 1000 pixels wide, no label of the bar may be cut at all.
        if (width >= 1000)
            QVERIFY(!cut);
    }

    void railDrawerAndTopBarFollowTheFlags_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("rail");
        QTest::addColumn<QStringList>("drawer");
        QTest::addColumn<QStringList>("topbar");
        // The API logs and settings buttons are in the top bar whatever flags are set.
        const QStringList always{"/api_logs_screen", "/settings_screen"};
        QTest::newRow("none") << QStringList{} << kNoFlagRail << QStringList{"Settings"} << always;
        QTest::newRow("projects alone")
            << QStringList{"projects"} << QStringList{"Overview Hub", "Projects", "Tasks", "API Logs", "Settings"}
            << QStringList{"Projects & Tasks", "Settings"} << always;
        // Payments on its own gives no rail entry, no drawer tile and no top bar button.
        QTest::newRow("payments alone") << QStringList{"payments"} << kNoFlagRail << QStringList{"Settings"} << always;
        // With every flag on, the top bar adds VYN and the counter, in that order, ahead of the
        // two buttons that always show.
        QTest::newRow("all") << hubtest::allFlags() << kAllFlagRail << kAllFlagDrawer
                             << QStringList{"/vyn_chat_screen", "/pos_screen", "/api_logs_screen", "/settings_screen"};
    }
    void railDrawerAndTopBarFollowTheFlags()
    {
        QFETCH(QStringList, flags);
        QFETCH(QStringList, rail);
        QFETCH(QStringList, drawer);
        QFETCH(QStringList, topbar);
        Hub hub;
        QVERIFY(hub.open(kWide));
        hubtest::setFlags(hub.controller(), flags);
        hubtest::settle();
        QCOMPARE(hub.railLabels(), rail);
        QStringList buttons;
        // The prefix is stripped so that each button compares by its route alone.
        for (QAbstractButton *b : hubtest::shown<QAbstractButton>(hub.screen, "topbarButton:"))
            buttons << b->objectName().mid(QStringLiteral("topbarButton:").size());
        QCOMPARE(buttons, topbar);
        // The rail's labels are what its entries show and what their tooltips say.
        for (QAbstractButton *entry : hubtest::shown<QAbstractButton>(hub.screen, "railItem:")) {
            QCOMPARE(entry->findChild<QLabel *>("railItemLabel")->text(), entry->accessibleName());
            QCOMPARE(entry->toolTip(), entry->accessibleName());
        }

        // Narrowing the window hides the rail and shows the menu button, which opens the drawer
        // whose tiles are read next.
        hub.resize(kNarrow);
        QTest::mouseClick(hub.button("menuButton"), Qt::LeftButton);
        QTRY_VERIFY(hub.screen->drawer()->isOpen());
        hubtest::settle();
        QCOMPARE(hub.drawerLabels(), drawer);
        QVERIFY(hub.button("logoutTile")->isVisible());
        QCOMPARE(hub.button("logoutTile")->accessibleName(), QStringLiteral("Logout"));
    }

    void railEntriesPushTheirRoutes()
    {
        Hub hub;
        // The stubs give every pushed route a page to land on.
        QVERIFY(hub.open(kWide, kStubs));
        // Every flag is turned on so that each rail entry, top bar button and card clicked below
        // exists.
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        // "Overview Hub" is the hub itself: nothing happens.
        QTest::mouseClick(hub.button("railItem:/dashboard_screen"), Qt::LeftButton);
        QCOMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
        // The counter, from its rail entry, its top bar button and its card.
        for (const char *entry : {"railItem:/pos_screen", "topbarButton:/pos_screen", "moduleCard:/pos_screen"}) {
            QTest::mouseClick(hub.button(entry), Qt::LeftButton);
            QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/pos_screen"}));
            // Going back after each click makes the next click start again from the hub alone.
            tk::nav().back();
        }
        QTest::mouseClick(hub.button("railItem:/invoice_screen"), Qt::LeftButton);
        QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/invoice_screen"}));
        tk::nav().back();
        QTest::mouseClick(hub.button("topbarButton:/api_logs_screen"), Qt::LeftButton);
        QCOMPARE(tk::nav().current(), QStringLiteral("/api_logs_screen"));
        tk::nav().back();
        QTest::mouseClick(hub.button("profileArea"), Qt::LeftButton);
        QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/profile_screen"}));
    }

    void theRailCollapsesAndExpands()
    {
        Hub hub;
        QVERIFY(hub.open(kWide));
        QWidget *rail = hub.find("navigationRail");
        // The rail starts expanded on each new screen.
        QCOMPARE(rail->width(), CommandHubScreen::railExpandedWidth);
        QAbstractButton *toggle = hub.button("railToggle");
        QCOMPARE(toggle->height(), 48);
        QVERIFY(hub.find("railTitle")->isVisible());
        QVERIFY(hub.find("railToggleLabel")->isVisible());

        QTest::mouseClick(toggle, Qt::LeftButton);
        // The flag flips as soon as the toggle is clicked, before any animation has run.
        QVERIFY(!hub.screen->isRailExpanded);
        // Every label goes at once; the width follows over the animation.
        QVERIFY(!hub.find("railTitle")->isVisible());
        QVERIFY(!hub.find("railToggleLabel")->isVisible());
        for (QAbstractButton *entry : hubtest::shown<QAbstractButton>(hub.screen, "railItem:")) {
            QVERIFY(!entry->findChild<QLabel *>("railItemLabel")->isVisible());
            QCOMPARE(entry->height(), 44);
        }
        // Right after the click the rail still has its expanded width, because the width is
        // animated.
        QCOMPARE(rail->width(), CommandHubScreen::railExpandedWidth);
        QTRY_COMPARE(rail->width(), CommandHubScreen::railCollapsedWidth);
        // The entries still name themselves through their tooltips.
        QCOMPARE(hub.button("railItem:/api_logs_screen")->toolTip(), QStringLiteral("API Logs"));
        // The footer's arrow sits in the middle of the collapsed rail.
        auto *arrow = toggle->findChild<tk::IconLabel *>();
        // When the rail is collapsed the arrow points right, toward expanding it again.
        QCOMPARE(arrow->iconName(), QStringLiteral("keyboard_double_arrow_right"));
        // The arrow's horizontal centre in rail coordinates must lie within one pixel of the
        // rail's middle.
        const qreal centre = arrow->mapTo(rail, QPoint(0, 0)).x() + arrow->width() / 2.0;
        QVERIFY2(std::abs(centre - rail->width() / 2.0) <= 1, qPrintable(QString::number(centre)));

        // The state survives a reload of the dashboard and a trip through the narrow layout.
        hubtest::setFlags(hub.controller(), {"projects"});
        hub.resize(kNarrow);
        hub.resize(kWide);
        // After the narrow layout and back, the rail is already at its collapsed width, with no
        // animation to wait for.
        QCOMPARE(rail->width(), CommandHubScreen::railCollapsedWidth);
        QVERIFY(!hub.button("railItem:/project_screen")->findChild<QLabel *>("railItemLabel")->isVisible());

        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(rail->width(), CommandHubScreen::railExpandedWidth);
        QVERIFY(hub.find("railTitle")->isVisible());
        QVERIFY(hub.button("railItem:/project_screen")->findChild<QLabel *>("railItemLabel")->isVisible());
        // Once the rail is expanded again, the arrow points left.
        QCOMPARE(arrow->iconName(), QStringLiteral("keyboard_double_arrow_left"));
    }

    void railTooltipsShowSoonerThanThePlatformsOwn()
    {
        Hub hub;
        QVERIFY(hub.open(kWide));
        // Collapsing the rail hides the labels, so the tooltip is the only name an entry shows.
        QTest::mouseClick(hub.button("railToggle"), Qt::LeftButton);
        QAbstractButton *entry = hub.button("railItem:/api_logs_screen");
        QTRY_COMPARE(hub.find("navigationRail")->width(), CommandHubScreen::railCollapsedWidth);
        // What the platform does when the pointer comes over the entry.
        entry->setAttribute(Qt::WA_UnderMouse);
        QEnterEvent enter(entry->rect().center(), entry->mapToGlobal(entry->rect().center()),
                          entry->mapToGlobal(entry->rect().center()));
        QCoreApplication::sendEvent(entry, &enter);
        // The tooltip must not appear at the instant the pointer enters.
        QVERIFY(!QToolTip::isVisible());
        // The platform's own delay would be 700 ms.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 650);
        // The tooltip carries the entry's name.
        QCOMPARE(QToolTip::text(), QStringLiteral("API Logs"));
    }

    void avatarLetterAndFullName_data()
    {
        QTest::addColumn<QString>("client"); // the dashboard reply's "client", "" for none
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("brand");
        // The letter is the first name's first letter in upper case, while the full name keeps its
        // case as sent ("bilal Haider").
        QTest::newRow("both names") << R"({"first_name": "bilal", "last_name": "Haider", "company_name": "Indus Ltd."})"
                                    << "B" << "bilal Haider" << "Indus Ltd.";
        // An empty first name gives the letter "U" and a name made of the last name alone; without
        // a company name the brand falls back to "NORVEX Workspace".
        QTest::newRow("empty first name") << R"({"first_name": "", "last_name": "Haider"})" << "U" << "Haider"
                                          << "NORVEX Workspace";
        // An empty company_name is treated the same as a missing one.
        QTest::newRow("first name only") << R"({"first_name": "Sana", "company_name": ""})" << "S" << "Sana"
                                         << "NORVEX Workspace";
        // A client with no names at all shows "User", just as a reply with no client does.
        QTest::newRow("no names") << R"({})" << "U" << "User" << "NORVEX Workspace";
        QTest::newRow("no client") << "" << "U" << "User" << "NORVEX Workspace";
    }
    void avatarLetterAndFullName()
    {
        QFETCH(QString, client);
        QFETCH(QString, letter);
        QFETCH(QString, name);
        QFETCH(QString, brand);
        Hub hub;
        // The client object is spliced into the staff reply only when the row gives one.
        const std::string data = client.isEmpty() ? std::string(R"({"user_type": "staff"})")
                                                  : R"({"user_type": "staff", "client": )" + client.toStdString() + "}";
        hub.world.server.script("dashboard", dashboardReply(data));
        QVERIFY(hub.open(kWide));
        QCOMPARE(hub.find<hub::Avatar>("profileAvatar")->letter(), letter);
        QCOMPARE(hub.text("profileName"), name);
        // None of the rows sends a role_title, so every row expects the role "Workspace".
        QCOMPARE(hub.text("profileRole"), QStringLiteral("Workspace"));
        QCOMPARE(hub.text("brandName"), brand);
        // The profile button's accessible name is the same full name the label shows.
        QCOMPARE(hub.button("profileArea")->accessibleName(), name);
        // The drawer header repeats the top bar's avatar letter and name.
        QCOMPARE(hub.find<hub::Avatar>("drawerAvatar")->letter(), letter);
        QCOMPARE(hub.text("drawerName"), name);
    }

    void drawerTilesCloseTheDrawerThenPush()
    {
        Hub hub;
        QVERIFY(hub.open(kNarrow, kStubs));
        hub::Drawer *drawer = hub.screen->drawer();
        // In the narrow layout the drawer stays hidden until the menu button is pressed.
        QVERIFY(!drawer->isVisible());
        QTest::mouseClick(hub.button("menuButton"), Qt::LeftButton);
        QVERIFY(drawer->isOpen());
        // isOpen is true at once, but the panel reaches x = 0 only when its slide has ended.
        QTRY_COMPARE(hub.find("hubDrawerPanel")->x(), 0);

        // A press on the dimmed screen closes it.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, drawer->height() / 2));
        QVERIFY(!drawer->isOpen());
        // The drawer becomes invisible only after its closing animation has run.
        QTRY_VERIFY(!drawer->isVisible());

        QTest::mouseClick(hub.button("menuButton"), Qt::LeftButton);
        QTRY_COMPARE(hub.find("hubDrawerPanel")->x(), 0);
        QTest::mouseClick(hub.button("drawerTile:/project_screen"), Qt::LeftButton);
        // The drawer is already closed when the new page is on the stack.
        QVERIFY(!drawer->isOpen());
        QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/project_screen"}));
        tk::nav().back();
        QTRY_VERIFY(!drawer->isVisible());

        // Widening the window puts the drawer away at once.
        QTest::mouseClick(hub.button("menuButton"), Qt::LeftButton);
        hub.resize(kWide);
        // Both checks are made right after the resize, with no wait for an animation.
        QVERIFY(!drawer->isOpen());
        QVERIFY(!drawer->isVisible());
    }

    void theBackKeyClosesTheDrawerElseAsksToExit()
    {
        Hub hub;
        QVERIFY(hub.open(kNarrow));
        QTest::mouseClick(hub.button("menuButton"), Qt::LeftButton);
        // Escape acts as the back key. With the drawer open, it only closes the drawer.
        QTest::keyClick(hub.screen, Qt::Key_Escape);
        QVERIFY(!hub.screen->drawer()->isOpen());
        QVERIFY(!tk::nav().isDialogOpen());
        // With the drawer closed, the same key opens the exit dialog and leaves the stack
        // unchanged.
        QTest::keyClick(hub.screen, Qt::Key_Escape);
        QVERIFY(tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().topOverlay()->objectName(), QStringLiteral("exitDialog"));
        QCOMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
    }

    void logoutThroughTheDrawersDialog()
    {
        Hub hub;
        QVERIFY(hub.open(kNarrow, kStubs));
        tk::SettingsStore *store = hub.world.store;
        // These session values are stored so the test can see the logout clear each of them.
        store->setString(SettingsKeys::userName, QStringLiteral("Bilal"));
        store->setString(SettingsKeys::userEmail, QStringLiteral("staff@norvex.example"));
        store->setString(SettingsKeys::accessType, QStringLiteral("Bearer"));
        store->setBool(SettingsKeys::rememberMe, true);
        // The token saved at sign-in must be present and non-empty before the logout.
        const std::optional<QString> token = hub.world.storedToken();
        QVERIFY(token && !token->isEmpty());

        QTest::mouseClick(hub.button("menuButton"), Qt::LeftButton);
        QTRY_COMPARE(hub.find("hubDrawerPanel")->x(), 0);
        QTest::mouseClick(hub.button("logoutTile"), Qt::LeftButton);
        QVERIFY(tk::nav().isDialogOpen());
        QWidget *dialog = tk::nav().topOverlay();
        QCOMPARE(dialog->objectName(), QStringLiteral("warningAlertDialog"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Log out"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogSubtitle")->text(),
                 QStringLiteral("Are you sure you want to log out from your account?"));

        // "No" only closes the dialog.
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("dialogNoButton"), Qt::LeftButton);
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
        // After "No", the token and the remember-me flag are exactly as they were.
        QCOMPARE(hub.world.storedToken(), token);
        QCOMPARE(store->getBool(SettingsKeys::rememberMe), std::optional<bool>(true));

        QTest::mouseClick(hub.button("logoutTile"), Qt::LeftButton);
        dialog = tk::nav().topOverlay();
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("dialogYesButton"), Qt::LeftButton);
        // Confirming the dialog replaces the whole stack with the login page.
        QTRY_COMPARE(tk::nav().stack(), QStringList{"/login_screen"});
        QVERIFY(!tk::nav().isDialogOpen());
        // Each stored string is cleared to an empty value rather than removed.
        QCOMPARE(store->getString(SettingsKeys::userName), std::optional<QString>(QString()));
        QCOMPARE(store->getString(SettingsKeys::userEmail), std::optional<QString>(QString()));
        QCOMPARE(store->getString(SettingsKeys::accessType), std::optional<QString>(QString()));
        QCOMPARE(store->getBool(SettingsKeys::rememberMe), std::optional<bool>(false));
        // The stored token is emptied as well.
        QCOMPARE(hub.world.storedToken(), std::optional<QString>(QString()));
        // A snack bar confirms the sign-out.
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("Sign Out Successfully"));
    }

    void pullToRefreshReloadsWithoutTheLoader_data()
    {
        QTest::addColumn<bool>("byWheel");
        // Both rows reach the same refresh area: one through the F5 key, the other through a wheel
        // pull at the top of the scroll area.
        QTest::newRow("F5") << false;
        QTest::newRow("wheel pulled at the top") << true;
    }
    void pullToRefreshReloadsWithoutTheLoader()
    {
        QFETCH(bool, byWheel);
        Hub hub;
        QVERIFY(hub.open(kWide));
        QVERIFY(hub.railLabels().contains("Invoices & Billing"));
        // The search text and its focus survive the reload.
        auto *field = hub.find<QLineEdit>("hubSearchField");
        field->setFocus();
        QTest::keyClicks(field, "task");
        // The request count is taken before the refresh, so the checks below do not depend on how
        // many requests the first load made.
        const size_t before = hub.world.server.requestsTo("dashboard").size();
        // The new reply changes both the modules and the role title, so the new content is easy to
        // tell from the old, and its 400 ms delay leaves time to look at the hub mid-refresh.
        hub.world.server.script(
            "dashboard", dashboardReply(R"({"user_type": "staff", "role_title": "Planner", "modules": ["projects"]})", 400));

        tk::RefreshArea *area = hub.screen->refreshArea();
        if (byWheel) {
            QWidget *viewport = hub.find<QScrollArea>("hubScroll")->viewport();
            // The pull is made 20 pixels below the top of the viewport, horizontally centred.
            const QPointF at(viewport->width() / 2.0, 20);
            // An angle delta of +480 vertically is a wheel turned toward the top while the view
            // already sits there, which the refresh area takes as a pull.
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 480), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        } else {
            QTest::keyClick(field, Qt::Key_F5);
        }
        QTRY_VERIFY(area->isRefreshing());
        QTRY_COMPARE(hub.world.server.requestsTo("dashboard").size(), before + 1); // on its way back
        // The refresh runs with the controller out of its loading state, which keeps the
        // full-screen loader from showing.
        QVERIFY(!hub.controller()->isLoading);
        QVERIFY(!hub.loaderShown());
        QVERIFY(hub.railLabels().contains("Invoices & Billing")); // the old content stays meanwhile
        QTRY_VERIFY(!area->isRefreshing());
        // The refresh sent exactly one request and nothing else followed it.
        QCOMPARE(hub.world.server.requestsTo("dashboard").size(), before + 1);
        QTRY_COMPARE(hub.railLabels(), (QStringList{"Overview Hub", "Projects", "Tasks", "API Logs", "Settings"}));
        QCOMPARE(hub.text("profileRole"), QStringLiteral("Planner"));
        QCOMPARE(field->text(), QStringLiteral("task"));
        QVERIFY(field->hasFocus());
    }
};

// QTEST_MAIN supplies main() and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CommandHubFrameTest)
#include "test_command_hub_frame.moc"
