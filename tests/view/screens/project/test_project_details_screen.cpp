// The project details screen against the local workspace server: the tabs by the user's kind
// and the stored switches, pages made (and loaded) anew when shown again, the overview's
// texts, the comments with their pictures, the project's tasks, "Retry", and never an earlier
// project's data under another project.

#include "core/route/route_helper.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/project/project_controller.h"
#include "data/data_test_support.h"
#include "tk/settings_store.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/swipe_tabs.h"
#include "tk/translations.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"
#include "view/screens/project/project_comments.h"
#include "view/screens/project/project_details_screen.h"
#include "view/screens/project/project_overview.h"
#include "view/screens/project/project_tasks.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_list.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

using namespace testing;

namespace {
using Text = std::optional<QString>;
}

// Drives the project details screen through the app's navigator against DataWorld's scripted
// server. It checks which tabs appear for each user type and stored switch, that pages are built
// and loaded when their tab is shown, the overview and comment texts, the tasks list and its
// sheet, the "Retry" path, and that one project's data never appears under another. Each test
// signs in through world, writes settings into world->store, optionally scripts server replies,
// and then calls open(). Helpers read tab labels, switch tabs and count requests per path. init
// and cleanup give every test a new DataWorld and a shown navigator view.
class ProjectDetailsScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;
    // Not owned: it is read back from the navigator after each open, and is null if that page is
    // not a details screen or after cleanup.
    ProjectDetailsScreen *screen = nullptr;

    // Opens the details of `id` and waits for the details load.
    bool open(const QString &id)
    {
        // Each call builds a fresh screen from the route and id, so the pointer is read again
        // below instead of being kept from an earlier open.
        tk::nav().offAll(RouteHelper::projectDetailsScreen, id);
        screen = qobject_cast<ProjectDetailsScreen *>(tk::nav().currentPage());
        // The && short-circuits, so a failed cast returns false without touching the controller.
        // Otherwise this waits up to 10 s for the details load to finish.
        return screen && QTest::qWaitFor([this] { return !screen->controller()->isLoading; }, 10000);
    }
    // Labels come from the tab bar in index order, so tests can compare both which tabs exist and
    // their order.
    QStringList tabLabels() const
    {
        QStringList out;
        for (int i = 0; i < screen->tabs()->count(); ++i)
            out << screen->tabs()->tabBar()->tabText(i);
        return out;
    }
    // Requests are counted per exact path. The details path "projects/1" is counted apart from
    // "projects/1/tasks", which is what the check at the end of pagesLoadAgainWhenShownAgain
    // relies on.
    int requestsTo(const std::string &path) const { return int(world->server.requestsTo(path).size()); }
    // A null widget counts as not shown, so a failed findChild reads the same as a hidden widget.
    bool showing(const QWidget *w) const { return w && w->isVisible(); }
    // Shows the tab labelled `label` and lets its page load.
    bool showTab(const QString &label)
    {
        // indexOf gives -1 for a label the user's tabs lack, and the method then returns false
        // without changing tabs.
        const int index = int(tabLabels().indexOf(label));
        if (index < 0)
            return false;
        screen->tabs()->setCurrentIndex(index);
        // Waits on the same controller flag as open, so a tab whose page starts no load passes at
        // once.
        return QTest::qWaitFor([this] { return !screen->controller()->isLoading; }, 10000);
    }

