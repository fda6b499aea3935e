// The ticket controller's flows against the local workspace server: the create form's checks
// in order, a new ticket, a reply, and what a refusal leaves in place.

#include "data/controller/ticket/ticket_controller.h"
#include "data/data_test_support.h"

#include <QLabel>
#include <QTest>
#include <memory>

using namespace testing;

// Each init builds a new world and registers a TicketController over TicketRepo for it, so
// controller is reassigned per test and not used after cleanup. openSheet and postsTo let tests
// check whether the controller closed a sheet and how many writes reached a route.
class TicketControllerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;
    TicketController *controller = nullptr;

    // A shown sheet, as the reply and create sheets are.
    std::pair<QWidget *, int> openSheet()
    {
        // The label gets no parent here and is handed to showOverlay as a bottom sheet. The
        // returned handle is what isOverlayOpen and closeOverlay take.
        auto *sheet = new QLabel(QStringLiteral("sheet"));
        return {sheet, tk::nav().showOverlay(tk::OverlayKind::BottomSheet, sheet)};
    }
    // Only POSTs are counted, so the list reload that follows a created ticket does not count. For
    // example, a create then a reload logs a POST and a GET under "tickets", and this returns 1.
    size_t postsTo(const std::string &path) const
    {
        size_t n = 0;
        for (const auto &r : world->server.requestsTo(path))
            n += r.method == "POST";
        return n;
    }

