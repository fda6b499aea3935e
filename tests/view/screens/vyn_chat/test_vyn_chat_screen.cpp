// The assistant chat driven the way a person drives it, against the local workspace server:
// what a question sends, how every kind of answer reads, the queue of questions asked while
// one waits, and a conversation that ends with its screen.

#include "core/route/route_helper.h"
#include "data/services/api_client.h"
#include "support/test_support.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <boost/json.hpp>

using testing::reply;

namespace {

// The route open() goes to with offAll, so every open builds a fresh chat screen in place of
// whatever page was shown.
const QString kRoute = QStringLiteral("/vyn_chat_screen");

// Joins a logged request's form fields as key=value pairs with "&" between them, in the order
// r.form holds them and with nothing escaped. For prompt "a" and thread_id "0" it gives
// "prompt=a&thread_id=0", so spaces in a prompt stay visible in the expected string.
std::string fieldsOf(const devserver::LoggedRequest &r)
{
    std::string out;
    for (const auto &[k, v] : r.form)
        out += (out.empty() ? "" : "&") + k + "=" + v;
    return out;
}

} // namespace

// Each test slot runs between init and cleanup, so every test gets a new testing::World with a
// signed-in client and a server that answers without pause.
class VynChatScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

    // offAll empties the page stack, so each call gives a new VynChatScreen;
    // everyVisitStartsANewConversation depends on this. qobject_cast yields null if the current
    // page is some other widget.
    VynChatScreen *open()
    {
        tk::nav().offAll(kRoute);
        auto *screen = qobject_cast<VynChatScreen *>(tk::nav().currentPage());
        QTest::qWait(1); // its first frame
        return screen;
    }
    template <class T>
    T *find(const QString &name)
    {
        // Looks the child up by object name anywhere under the navigator's view; the tests use the
        // result without a null check.
        return tk::nav().view()->findChild<T *>(name);
    }
    // Holds only requests the server has already logged at "vyn/chat". A question still in flight
    // is not here yet, which is why anyRequestRunning exists.
    std::vector<devserver::LoggedRequest> chats() const { return world->server.requestsTo("vyn/chat"); }
    // A question sent is a reply running on the shared network client before the local server
    // logs it; this sees it at once.
    static bool anyRequestRunning()
    {
        // Finished replies that are still children of the client do not count, because isRunning
        // is false for them.
        const auto replies = tk::Http::client()->findChildren<QNetworkReply *>();
        return std::any_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isRunning(); });
    }
    void setServerPause(int ms)
    {
        // The value is written under the server data's mutex. init sets 0, and the queue test sets
        // 150 ms so its later questions are asked while the first still waits.
        std::lock_guard lock(world->server.data().mutex);
        world->server.data().collections["vyn_settings"].as_object()["reply_delay_ms"] = ms;
    }
    static QStringList texts(const VynChatScreen *screen)
    {
        QStringList out;
        // The "user: " and "vyn: " prefixes let one QStringList comparison check both the order
        // and the speaker; a new conversation reads as just "vyn: " plus the greeting.
        for (const ChatMessage &m : screen->messages->all())
            out << (m.isUser ? QStringLiteral("user: ") : QStringLiteral("vyn: ")) + m.text;
        return out;
    }

