// The ticket list, its card and the ticket details page: what they show for the tickets the
// server sends, the floating buttons that slide away while the user scrolls on, the reply
// from the page, and what a failed load of another ticket leaves on screen.

#include "../crm_fixture.h"

#include "core/utils/color_resources.h"
#include "data/controller/ticket/ticket_controller.h"
#include "data/data_test_support.h"
#include "tk/json.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_text_field.h"
#include "view/components/record_details.h"
#include "view/components/rounded_button.h"
#include "view/components/submit_button.h"
#include "view/screens/ticket/ticket_card.h"
#include "view/screens/ticket/ticket_comment.h"
#include "view/screens/ticket/ticket_details_screen.h"
#include "view/screens/ticket/tickets_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using crmtest::J;
using crmtest::ok;
using crmtest::Screens;
using crmtest::textsOf;

namespace {

Ticket ticketOf(const std::string &fields)
{
    return tk::json::read<Ticket>(tk::json::parse("{" + fields + "}"));
}

// `count` comments, numbered from 1, in the reply's order.
std::string comments(int count)
{
    // Builds the rows text by appending; a comma goes before every row but the first, so a count
    // of 2 yields two objects with one comma between them, and a count of 0 yields "[]".
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        if (!rows.empty())
            rows += ",";
        // Each comment takes the loop number as both its id and the tail of its description, so
        // comment 2 reads "Message 2". This is the text that commentTexts and theDetailsPage
        // compare against.
        const std::string n = std::to_string(i);
        rows += J("{'id':'") + n + J("','description':'Message ") + n +
                J("','created_by_user':'Hina Aslam','created_at':'2025-03-07 09:05:00'}");
    }
    return "[" + rows + "]";
}

// Builds a JSON array of `count` open tickets titled "Ticket 1" to "Ticket n", with the same comma
// rule as comments(). Forty of them make the list scrollable in a 700-high view.
std::string tickets(int count)
{
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        if (!rows.empty())
            rows += ",";
        const std::string n = std::to_string(i);
        rows += J("{'id':'") + n + J("','title':'Ticket ") + n + J("','status':'open'}");
    }
    return "[" + rows + "]";
}

// Reads the shown text of each comment card in the screen's order. It relies on every card holding
// a QLabel named ticketCommentText.
QStringList commentTexts(TicketDetailsScreen *screen)
{
    QStringList texts;
    for (TicketComment *c : screen->comments())
        texts << c->findChild<QLabel *>(QStringLiteral("ticketCommentText"))->text();
    return texts;
}

// Scrolls `bar` to `value` as a person's scrolling would, one change at a time.
void scrollTo(QScrollBar *bar, int value)
{
    bar->setValue(value);
    // The screen reacts to this value before the next one is set, so a move from 100 to 200 and
    // then to 150 is judged as two separate directions.
    crmtest::settle();
}

} // namespace

class TicketScreensTest : public QObject {
    Q_OBJECT
private slots:
    // Drains the snack bars each test leaves behind, so a later test's snack checks see only its
    // own messages.
    void cleanup() { testing::takeSnacks(); }