private slots:
    // The controller is registered on the fresh world before any sign-in; tests sign in afterwards
    // as the role they need.
    void init()
    {
        world = std::make_unique<DataWorld>();
        controller = registerChain<TicketController, TicketRepo>(*world);
    }
    void cleanup() { world.reset(); }

    // The checks run title, then type, then description, and the first one that fails is the only
    // message shown. So "nothing typed" reports only the subject. A title with a description but
    // no type reports the type. The title is checked only for emptiness, so a single space passes
    // and is sent unchanged.
    void createFormIsCheckedInOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message"); // "" when the ticket is sent
        QTest::newRow("nothing typed") << "" << "" << "" << "Please, Enter Ticket Subject.";
        QTest::newRow("no title") << "" << "2" << "Printer offline" << "Please, Enter Ticket Subject.";
        QTest::newRow("title, no type, description")
            << "Printer offline" << "" << "Since morning" << "Please, Select Ticket Type.";
        QTest::newRow("no description") << "Printer offline" << "3" << "" << "Please, fill up Ticket Description field";
        QTest::newRow("a blank title is sent as typed") << " " << "3" << "Since morning" << "";
    }
    // Each row either sends exactly one POST whose title matches what was typed, or shows exactly
    // one "error: " snack, sends nothing and leaves isSubmitLoading false.
    void createFormIsCheckedInOrder()
    {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QString, description);
        QFETCH(QString, message);
        world->signIn("client@norvex.example", "Client@2026");
        controller->titleController->setText(title);
        controller->ticketTypeController->setText(type);
        controller->descriptionController->setText(description);
        // No sheet is passed, so there is nothing for the controller to close.
        await(controller->submitTicket(nullptr));
        const QList<Snack> shown = takeSnacks();
        if (message.isEmpty()) {
            QCOMPARE(postsTo("tickets"), size_t(1));
            // Nothing reached "tickets" before the submit, so the first logged request there is
            // the POST.
            QCOMPARE(world->server.requestsTo("tickets").front().field("title"), title.toStdString());
        } else {
            QCOMPARE(snackTexts(shown), QStringList{QStringLiteral("error: ") + message});
            QCOMPARE(postsTo("tickets"), size_t(0));
            QVERIFY(!controller->isSubmitLoading);
        }
    }

    // Loads the five ticket types and picks the second, whose id arrives as a JSON number but is
    // held as the string "2". The test then submits with a sheet open and checks the sheet, the
    // snack, the flags, the reloaded list and the exact form sent.
    void aNewTicketIsSentListedAndTheSheetClosed()
    {
        world->signIn("client@norvex.example", "Client@2026");
        await(controller->loadTicketCreateData());
        QCOMPARE(controller->ticketTypesModel.data->size(), 5);
        const TicketType &billing = controller->ticketTypesModel.data->at(1);
        QCOMPARE(billing.title, tk::json::Text(QStringLiteral("Billing")));
        QCOMPARE(billing.id, QStringLiteral("2")); // a JSON number on the wire

        const auto [sheet, overlay] = openSheet();
        controller->titleController->setText(QStringLiteral("Duplicate receipt numbers"));
        controller->ticketTypeController->setText(billing.id);
        controller->descriptionController->setText(QStringLiteral("Two receipts carry 4471."));
        QList<bool> submitting;
        // The lambda captures by reference and records isSubmitLoading at every change
        // notification. The first recorded value must be true, so the flag is raised and announced
        // before the request goes out.
        connect(controller, &tk::Controller::changed, this, [&] { submitting << controller->isSubmitLoading; });
        await(controller->submitTicket(sheet));

        // On success the controller closes the sheet it was given.
        QVERIFY(!tk::nav().isOverlayOpen(overlay));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: Your ticket has been created.")});
        QCOMPARE(submitting.first(), true);
        // Both flags are down once the submit, including the list reload, has finished.
        QVERIFY(!controller->isSubmitLoading && !controller->isLoading);
        // The list was read again and shows the new ticket first, as the client's own.
        const Ticket &first = controller->ticketsModel.data->first();
        QCOMPARE(first.title, tk::json::Text(QStringLiteral("Duplicate receipt numbers")));
        QCOMPARE(first.clientId, tk::json::Text(QStringLiteral("31")));
        QCOMPARE(first.ticketType, tk::json::Text(QStringLiteral("Billing")));
        // The form keeps its texts until the sheet's closing empties them.
        QCOMPARE(controller->titleController->text(), QStringLiteral("Duplicate receipt numbers"));

        // The POST comes before the list reload's GET, so it is the first request logged under
        // "tickets". rfind with position 0 is a prefix test on the authorization header.
        const devserver::LoggedRequest sent = world->server.requestsTo("tickets").front();
        QCOMPARE(sent.method, std::string("POST"));
        QVERIFY(sent.header("authorization").rfind("Bearer ", 0) == 0);
        std::vector<std::string> keys;
        for (const auto &[k, v] : sent.form)
            keys.push_back(k);
        // The field names are compared in order, so changing the order in which the form is built
        // fails here.
        QCOMPARE(keys, (std::vector<std::string>{"title", "description", "ticket_type_id"}));
        QCOMPARE(sent.field("ticket_type_id"), std::string("2"));

        // Only clearData empties the three form texts; a successful submit leaves them in place.
        controller->clearData();
        QVERIFY(controller->titleController->text().isEmpty() && controller->ticketTypeController->text().isEmpty() &&
                controller->descriptionController->text().isEmpty());
    }

    // A refusal keeps the sheet open with its texts, so the user can correct and send again.
    void aRefusedTicketKeepsTheSheet_data()
    {
        // A server message is shown whenever success is false and a message is present, whether
        // the status is 200 or 422. A missing success, a missing message or a non-JSON body gives
        // "Something went wrong". A 500 with an empty body gives "Server Error".
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("success false") << 200 << R"({"success":false,"message":"Daily ticket limit reached."})"
                                       << "Daily ticket limit reached.";
        QTest::newRow("validation error") << 422 << R"({"success":false,"message":"Please choose a valid ticket type."})"
                                          << "Please choose a valid ticket type.";
        QTest::newRow("no success") << 200 << R"({"message":"Created?"})" << "Something went wrong";
        QTest::newRow("refused without a message") << 200 << R"({"success":false})" << "Something went wrong";
        QTest::newRow("not JSON") << 200 << "<html>" << "Something went wrong";
        QTest::newRow("server error") << 500 << "" << "Server Error";
    }
    // The scripted answer replaces the server's own for the POST. No list was loaded first, so
    // ticketsModel.data staying empty shows that a refusal triggers no reload.
    void aRefusedTicketKeepsTheSheet()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        world->signIn("client@norvex.example", "Client@2026");
        world->server.script("tickets", reply(status, body.toStdString(), 1));
        const auto [sheet, overlay] = openSheet();
        controller->titleController->setText(QStringLiteral("Scanner"));
        controller->ticketTypeController->setText(QStringLiteral("3"));
        controller->descriptionController->setText(QStringLiteral("Battery"));
        await(controller->submitTicket(sheet));
        QVERIFY(tk::nav().isOverlayOpen(overlay));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: ") + message});
        QCOMPARE(controller->titleController->text(), QStringLiteral("Scanner"));
        QVERIFY(!controller->isSubmitLoading);
        QVERIFY(!controller->ticketsModel.data); // the list was not reloaded
    }

    // Staff loads ticket 3, counts its comments and replies with a sheet open. After success the
    // sheet is closed and the details hold one more comment, last, with the sent text and the
    // staff user as author. Exactly one POST carrying only description was sent.
    void anAcceptedReplyReloadsTheTicketOnce()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        await(controller->loadTicketDetails(QStringLiteral("3")));
        const qsizetype before = controller->ticketDetailsModel.data->comments->size();
        const auto [sheet, overlay] = openSheet();
        controller->replyController->setText(QStringLiteral("Please restart the scanner service."));
        QList<bool> loading;
        // isLoading is recorded at every change notification; a single true would mean the
        // full-screen loader was raised during the reload.
        connect(controller, &tk::Controller::changed, this, [&] { loading << controller->isLoading; });
        await(controller->addTicketReply(QStringLiteral("3"), sheet));

        QVERIFY(!tk::nav().isOverlayOpen(overlay));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: Your reply has been added.")});
        const auto &comments = *controller->ticketDetailsModel.data->comments;
        QCOMPARE(comments.size(), before + 1);
        QCOMPARE(comments.last().description, tk::json::Text(QStringLiteral("Please restart the scanner service.")));
        QCOMPARE(comments.last().createdByUser, tk::json::Text(QStringLiteral("Bilal Haider")));
        QVERIFY(!loading.contains(true)); // the details reloaded without the loader
        QVERIFY(!controller->isSubmitLoading);
        // The sent text stays with the controller until clearData.
        QCOMPARE(controller->replyController->text(), QStringLiteral("Please restart the scanner service."));
        // One POST only, so the reload after the reply reads the details without sending anything
        // again.
        QCOMPARE(postsTo("tickets/3/comment"), size_t(1));
        QCOMPARE(world->server.requestsTo("tickets/3/comment").front().form,
                 (devserver::Fields{{"description", "Please restart the scanner service."}}));
    }

    // An empty reply is stopped before any request. Whitespace is not trimmed, so the server's
    // refusal comes back as the snack. A scripted success false also keeps the sheet and the text.
    void aReplyIsCheckedOnlyForEmptiness()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        const auto [sheet, overlay] = openSheet();
        // The reply text is still empty here, because the controller is new for this test.
        await(controller->addTicketReply(QStringLiteral("3"), sheet));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Please, Enter Ticket Reply.")});
        QCOMPARE(postsTo("tickets/3/comment"), size_t(0));

        // Blanks go to the server as typed; its refusal keeps sheet and text.
        controller->replyController->setText(QStringLiteral("   "));
        await(controller->addTicketReply(QStringLiteral("3"), sheet));
        // The empty attempt sent nothing, so the first logged request is the whitespace one.
        QCOMPARE(world->server.requestsTo("tickets/3/comment").front().field("description"), std::string("   "));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: The description field is required.")});
        QVERIFY(tk::nav().isOverlayOpen(overlay));
        QCOMPARE(controller->replyController->text(), QStringLiteral("   "));

        // From here the server's answer for this route is scripted, so the refusal comes from
        // success false rather than from validation.
        world->server.script("tickets/3/comment", reply(200, R"({"success":false,"message":"Ticket is closed."})"));
        controller->replyController->setText(QStringLiteral("Any news?"));
        await(controller->addTicketReply(QStringLiteral("3"), sheet));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Ticket is closed.")});
        QVERIFY(tk::nav().isOverlayOpen(overlay));
        QCOMPARE(controller->replyController->text(), QStringLiteral("Any news?"));
    }

    // A sheet already gone by the time the server answers is not looked for.
    void aReplyWhoseSheetClosedMeanwhile()
    {
        // The answer is delayed by 200 ms so the sheet can be closed while the request is pending.
        // The controller must still finish, lower its flag and show the server's own message.
        world->signIn("staff@norvex.example", "Staff@2026");
        auto slow = reply(200, R"({"success":true,"message":"Added."})");
        slow.delayMs = 200;
        world->server.script("tickets/3/comment", slow);
        auto [sheet, overlay] = openSheet();
        controller->replyController->setText(QStringLiteral("Done"));
        // The task is kept rather than awaited, so the flag can be checked while the request is
        // still in flight.
        auto task = controller->addTicketReply(QStringLiteral("3"), sheet);
        // isSubmitLoading is already raised before the first wait.
        QVERIFY(controller->isSubmitLoading);
        tk::nav().closeOverlay(overlay);
        // QTRY_VERIFY keeps the event loop running, so the delayed reply can arrive and be handled
        // after the overlay is gone.
        QTRY_VERIFY(!controller->isSubmitLoading);
        await(std::move(task));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: Added.")});
    }

    // A client's initial list holds at least 10 tickets, all with the same clientId. Asking for
    // details of a ticket that is not the client's own gives the "Ticket not found." error snack.
    void aClientSeesOnlyItsTickets()
    {
        world->signIn("client@norvex.example", "Client@2026");
        await(controller->initialData());
        QVERIFY(controller->ticketsModel.data->size() >= 10);
        for (const Ticket &t : *controller->ticketsModel.data)
            QCOMPARE(t.clientId, tk::json::Text(QStringLiteral("31")));
        await(controller->loadTicketDetails(QStringLiteral("2"))); // Ravi Foods' ticket
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Ticket not found.")});
    }

    // Runs without signing in. clearData must lower both flags and empty the texts without
    // emitting changed even once.
    void clearDataResetsFlagsAndTextsSilently()
    {
        // The flag is set directly so that the reset is observable without running a submit.
        controller->isSubmitLoading = true;
        controller->replyController->setText(QStringLiteral("x"));
        int notified = 0;
        connect(controller, &tk::Controller::changed, this, [&] { ++notified; });
        controller->clearData();
        QVERIFY(!controller->isLoading && !controller->isSubmitLoading);
        QVERIFY(controller->replyController->text().isEmpty());
        QCOMPARE(notified, 0);
    }
};

QTEST_MAIN(TicketControllerTest)
#include "test_ticket_controller.moc"
