// The local workspace server's task endpoints, as the tasks screen and the inspector use them:
// the user's list, a new task, a status change and a note, and what each refuses.

#include "core/utils/url_container.h"
#include "data/data_test_support.h"
#include "data/model/task/tasks_model.h"

#include <QTest>

using namespace testing;

namespace {

// Joins the relative path to UrlContainer::baseUrl(), sends it through the world's api and blocks
// in await until the answer arrives. The method defaults to get with an empty body. passHeader is
// set because every route here answers according to whoever is signed in.
ResponseModel call(DataWorld &world, const QString &path, const QString &method = QStringLiteral("get"),
                   FormBody body = {})
{
    return await(world.api->request(UrlContainer::baseUrl() + path, method, body, {.passHeader = true}));
}

// Reads the list as the user signed in at the moment of the call, so signing in again between two
// calls changes what the second one returns.
TasksModel tasksOf(DataWorld &world)
{
    return tk::json::parseAs<TasksModel>(call(world, QStringLiteral("tasks")).responseJson);
}

// Linear search that returns a pointer into the model's own list, or nullptr when no task has that
// id. The pointer is only valid while the model lives, and model.data must already be set.
const Task *byId(const TasksModel &model, const QString &id)
{
    for (const Task &t : *model.data)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace

// init builds a new DataWorld and cleanup drops it before the next test. A status change, note or
// new task made in one test is therefore never seen by another.
class TaskRoutesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

private slots:
    void init() { world = std::make_unique<DataWorld>(); }
    void cleanup() { world.reset(); }

    // Staff must see at least 40 tasks, more than 10 of them with an h2 or h3 heading and exactly
    // one with no description. The client then sees a non-empty list that is strictly shorter, and
    // every task in it carries the same clientId.
    void staffSeeEveryTaskAClientItsOwn()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        const TasksModel all = tasksOf(*world);
        QVERIFY(all.success == true && all.data->size() >= 40);
        // Descriptions are HTML; one task has none.
        int withHeadings = 0, without = 0;
        for (const Task &t : *all.data) {
            // Each bool adds 0 or 1. A task without a description fails the first operand of &&,
            // so it is counted only in `without` and never as having headings.
            withHeadings += t.description && (t.description->contains("<h3>") || t.description->contains("<h2>"));
            without += !t.description;
        }
        QVERIFY(withHeadings > 10);
        QCOMPARE(without, 1);

        // Signing in again in the same world replaces the user, so the next tasksOf reads the list
        // as the client.
        world->signIn("client@norvex.example", "Client@2026");
        const TasksModel own = tasksOf(*world);
        QVERIFY(!own.data->isEmpty() && own.data->size() < all.data->size());
        for (const Task &t : *own.data)
            QCOMPARE(t.clientId, tk::json::Text(QStringLiteral("31")));
    }

    // Posts status 3 for task 4, then reloads the list instead of trusting the reply. The status
    // title is expected to follow the new id. The project's own task route must show the same
    // change.
    void aStatusChangeShowsOnTheNextLoad()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        const ResponseModel r = call(*world, "tasks/4/status", "post", {{"status_id", "3"}});
        QCOMPARE(r.statusCode, 200);
        QVERIFY(r.responseJson.contains(R"("success":true)"));
        const TasksModel after = tasksOf(*world);
        const Task *task = byId(after, "4");
        QCOMPARE(task->statusId, tk::json::Text("3"));
        QCOMPARE(task->statusTitle, tk::json::Text("in review"));
        // The project's list reads the same task.
        const auto project = tk::json::parseAs<TasksModel>(call(*world, "projects/" + *task->projectId + "/tasks").responseJson);
        QCOMPARE(byId(project, "4")->statusId, tk::json::Text("3"));
    }

    // Each row names the account's local part, its password, the route, one form field, its value
    // and the expected status. Blank values (whitespace) give 422 like out-of-range ones. A client
    // asking for another client's task gets 404 rather than 403.
    void whatTheServerRefuses_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("status");
        QTest::newRow("a status outside the list") << "staff" << "Staff@2026" << "tasks/4/status" << "status_id" << "9"
                                                   << 422;
        QTest::newRow("an unknown task") << "staff" << "Staff@2026" << "tasks/9999/status" << "status_id" << "2" << 404;
        QTest::newRow("no update right") << "cashier" << "Cashier@2026" << "tasks/4/status" << "status_id" << "2" << 403;
        QTest::newRow("another client's task") << "client" << "Client@2026" << "tasks/40/comment" << "description"
                                               << "hi" << 404;
        QTest::newRow("a blank note") << "staff" << "Staff@2026" << "tasks/4/comment" << "description" << "  " << 422;
        QTest::newRow("no create right") << "cashier" << "Cashier@2026" << "tasks" << "title" << "x" << 403;
        QTest::newRow("a task without title") << "staff" << "Staff@2026" << "tasks" << "title" << " " << 422;
    }
    // The form carries only the row's field. For the create route, priority_id and deadline are
    // added so that the expected status comes from the title or from the right check alone.
    void whatTheServerRefuses()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, status);
        // The row holds only the local part of the address; the shared domain is appended here.
        world->signIn((email + "@norvex.example").toStdString(), password.toStdString());
        FormBody body{{field, value}};
        if (path == QLatin1String("tasks"))
            body << QPair<QString, QString>{"priority_id", "2"} << QPair<QString, QString>{"deadline", "2026-04-01"};
        QCOMPARE(call(*world, path, "post", body).statusCode, status);
    }

    // After the note is posted, the test reads the server's store directly rather than through a
    // route. at("4") throws if no notes were kept for task 4. Exactly one note is expected, so a
    // fresh world starts with none there.
    void aNoteIsKeptWithItsTask()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        QCOMPARE(call(*world, "tasks/4/comment", "post", {{"description", "Called the client"}}).statusCode, 200);
        devserver::Data &data = world->server.data();
        // The collections are read while holding the server's own data mutex.
        std::lock_guard lock(data.mutex);
        const auto &notes = data.collections["task_comments"].as_object().at("4").as_array();
        QCOMPARE(notes.size(), size_t(1));
        QCOMPARE(std::string(notes[0].at("description").as_string()), std::string("Called the client"));
    }

    // A created task answers 201 and is expected last in the reloaded list. It starts at status 1,
    // and priority_id 3 reads back as the title "High". It is assigned to the staff user who
    // created it, even with an empty description and project_id 0.
    void aNewTaskJoinsTheList()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        const ResponseModel r = call(*world, "tasks", "post",
                                     {{"title", "Count the stock"}, {"description", ""}, {"priority_id", "3"},
                                      {"deadline", "2026-04-01"}, {"project_id", "0"}});
        QCOMPARE(r.statusCode, 201);
        const TasksModel after = tasksOf(*world);
        const Task &last = after.data->last();
        QCOMPARE(last.title, tk::json::Text("Count the stock"));
        QCOMPARE(last.statusId, tk::json::Text("1"));
        QCOMPARE(last.priorityTitle, tk::json::Text("High"));
        QCOMPARE(last.deadline, tk::json::Text("2026-04-01"));
        QCOMPARE(last.assignedToUser, tk::json::Text("Bilal Haider"));
    }
};

QTEST_MAIN(TaskRoutesTest)
#include "test_task_routes.moc"