private slots:
    void init()
    {
        world = std::make_unique<testing::World>();
        tk::RouteTable routes = RouteHelper().table();
        // The dashboard route is replaced by a plain "hub" label, so leaving the chat in
        // resultsAfterTheScreenClosedChangeNothing needs no real dashboard.
        routes.insert(QStringLiteral("/dashboard_screen"), [](const QVariant &) { return new QLabel(QStringLiteral("hub")); });
        tk::nav().setRoutes(routes);
        tk::nav().view()->resize(900, 700);
        tk::nav().view()->show();
        // The window is made active and waited on so that the focus check on the input field can
        // pass.
        QApplication::setActiveWindow(tk::nav().view());
        QVERIFY(QTest::qWaitForWindowActive(tk::nav().view()));
        // Signing in gives the client the token the chat request carries as its Bearer header.
        // setServerPause needs the world built first.
        world->signIn("client@norvex.example", "Client@2026");
        setServerPause(0);
    }
    void cleanup()
    {
        tk::nav().view()->hide();
        // Clearing the connection cache keeps a kept-alive connection from this test's server out
        // of the next test.
        tk::Http::client()->clearConnectionCache();
        world.reset();
    }

    // A fresh screen shows one greeting bubble, has thread 0 (no thread yet), is not thinking,
    // shows four chips in a fixed order whose accessible names match their text, and puts focus in
    // the input; QTRY is used because focus may come after the first frame.
    void aNewConversationShowsTheGreetingAndThePrompts()
    {
        VynChatScreen *screen = open();
        QCOMPARE(texts(screen), QStringList{QStringLiteral("vyn: ") + VynChatScreen::greeting()});
        QCOMPARE(screen->threadId, qint64(0));
        QVERIFY(!screen->isThinking);
        QVERIFY(!find<QWidget>(QStringLiteral("vynThinkingRow"))->isVisible());
        const QStringList chips{"Today's sales summary", "Check low stock items", "Which invoices are overdue?",
                                "Cash collected today"};
        QCOMPARE(screen->quickPrompts, chips);
        for (int i = 0; i < chips.size(); ++i)
            QCOMPARE(find<QAbstractButton>(QStringLiteral("vynPromptChip%1").arg(i))->accessibleName(), chips.at(i));
        QTRY_VERIFY(find<QLineEdit>(QStringLiteral("vynInputField"))->hasFocus());
    }

    void aBlankQuestionSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("tab and line break") << "\t \n";
    }
    // Whitespace-only text is refused by all three ways of sending: Return, the Send button and a
    // direct sendMessage. Only the greeting remains, the field keeps its text, and no request is
    // running or logged.
    void aBlankQuestionSendsNothing()
    {
        QFETCH(QString, typed);
        VynChatScreen *screen = open();
        auto *field = find<QLineEdit>(QStringLiteral("vynInputField"));
        field->setText(typed);
        const QString inField = field->text();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("vynSendButton")), Qt::LeftButton);
        testing::await(screen->sendMessage(typed));
        QCOMPARE(screen->messages->size(), 1);
        QVERIFY(!screen->isThinking);
        QCOMPARE(field->text(), inField); // nothing was taken from the field
        // Lets any send that was queued get its chance to start before checking that none did.
        QCoreApplication::processEvents();
        QVERIFY(!anyRequestRunning());
        QVERIFY(chats().empty());
    }

    // Right after Return the user bubble, the thinking row and the cleared field are already
    // there, so all of these happen before the answer. Three messages means greeting, question and
    // answer, and the leading spaces are kept both in the bubble and in the prompt.
    void aQuestionIsSentAndShownExactlyAsTyped()
    {
        VynChatScreen *screen = open();
        auto *field = find<QLineEdit>(QStringLiteral("vynInputField"));
        QTest::keyClicks(field, QStringLiteral("  which invoices are overdue?"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(screen->messages->last().text, QStringLiteral("  which invoices are overdue?"));
        QVERIFY(screen->messages->last().isUser);
        QVERIFY(screen->isThinking);
        QVERIFY(find<QWidget>(QStringLiteral("vynThinkingRow"))->isVisible());
        QCOMPARE(find<QLabel>(QStringLiteral("vynThinkingLabel"))->text(), QStringLiteral("VYN is thinking..."));
        QCOMPARE(field->text(), QString());
        QCOMPARE(screen->inputController->text(), QString());

        QTRY_COMPARE(screen->messages->size(), 3);
        QVERIFY(!screen->isThinking);
        QVERIFY(!find<QWidget>(QStringLiteral("vynThinkingRow"))->isVisible());
        QVERIFY(!screen->messages->last().isUser);
        QVERIFY2(screen->messages->last().text.contains(QStringLiteral("overdue")), qPrintable(screen->messages->last().text));
        QCOMPARE(screen->threadId, qint64(1)); // the server's first thread

        const auto sent = chats();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].method, std::string("POST"));
        // The three fields in their order; the prompt not trimmed.
        QCOMPARE(fieldsOf(sent[0]), std::string("prompt=  which invoices are overdue?&thread_id=0&context_type=global"));
        // rfind at position 0 is a prefix test.
        QVERIFY(sent[0].header("authorization").rfind("Bearer ", 0) == 0);
    }

    // Every kind of reply: what the new bubble says, which thread the next question carries and
    // whether the debug console hears why a reply could not be read.
    void answersAreRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("bubble"); // "" for the apology
        QTest::addColumn<qint64>("thread");
        QTest::addColumn<QString>("logged"); // a pattern of the debug line, "" for none

        // With status 200 and success true, the reply and thread_id are read; a missing or null
        // reply gives "Response generated.", and a missing thread_id keeps thread 9 from the first
        // exchange.
        QTest::newRow("an answer") << 200 << R"({"success":true,"thread_id":57,"reply":"Sales are up."})"
                                   << "Sales are up." << qint64(57) << "";
        QTest::newRow("no reply text") << 200 << R"({"success":true,"thread_id":57})" << "Response generated."
                                       << qint64(57) << "";
        QTest::newRow("a null reply") << 200 << R"({"success":true,"thread_id":57,"reply":null})"
                                      << "Response generated." << qint64(57) << "";
        QTest::newRow("no thread id keeps the thread") << 200 << R"({"success":true,"reply":"Fine."})" << "Fine."
                                                       << qint64(9) << "";
        QTest::newRow("extra keys are not used")
            << 200 << R"({"success":true,"thread_id":58,"reply":"Two.","card_type":"metric","result_data":{"n":2}})"
            << "Two." << qint64(58) << "";
        // Any other status, success false, or success given as the text "true" gives the apology,
        // keeps thread 9 and logs nothing.
        QTest::newRow("another status") << 500 << R"({"success":true,"thread_id":57,"reply":"x"})" << ""
                                        << qint64(9) << "";
        QTest::newRow("success false") << 200 << R"({"success":false,"message":"Quota reached","thread_id":57})"
                                       << "" << qint64(9) << "";
        QTest::newRow("success as text") << 200 << R"({"success":"true","thread_id":57,"reply":"x"})" << ""
                                         << qint64(9) << "";
        // Bodies that are not a JSON object, or whose thread_id is not an integer, log a debug
        // line and keep thread 9. A reply that is not text still leaves thread 60 in place.
        QTest::newRow("not JSON") << 200 << "<html>busy</html>" << "" << qint64(9)
                                  << "^VYN chat response error: .+";
        QTest::newRow("a JSON list") << 200 << R"([{"success":true}])" << "" << qint64(9)
                                     << "^VYN chat response error: .+";
        QTest::newRow("thread id as text") << 200 << R"({"success":true,"thread_id":"57","reply":"x"})" << ""
                                           << qint64(9) << "^VYN chat response error: .*thread_id.*";
        QTest::newRow("thread id a fraction") << 200 << R"({"success":true,"thread_id":57.5,"reply":"x"})" << ""
                                              << qint64(9) << "^VYN chat response error: .*thread_id.*";
        QTest::newRow("reply not text keeps the new thread")
            << 200 << R"({"success":true,"thread_id":60,"reply":{"text":"x"}})" << "" << qint64(60)
            << "^VYN chat response error: .*reply.*";
    }
    // The first scripted exchange gives thread 9, so each row can show whether the thread stays or
    // changes. Five messages means greeting, "Hi", "Hello.", the question and its answer.
    void answersAreRead()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, bubble);
        QFETCH(qint64, thread);
        QFETCH(QString, logged);
        VynChatScreen *screen = open();
        // A conversation that already has thread 9.
        world->server.script("vyn/chat", reply(200, R"({"success":true,"thread_id":9,"reply":"Hello."})", 1));
        testing::await(screen->sendMessage(QStringLiteral("Hi")));
        QCOMPARE(screen->threadId, qint64(9));

        world->server.script("vyn/chat", reply(status, body.toStdString(), 1));
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(logged));
        testing::await(screen->sendMessage(QStringLiteral("Today's sales summary")));
        QCOMPARE(screen->messages->size(), 5);
        QCOMPARE(screen->messages->last().text, bubble.isEmpty() ? VynChatScreen::apology() : bubble);
        QVERIFY(!screen->messages->last().isUser);
        QVERIFY(!screen->isThinking);
        QCOMPARE(screen->threadId, thread);

        // The next question carries that thread.
        world->server.script("vyn/chat", reply(200, R"({"success":true,"reply":"ok"})", 1));
        testing::await(screen->sendMessage(QStringLiteral("And now?")));
        // A third question shows that the threadId kept on the screen is exactly what goes out
        // next.
        QCOMPARE(chats().back().field("thread_id"), std::to_string(thread));
    }

    void aLostConnectionShowsTheApology()
    {
        VynChatScreen *screen = open();
        // With the connection lost instead of answered, the apology shows and the thread stays 0.
        // The failure still reaches the API client's call log under the customersapi chat URL.
        world->server.script("vyn/chat", testing::dropped());
        testing::await(screen->sendMessage(QStringLiteral("Cash collected today")));
        QCOMPARE(screen->messages->last().text, VynChatScreen::apology());
        QCOMPARE(screen->threadId, qint64(0));
        QVERIFY(!screen->isThinking);
        QVERIFY(!world->api->apiLogs.isEmpty()); // the failure reached the call log
        QVERIFY(world->api->apiLogs.first().url.endsWith(QStringLiteral("/customersapi/vyn/chat")));
    }

    // Questions asked while one waits show at once and go one after the other, each with the
    // thread the answer before it gave, their answers in the order of the questions; the
    // thinking row stays until the last answer.
    void questionsAskedWhileOneWaitsAreQueued()
    {
        // Each answer is held back 150 ms so that all three questions are asked before the first
        // answer arrives.
        setServerPause(150);
        VynChatScreen *screen = open();
        QList<bool> thinkingAtAnswers;
        // Records isThinking each time an answer row is inserted. The expected true, true, false
        // means thinking is turned off before the last answer's row goes in.
        connect(screen->messages, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int) {
            if (!screen->messages->at(first).isUser)
                thinkingAtAnswers << screen->isThinking;
        });
        auto *field = find<QLineEdit>(QStringLiteral("vynInputField"));
        // Three ways of asking in a row: Return in the field, the Send button, and the first chip.
        QTest::keyClicks(field, QStringLiteral("Which invoices are overdue?"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("Cash collected today"));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("vynSendButton")), Qt::LeftButton);
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("vynPromptChip0")), Qt::LeftButton);

        // All three questions show at once, and the thinking row with them.
        QCOMPARE(texts(screen).mid(1), (QStringList{"user: Which invoices are overdue?", "user: Cash collected today",
                                                    "user: Today's sales summary"}));
        // The count includes the question already waiting as well as the two queued behind it.
        QCOMPARE(screen->pendingQuestions(), 3);
        QVERIFY(screen->isThinking);

        // Seven messages are the greeting, three questions and three answers; the long timeout
        // covers three paced answers.
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages->size(), 7, 8000);
        QCOMPARE(thinkingAtAnswers, (QList<bool>{true, true, false}));
        QVERIFY(!find<QWidget>(QStringLiteral("vynThinkingRow"))->isVisible());
        const QStringList all = texts(screen);
        // The answers follow the order of the questions: index 4 is about overdue invoices, 5
        // about cash and 6 about sales. "ash" and "ales" match either case of the first letter.
        QVERIFY2(all.at(4).startsWith(QStringLiteral("vyn: ")) && all.at(4).contains(QStringLiteral("overdue")),
                 qPrintable(all.at(4)));
        QVERIFY2(all.at(5).contains(QStringLiteral("ash")), qPrintable(all.at(5)));
        QVERIFY2(all.at(6).contains(QStringLiteral("ales")), qPrintable(all.at(6)));

        const auto sent = chats();
        QCOMPARE(sent.size(), size_t(3));
        // The first question carries 0; the later ones carry the thread 1 that the first answer
        // opened.
        QCOMPARE(sent[0].field("thread_id"), std::string("0"));
        QCOMPARE(sent[1].field("thread_id"), std::string("1"));
        QCOMPARE(sent[2].field("thread_id"), std::string("1"));
        QCOMPARE(sent[2].field("prompt"), std::string("Today's sales summary"));
    }

    void aChipSendsItsTextAndEmptiesTheField()
    {
        VynChatScreen *screen = open();
        auto *field = find<QLineEdit>(QStringLiteral("vynInputField"));
        QTest::keyClicks(field, QStringLiteral("How many invo"));
        auto *chip = find<QAbstractButton>(QStringLiteral("vynPromptChip1"));
        // The chip is focused as by Tab and pressed with Return. The half-typed "How many invo" is
        // dropped and the chip's own text is sent.
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Return);
        QCOMPARE(screen->messages->last().text, QStringLiteral("Check low stock items"));
        QCOMPARE(field->text(), QString());
        QTRY_COMPARE(screen->messages->size(), 3);
        QCOMPARE(chats().front().field("prompt"), std::string("Check low stock items"));
    }

    void resultsAfterTheScreenClosedChangeNothing()
    {
        VynChatScreen *screen = open();
        auto slow = reply(200, R"({"success":true,"thread_id":57,"reply":"late"})");
        // The 200 ms delay keeps the first answer outstanding while the screen closes, and the
        // second send queues behind it.
        slow.delayMs = 200;
        world->server.script("vyn/chat", slow);
        QPointer<VynChatScreen> watched(screen);
        screen->sendMessage(QStringLiteral("Today's sales summary"));
        screen->sendMessage(QStringLiteral("Cash collected today")); // queued behind it
        // Waits until the server has logged the first question, so it really is in flight when the
        // screen goes.
        QTRY_COMPARE(chats().size(), size_t(1));
        tk::nav().offAll(QStringLiteral("/dashboard_screen"));
        // The QPointer turns null once the screen object is deleted.
        QTRY_VERIFY(!watched);
        // The answer arrives (the call log hears it) and changes nothing; the queued question
        // went with the screen.
        QTRY_COMPARE(world->api->apiLogs.size(), 1);
        QCoreApplication::processEvents();
        // No second request running or logged shows the queued question was dropped with the
        // screen.
        QVERIFY(!anyRequestRunning());
        QCOMPARE(chats().size(), size_t(1));
    }

    void everyVisitStartsANewConversation()
    {
        VynChatScreen *screen = open();
        testing::await(screen->sendMessage(QStringLiteral("Which invoices are overdue?")));
        QCOMPARE(screen->threadId, qint64(1));

        // A second open builds a new screen: the greeting alone, thread 0 sent again, and the
        // server answers with its second thread.
        screen = open();
        QCOMPARE(texts(screen), QStringList{QStringLiteral("vyn: ") + VynChatScreen::greeting()});
        QCOMPARE(screen->threadId, qint64(0));
        testing::await(screen->sendMessage(QStringLiteral("Cash collected today")));
        QCOMPARE(chats().back().field("thread_id"), std::string("0"));
        QCOMPARE(screen->threadId, qint64(2)); // the server opened a second thread
    }

    void everyNewBubbleScrollsTheListToItsEnd()
    {
        VynChatScreen *screen = open();
        world->server.script("vyn/chat", reply(200, R"({"success":true,"thread_id":3,"reply":"A long answer that )"
                                                    R"(takes a few lines of the bubble to say what it has to say."})"));
        // Eight long answers make the list taller than its view, so the scroll bar gets a maximum
        // above 0.
        for (int i = 0; i < 8; ++i)
            testing::await(screen->sendMessage(QStringLiteral("Question %1").arg(i)));
        QScrollBar *bar = screen->messageList()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // The question is scrolled into view at once, before its answer.
        bar->setValue(0);
        auto held = reply(200, R"({"success":true,"reply":"ok"})", 1);
        const auto gate = std::make_shared<devserver::ReplyGate>();
        // The gate holds the answer until opened, so the scroll can be checked while the screen is
        // still thinking.
        held.gate = gate;
        world->server.script("vyn/chat", held);
        screen->sendMessage(QStringLiteral("One more"));
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(screen->isThinking);
        // Opening the gate releases the answer, whose bubble must scroll the list to its end
        // again.
        gate->open();
        QTRY_VERIFY(!screen->isThinking);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void bubblesExposeTheirTextToAssistiveTechnology()
    {
        VynChatScreen *screen = open();
        world->server.script("vyn/chat", reply(200, R"({"success":true,"reply":"All paid."})"));
        testing::await(screen->sendMessage(QStringLiteral("Which invoices are overdue?")));
        const QAbstractItemModel *model = screen->messageList()->model();
        // Row 0 is the greeting, so rows 1 and 2 are the question and its answer.
        QCOMPARE(model->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Which invoices are overdue?"));
        QCOMPARE(model->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("All paid."));
        QCOMPARE(find<QAbstractButton>(QStringLiteral("vynSendButton"))->accessibleName(), QStringLiteral("Send"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("vynInputField"))->accessibleName(),
                 QStringLiteral("Ask VYN Copilot anything..."));
    }
};

// QTEST_MAIN supplies main with a QApplication, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(VynChatScreenTest)
#include "test_vyn_chat_screen.moc"
