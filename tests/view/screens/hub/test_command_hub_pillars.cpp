// The command hub's content: the banner, the six pillars and their cards by the flags, the
// search filter, the badges' figures, the card grid's columns and the cards' routes.

#include "hub_fixture.h"

#include "tk/widgets/elided_label.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>

using hubtest::Hub;

namespace {

// Checks the command hub screen against the module flags and a scripted dashboard reply: which
// pillar sections and cards appear, how the search field filters them, what the banner and badges
// say, how the card grid is laid out, and where a card click leads. Each test builds a fresh Hub
// fixture, opens it at a size, sets flags on its controller and calls hubtest::settle before
// reading widgets back by object name. The helpers below turn the shown sections into "Title:
// card, card" strings, check the no-match label and type into the search field. kWide is the size
// most tests open at.
const QSize kWide(1280, 720);

// The card titles in the order cardTitles returns them with every flag on; the blanks-only search
// and the narrow-width case compare against it, and its size is the expected card count in the
// content-height test.
const QStringList kEveryCard{"Invoices & Billing",   "Payments History",   "Estimates & Quotes", "Commercial Proposals",
                             "Legal Contracts",      "Store Orders",       "Project Portfolios", "Tasks & Deliverables",
                             "Operational Expenses", "Support Tickets",    "Purchase Orders",    "Shift Attendance",
                             "POS Counter Terminal", "Party Khata Ledger", "VYN Brain Chat"};

// noMatchShown requires this exact text, so a visible label with any other wording counts as not
// shown.
const QString kNoMatch = QStringLiteral("No matching modules assigned to your role.");

// The card titles of every section, section by section.
QStringList sectionsWithCards(const Hub &hub)
{
    // One entry per shown section: its accessible name, a colon, then its shown card titles joined
    // by commas, e.g. "Supply Chain & Procurement: Purchase Orders"; a section with no shown cards
    // still gives "Name: ".
    QStringList out;
    for (QWidget *section : hubtest::shown<QWidget>(hub.screen, "pillarSection")) {
        QStringList titles;
        // Cards are looked up under the moduleCard: name; the find calls below show that the full
        // name carries the card's route after that prefix.
        for (hub::ModuleCard *card : hubtest::shown<hub::ModuleCard>(section, "moduleCard:"))
            titles << card->titleLabel()->text();
        out << section->accessibleName() + QStringLiteral(": ") + titles.join(QStringLiteral(", "));
    }
    return out;
}

bool noMatchShown(const Hub &hub)
{
    // False when the label is missing, hidden or showing other text, so the tests that expect no
    // no-match text pass even when the label was never built.
    auto *label = hub.find<QLabel>("noMatchingModules");
    return label && label->isVisible() && label->text() == kNoMatch;
}

void search(const Hub &hub, const QString &text)
{
    auto *field = hub.find<QLineEdit>("hubSearchField");
    // Clearing first makes the keys replace any earlier query instead of adding to it; keyClicks
    // sends each character as a key event, so the field reacts as it would to typing.
    field->clear();
    QTest::keyClicks(field, text);
    // Lets the filtering and relayout finish before the caller reads the cards.
    hubtest::settle();
}

} // namespace

class CommandHubPillarsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a flag set with the sections it should show. With all flags on, the counter
    // and the party ledger share the Retail Counter section, but "khata" alone gives a section
    // titled Party Account Statement that holds only the ledger card.
    void pillarsFollowTheFlags_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("projects alone") << QStringList{"projects"}
                                        << QStringList{"Projects & Execution: Project Portfolios, Tasks & Deliverables"};
        QTest::newRow("party ledger without the counter")
            << QStringList{"khata"} << QStringList{"Party Account Statement: Party Khata Ledger"};
        QTest::newRow("counter without the party ledger")
            << QStringList{"pos"} << QStringList{"Retail Counter & Point of Sale: POS Counter Terminal"};
        QTest::newRow("payments alone") << QStringList{"payments"}
                                        << QStringList{"Commercial CRM & Billing: Payments History"};
        QTest::newRow("all")
            << hubtest::allFlags()
            << QStringList{"Commercial CRM & Billing: Invoices & Billing, Payments History, Estimates & Quotes, "
                           "Commercial Proposals, Legal Contracts, Store Orders",
                           "Projects & Execution: Project Portfolios, Tasks & Deliverables, Operational Expenses, "
                           "Support Tickets",
                           "Supply Chain & Procurement: Purchase Orders", "Workforce, HR & Rosters: Shift Attendance",
                           "Retail Counter & Point of Sale: POS Counter Terminal, Party Khata Ledger",
                           "VYN Brain AI Copilot: VYN Brain Chat"};
    }
    void pillarsFollowTheFlags()
    {
        QFETCH(QStringList, flags);
        QFETCH(QStringList, sections);
        Hub hub;
        QVERIFY(hub.open(QSize(1400, 900)));
        hubtest::setFlags(hub.controller(), flags);
        hubtest::settle();
        // Comparing whole lists checks the order of the sections and of the cards within each
        // section, not just which ones appear.
        QCOMPARE(sectionsWithCards(hub), sections);
        QVERIFY(!noMatchShown(hub));
        // Headings carry the subtitle that goes with their title.
        const auto headings = hubtest::shown<hub::PillarHeading>(hub.screen, "pillarHeading");
        // Only these two headings get checked, and only when they are shown; in the other rows the
        // loop compares nothing.
        for (hub::PillarHeading *h : headings) {
            if (h->title() == QLatin1String("Party Account Statement"))
                QCOMPARE(h->subtitle(), QStringLiteral("Dual debit/credit running balances and account ledger"));
            if (h->title() == QLatin1String("Retail Counter & Point of Sale"))
                QCOMPARE(h->subtitle(), QStringLiteral("High-speed barcode checkout, 80mm ESC/POS thermal printing"));
        }
        // Cards name themselves by their visible title.
        for (hub::ModuleCard *card : hubtest::shown<hub::ModuleCard>(hub.screen, "moduleCard:"))
            QCOMPARE(card->accessibleName(), card->titleLabel()->text());
    }

    void noFlagsLeaveTheBannerAndTheNoMatchText()
    {
        Hub hub;
        QVERIFY(hub.open(kWide));
        hubtest::setFlags(hub.controller(), {});
        hubtest::settle();
        // The banner stays visible when no pillar is left.
        QVERIFY(hub.find("heroBanner")->isVisible());
        QVERIFY(hub.pillarTitles().isEmpty());
        QVERIFY(hub.cardTitles().isEmpty());
        QVERIFY(noMatchShown(hub));
    }

    void theSearchFilter_data()
    {
        // typed is what is keyed in and query is the stored form, lowercased and trimmed: "
        // ledger " becomes "ledger", and "   " becomes "", which shows every card. The rows that
        // expect no cards show that words found only in pillar subtitles or badge text do not
        // match.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("a pillar title's first word keeps its cards")
            << "Supply" << "supply" << QStringList{"Purchase Orders"};
        QTest::newRow("in any case") << "SUPPLY" << "supply" << QStringList{"Purchase Orders"};
        QTest::newRow("ledger") << "LeDgEr" << "ledger" << QStringList{"Party Khata Ledger"};
        QTest::newRow("a description word") << "receipts" << "receipts" << QStringList{"Payments History"};
        QTest::newRow("only in a pillar subtitle") << "sprint" << "sprint" << QStringList{};
        QTest::newRow("only in a badge") << "due:" << "due:" << QStringList{};
        QTest::newRow("only in a badge and a subtitle") << "operative" << "operative" << QStringList{};
        QTest::newRow("blanks only") << "   " << "" << kEveryCard;
        QTest::newRow("blanks around") << "  ledger " << "ledger" << QStringList{"Party Khata Ledger"};
    }
    void theSearchFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        QFETCH(QStringList, cards);
        Hub hub;
        QVERIFY(hub.open(kWide));
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        search(hub, typed);
        // searchQuery holds the normalised query, not the raw text.
        QCOMPARE(hub.screen->searchQuery, query);
        QCOMPARE(hub.cardTitles(), cards);
        QCOMPARE(noMatchShown(hub), cards.isEmpty());
        // A reload keeps the filter and the typed text.
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        QCOMPARE(hub.cardTitles(), cards);
        QCOMPARE(hub.find<QLineEdit>("hubSearchField")->text(), typed);
    }

    // What the window shows once the search has changed is what a fresh paint of it gives: a
    // card that went leaves nothing behind, though its shadow lay outside its section.
    void aCardThatGoesLeavesNothingOnScreen_data()
    {
        // Each row changes the query from before to after, so that cards or whole pillars
        // disappear between the two searches as the row names say; "ledgers" matches nothing, so
        // the no-match state is covered too.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("two pillars to one") << "sup" << "ply";
        QTest::newRow("one pillar to two") << "ply" << "sup";
        QTest::newRow("every card to one") << "" << "ledger";
        QTest::newRow("one card to none") << "ledger" << "ledgers";
    }
    void aCardThatGoesLeavesNothingOnScreen()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Hub hub;
        QVERIFY(hub.open(kWide));
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        // The navigator's top-level window, because the platform grab below needs a real window
        // id.
        QWidget *window = tk::nav().view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *scroll = hub.find("hubScroll");
        // The scroll area's rectangle in window coordinates, so both grabs cover the same pixels.
        const QRect area(scroll->mapTo(window, QPoint(0, 0)), scroll->size());
        // The window's own picture, as last painted, and a fresh paint of the same part.
        const auto onScreen = [&] {
            // grabWindow reads back what the platform window currently shows, meaning the last
            // painted pixels. Converting both images to RGB32 makes the equality a pixel
            // comparison rather than a format comparison.
            return window->screen()->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // window->grab renders the widgets again from scratch; any pixels left behind by a removed
        // card make it differ from onScreen.
        const auto fresh = [&] { return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
        search(hub, before);
        // QTRY retries until the repaint arrives; the second search may take a larger relayout, so
        // it gets 3000 ms.
        QTRY_VERIFY(onScreen() == fresh());
        search(hub, after);
        QTRY_VERIFY_WITH_TIMEOUT(onScreen() == fresh(), 3000);
    }

    void theFilterGoesWithTheSearchField()
    {
        Hub hub;
        QVERIFY(hub.open(kWide));
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        search(hub, "ledger");
        QCOMPARE(hub.cardTitles(), QStringList{"Party Khata Ledger"});
        // At 700 wide the search field is hidden. Hiding it also clears the query, so every card
        // comes back, and widening again does not restore the old text.
        hub.resize(QSize(700, 900));
        QVERIFY(!hub.find("hubSearchField")->isVisible());
        QCOMPARE(hub.screen->searchQuery, QString());
        QCOMPARE(hub.cardTitles(), kEveryCard);
        hub.resize(kWide);
        QCOMPARE(hub.find<QLineEdit>("hubSearchField")->text(), QString());
        QCOMPARE(hub.cardTitles(), kEveryCard);
    }

    void theBanner_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QString>("roleTitle");
        // A JSON fragment for the client record. The rows pin down these cases: an empty
        // first_name yields "WELCOME, " with nothing after it, while a missing first_name or
        // record yields USER; user_type is compared case-sensitively, so "Client" gets the staff
        // headline; an empty role title becomes WORKSPACE.
        QTest::addColumn<QString>("client"); // "" for none
        QTest::addColumn<QString>("headline");
        QTest::addColumn<bool>("clientSubtitle");
        QTest::newRow("client with a first name") << "client" << "Customer" << R"({"first_name": "Omar"})"
                                                  << "CUSTOMER PORTAL — WELCOME, OMAR" << true;
        QTest::newRow("client without a first name")
            << "client" << "Customer" << R"({"last_name": "Farooq"})" << "CUSTOMER PORTAL — WELCOME, USER" << true;
        QTest::newRow("client without a record") << "client" << "Customer" << "" << "CUSTOMER PORTAL — WELCOME, USER"
                                                 << true;
        QTest::newRow("client with an empty first name")
            << "client" << "Customer" << R"({"first_name": ""})" << "CUSTOMER PORTAL — WELCOME, " << true;
        QTest::newRow("staff") << "staff" << "Project Manager" << R"({"first_name": "Bilal"})"
                               << "PROJECT MANAGER COMMAND CENTER" << false;
        QTest::newRow("staff without a first name")
            << "staff" << "Cashier" << R"({})" << "CASHIER COMMAND CENTER" << false;
        QTest::newRow("the default role title") << "staff" << "" << "" << "WORKSPACE COMMAND CENTER" << false;
        QTest::newRow("Client is not a client") << "Client" << "Buyer" << R"({"first_name": "Omar"})"
                                                << "BUYER COMMAND CENTER" << false;
    }
    void theBanner()
    {
        QFETCH(QString, userType);
        QFETCH(QString, roleTitle);
        QFETCH(QString, client);
        QFETCH(QString, headline);
        QFETCH(bool, clientSubtitle);
        Hub hub;
        // The data object is built by hand. role_title and client are left out when empty, so that
        // the screen's defaults are what gets tested.
        QString data = QStringLiteral("{\"user_type\": \"%1\"").arg(userType);
        if (!roleTitle.isEmpty())
            data += QStringLiteral(", \"role_title\": \"%1\"").arg(roleTitle);
        if (!client.isEmpty())
            data += QStringLiteral(", \"client\": ") + client;
        devserver::ScriptedReply reply;
        // data is left open, so the first closing brace ends data and the second ends the whole
        // reply.
        reply.body = QStringLiteral("{\"success\": true, \"data\": %1}}").arg(data).toStdString();
        // Scripted before open, because opening the hub is what loads the dashboard.
        hub.world.server.script("dashboard", reply);
        QVERIFY(hub.open(kWide));
        QCOMPARE(hub.text("bannerHeadline"), headline);
        const QString role = roleTitle.isEmpty() ? QStringLiteral("WORKSPACE") : roleTitle.toUpper();
        QCOMPARE(hub.find<hub::Badge>("bannerRoleChip")->text(), role);
        QCOMPARE(hub.text("bannerSubtitle"),
                 clientSubtitle ? QStringLiteral("Access your active projects, invoices, estimates, contracts, order "
                                                 "shipments, and support tickets in one workspace.")
                                : QStringLiteral("Unified workspace hub across Commercial CRM, Project Delivery, "
                                                 "Supply Chain ERP, Workforce, and Retail POS."));
    }

    void badgesCarryTheFigures()
    {
        Hub hub;
        devserver::ScriptedReply reply;
        reply.body = R"({"success": true, "data": {"user_type": "staff", "modules": ["all"],
                         "widgets": {"due": 1250, "payments": 98000, "project_count": 7}}})";
        hub.world.server.script("dashboard", reply);
        QVERIFY(hub.open(kWide));
        auto badge = [&](const QString &route) {
            auto *card = hub.find<hub::ModuleCard>(QStringLiteral("moduleCard:") + route);
            return card ? card->badge()->text() : QStringLiteral("<none>");
        };
        // The invoice badge prefixes "Due: ", the payments badge prefixes the currency symbol, and
        // the projects badge appends " Active"; the khata badge is fixed text that does not depend
        // on any figure.
        QCOMPARE(badge("/invoice_screen"), QStringLiteral("Due: 1250"));
        QCOMPARE(badge("/payment_screen"), QStringLiteral("Rs.98000"));
        QCOMPARE(badge("/project_screen"), QStringLiteral("7 Active"));
        QCOMPARE(badge("/khata_screen"), QStringLiteral("Running Khata"));

        // Without figures every count is 0; without a currency the payments badge is the figure.
        hub.controller()->dashboardModel = DashboardModel{};
        hub.controller()->currencySymbol.reset();
        hub.controller()->notify();
        QTRY_COMPARE(badge("/invoice_screen"), QStringLiteral("Due: 0"));
        QCOMPARE(badge("/payment_screen"), QStringLiteral("0"));
        QCOMPARE(badge("/project_screen"), QStringLiteral("0 Active"));
    }

    // A figure that no 64-bit count holds shows in full, never as 0; its badge ends in an
    // ellipsis within the card, the title keeps its room, and the whole figure is the badge's
    // accessible name.
    void aFigureBeyondAnyCountShowsInFull()
    {
        Hub hub;
        // Forty digits, far beyond what a 64-bit integer holds.
        const QString forty = QStringLiteral("1234567890123456789012345678901234567890");
        devserver::ScriptedReply reply;
        reply.body = (R"({"success": true, "data": {"user_type": "staff", "modules": ["all"], "widgets": {"due": )" +
                      forty + R"(, "payments": ")" + forty + R"(.5", "project_count": 1e400}}})")
                         .toStdString();
        hub.world.server.script("dashboard", reply);
        QVERIFY(hub.open(kWide));
        auto card = [&](const QString &route) { return hub.find<hub::ModuleCard>(QStringLiteral("moduleCard:") + route); };
        QCOMPARE(card("/invoice_screen")->badge()->text(), QStringLiteral("Due: ") + forty);
        // The payments figure arrives as the string forty + ".5" and is shown rounded up: the last
        // digit 0 becomes 1.
        QCOMPARE(card("/payment_screen")->badge()->text(), QStringLiteral("Rs.1234567890123456789012345678901234567891"));
        // 1e400 is beyond a double's range, yet it is shown exactly as sent.
        QCOMPARE(card("/project_screen")->badge()->text(), QStringLiteral("1e400 Active"));
        for (const QString &route : {QStringLiteral("/invoice_screen"), QStringLiteral("/payment_screen")}) {
            hub::ModuleCard *c = card(route);
            // The badge takes at most half the card, its right edge stays inside the card, and the
            // title keeps more than a quarter of the card, so a long figure is cut short rather
            // than crowding the title out.
            QVERIFY2(c->badge()->width() <= c->width() / 2, qPrintable(route));
            QVERIFY(c->badge()->geometry().right() < c->width());
            QVERIFY(c->titleLabel()->width() > c->width() / 4);
            QCOMPARE(c->badge()->accessibleName(), c->badge()->text());
        }
    }

    void theGridTakesItsColumnsFromTheSectionWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("columns");
        // The expected column counts are 3 from 1100 wide, 2 from 650 and 1 below that. The window
        // widths show what surrounds the section: the wide layout takes 280 pixels (1380 to 1100),
        // the narrow layout 40 (690 to 650), and collapsing the rail at 1280 raises the section
        // width from 1000 to 1172.
        QTest::newRow("1100 wide") << 1380 << false << 1100 << 3;
        QTest::newRow("1099 wide") << 1379 << false << 1099 << 2;
        QTest::newRow("650 wide") << 930 << false << 650 << 2;
        QTest::newRow("649 wide") << 929 << false << 649 << 1;
        QTest::newRow("650 in the narrow layout") << 690 << false << 650 << 2;
        QTest::newRow("649 in the narrow layout") << 689 << false << 649 << 1;
        QTest::newRow("1280 window, expanded rail") << 1280 << false << 1000 << 2;
        QTest::newRow("1280 window, collapsed rail") << 1280 << true << 1172 << 3;
    }
    void theGridTakesItsColumnsFromTheSectionWidth()
    {
        QFETCH(int, window);
        QFETCH(bool, collapsed);
        QFETCH(int, section);
        QFETCH(int, columns);
        Hub hub;
        QVERIFY(hub.open(QSize(window, 800)));
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        if (collapsed) {
            QTest::mouseClick(hub.button("railToggle"), Qt::LeftButton);
            // Waits for the rail to reach its collapsed width before measuring, since the section
            // width depends on it.
            QTRY_COMPARE(hub.find("navigationRail")->width(), CommandHubScreen::railCollapsedWidth);
        }
        hubtest::settle();
        QWidget *first = hubtest::shown<QWidget>(hub.screen, "pillarSection").value(0);
        QVERIFY(first);
        QCOMPARE(first->width(), section);
        const auto cards = hubtest::shown<hub::ModuleCard>(first, "moduleCard:");
        // The first section is Commercial CRM & Billing, which holds six cards with every flag on.
        QCOMPARE(cards.size(), qsizetype(6));
        int inFirstRow = 0;
        for (hub::ModuleCard *card : cards) {
            QCOMPARE(card->height(), 112);
            // Counts the cards that share the first card's top edge; that count is the number of
            // columns.
            inFirstRow += card->y() == cards.first()->y() ? 1 : 0;
        }
        QCOMPARE(inFirstRow, columns);
        if (columns > 1)
            QCOMPARE(cards[1]->x() - (cards[0]->x() + cards[0]->width()), 14);
        // cards[columns] is the first card of the second row, which always exists since six cards
        // never fit in one row of at most three; the vertical gap is also 14.
        QCOMPARE(cards[columns]->y() - (cards[0]->y() + 112), 14);
        // The row fills the section exactly.
        QCOMPARE(cards[columns - 1]->x() + cards[columns - 1]->width(), section);
    }

    // The content ends 40 + 15 pixels under the last row of cards, whatever the columns: no
    // blank space to scroll into below the last pillar.
    void theContentIsAsHighAsItsRows_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("1280 wide") << 1280;
        QTest::newRow("700 wide") << 700;
    }
    void theContentIsAsHighAsItsRows()
    {
        QFETCH(int, window);
        Hub hub;
        QVERIFY(hub.open(QSize(window, 600)));
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        hubtest::settle();
        QWidget *content = hub.find("hubContent");
        const auto cards = hubtest::shown<hub::ModuleCard>(content, "moduleCard:");
        QCOMPARE(cards.size(), qsizetype(kEveryCard.size()));
        // Guards the premise that at both window widths the grid has at least two columns.
        QVERIFY(hubtest::shown<QWidget>(content, "pillarSection").first()->width() >= 650); // two columns or more
        int lastRow = 0;
        for (hub::ModuleCard *card : cards)
            lastRow = std::max(lastRow, card->mapTo(content, QPoint(0, card->height())).y());
        QCOMPARE(content->height(), lastRow + 40 + 15);
    }

    void cardsPushTheirRoutes()
    {
        Hub hub;
        QVERIFY(hub.open(kWide, {"/invoice_screen"}));
        hubtest::setFlags(hub.controller(), hubtest::allFlags());
        QTest::mouseClick(hub.button("moduleCard:/invoice_screen"), Qt::LeftButton);
        // The click pushes the card's route on top of the dashboard route.
        QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/invoice_screen"}));
        // Returns to the hub, so the next click starts from a stack of one.
        tk::nav().back();
        // A module whose screen is not in the route table stays on the hub.
        tk::RouteTable table = RouteHelper().table();
        // Removes the khata screen from a copy of the route table and installs that copy.
        table.remove(RouteHelper::khataScreen);
        tk::nav().setRoutes(table);
        // ignoreMessage both hides the warning and fails the test if the warning is never printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Navigation to /khata_screen ignored"));
        QTest::mouseClick(hub.button("moduleCard:/khata_screen"), Qt::LeftButton);
        // The ignored navigation leaves the stack as it was.
        QCOMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
    }
};

QTEST_MAIN(CommandHubPillarsTest)
#include "test_command_hub_pillars.moc"
