// The task inspector against the local workspace server: the status chips, their request,
// messages and rights; the note; requests that outlive the inspector; ids in paths.

#include "data/data_test_support.h"
#include "data/services/permission_service.h"
#include "tk/text_controller.h"
#include "tk/widgets/spinners.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "tk/widgets/html_view.h"
#include "view/screens/task/task_widgets.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <boost/json.hpp>

using namespace testing;

namespace {

using Text = std::optional<QString>;

// Task 3 of the demo organisation, as the list gives it, with its status id replaced.
TaskRef demoTask(Text statusId = QStringLiteral("1"), Text id = QStringLiteral("3"))
{
    // Both defaults give the task id 3 and status 1 that most tests rely on; passing an empty Text
    // instead leaves that field unset, which is how a task without a status is built. The task is
    // handed over as a pointer to const, so the inspector can only read it.
    Task t;
    t.id = id;
    t.title = QStringLiteral("Configure user roles and rights");
    t.statusId = statusId;
    t.priorityId = QStringLiteral("2");
    t.priorityTitle = QStringLiteral("Medium");
    t.startDate = QStringLiteral("2026-02-20");
    return std::make_shared<const Task>(t);
}

StatusChip *chip(TaskDetailsBottomSheet &inspector, int id)
{
    // Chips are found by the object name "statusChip:<id>"; the tests use ids 1 to 4, and an id
    // with no chip gives a null pointer.
    return inspector.findChild<StatusChip *>(QStringLiteral("statusChip:%1").arg(id));
}

QStringList selectedChips(TaskDetailsBottomSheet &inspector)
{
    // Collects the text of every chip that reports itself selected, in findChildren order. The
    // list is empty when the task's status matches no chip, as with status 5.
    QStringList out;
    for (StatusChip *c : inspector.findChildren<StatusChip *>())
        if (c->isSelectedChip())
            out << c->text();
    return out;
}

std::vector<devserver::LoggedRequest> posts(DataWorld &world, const std::string &path)
{
    // Only POSTs to that exact path are kept, so tests can count the changes sent and read each
    // one's form and headers.
    std::vector<devserver::LoggedRequest> out;
    for (const auto &r : world.server.requestsTo(path))
        if (r.method == "POST")
            out.push_back(r);
    return out;
}

// The status the server keeps for a task.
std::string serverStatusOf(DataWorld &world, const std::string &id)
{
    devserver::Data &data = world.server.data();
    // The server's data is read under its own mutex. Each task's id and status_id must be JSON
    // strings, because boost::json's as_string throws on any other kind. An unknown id returns an
    // empty string.
    std::lock_guard lock(data.mutex);
    for (const auto &task : data.collections["tasks"].as_array())
        if (task.at("id").as_string() == id)
            return std::string(task.at("status_id").as_string());
    return {};
}

devserver::ScriptedReply slow(int status, std::string body, int delayMs)
{
    // The delay holds the reply back, so a test can act while the request is still under way (300
    // ms in the tests below).
    devserver::ScriptedReply r = reply(status, std::move(body), 1);
    r.delayMs = delayMs;
    return r;
}

} // namespace

