// The project list and its card, and the invoice cards of a project's Invoices tab, against the
// local workspace server: what a card shows, which replies show cards and which the no-data
// element, pulling, opening a project and coming back, and an invoice opened from a project.

#include "../crm_fixture.h"

#include "core/utils/color_resources.h"
#include "data/controller/project/project_controller.h"
#include "tk/json.h"
#include "tk/translations.h"
#include "tk/widgets/swipe_tabs.h"
#include "view/screens/invoice/invoice_details_screen.h"
#include "view/screens/project/project_card.h"
#include "view/screens/project/project_details_screen.h"
#include "view/screens/project/project_invoices.h"
#include "view/screens/project/projects_screen.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTabBar>

using crmtest::J;
using crmtest::ok;
using crmtest::Screens;
using crmtest::textsOf;

namespace {

// Wraps the given key-value text in braces, parses it and reads a Project from it. An empty string
// gives "{}", so the "nothing at all" row gets a Project with no field set.
Project projectOf(const std::string &fields)
{
    return tk::json::read<Project>(tk::json::parse("{" + fields + "}"));
}

// Builds the text of a JSON array of count projects with ids and titles numbered from 1, each with
// status 1 "Open". For example, count 2 gives the ids '1' and '2' with the titles "Project 1" and
// "Project 2".
std::string projects(int count)
{
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        // A comma goes only between rows, so the first row has none and a count of 0 gives "[]".
        if (!rows.empty())
            rows += ",";
        const std::string id = std::to_string(i);
        rows += J("{'id':'") + id + J("','title':'Project ") + id + J("','status_id':'1','status_title':'Open'}");
    }
    return "[" + rows + "]";
}

} // namespace

class ProjectsScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the translation tables after every test function, so a language set by one test does
    // not change the texts that later tests expect.
    void cleanup() { tk::Translations::instance().clear(); }

    // Each row gives the fields, then the six texts the card shows in row order (title, status,
    // description, an empty slot, company, deadline), then the colour of the card's edge.
    void theCardShowsTheProject_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QColor>("edge");
        QTest::newRow("every field")
            << J("'id':'3','title':'Loom retrofit','status_id':'2','status_title':'Completed','description':'Hall B','company_name':'Indus Textiles','deadline':'2026-05-15'")
            << QStringList{"Loom retrofit", "Completed", "Hall B", "", "Indus Textiles", "2026-05-15"}
            << ColorResources::statusGreen;
        // The description is shown as sent: its markup stays.
        QTest::newRow("markup stays") << J("'status_id':'1','description':'<p>Phase <b>one</b></p>'")
                                      << QStringList{"", "", "<p>Phase <b>one</b></p>", "", "", ""}
                                      << ColorResources::statusBlue;
        // The status id picks the edge colour: 2 is green, 3 amber, 4 grey, 5 red, and 1, 9 or no
        // id at all fall back to blue.
        QTest::newRow("status 3 in amber") << J("'status_id':'3'") << QStringList{"", "", "", "", "", ""}
                                           << ColorResources::statusAmber;
        QTest::newRow("status 4 in grey") << J("'status_id':'4'") << QStringList{"", "", "", "", "", ""}
                                          << ColorResources::statusGreyProject;
        QTest::newRow("status 5 in red") << J("'status_id':'5'") << QStringList{"", "", "", "", "", ""}
                                         << ColorResources::statusRed;
        QTest::newRow("another status in blue") << J("'status_id':'9'") << QStringList{"", "", "", "", "", ""}
                                                << ColorResources::statusBlue;
        QTest::newRow("nothing at all") << QString() << QStringList{"", "", "", "", "", ""}
                                        << ColorResources::statusBlue;
    }

    void theCardShowsTheProject()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, texts);
        QFETCH(QColor, edge);
        // contentOf builds the card's content from the Project alone, so no window or server is
        // needed here.
        const RecordCard card = ProjectCard::contentOf(projectOf(fields.toStdString()));
        QCOMPARE(textsOf(card), texts);
        QCOMPARE(card.edge, edge);
        QCOMPARE(card.radius, 8);
        // The status label is an outlined chip in the status colour; the description keeps to
        // half of the window on one line.
        const CardRow &top = card.rows.at(0);
        QVERIFY(top.end.outlined);
        QCOMPARE(top.end.color, edge);
        QCOMPARE(card.rows.at(2).start.windowShare, 0.5);
        // The accessible text joins only the non-empty texts with ", ". For example, the "markup
        // stays" row reads just its raw description.
        QStringList shown = texts;
        shown.removeAll(QString());
        QCOMPARE(card.accessibleText(), shown.join(QStringLiteral(", ")));
    }

    void theStatusLabelIsTranslated()
    {
        // The table is added under "fr_FR" while the language is set to "fr", and the status label
        // still comes out translated.
        tk::Translations::instance().addTable(QStringLiteral("fr_FR"), {{QStringLiteral("Open"), QStringLiteral("Ouvert")}});
        tk::Translations::instance().setLanguage(QStringLiteral("fr"));
        // Index 1 is the status label, the second text in the order the data rows use.
        QCOMPARE(textsOf(ProjectCard::contentOf(projectOf(J("'status_title':'Open'")))).at(1), QStringLiteral("Ouvert"));
    }

    // The description's box is half as wide as the window, whatever the card's own width: a
    // long description is cut with its ellipsis at that width from the description's start.
    void theDescriptionBoxIsHalfAsWideAsTheWindow_data()
    {
        // Two widths and both layout directions check that the box follows the window, not the
        // card, and is measured from the description's start side.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("700 wide") << 700 << false;
        QTest::newRow("700 wide, right to left") << 700 << true;
        QTest::newRow("1280 wide") << 1280 << false;
    }
    void theDescriptionBoxIsHalfAsWideAsTheWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, rightToLeft);
        // The window size decides the half width that the description box must keep to.
        Screens s(QSize(windowWidth, 720));
        if (rightToLeft)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // The guard puts the direction back even when a QVERIFY below returns early, so later
        // tests run left to right.
        const auto back = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        // Nothing but the description above the divider.
        s.world.server.script("projects",
                              ok(J("[{'id':'1','status_id':'1','description':'") + std::string(300, 'W') + J("'}]")));
        // The single project has no title and a 300-character description, so the description's
        // ink is the only ink that can reach far along the row.
        auto *screen = s.open<ProjectsScreen>(RouteHelper::projectScreen);
        QVERIFY(screen);
        QTRY_COMPARE(screen->showing(), CrmListScreen::Showing::List);
        RecordCardList *list = screen->list();
        const QRect card = list->cardRect(0);
        const QImage shown = list->viewport()->grab().toImage();
        const int pad = RecordCard::padding;
        // The description starts inside the padding and the coloured edge stripe, on the left, or
        // on the right when mirrored.
        const int start = rightToLeft ? card.right() - pad - RecordCard::edgeWidth : card.left() + pad + RecordCard::edgeWidth;
        // The card's fill is sampled 6 px below its top at the centre, where no text is drawn.
        const QColor fill = shown.pixelColor(card.center().x(), card.top() + 6);
        // How far from the description's start its ink reaches, above the divider and footer.
        int reach = 0;
        // The scan stops 16 + 20 px above the bottom padding to skip the divider and footer. Any
        // pixel whose lightness differs from the fill by more than 40 counts as ink.
        for (int y = card.top() + pad; y < card.bottom() - pad - 16 - 20; ++y)
            for (int x = card.left() + pad; x <= card.right() - pad; ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (std::abs(c.lightness() - fill.lightness()) > 40)
                    reach = std::max(reach, rightToLeft ? start - x : x - start);
            }
        // The ink must end within half the window and no more than 30 px short of it. For example,
        // at 700 wide the reach must lie in 321..350.
        const int half = windowWidth / 2;
        QVERIFY2(reach <= half && reach > half - 30, qPrintable(QStringLiteral("reach %1, half %2").arg(reach).arg(half)));
    }

    void theListShowsTheProjectsInOrder()
    {
        Screens s;
        s.world.server.script("projects", ok(projects(3), 200));
        // Pushing directly, rather than through s.open, lets the loader be seen before the reply
        // is handled.
        tk::nav().push(RouteHelper::projectScreen);
        auto *screen = qobject_cast<ProjectsScreen *>(tk::nav().currentPage());
        QVERIFY(screen);
        // Right after the push the reply has not been handled yet, so the loader shows. QTRY then
        // waits for the list.
        QCOMPARE(screen->showing(), CrmListScreen::Showing::Loader);
        QTRY_COMPARE(screen->showing(), CrmListScreen::Showing::List);
        QCOMPARE(screen->appBar()->objectName().isEmpty(), false);
        // The three rows keep the reply's order: ids "1", "2", "3".
        QCOMPARE(screen->list()->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(screen->list()->model()->index(row, 0).data(RecordCardModel::IdRole).toString(),
                     QString::number(row + 1));
        QCOMPARE(screen->list()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Project 2, Open"));
        // Exactly one request: showing the list does not load it twice.
        QCOMPARE(s.requestsTo("projects"), size_t(1));
    }

    void repliesWithoutProjectsShowTheNoDataElement_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty data array, success false even with projects in it, and a body that is not JSON
        // all end in the no-data element.
        QTest::newRow("an empty list") << QByteArray(J("{'success':true,'data':[]}"));
        QTest::newRow("success false with projects")
            << QByteArray::fromStdString(J("{'success':false,'data':") + projects(2) + "}");
        QTest::newRow("not JSON") << QByteArray("<html>down</html>");
    }

    void repliesWithoutProjectsShowTheNoDataElement()
    {
        QFETCH(QByteArray, body);
        Screens s;
        // A raw reply with status 200, so only the body decides which element is shown.
        s.world.server.script("projects", testing::reply(200, body.toStdString()));
        auto *screen = s.open<ProjectsScreen>(RouteHelper::projectScreen);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::NoData);
        QCOMPARE(screen->noData()->shownText(), QStringLiteral("Sorry! there are no data to show"));
        // The empty state pulls too.
        QVERIFY(screen->noDataRefreshArea());
        // The old script is cleared first, so the pull gets the two-project reply instead of the
        // failing one.
        s.world.server.clearScripts();
        s.world.server.script("projects", ok(projects(2)));
        screen->noDataRefreshArea()->refresh();
        QTRY_COMPARE(screen->showing(), CrmListScreen::Showing::List);
        // Two requests: the first load and the pull from the empty state.
        QCOMPARE(s.requestsTo("projects"), size_t(2));
    }

    void aCardOpensItsProjectAndTheListStays()
    {
        Screens s;
        s.world.store->setString(SettingsKeys::userType, QStringLiteral("staff"));
        // The first row lacks an id, and the second has id '2'.
        s.world.server.script("projects", ok(J("[{'title':'no id'},{'id':'2','title':'Project 2'}]")));
        auto *screen = s.open<ProjectsScreen>(RouteHelper::projectScreen);
        QVERIFY(screen);
        RecordCardList *list = screen->list();
        // A card without id opens nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
        // The click on the id-less card leaves the navigator on the projects screen.
        QCOMPARE(tk::nav().current(), RouteHelper::projectScreen);
        // Return on the focused current row opens it as a tap would. Row 1 is the project with id
        // "2".
        list->setFocus();
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(tk::nav().current(), RouteHelper::projectDetailsScreen);
        // The card's id is passed to the details route as its argument.
        QCOMPARE(tk::nav().currentArgument().toString(), QStringLiteral("2"));
        auto *details = qobject_cast<ProjectDetailsScreen *>(tk::nav().currentPage());
        QVERIFY(details);
        // Waits for the details screen's load to finish before going back.
        QTRY_VERIFY(!details->controller()->isLoading);

        // Going back shows the same page object. After pending events run, it still shows the list
        // with its two rows, with no new request.
        tk::nav().back();
        QCOMPARE(tk::nav().currentPage(), screen);
        crmtest::settle();
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(s.requestsTo("projects"), size_t(1));
    }

    // The Invoices tab shows the invoice cards of the invoice list, with the stored currency,
    // in the reply's order; a card opens the invoice.
    void theInvoicesTabShowsInvoiceCards()
    {
        Screens s;
        s.world.store->setString(SettingsKeys::userType, QStringLiteral("staff"));
        s.world.server.script(
            "projects/5/invoices",
            ok(J("[{'id':'12','display_id':'INV-12','invoice_total':'900','status':'not_paid'},{'id':'4','display_id':'INV-4','invoice_total':'50'}]")));
        // push reports whether it navigated. The page is read only then, and otherwise the null
        // fails the QVERIFY.
        auto *screen = qobject_cast<ProjectDetailsScreen *>(
            tk::nav().push(RouteHelper::projectDetailsScreen, QStringLiteral("5")) ? tk::nav().currentPage() : nullptr);
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->isLoading);
        QTRY_VERIFY(screen->tabs()->isVisible());
        // Tab index 3 is the Invoices tab, as the tab text check below confirms.
        screen->tabs()->setCurrentIndex(3);
        QCOMPARE(screen->tabs()->tabBar()->tabText(3), QStringLiteral("Invoices"));
        // Selecting the tab starts the invoice load, so the controller is waited on again.
        QTRY_VERIFY(!screen->controller()->isLoading);
        auto *page = screen->findChild<ProjectInvoices *>();
        QVERIFY(page);
        RecordCardList *list = page->list();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->model()->rowCount(), 2);
        // The accessible text is display id, total with the "Rs." prefix, and the status
        // "not_paid" shown as "Not paid". The second invoice has no status, so its text has two
        // parts.
        QCOMPARE(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("INV-12, Rs.900, Not paid"));
        QCOMPARE(list->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("INV-4, Rs.50"));
        // One request to the project's invoice path, made when the tab was opened.
        QCOMPARE(s.requestsTo("projects/5/invoices"), size_t(1));

        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        // Space opens the current invoice card, here row 0 with id "12".
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(tk::nav().current(), RouteHelper::invoiceDetailsScreen);
        QCOMPARE(tk::nav().currentArgument().toString(), QStringLiteral("12"));
        auto *invoice = qobject_cast<InvoiceDetailsScreen *>(tk::nav().currentPage());
        QVERIFY(invoice);
        // Waits for the invoice screen's load, so its request finishes before the test ends.
        QTRY_VERIFY(!invoice->controller()->isLoading);
    }
};

QTEST_MAIN(ProjectsScreenTest)
#include "test_projects_screen.moc"
