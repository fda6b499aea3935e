// Project details: which tabs a user may see, and the two tab lists of the open project.

#include "data/controller/project/project_controller.h"
#include "data/data_test_support.h"
#include "data/services/api_client.h"
#include "tk/settings_store.h"

#include <QTest>
#include <memory>

using namespace testing;

// Each test signs in as the admin and registers a fresh ProjectController chain, and the world is
// dropped afterwards, so stored settings and scripted replies start over every time.
class ProjectControllerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;
    ProjectController *controller = nullptr;

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        world->signIn("admin@norvex.example", "Admin@2026");
        controller = registerChain<ProjectController, ProjectRepo>(*world);
    }
    void cleanup() { world.reset(); }

    void rightsFollowTheUserTypeAndTheSwitches_data()
    {
        QTest::addColumn<QString>("userType"); // "<none>": nothing stored
        QTest::addColumn<QString>("tasksSwitch");
        QTest::addColumn<QString>("overviewSwitch");
        QTest::addColumn<bool>("tasks");
        QTest::addColumn<bool>("overview");
        QTest::newRow("Staff") << "Staff" << "0" << "0" << true << true;
        QTest::newRow("SUPERADMIN") << "SUPERADMIN" << "<none>" << "<none>" << true << true;
        QTest::newRow("staff") << "staff" << "0" << "0" << true << true;
        QTest::newRow("admin follows the switches") << "admin" << "1" << "0" << true << false;
        QTest::newRow("client, both switches 1") << "client" << "1" << "1" << true << true;
        QTest::newRow("client, only tasks") << "client" << "1" << "<none>" << true << false;
        QTest::newRow("client, true is not 1") << "client" << "true" << "yes" << false << false;
        QTest::newRow("client, blank around 1") << "client" << " 1" << "1 " << false << false;
        QTest::newRow("no stored type counts as client") << "<none>" << "0" << "1" << false << true;
        QTest::newRow("no stored type, no switches") << "<none>" << "<none>" << "<none>" << false << false;
    }
    void rightsFollowTheUserTypeAndTheSwitches()
    {
        QFETCH(QString, userType);
        QFETCH(QString, tasksSwitch);
        QFETCH(QString, overviewSwitch);
        QFETCH(bool, tasks);
        QFETCH(bool, overview);
        const auto store = [this](const char *key, const QString &value) {
            if (value != QLatin1String("<none>"))
                world->store->setString(QString::fromLatin1(key), value);
        };
        store("user_type_key", userType);
        store("client-can-view-tasks", tasksSwitch);
        store("client-can-view-overview", overviewSwitch);
        // The rights are worked out while the details load, from whatever is stored at that
        // moment.
        await(controller->loadProjectDetails(QStringLiteral("1")));
        QCOMPARE(controller->canViewTasks, tasks);
        QCOMPARE(controller->canViewOverview, overview);
    }

    // Rights change only with a details reply that has been read.
    void aFailedDetailsLoadKeepsProjectAndRights()
    {
        world->store->setString(QStringLiteral("user_type_key"), QStringLiteral("staff"));
        await(controller->loadProjectDetails(QStringLiteral("1")));
        QVERIFY(controller->canViewTasks && controller->canViewOverview);
        // The stored type now says client, but the id in the next reply is a JSON number. The read
        // fails, so neither the rights nor the held project may change.
        world->store->setString(QStringLiteral("user_type_key"), QStringLiteral("client"));
        world->server.script("projects/1", reply(200, R"({"success":true,"data":{"id":17}})"));
        await(controller->loadProjectDetails(QStringLiteral("1")));
        QVERIFY(controller->canViewTasks && controller->canViewOverview);
        // The title is still the one from project 1's first, successful load.
        QCOMPARE(controller->projectDetailsModel.data->title, tk::json::Text(QStringLiteral("Loom Floor ERP Rollout")));
        const QList<Snack> shown = takeSnacks();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().message.startsWith(QStringLiteral("Failed to load project details: ")));
        // The snack gives the prefix followed by the reason, which names the field that failed.
        QVERIFY(shown.first().message.contains(QStringLiteral("id"))); // names the value that failed
    }

    // In project 1, the second comment carries two files and the first has no files at all.
    // Project 3 yields an empty comment list, not a null one, since size() is read through it.
    void detailsCarryTheComments()
    {
        await(controller->loadProjectDetails(QStringLiteral("1")));
        const auto &comments = controller->projectDetailsModel.data->comments;
        QVERIFY(comments && comments->size() >= 2);
        QCOMPARE(comments->at(1).files->size(), 2);
        QVERIFY(!comments->at(0).files); // a comment without attachments
        QCOMPARE(comments->at(0).parentCommmentId, tk::json::Text(QStringLiteral("0")));
        await(controller->loadProjectDetails(QStringLiteral("3")));
        QCOMPARE(controller->projectDetailsModel.data->comments->size(), 0);
    }

    // The tabs load the open project's tasks and invoices and remember whose they are.
    void tabsLoadTheOpenProjectsLists()
    {
        // Each tab load records the project id it was asked for, which lets a screen tell whose
        // list it shows.
        await(controller->loadProjectTasks(QStringLiteral("1")));
        await(controller->loadProjectInvoices(QStringLiteral("1")));
        QCOMPARE(controller->tasksProjectId, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(controller->invoicesProjectId, std::optional<QString>(QStringLiteral("1")));
        QVERIFY(controller->tasksModel.success == true && !controller->tasksModel.data->isEmpty());
        for (const Task &t : *controller->tasksModel.data)
            QCOMPARE(t.projectId, tk::json::Text(QStringLiteral("1")));
        QVERIFY(controller->invoicesModel.success == true && !controller->invoicesModel.data->isEmpty());
        QVERIFY(!controller->isLoading);

        QVERIFY(takeSnacks().isEmpty());

        // Another project's tasks that do not arrive leave the first project's, marked as such,
        // and the tab says why.
        world->server.script("projects/2/tasks", dropped());
        await(controller->loadProjectTasks(QStringLiteral("2")));
        // The failed load for project 2 leaves both the recorded id and the rows as project 1's.
        QCOMPARE(controller->tasksProjectId, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(controller->tasksModel.data->first().projectId, tk::json::Text(QStringLiteral("1")));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: No internet connection")});
    }

    // A client sees only its own projects; another client's project is not found.
    void aClientSeesItsOwnProjects()
    {
        // Signing in again as the client changes whose projects the server returns; every project
        // in the list has client id 31.
        world->signIn("client@norvex.example", "Client@2026");
        await(controller->initialData());
        QVERIFY(!controller->projectsModel.data->isEmpty());
        for (const Project &p : *controller->projectsModel.data)
            QCOMPARE(p.clientId, tk::json::Text(QStringLiteral("31")));
        await(controller->loadProjectDetails(QStringLiteral("5"))); // a project of Ravi Foods
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Project not found.")});
        // The refused details must not be recorded as project 5's.
        QVERIFY(!controller->holdsDetailsOf(QStringLiteral("5")));
    }

    // An id from outside travels as one path segment: it cannot reach another endpoint.
    void anIdIsOnePathSegment()
    {
        // The id is percent-encoded as one segment, so '/', '?', '=' and '#' cannot change the
        // path. ".." stays as it is, but its slash is encoded. Each check reads apiLogs.first()
        // after its call, so the newest request is expected at the front.
        await(controller->loadProjectDetails(QStringLiteral("1/invoices?x=1#y")));
        const QString url = world->api->apiLogs.first().url;
        QVERIFY2(url.endsWith(QStringLiteral("/customersapi/projects/1%2Finvoices%3Fx%3D1%23y")), qPrintable(url));
        await(controller->loadProjectTasks(QStringLiteral("../tickets")));
        QVERIFY(world->api->apiLogs.first().url.endsWith(QStringLiteral("/customersapi/projects/..%2Ftickets/tasks")));
    }
};

QTEST_MAIN(ProjectControllerTest)
#include "test_project_controller.moc"