// Each test gets a fresh DataWorld from init, signed in, and loses it in cleanup, so scripted
// replies, logged requests and stored data never carry from one test to the next.
class TaskInspectorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        world->signIn("admin@norvex.example", "Admin@2026");
        // A fixed window size keeps the inspector's layout the same in every test.
        tk::nav().view()->resize(900, 900);
    }
    void cleanup() { world.reset(); }

    // The priority chip's colour follows the priority id: a missing id is coloured like id 1, and
    // an id the inspector does not know (9) falls back to blue. An empty or missing title hides
    // the chip whatever the id.
    void itShowsTheTask_data()
    {
        QTest::addColumn<Text>("priorityId");
        QTest::addColumn<Text>("priorityTitle");
        QTest::addColumn<bool>("chipShown");
        QTest::addColumn<QColor>("chipColor");
        QTest::newRow("priority 1 near-black") << Text("1") << Text("Low") << true << QColor(0x11, 0x11, 0x11);
        QTest::newRow("priority 3 violet") << Text("3") << Text("High") << true << QColor(0x8B, 0x5C, 0xF6);
        QTest::newRow("no priority id") << Text() << Text("Low") << true << QColor(0x11, 0x11, 0x11);
        QTest::newRow("other id blue") << Text("9") << Text("Odd") << true << QColor(0x3B, 0x82, 0xF6);
        QTest::newRow("empty title: no chip") << Text("2") << Text("") << false << QColor();
        QTest::newRow("no title: no chip") << Text("2") << Text() << false << QColor();
    }
    void itShowsTheTask()
    {
        QFETCH(Text, priorityId);
        QFETCH(Text, priorityTitle);
        QFETCH(bool, chipShown);
        // This task has no id, status or start date, so the unset start date must show as "-".
        Task t;
        t.title = QStringLiteral("Go-live support");
        t.priorityId = priorityId;
        t.priorityTitle = priorityTitle;
        t.deadline = QStringLiteral("2026-04-02");
        TaskDetailsBottomSheet inspector(std::make_shared<const Task>(t));
        inspector.show();
        auto *priority = inspector.findChild<PriorityChip *>(QStringLiteral("priorityChip"));
        // isHidden reports an explicit hide independently of whether the parents are visible, so
        // it checks the chip's own state.
        QCOMPARE(!priority->isHidden(), chipShown);
        if (chipShown) {
            QCOMPARE(priority->text(), *priorityTitle);
            QTEST(priority->color(), "chipColor");
        }
        QCOMPARE(inspector.findChild<QLabel *>(QStringLiteral("inspectorTitle"))->text(), QStringLiteral("Go-live support"));
        QCOMPARE(inspector.findChild<QLabel *>(QStringLiteral("inspectorStartDate"))->text(), QStringLiteral("-"));
        QCOMPARE(inspector.findChild<QLabel *>(QStringLiteral("inspectorDeadline"))->text(), QStringLiteral("2026-04-02"));
        QCOMPARE(inspector.headerRow()->headerText()->text(), QStringLiteral("Task & Deliverable Inspector"));
    }

    void theDescriptionOrItsAbsence()
    {
        Task t;
        // With description unset, the placeholder paragraph is returned.
        QCOMPARE(TaskDetailsBottomSheet::descriptionHtml(t), QStringLiteral("<p>No description provided.</p>"));
        // A present but null description is not treated as absent: it gives an empty string, not
        // the placeholder.
        t.description = QString();
        QCOMPARE(TaskDetailsBottomSheet::descriptionHtml(t), QString());
        t.description = QStringLiteral("<h3>Scope</h3>");
        QCOMPARE(TaskDetailsBottomSheet::descriptionHtml(t), QStringLiteral("<h3>Scope</h3>"));
    }

    // The description as HTML: headings gold and bold, "strong" amber, the rest in white.
    void theDescriptionIsRenderedWithItsElementStyles()
    {
        Task t;
        t.description = QStringLiteral("<h2>Goal</h2><h3>Scope</h3><p>Plain <strong>key</strong> <em>words</em></p>");
        TaskDetailsBottomSheet inspector(std::make_shared<const Task>(t));
        // Sizing the sheet to heightForWidth(600) before show lets the layout give the description
        // its full height from the start.
        inspector.resize(600, inspector.heightForWidth(600));
        inspector.show();
        // The box grows to the description's height.
        QTRY_VERIFY2(inspector.descriptionView()->height() >= 3 * QFontMetrics(inspector.font()).height(),
                     qPrintable(QString::number(inspector.descriptionView()->height())));
        // Every fragment of every block is stored under its trimmed text, so "Goal", "Scope",
        // "key", "Plain" and "words" each map to the format the view gave it; a later fragment
        // with the same text would replace an earlier one.
        const QTextDocument *doc = inspector.descriptionView()->document();
        QHash<QString, QTextCharFormat> formats;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                formats.insert(it.fragment().text().trimmed(), it.fragment().charFormat());
        const QColor gold(0xD4, 0xAF, 0x37), amber(0xF5, 0x9E, 0x0B);
        for (const char *heading : {"Goal", "Scope"}) {
            QCOMPARE(formats.value(heading).foreground().color(), gold);
            QVERIFY(formats.value(heading).fontWeight() >= QFont::Bold);
        }
        QCOMPARE(formats.value("key").foreground().color(), amber);
        // Every other element keeps the base: white text.
        for (const char *plain : {"Plain", "words"})
            QVERIFY(!formats.value(plain).hasProperty(QTextFormat::ForegroundBrush));
        // The white base comes from the text widget's palette, not from each fragment's format,
        // which is why plain fragments carry no foreground brush.
        QCOMPARE(inspector.descriptionView()->textWidget()->palette().color(QPalette::Text), QColor(Qt::white));

        // A default Task has no description, so the view shows the placeholder text.
        TaskDetailsBottomSheet none(std::make_shared<const Task>());
        QCOMPARE(none.descriptionView()->plainText().trimmed(), QStringLiteral("No description provided."));
        Task empty;
        // A null but present description leaves the view empty, matching descriptionHtml above.
        empty.description = QString();
        TaskDetailsBottomSheet blank(std::make_shared<const Task>(empty));
        QCOMPARE(blank.descriptionView()->plainText().trimmed(), QString());
    }

    // Status 2 selects "In Progress"; a task without a status is shown as "To Do"; status 5
    // matches none of the chips, so none is selected.
    void theCurrentStatusIsSelected_data()
    {
        QTest::addColumn<Text>("statusId");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("2") << Text("2") << QStringList{"In Progress"};
        QTest::newRow("absent: To Do") << Text() << QStringList{"To Do"};
        QTest::newRow("5: none") << Text("5") << QStringList{};
    }
    void theCurrentStatusIsSelected()
    {
        QFETCH(Text, statusId);
        TaskDetailsBottomSheet inspector(demoTask(statusId));
        inspector.show();
        QTEST(selectedChips(inspector), "selected");
    }

    void aChipChangesTheStatus()
    {
        int updates = 0;
        TaskDetailsBottomSheet inspector(demoTask(), [&] { ++updates; });
        inspector.show();
        QTest::mouseClick(chip(inspector, 3), Qt::LeftButton);
        // The flag is set as soon as the click is handled, before any reply has come.
        QVERIFY(inspector.isUpdatingStatus);
        // Index 1 of the stacked widget is the spinner page that replaces the chips while the
        // request runs.
        QCOMPARE(inspector.findChild<QStackedWidget *>()->currentIndex(), 1); // the spinner for the chips
        QTRY_VERIFY(!inspector.isUpdatingStatus);
        const auto sent = posts(*world, "tasks/3/status");
        QCOMPARE(sent.size(), size_t(1));
        // The change is sent as a form with a single status_id field.
        QCOMPARE(sent[0].form, (devserver::Fields{{"status_id", "3"}}));
        // rfind with position 0 is a starts-with test: the request carries a bearer token.
        QVERIFY(sent[0].header("authorization").rfind("Bearer ", 0) == 0);
        // currentStatusId moves to the new status only once the server has confirmed it.
        QCOMPARE(inspector.currentStatusId, QStringLiteral("3"));
        QCOMPARE(selectedChips(inspector), QStringList{"Review"});
        QCOMPARE(updates, 1);
        // snackTexts renders each snack as "kind: message".
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Status updated to Review"});
        // With the request done, the stack is back on page 0, the chips.
        QCOMPARE(inspector.findChild<QStackedWidget *>()->currentIndex(), 0);
        // The server keeps it: the next list shows the new status.
        QCOMPARE(serverStatusOf(*world, "3"), std::string("3"));
    }

    // What a screen reader does with a chip: its press action sends the change; the current
    // chip says it is the current one.
    void aChipIsPressedThroughTheAccessibilityTree()
    {
        TaskDetailsBottomSheet inspector(demoTask());
        inspector.show();
        // Chip 3 is Review; chip 1 is the task's current status, because demoTask defaults to
        // status 1.
        QAccessibleInterface *review = QAccessible::queryAccessibleInterface(chip(inspector, 3));
        QCOMPARE(review->text(QAccessible::Name), QStringLiteral("Review"));
        QCOMPARE(QAccessible::queryAccessibleInterface(chip(inspector, 1))->text(QAccessible::Description),
                 QStringLiteral("Current status"));
        // The first action a chip offers is its press, which starts the same request a click does.
        review->actionInterface()->doAction(review->actionInterface()->actionNames().first());
        QTRY_COMPARE(inspector.currentStatusId, QStringLiteral("3"));
        QCOMPARE(posts(*world, "tasks/3/status").size(), size_t(1));
        // Drains the success snack so it is not left queued.
        takeSnacks();
    }

    // Tapping the chip that is already selected sends nothing, and neither does To Do on a task
    // without a status, since such a task already counts as To Do (status 1).
    void aChipThatSendsNothing_data()
    {
        QTest::addColumn<Text>("statusId");
        QTest::addColumn<int>("tapped");
        QTest::newRow("the selected chip") << Text("2") << 2;
        QTest::newRow("To Do of a task without status") << Text() << 1;
    }
    void aChipThatSendsNothing()
    {
        QFETCH(Text, statusId);
        QFETCH(int, tapped);
        TaskDetailsBottomSheet inspector(demoTask(statusId));
        inspector.show();
        QTest::mouseClick(chip(inspector, tapped), Qt::LeftButton);
        // No request is started, so the flag is still false right after the click.
        QVERIFY(!inspector.isUpdatingStatus);
        // The short wait gives a stray request time to reach the server before the log is checked.
        QTest::qWait(50);
        QVERIFY(posts(*world, "tasks/3/status").empty());
    }

    void aStatusOutsideTheFourSendsAnyChip()
    {
        // Status 5 selects no chip, so tapping chip 1 is a real change and is sent.
        TaskDetailsBottomSheet inspector(demoTask(QStringLiteral("5")));
        inspector.show();
        QTest::mouseClick(chip(inspector, 1), Qt::LeftButton);
        QTRY_VERIFY(!inspector.isUpdatingStatus);
        QCOMPARE(posts(*world, "tasks/3/status").size(), size_t(1));
        QCOMPARE(inspector.currentStatusId, QStringLiteral("1"));
    }

    void aSecondChangeWhileOneIsUnderWayIsIgnored()
    {
        // The 300 ms delay keeps the first change under way while the second is tried.
        world->server.script("tasks/3/status", slow(200, R"({"success":true})", 300));
        TaskDetailsBottomSheet inspector(demoTask());
        inspector.show();
        QTest::mouseClick(chip(inspector, 2), Qt::LeftButton);
        QVERIFY(inspector.isUpdatingStatus);
        // While a change runs, the chips sit behind the spinner, so a real click cannot reach chip
        // 4.
        QVERIFY(!chip(inspector, 4)->isVisible() || chip(inspector, 4)->visibleRegion().isEmpty());
        // Calling updateStatus directly shows that the guard is in the method, not only in the
        // chips being hidden.
        inspector.updateStatus(4); // as a tap that reached a chip would
        QTRY_VERIFY(!inspector.isUpdatingStatus);
        QCOMPARE(posts(*world, "tasks/3/status").size(), size_t(1));
        // Only the first change went out, so the task ends on status 2.
        QCOMPARE(inspector.currentStatusId, QStringLiteral("2"));
    }

    // The server's message is shown when the reply refuses; without one the text is "Could not
    // update status.". "success" must be a JSON boolean: the string "true" counts as a refusal. A
    // 500 shows "Server Error" and ignores the body's message. A body that is not JSON, or a
    // message that is not a string, gives "Status update error: " followed by the error's detail.
    void aFailedChangeKeepsTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with a message") << 200 << R"({"success":false,"message":"Task is locked."})"
                                                << "Task is locked.";
        QTest::newRow("refused without one") << 200 << R"({"success":false})" << "Could not update status.";
        QTest::newRow("success as a text") << 200 << R"({"success":"true"})" << "Could not update status.";
        // An empty 200 reply carries the word "Success": never an error text.
        QTest::newRow("empty 200") << 200 << "" << "Failed to update task status.";
        QTest::newRow("422") << 422 << R"({"success":false,"message":"Please choose a valid status."})"
                             << "Please choose a valid status.";
        QTest::newRow("500") << 500 << R"({"message":"boom"})" << "Server Error";
        QTest::newRow("not JSON") << 200 << "<html>" << "Status update error: ";
        QTest::newRow("message not text") << 200 << R"({"success":false,"message":12})" << "Status update error: ";
    }
    void aFailedChangeKeepsTheStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        world->server.script("tasks/3/status", reply(status, body.toStdString()));
        int updates = 0;
        TaskDetailsBottomSheet inspector(demoTask(), [&] { ++updates; });
        inspector.show();
        QTest::mouseClick(chip(inspector, 4), Qt::LeftButton);
        QTRY_VERIFY(!inspector.isUpdatingStatus);
        const QList<Snack> snacks = takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].kind, QStringLiteral("error"));
        // Texts ending in ": " are prefixes: the snack must begin with them and carry some detail
        // after.
        if (message.endsWith(QLatin1String(": ")))
            QVERIFY2(snacks[0].message.startsWith(message) && snacks[0].message.size() > message.size(),
                     qPrintable(snacks[0].message));
        else
            QCOMPARE(snacks[0].message, message);
        // On any failure the status, the selected chip and the callback count stay as they were.
        QCOMPARE(inspector.currentStatusId, QStringLiteral("1"));
        QCOMPARE(selectedChips(inspector), QStringList{"To Do"});
        QCOMPARE(updates, 0);
    }

    // "admin" is passed to savePermissions together with the rights. Without a PermissionService
    // every change is allowed; otherwise tasks.update must be the boolean true (1 does not count),
    // unless the user is saved as administrator, who needs no rights at all.
    void theRightDecidesWhetherChipsReact_data()
    {
        QTest::addColumn<QString>("rights"); // "<none>": no PermissionService registered
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("sends");
        QTest::newRow("no service") << "<none>" << false << true;
        QTest::newRow("update right") << R"({"tasks":{"update":true}})" << false << true;
        QTest::newRow("no update right") << R"({"tasks":{"read":true,"create":true}})" << false << false;
        QTest::newRow("update as 1") << R"({"tasks":{"update":1}})" << false << false;
        QTest::newRow("administrator") << "{}" << true << true;
    }
    void theRightDecidesWhetherChipsReact()
    {
        QFETCH(QString, rights);
        QFETCH(bool, admin);
        QFETCH(bool, sends);
        if (rights != QLatin1String("<none>")) {
            // The service is registered over the world's store before the inspector is built,
            // since the inspector is created after it.
            auto *permissions = tk::registry().put(new PermissionService(world->store));
            permissions->savePermissions(boost::json::parse(rights.toStdString()), admin);
        }
        TaskDetailsBottomSheet inspector(demoTask());
        inspector.show();
        // All four chips are shown either way.
        QCOMPARE(inspector.findChildren<StatusChip *>().size(), 4);
        QTest::mouseClick(chip(inspector, 2), Qt::LeftButton);
        QTRY_VERIFY(!inspector.isUpdatingStatus);
        // A refused tap sends nothing, so this wait gives a stray request time to show up before
        // counting.
        QTest::qWait(50);
        QCOMPARE(posts(*world, "tasks/3/status").size(), size_t(sends ? 1 : 0));
        // With no right the status stays 1; otherwise it becomes 2.
        QCOMPARE(inspector.currentStatusId, sends ? QStringLiteral("2") : QStringLiteral("1"));
    }

    // The sheet closed while the change is under way: the confirmed change still shows its
    // message and still calls back.
    void aChangeOutlivesTheClosedSheet()
    {
        // The server's "ok" message is not what is shown: the success snack is built from the new
        // status's name.
        world->server.script("tasks/3/status", slow(200, R"({"success":true,"message":"ok"})", 300));
        int updates = 0;
        // Tapping a temporary TaskCard opens the inspector as an overlay; the card itself is gone
        // right after this line.
        TaskCard(demoTask(), [&] { ++updates; }).tap();
        auto *inspector = tk::nav().topOverlay()->findChild<TaskDetailsBottomSheet *>();
        QVERIFY(inspector);
        QTest::mouseClick(chip(*inspector, 2), Qt::LeftButton);
        // The sheet is closed while the delayed reply is still pending.
        QVERIFY(tk::nav().closeTopOverlay());
        // The callback and the snack still arrive after the sheet is closed.
        QTRY_COMPARE(updates, 1);
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Status updated to In Progress"});
    }

    void aNoteIsPosted()
    {
        TaskDetailsBottomSheet inspector(demoTask());
        inspector.show();
        auto *field = inspector.findChild<QLineEdit *>(QStringLiteral("taskNoteField"));
        auto *post = inspector.findChild<GoldButton *>(QStringLiteral("taskNotePostButton"));
        // A note of spaces only trims to nothing: no request, and isPosting stays false.
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::mouseClick(post, Qt::LeftButton);
        QVERIFY(!inspector.isPosting);
        field->clear();
        QTest::keyClicks(field, QStringLiteral("  Called the floor manager  "));
        QTest::mouseClick(post, Qt::LeftButton);
        // The post button shows its busy state for as long as isPosting holds.
        QVERIFY(inspector.isPosting);
        QVERIFY(post->isBusy());
        QTRY_VERIFY(!inspector.isPosting);
        QVERIFY(!post->isBusy());
        const auto sent = posts(*world, "tasks/3/comment");
        QCOMPARE(sent.size(), size_t(1));
        // The note is sent trimmed, in a form field named description.
        QCOMPARE(sent[0].form, (devserver::Fields{{"description", "Called the floor manager"}}));
        // The field is emptied only after the server confirms the note.
        QCOMPARE(field->text(), QString());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Comment logged on task!"});
        // Enter in the field posts too; a note changes nothing else.
        QTest::keyClicks(field, QStringLiteral("Second"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(posts(*world, "tasks/3/comment").size(), size_t(2));
        QTRY_VERIFY(!inspector.isPosting);
        // Posting a note never touches the status.
        QCOMPARE(inspector.currentStatusId, QStringLiteral("1"));
    }

    // Notes use their own fallbacks: an empty or unclear reply, or "success" as a string, gives
    // "Could not add comment."; an explicit false without a message gives "Operation failed"; a
    // body that is not JSON gives "Error adding comment: " plus detail.
    void aFailedNoteStaysInTheField_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty 200") << 200 << "" << "Could not add comment.";
        QTest::newRow("no success, no message") << 200 << R"({"data":null})" << "Could not add comment.";
        QTest::newRow("success as a text") << 200 << R"({"success":"true","message":"Added"})"
                                           << "Could not add comment.";
        QTest::newRow("refused") << 200 << R"({"success":false})" << "Operation failed";
        QTest::newRow("refused with a message") << 200 << R"({"success":false,"message":"Too long."})" << "Too long.";
        QTest::newRow("422") << 422 << R"({"success":false,"message":"The description field is required."})"
                             << "The description field is required.";
        QTest::newRow("not JSON") << 200 << "oops" << "Error adding comment: ";
    }
    void aFailedNoteStaysInTheField()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        world->server.script("tasks/3/comment", reply(status, body.toStdString()));
        TaskDetailsBottomSheet inspector(demoTask());
        inspector.show();
        // The text is set through the controller, and the post is called directly rather than
        // through the button.
        inspector.noteController->setText(QStringLiteral("Checked the labels"));
        inspector.postComment();
        QTRY_VERIFY(!inspector.isPosting);
        const QList<Snack> snacks = takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].kind, QStringLiteral("error"));
        if (message.endsWith(QLatin1String(": ")))
            QVERIFY2(snacks[0].message.startsWith(message), qPrintable(snacks[0].message));
        else
            QCOMPARE(snacks[0].message, message);
        // A failed note stays in the field so it can be sent again.
        QCOMPARE(inspector.noteController->text(), QStringLiteral("Checked the labels"));
    }

    void aSecondNoteWhileOneIsPostedIsIgnored()
    {
        world->server.script("tasks/3/comment", slow(200, R"({"success":true})", 300));
        TaskDetailsBottomSheet inspector(demoTask());
        inspector.show();
        inspector.noteController->setText(QStringLiteral("One"));
        // The second call comes while the first is still held by the 300 ms delay, so only one
        // request goes out.
        inspector.postComment();
        inspector.postComment();
        QTRY_VERIFY(!inspector.isPosting);
        QCOMPARE(posts(*world, "tasks/3/comment").size(), size_t(1));
    }

    // A task id from outside stays one path segment of the status and comment paths.
    void theTaskIdIsOnePathSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        // Slashes and dots are percent-encoded ("12/../7" becomes "12%2F..%2F7"), so the id cannot
        // climb out of the tasks path; a question mark becomes "%3F" rather than starting a query.
        QTest::newRow("dots and slashes") << "12/../7" << "12%2F..%2F7";
        QTest::newRow("a query") << "12?x" << "12%3Fx";
    }
    void theTaskIdIsOnePathSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        TaskDetailsBottomSheet inspector(demoTask(QStringLiteral("1"), id));
        inspector.show();
        // The status change goes first and the note second, so the note is the newest log entry.
        inspector.updateStatus(2);
        QTRY_VERIFY(!inspector.isUpdatingStatus);
        inspector.noteController->setText(QStringLiteral("note"));
        inspector.postComment();
        QTRY_VERIFY(!inspector.isPosting);
        const QString base = QStringLiteral("/customersapi/tasks/") + segment;
        QCOMPARE(world->api->apiLogs.at(1).url.section(QLatin1Char('/'), 3), (base + "/status").mid(1));
        QCOMPARE(world->api->apiLogs.at(0).url.section(QLatin1Char('/'), 3), (base + "/comment").mid(1));
        // Neither reached a task: the server found none at that path.
        QCOMPARE(world->api->apiLogs.at(0).statusCode, 404);
        // Drains the error snacks the two 404 replies left behind.
        takeSnacks();
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TaskInspectorTest)
#include "test_task_inspector.moc"