    void theCardShowsTheTicket_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("texts"); // title, status, type, assignee, requester, date
        QTest::addColumn<QColor>("edge");
        // Each row gives the raw ticket fields, the six texts the card must show in the order
        // noted above, and the colour of its edge. The fields' date "2025-03-07 09:05:00" must
        // come out as "07 Mar 2025", and the status "client_replied" as "Client replied" in green.
        QTest::newRow("every field")
            << J("'id':'3','title':'Printer offline','status':'client_replied','ticket_type':'Hardware','assigned_to_user':'Omar Khan','requested_by_name':'Hina Aslam','created_at':'2025-03-07 09:05:00'")
            << QStringList{"Printer offline", "Client replied", "Hardware", "Omar Khan", "Hina Aslam", "07 Mar 2025"}
            << ColorResources::statusGreen;
        // A ticket with only a status shows empty title, type, assignee and date, but a "-" for
        // the missing requester. Open, in_progress and a missing status all share the blue edge.
        QTest::newRow("open in blue") << J("'status':'open'") << QStringList{"", "Open", "", "", "-", ""}
                                      << ColorResources::statusBlue;
        QTest::newRow("new in amber") << J("'status':'new'") << QStringList{"", "New", "", "", "-", ""}
                                      << ColorResources::statusAmber;
        // An unknown status such as "4" is shown as its raw text, with the red edge.
        QTest::newRow("4 in red") << J("'status':'4'") << QStringList{"", "4", "", "", "-", ""}
                                  << ColorResources::statusRed;
        QTest::newRow("closed near black") << J("'status':'closed'") << QStringList{"", "Closed", "", "", "-", ""}
                                           << ColorResources::statusNearBlack;
        QTest::newRow("in_progress") << J("'status':'in_progress'") << QStringList{"", "In progress", "", "", "-", ""}
                                     << ColorResources::statusBlue;
        // A date that is not in the year-month-day shape is left blank rather than shown as typed.
        QTest::newRow("no status, a date of another shape")
            << J("'title':'Billing','created_at':'07/03/2025'") << QStringList{"Billing", "", "", "", "-", ""}
            << ColorResources::statusBlue;
    }
    void theCardShowsTheTicket()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, texts);
        QFETCH(QColor, edge);
        // contentOf is checked on its own, with no widget built, so these rows test only the
        // mapping from ticket to card content.
        const RecordCard card = TicketCard::contentOf(ticketOf(fields.toStdString()));
        QCOMPARE(textsOf(card), texts);
        QCOMPARE(card.edge, edge);
        // The expected accessible text is the non-empty texts joined by ", ". For the "open in
        // blue" row, {"", "Open", "", "", "-", ""} becomes "Open, -".
        QStringList shown = texts;
        shown.removeAll(QString());
        QCOMPARE(card.accessibleText(), shown.join(QStringLiteral(", ")));
    }

    void theButtonFollowsTheScrollDirection_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("after");
        // Only the direction of the move decides the result, not the position: a larger value
        // hides the button, a smaller one shows it, and an equal one keeps it as it was.
        QTest::newRow("on towards the end hides") << true << 10 << 40 << false;
        QTest::newRow("on towards the end stays hidden") << false << 40 << 80 << false;
        QTest::newRow("back towards the start shows") << false << 80 << 20 << true;
        QTest::newRow("back while shown stays") << true << 20 << 0 << true;
        QTest::newRow("idle keeps it shown") << true << 30 << 30 << true;
        QTest::newRow("idle keeps it hidden") << false << 30 << 30 << false;
    }
    void theButtonFollowsTheScrollDirection()
    {
        QFETCH(bool, shown);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, after);
        // This calls the pure rule directly with no screen or scroll bar, so it covers the
        // equal-value rows that real scrolling cannot produce.
        QCOMPARE(fabShownAfterScroll(shown, from, to), after);
    }

    void theListShowsItsCardsAndItsButtonSlidesAway()
    {
        Screens s(QSize(600, 700));
        s.world.server.script("tickets", ok(tickets(40)));
        auto *screen = s.open<TicketsScreen>(RouteHelper::ticketScreen);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        QCOMPARE(screen->list()->model()->rowCount(), 40);
        // Row 1 holds the second ticket. Its accessible text follows the card rule: title, status,
        // then "-" for the missing requester.
        QCOMPARE(screen->list()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Ticket 2, Open, -"));
        QVERIFY(screen->showFab);
        QVERIFY(screen->fab()->isVisible());
        QCOMPARE(screen->fab()->accessibleName(), QStringLiteral("Create New Ticket"));
        // Above the cards, not under them.
        QCOMPARE(screen->childAt(screen->fab()->geometry().center()), screen->fab());

        QScrollBar *bar = screen->list()->verticalScrollBar();
        QVERIFY(bar->maximum() > 100);
        // Moving from 0 to 100 is a move towards the end, so both the screen's flag and the
        // button's slide state turn off.
        scrollTo(bar, 100);
        QVERIFY(!screen->showFab);
        QVERIFY(!screen->fab()->isShown());
        // A second move onward keeps it hidden. The move back to 150 then shows it, even though
        // 150 is further down than the 100 that hid it.
        scrollTo(bar, 200);
        QVERIFY(!screen->showFab);
        scrollTo(bar, 150);
        QVERIFY(screen->showFab);
        QVERIFY(screen->fab()->isShown());
    }

    void theButtonOpensTheCreateSheet()
    {
        // No script is set here, so the list and the ticket types come from the server's default
        // replies.
        Screens s;
        auto *screen = s.open<TicketsScreen>(RouteHelper::ticketScreen);
        QVERIFY(screen);
        screen->fab()->setFocus();
        // Space on the focused button counts as a press, just like a click. The sheet and its type
        // request are asynchronous, so both checks poll.
        QTest::keyClick(screen->fab(), Qt::Key_Space);
        QTRY_VERIFY(tk::nav().view()->findChild<QWidget *>(QStringLiteral("createTicketBottomSheet")));
        // Exactly one ticket-type request shows that opening the sheet fetches the types once.
        QTRY_VERIFY(s.requestsTo("tickets/ticket_types") == 1);
    }

    void anEmptyListShowsTheNoDataElementAndPulls()
    {
        Screens s;
        // An empty array must land on the no-data state rather than on an empty list.
        s.world.server.script("tickets", ok("[]"), false);
        auto *screen = s.open<TicketsScreen>(RouteHelper::ticketScreen);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::NoData);
        QCOMPARE(screen->noData()->shownText(), QStringLiteral("Sorry! there are no data to show"));
        QVERIFY(screen->noDataRefreshArea());
        // Clearing the scripts first keeps the earlier empty reply from being served again to the
        // pull.
        s.world.server.clearScripts();
        s.world.server.script("tickets", ok(tickets(2)));
        screen->noDataRefreshArea()->refresh();
        QTRY_COMPARE(screen->showing(), CrmListScreen::Showing::List);
        QCOMPARE(screen->list()->model()->rowCount(), 2);
        // Two requests in all: the first load and the one pull.
        QCOMPARE(s.requestsTo("tickets"), size_t(2));
    }

    void aCardOpensItsTicket()
    {
        Screens s;
        // The first ticket has no id, so it is a card that must not open anything. The second one
        // carries the id that the details route receives.
        s.world.server.script("tickets", ok(J("[{'title':'no id'},{'id':'12','title':'Billing question'}]")));
        auto *screen = s.open<TicketsScreen>(RouteHelper::ticketScreen);
        QVERIFY(screen);
        RecordCardList *list = screen->list();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        // Return on the current card goes through the same open path as a click, and with no id
        // the route stays on the list.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(tk::nav().current(), RouteHelper::ticketScreen); // a ticket without id opens nothing
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cardRect(1).center());
        QTRY_COMPARE(tk::nav().current(), RouteHelper::ticketDetailsScreen);
        // The route argument is the ticket's id as text, which the details page then loads.
        QCOMPARE(tk::nav().currentArgument().toString(), QStringLiteral("12"));
    }

    void theDetailsPage_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("facts"); // company, project, opened by, assigned to, type, date
        QTest::addColumn<int>("commentCount");
        // The facts are read as three rows of left and right values: company and project, opened
        // by and assigned to, type and date.
        QTest::newRow("every field")
            << QString::fromStdString(J("'company_name':'Crescent','project_title':'Shop fit-out','requested_by_name':'Hina Aslam','assigned_to_user':'Omar Khan','ticket_type':'Hardware','created_at':'2025-03-07 09:05:00','comments':") + comments(2))
            << QStringList{"Crescent", "Shop fit-out", "Hina Aslam", "Omar Khan", "Hardware", "07 Mar 2025"} << 2;
        // A missing project or assignee is shown as "-", while a missing company, requester, type
        // or date is shown as an empty text.
        QTest::newRow("no project, no assignee, no comments")
            << J("'company_name':'Crescent','requested_by_name':'Hina Aslam','ticket_type':'Billing','comments':[]")
            << QStringList{"Crescent", "-", "Hina Aslam", "-", "Billing", ""} << 0;
        // Without a "comments" key the page behaves as with an empty list, and an unreadable date
        // such as "yesterday" is left blank.
        QTest::newRow("neither company, requester nor type; no comment list")
            << J("'project_title':'Kiosk','assigned_to_user':'Omar Khan','created_at':'yesterday'")
            << QStringList{"", "Kiosk", "", "Omar Khan", "", ""} << 0;
        QTest::newRow("one comment") << QString::fromStdString(J("'comments':") + comments(1)) << QStringList{"", "-", "", "-", "", ""} << 1;
    }
    void theDetailsPage()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, facts);
        QFETCH(int, commentCount);
        Screens s;
        // The record opens under the path "tickets/41" with id "41". Its body always carries this
        // title and status, and each row adds its own fields after them.
        auto *screen = s.openRecord<TicketDetailsScreen>(
            RouteHelper::ticketDetailsScreen, "tickets/41", QStringLiteral("41"),
            J("'title':'Printer offline','status':'client_replied',") + fields.toStdString());
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        auto *header = screen->findChild<DetailsHeader *>(QStringLiteral("ticketDetailsHeader"));
        QCOMPARE(header->title()->text(), QStringLiteral("Printer offline"));
        QCOMPARE(header->status()->text(), QStringLiteral("Client replied"));
        auto *card = screen->findChild<FieldPairsCard *>(QStringLiteral("ticketFacts"));
        QStringList shown;
        // For each of the three rows, false reads the left value and true the right one, which
        // yields the order of the facts column.
        for (int pair = 0; pair < 3; ++pair)
            shown << card->value(pair, false)->text() << card->value(pair, true)->text();
        QCOMPARE(shown, facts);
        // The second row's left caption is checked by its text alone, since its value depends on
        // the row.
        QCOMPARE(card->caption(1, false)->text(), QStringLiteral("Opened By"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("ticketCommentsHeading"))->text(),
                 QStringLiteral("Ticket Comments"));

        QStringList expected;
        for (int i = 1; i <= commentCount; ++i)
            expected << QStringLiteral("Message %1").arg(i);
        QCOMPARE(commentTexts(screen), expected);
        // The no-comments element shows only when the list is empty, and it uses the same wording
        // as the empty ticket list.
        auto *none = screen->findChild<NoDataWidget *>(QStringLiteral("ticketNoComments"));
        QCOMPARE(none->isVisible(), commentCount == 0);
        QCOMPARE(none->shownText(), QStringLiteral("Sorry! there are no data to show"));
        QVERIFY(screen->fab()->isVisible());
        QCOMPARE(screen->fab()->accessibleName(), QStringLiteral("Reply"));
        // As on the list, the reply button must sit above the page's content at its own centre.
        QCOMPARE(screen->childAt(screen->fab()->geometry().center()), screen->fab());
    }

    void theReplyButtonSlidesAwayWhileTheConversationScrollsOn()
    {
        // Twenty comments in a 600-high view overflow the page. The maximum is polled because the
        // page grows as its comments are laid out.
        Screens s(QSize(600, 600));
        auto *screen = s.openRecord<TicketDetailsScreen>(RouteHelper::ticketDetailsScreen, "tickets/41",
                                                         QStringLiteral("41"), J("'comments':") + comments(20));
        QVERIFY(screen);
        QScrollBar *bar = screen->pageArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100);
        // Moving from 0 to 80 is onward, which hides the reply button; moving back to 40 brings it
        // back.
        scrollTo(bar, 80);
        QVERIFY(!screen->showFab);
        QVERIFY(!screen->fab()->isShown());
        scrollTo(bar, 40);
        QVERIFY(screen->showFab);
        QVERIFY(screen->fab()->isShown());
    }

    // From the page's button to the grown conversation: the reply goes to the ticket shown
    // and the page reloads it without the loader.
    void aReplyFromThePageJoinsTheConversation()
    {
        Screens s;
        auto *screen = s.open<TicketDetailsScreen>(RouteHelper::ticketDetailsScreen, QStringLiteral("3"));
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        // The default server data for ticket 3 holds at least one comment. The later count is
        // compared against this one.
        const qsizetype before = screen->comments().size();
        QVERIFY(before > 0);
        QTest::mouseClick(screen->fab(), Qt::LeftButton);
        CustomTextField *message = nullptr;
        // The sheet is an overlay on the navigator's view, not a child of the screen, so it is
        // looked up there and polled until it exists.
        QTRY_VERIFY((message = tk::nav().view()->findChild<CustomTextField *>(QStringLiteral("ticketReplyField"))));
        QTest::keyClicks(message->editor(), QStringLiteral("Restarted it, still offline."));
        auto *submit = tk::nav().view()->findChild<SubmitButton *>(QStringLiteral("ticketReplySubmit"));
        QTest::mouseClick(submit->button(), Qt::LeftButton);
        // The count grows by exactly one, and showing stays on Page, so the reload after the reply
        // never swaps in the loader.
        QTRY_COMPARE(screen->comments().size(), before + 1);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        QCOMPARE(commentTexts(screen).last(), QStringLiteral("Restarted it, still offline."));
        // Exactly one request reaches the comment endpoint of the ticket shown.
        QCOMPARE(s.world.server.requestsTo("tickets/3/comment").size(), size_t(1));
        // Exactly one snack is raised, and it carries the success message.
        QCOMPARE(testing::snackTexts(testing::takeSnacks()),
                 QStringList{QStringLiteral("success: Your reply has been added.")});
    }

    // The controller still holds the ticket of the earlier visit when the load of another one
    // fails: the page shows the no-data element, and no reply can be written to either.
    void aFailedLoadOfASecondTicketShowsNeitherTicketNorReply()
    {
        Screens s;
        QVERIFY(s.open<TicketsScreen>(RouteHelper::ticketScreen));
        auto *first = s.open<TicketDetailsScreen>(RouteHelper::ticketDetailsScreen, QStringLiteral("3"));
        QVERIFY(first);
        QCOMPARE(first->showing(), CrmDetailsScreen::Showing::Page);
        QVERIFY(tk::nav().back());
        // Only ticket 5 fails. Ticket 3 was already loaded and is still held by the controller
        // when the second page opens.
        s.world.server.script("tickets/5", testing::reply(500, J("{'success':false,'message':'Ticket store is down'}")));
        tk::nav().push(RouteHelper::ticketDetailsScreen, QStringLiteral("5"));
        auto *second = qobject_cast<TicketDetailsScreen *>(tk::nav().currentPage());
        QVERIFY(second);
        // Right after the push the page shows its loader, and the reply button stays hidden while
        // it loads.
        QCOMPARE(second->showing(), CrmDetailsScreen::Showing::Loader);
        QVERIFY(!second->fab()->isVisible());
        QTRY_COMPARE(second->showing(), CrmDetailsScreen::Showing::NoData);
        QVERIFY(second->noData()->isVisible());
        QVERIFY(!second->fab()->isVisible());
        // Although the controller still holds ticket 3, the page for ticket 5 shows none of its
        // comments.
        QVERIFY(second->comments().isEmpty());
        QVERIFY(second->controller()->holdsDetailsOf(QStringLiteral("3")));

        // A pull that succeeds brings the page and its button back.
        s.world.server.clearScripts();
        QVERIFY(second->noDataRefreshArea());
        second->noDataRefreshArea()->refresh();
        QTRY_COMPARE(second->showing(), CrmDetailsScreen::Showing::Page);
        QVERIFY(second->fab()->isVisible());
        QVERIFY(!second->comments().isEmpty());
    }
};

// Builds the application object the widgets need and runs every private slot in order. The moc
// include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TicketScreensTest)
#include "test_ticket_screens.moc"