private slots:
    // Test mode points QStandardPaths at test locations, so stored settings stay away from the
    // real user folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        world = std::make_unique<DataWorld>();
        tk::RouteTable routes = RouteHelper().table();
        // The dashboard route is mapped to a bare QLabel, so any navigation there builds nothing
        // but a label.
        routes.insert(RouteHelper::dashboardScreen, [](const QVariant &) { return new QLabel; });
        tk::nav().setRoutes(routes);
        tk::nav().view()->resize(900, 800);
        // The view must be shown, because isVisible is false for any widget whose top-level window
        // is hidden, and every showing() check depends on that.
        tk::nav().view()->show();
    }
    void cleanup()
    {
        // The view is hidden before the world goes, and screen is cleared because the page it
        // pointed to belongs to the navigator.
        tk::nav().view()->hide();
        world.reset();
        screen = nullptr;
    }

    // Staff rows always expect all four tabs. For a client, Tasks and Overview each need their own
    // switch, and Comments and Invoices always stay.
    void theTabsFollowTheUserAndTheSwitches_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tasksSwitch");
        QTest::addColumn<QString>("overviewSwitch");
        QTest::addColumn<QStringList>("tabs");
        const QStringList all{"Overview", "Tasks", "Comments", "Invoices"};
        QTest::newRow("staff") << "staff" << "Staff@2026" << "" << "" << all;
        QTest::newRow("a client, no switch") << "client" << "Client@2026" << "0" << "0"
                                             << QStringList{"Comments", "Invoices"};
        QTest::newRow("a client with tasks") << "client" << "Client@2026" << "1" << "0"
                                             << QStringList{"Tasks", "Comments", "Invoices"};
        QTest::newRow("a client with the overview") << "client" << "Client@2026" << "0" << "1"
                                                    << QStringList{"Overview", "Comments", "Invoices"};
        // Only the exact string "1" turns a switch on. "true" in both switches leaves the client
        // with just Comments and Invoices.
        QTest::newRow("true is not 1") << "client" << "Client@2026" << "true" << "true"
                                       << QStringList{"Comments", "Invoices"};
        QTest::newRow("a client with both") << "client" << "Client@2026" << "1" << "1" << all;
    }
    void theTabsFollowTheUserAndTheSwitches()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, tasksSwitch);
        QFETCH(QString, overviewSwitch);
        QFETCH(QStringList, tabs);
        // The row's first column is the mailbox name. The sign-in address is built by appending
        // the test domain.
        world->signIn((email + "@norvex.example").toStdString(), password.toStdString());
        // The user type is written separately from the sign-in: "client" for the client row,
        // "staff" for every other row.
        world->store->setString(SettingsKeys::userType, email == QLatin1String("client") ? "client" : "staff");
        world->store->setString(SettingsKeys::clientCanViewTasks, tasksSwitch);
        world->store->setString(SettingsKeys::clientCanViewOverview, overviewSwitch);
        QVERIFY(open(QStringLiteral("1")));
        QCOMPARE(tabLabels(), tabs);
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        // The first tab's page is made at once; a Tasks page loads at once.
        QCOMPARE(requestsTo("projects/1/tasks"), tabs.first() == QLatin1String("Tasks") ? 1 : 0);
        QVERIFY(screen->currentPage());
        QVERIFY(showing(screen->tabs()));
    }

    // A page is made when its tab is shown; Tasks and Invoices load each time.
    void pagesLoadAgainWhenShownAgain()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        QVERIFY(open(QStringLiteral("1")));
        // Opening builds only the first page, Overview, so no tasks request has been made yet.
        QCOMPARE(requestsTo("projects/1/tasks"), 0);
        QVERIFY(showTab("Tasks"));
        QCOMPARE(requestsTo("projects/1/tasks"), 1);
        QVERIFY(showTab("Invoices"));
        QCOMPARE(requestsTo("projects/1/invoices"), 1);
        // QTRY is used because the page that was left may be removed only after the event loop
        // turns. Once it is gone, no ProjectTasks child is found.
        QTRY_VERIFY(!screen->findChild<ProjectTasks *>()); // the page left is dropped
        QVERIFY(showTab("Tasks"));
        // A second tasks request is made because showing Tasks again builds a new page, and that
        // page loads again.
        QCOMPARE(requestsTo("projects/1/tasks"), 2);
        QVERIFY(showTab("Comments"));
        QVERIFY(showTab("Overview"));
        // Switching among the four tabs never re-requests the details; only open did.
        QCOMPARE(requestsTo("projects/1"), 1); // the details came once, with the screen
    }

    void theProjectsTasksAreCards()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        // Project 2 is used, so a task carrying project 1's id would fail the loop below.
        QVERIFY(open(QStringLiteral("2")));
        QVERIFY(showTab("Tasks"));
        auto *page = screen->findChild<ProjectTasks *>();
        // The list becomes visible only after its load finishes, hence the retrying check.
        QTRY_VERIFY(showing(page->list()));
        const QList<TaskRef> &tasks = page->list()->taskModel()->tasks();
        QVERIFY(!tasks.isEmpty());
        for (const TaskRef &t : tasks)
            QCOMPARE(t->projectId, Text(QStringLiteral("2")));
        QCOMPARE(page->list()->spacingBetweenCards(), 5);
        QVERIFY(!page->list()->cardAt(0).isSelected);
        // A card opens the inspector in a sheet, with no callback: the tab does not reload.
        emit page->list()->tapped(0);
        auto *sheet = tk::nav().topOverlay()->findChild<TaskDetailsBottomSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->task()->id, tasks.first()->id);
        // The new status always differs from the current one: a task at "2" is moved to 3, and any
        // other task is moved to 2.
        sheet->updateStatus(sheet->currentStatusId == QLatin1String("2") ? 3 : 2);
        QTRY_VERIFY(!sheet->isUpdatingStatus);
        // The count is still 1, so updating the status from the sheet did not reload the tab.
        QCOMPARE(requestsTo("projects/2/tasks"), 1);
        // Discards whatever snack messages are queued; their text is not checked here.
        takeSnacks();
    }

    // Tasks falls back to the no-data view for an empty list, for success false even when data is
    // present, and for a body that is not JSON. Invoices treats an empty list as an ordinary empty
    // page and uses the no-data view only for success false.
    void aTabWithoutDataShowsTheNoDataView_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("noData");
        QTest::newRow("tasks: an empty list") << "Tasks" << "projects/1/tasks" << R"({"success":true,"data":[]})" << true;
        QTest::newRow("tasks: success false") << "Tasks" << "projects/1/tasks"
                                              << R"({"success":false,"data":[{"id":"1"}]})" << true;
        QTest::newRow("tasks: not JSON") << "Tasks" << "projects/1/tasks" << "<html>" << true;
        QTest::newRow("invoices: an empty list is an empty page") << "Invoices" << "projects/1/invoices"
                                                                  << R"({"success":true,"data":[]})" << false;
        QTest::newRow("invoices: success false") << "Invoices" << "projects/1/invoices" << R"({"success":false})" << true;
    }
    void aTabWithoutDataShowsTheNoDataView()
    {
        QFETCH(QString, tab);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(bool, noData);
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        // Replaces the server's reply for this one path. Details and the other tabs keep their
        // default replies.
        world->server.script(path.toStdString(), reply(200, body.toStdString()));
        QVERIFY(open(QStringLiteral("1")));
        QVERIFY(showTab(tab));
        auto *page = screen->currentPage();
        auto *none = page->findChild<NoDataWidget *>();
        // For the empty-invoices row no NoDataWidget may exist at all; showing() then gives false,
        // which matches noData.
        QTRY_COMPARE(showing(none), noData);
        if (noData)
            QCOMPARE(none->shownText(), QStringLiteral("Sorry! there are no data to show"));
        // Whatever the body, the loader must be gone once the page has settled.
        QVERIFY(!showing(page->findChild<CustomLoader *>()));
    }

    void theOverviewShowsTheProject()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        // The currency symbol stored here is what the overview puts before the price.
        world->store->setString(SettingsKeys::currencySymbol, "Rs.");
        // price and description are null and comments is empty, which exercises the "-" fallbacks
        // and the empty Comments tab.
        world->server.script("projects/4", reply(200, R"({"success":true,"message":"ok","data":{"id":"4",
            "title":"Showroom POS Upgrade","status":"ON HOLD","status_id":"3","company_name":"Indus Textiles Ltd.",
            "price":null,"start_date":"2026-02-24","deadline":"2026-05-15","description":null,"comments":[]}})"));
        QVERIFY(open(QStringLiteral("4")));
        auto *overview = screen->findChild<ProjectOverview *>();
        QVERIFY(overview);
        // Each overview field is a QLabel found by its objectName.
        const auto text = [overview](const char *name) {
            return overview->findChild<QLabel *>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("overviewTitle"), QStringLiteral("Showroom POS Upgrade"));
        // The status is recased word by word, so "ON HOLD" becomes "On Hold".
        QCOMPARE(text("overviewStatus"), QStringLiteral("On Hold"));
        QCOMPARE(text("overviewCompany"), QStringLiteral("Indus Textiles Ltd."));
        // A null price still shows the stored currency symbol, followed by "-".
        QCOMPARE(text("overviewPrice"), QStringLiteral("Rs.-"));
        QCOMPARE(text("overviewStartDate"), QStringLiteral("2026-02-24"));
        QCOMPARE(text("overviewDeadline"), QStringLiteral("2026-05-15"));
        QCOMPARE(text("overviewDescription"), QStringLiteral("-"));
        // The status colour follows the status text, which no colour row names: blue.
        QCOMPARE(overview->findChild<QLabel *>("overviewStatus")->palette().color(QPalette::WindowText),
                 QColor(0x3B, 0x82, 0xF6));
        // With "comments": [] the Comments tab shows the no-data view.
        QVERIFY(showTab("Comments"));
        // The comments page exists only after its tab has been shown.
        auto *comments = screen->findChild<ProjectComments *>();
        QTRY_VERIFY(showing(comments->findChild<NoDataWidget *>()));
    }

    void overviewTexts_data()
    {
        // Text is an optional QString. Text() means the field was absent, which differs from an
        // empty string.
        QTest::addColumn<Text>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Text>("price");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("priceShown");
        // Worked case: price "1250.5" with symbol "Rs." gives "Rs.1250.5", and "in progress" is
        // recased to "In Progress".
        QTest::newRow("in progress") << Text("in progress") << "In Progress" << Text("1250.5") << "Rs." << "Rs.1250.5";
        QTest::newRow("ON HOLD") << Text("ON HOLD") << "On Hold" << Text() << "Rs." << "Rs.-";
        QTest::newRow("no status, no currency") << Text() << "" << Text() << "" << "-";
    }
    // Both formatters are static, so they are tested with no screen or server. QTEST compares each
    // result with the named data column.
    void overviewTexts()
    {
        QFETCH(Text, status);
        QFETCH(Text, price);
        QFETCH(QString, currency);
        QTEST(ProjectOverview::statusText(status), "shown");
        QTEST(ProjectOverview::priceText(price, currency), "priceShown");
    }

    void commentsShowTheirPicturesInOrder()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        // The first comment has two files, one with a space in its name. The second has none, a
        // description containing markup, and a created_at value that is not a timestamp.
        world->server.script("projects/1", reply(200, R"({"success":true,"data":{"id":"1","title":"Loom",
            "comments":[{"id":"1","description":"Layouts attached.","created_by_user":"Omar Farooq",
                         "created_at":"2026-01-20 10:15:00",
                         "files":[{"file_name":"hall b.png"},{"file_name":"loom_numbering.png"}]},
                        {"id":"2","description":"<b>Plain</b> text","files":[],"created_at":"soon"}]}})"));
        QVERIFY(open(QStringLiteral("1")));
        QVERIFY(showTab("Comments"));
        auto *comments = screen->findChild<ProjectComments *>();
        QTRY_COMPARE(comments->cardCount(), 2);
        const QList<ProjectAttachment *> pictures = comments->findChildren<ProjectAttachment *>();
        // Only the first comment's two files become attachments; the file-less comment adds none.
        QCOMPARE(pictures.size(), 2);
        // Each name stays one segment of the attachment folder's path.
        QCOMPARE(pictures[0]->image()->url(), UrlContainer::attachmentUrl() + "hall%20b.png");
        QCOMPARE(pictures[1]->image()->url(), UrlContainer::attachmentUrl() + "loom_numbering.png");
        // The second loads; the first is no picture the server has (a blank in its name): the
        // grey no-data picture stands 200 high in its place.
        QTRY_COMPARE(pictures[1]->image()->state(), tk::NetworkImage::State::Loaded);
        QTRY_VERIFY(pictures[1]->image()->isVisible());
        QVERIFY(!pictures[1]->placeholder()->isVisible());
        // The failed picture is replaced by its placeholder rather than left as an empty image.
        QTRY_COMPARE(pictures[0]->image()->state(), tk::NetworkImage::State::Failed);
        QVERIFY(pictures[0]->placeholder()->isVisible());
        QCOMPARE(pictures[0]->placeholder()->sizeHint().height(), 200);
        // Texts are plain; dates are written "dd MMM yyyy", or not at all.
        QStringList texts;
        // Collects the text of every label on the comments page, whichever card it belongs to.
        for (QLabel *label : comments->findChildren<QLabel *>())
            texts << label->text();
        // The markup tags appear in the label text unchanged.
        QVERIFY(texts.contains("<b>Plain</b> text"));
        // The first comment's created_at timestamp is shown as day, short month name and year.
        QVERIFY(texts.contains("20 Jan 2026"));
        QVERIFY(texts.contains("Omar Farooq"));
    }

    // "Retry" when no project was read, and never an earlier project under another id.
    void noEarlierProjectUnderANewTitle()
    {
        // Registered outside the details routes, as the project list registers it: the one
        // controller outlives the details screens and keeps what it read.
        ProjectDetailsScreen::registerChain();
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        // Visiting Tasks and Invoices makes the shared controller hold project 1's tasks and
        // invoices as well as its details.
        QVERIFY(open(QStringLiteral("1")));
        QVERIFY(showTab("Tasks"));
        QVERIFY(showTab("Invoices"));
        QVERIFY(screen->controller()->holdsDetailsOf("1"));

        // Project 2's details reply 500 with an empty body.
        world->server.script("projects/2", reply(500, "", 1));
        QVERIFY(open(QStringLiteral("2")));
        // A failed details read shows the Retry button in place of the tabs.
        QVERIFY(showing(screen->retryButton()));
        QVERIFY(!showing(screen->tabs()));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"error: Server Error"});

        // "Retry" loads again, without the loader; this time it reads.
        QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
        // Checked straight after the click, before any wait, so a loader shown even briefly for
        // the retry would fail here.
        QVERIFY(!showing(screen->findChild<CustomLoader *>()));
        QTRY_VERIFY(showing(screen->tabs()));
        // The count of 2 is the failed read plus the retry, which succeeds and brings the tabs
        // back.
        QCOMPARE(requestsTo("projects/2"), 2);

        // The tasks and invoices of project 1 are still held; under project 2 a failed load
        // shows the no-data view, not them.
        world->server.script("projects/2/tasks", reply(500, "", 1));
        world->server.script("projects/2/invoices", dropped());
        QVERIFY(showTab("Tasks"));
        // The failed tasks load leaves tasksProjectId at "1", yet the page shows the no-data view
        // instead of project 1's tasks.
        QCOMPARE(screen->controller()->tasksProjectId, Text(QStringLiteral("1")));
        QTRY_VERIFY(showing(screen->currentPage()->findChild<NoDataWidget *>()));
        QVERIFY(showTab("Invoices"));
        // The same holds for invoices after a dropped request: project 1's invoices are still held
        // but not shown.
        QCOMPARE(screen->controller()->invoicesProjectId, Text(QStringLiteral("1")));
        QTRY_VERIFY(showing(screen->currentPage()->findChild<NoDataWidget *>()));
        takeSnacks();
    }

    void theRetryButtonIsNotTranslated()
    {
        // The table does contain a French "Retry", so the English text checked below shows the
        // button bypasses translation.
        tk::Translations::instance().addTable(QStringLiteral("fr_FR"), {{QStringLiteral("Retry"), QStringLiteral("Réessayer")},
                                                                        {QStringLiteral("Comments"), QStringLiteral("Commentaires")}});
        tk::Translations::instance().setLanguage(QStringLiteral("fr"));
        world->signIn("staff@norvex.example", "Staff@2026");
        // A 404 for project 9 makes the details read fail, which brings up the Retry button.
        world->server.script("projects/9", reply(404, R"({"success":false,"message":"Project not found."})"));
        QVERIFY(open(QStringLiteral("9")));
        QCOMPARE(screen->retryButton()->text(), QStringLiteral("Retry"));
        takeSnacks();
        // After clearing the scripts, project 1 gets the server's default reply, so its tabs
        // appear and their labels can be checked.
        world->server.clearScripts();
        QVERIFY(open(QStringLiteral("1")));
        QVERIFY(tabLabels().contains(QStringLiteral("Commentaires"))); // tab labels are translated
    }

    // A change of language while the screen is shown reaches its tab labels and the overview's
    // captions and status, and going back to English brings them back.
    void theTextsFollowAChangeOfLanguage()
    {
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::userType, "staff");
        // The status arrives in lower case, which is the key the French table below translates.
        world->server.script("projects/4", reply(200, R"({"success":true,"data":{"id":"4","title":"Showroom",
            "status":"on hold","company_name":"Indus","comments":[]}})"));
        QVERIFY(open(QStringLiteral("4")));
        auto *overview = screen->findChild<ProjectOverview *>();
        QVERIFY(overview);
        const auto labels = [overview] {
            QStringList out;
            for (const QLabel *label : overview->findChildren<QLabel *>())
                out << label->text();
            return out;
        };
        // Before the language change the English caption "Price" is present.
        QVERIFY(labels().contains(QStringLiteral("Price")));

        auto &t = tk::Translations::instance();
        t.addTable(QStringLiteral("fr_US"), {{QStringLiteral("Overview"), QStringLiteral("Aperçu")},
                                             {QStringLiteral("Comments"), QStringLiteral("Commentaires")},
                                             {QStringLiteral("Price"), QStringLiteral("Prix")},
                                             {QStringLiteral("Description"), QStringLiteral("Descriptif")},
                                             {QStringLiteral("on hold"), QStringLiteral("en pause")}});
        t.setLanguage(QStringLiteral("fr"));
        // Tasks and Invoices have no entry in the table, so they stay in English while the other
        // tabs change and the order is kept.
        QCOMPARE(tabLabels(), (QStringList{"Aperçu", "Tasks", "Commentaires", "Invoices"}));
        QVERIFY2(labels().contains(QStringLiteral("Prix")) && labels().contains(QStringLiteral("Descriptif")),
                 qPrintable(labels().join(QLatin1Char('|'))));
        // Worked case: "on hold" translates to "en pause", which is then recased word by word to
        // "En Pause".
        QCOMPARE(overview->findChild<QLabel *>(QStringLiteral("overviewStatus"))->text(), QStringLiteral("En Pause"));

        // The tables are cleared before switching back, so the English texts come from the source
        // strings themselves.
        t.clear();
        t.setLanguage(QStringLiteral("en"));
        QCOMPARE(tabLabels(), (QStringList{"Overview", "Tasks", "Comments", "Invoices"}));
        QVERIFY(labels().contains(QStringLiteral("Price")));
        QCOMPARE(overview->findChild<QLabel *>(QStringLiteral("overviewStatus"))->text(), QStringLiteral("On Hold"));
    }
};

// QTEST_MAIN provides main(), creating the application object and running every private slot. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ProjectDetailsScreenTest)
#include "test_project_details_screen.moc"
