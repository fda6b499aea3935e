// The demo organisation as the local workspace server serves it: every list and every record
// of it reads under its record's discipline, for staff and for the client user, who sees only
// its own company's records; the fiscal QR codes are SVG documents that draw.

#include "core/utils/url_container.h"
#include "data/data_test_support.h"
#include "data/model/contract/contracts_model.h"
#include "data/model/estimate/estimates_model.h"
#include "data/model/invoice/invoice_details_model.h"
#include "data/model/invoice/invoices_model.h"
#include "data/model/payment/payments_model.h"
#include "data/model/project/project_details_model.h"
#include "data/model/proposal/proposals_model.h"
#include "data/model/task/tasks_model.h"
#include "data/model/ticket/ticket_details_model.h"
#include "data/model/ticket/ticket_types_model.h"
#include "data/services/api_client.h"
#include "tk/widgets/guarded_svg_picture.h"

#include <QImage>
#include <QSet>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <functional>
#include <memory>

using namespace testing;
using tk::json::Text;
namespace bj = boost::json;

namespace {

struct Row {
    Text id, clientId;
};

// Reads a module's list and each of its records; gives the rows, and fails the test on a reply
// that does not read.
using Walk = std::function<QList<Row>(World &, QStringList &failures)>;

// Sends a GET for `path` under the base URL and returns the reply body whatever its status. A
// status other than 200 is only logged, so the caller finds the failure when the body does not
// parse or its success flag is not true.
QString get(World &world, const QString &path)
{
    const ResponseModel r =
        await(world.api->request(UrlContainer::baseUrl() + path, QStringLiteral("get"), {}, {.passHeader = true}));
    if (r.statusCode != 200)
        qWarning() << path << r.statusCode << r.message;
    return r.responseJson;
}

// Builds a walk for one module. It reads the list, keeps each item's id and clientId as a Row,
// then reads each item's details at list/id. Failures are collected rather than raised, so one run
// reports every broken record. The inner try lets the other records still be read after one of
// them throws. The outer try catches a list that does not parse, and then gives no rows.
template <class ListModel, class DetailsModel>
Walk walk(const QString &list, std::function<void(const DetailsModel &)> check = {})
{
    return [list, check](World &world, QStringList &failures) {
        QList<Row> rows;
        try {
            const ListModel model = tk::json::parseAs<ListModel>(get(world, list));
            // A list whose success is not true, or which has no data, is a single failure and
            // gives no rows, so the caller's size checks fail too.
            if (model.success != true || !model.data) {
                failures << list + QStringLiteral(": no list");
                return rows;
            }
            for (const auto &item : *model.data) {
                rows.append(Row{item.id, item.clientId});
                // An item without an id gives the path "list/" with nothing after it, and that
                // read then fails as not this record.
                const QString path = list + QLatin1Char('/') + item.id.value_or(QString());
                try {
                    const DetailsModel details = tk::json::parseAs<DetailsModel>(get(world, path));
                    // A record is checked only when its details reply succeeded and names the same
                    // id as the list item. Otherwise the module check is skipped and the record
                    // counts as a failure.
                    if (details.success != true || !details.data || details.data->id != item.id)
                        failures << path + QStringLiteral(": not this record");
                    else if (check)
                        check(details);
                } catch (const std::exception &e) {
                    failures << path + QStringLiteral(": ") + QString::fromUtf8(e.what());
                }
            }
        } catch (const std::exception &e) {
            failures << list + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        return rows;
    };
}

// Chooses the list and details models for a module name. Any name not handled here falls to
// proposals. A QVERIFY that fails inside a check returns only from that lambda: the test is marked
// failed, but the walk goes on to the next record.
Walk moduleWalk(const QString &name)
{
    if (name == QLatin1String("tickets"))
        return walk<TicketsModel, TicketDetailsModel>(name, [](const TicketDetailsModel &d) {
            QVERIFY(d.data->comments && !d.data->comments->isEmpty());
        });
    if (name == QLatin1String("projects"))
        return walk<ProjectsModel, ProjectDetailsModel>(name);
    if (name == QLatin1String("contracts"))
        return walk<ContractsModel, ContractDetailsModel>(name, [](const ContractDetailsModel &d) {
            QVERIFY(d.data->content && d.data->content->startsWith(QStringLiteral("<h3>")));
        });
    if (name == QLatin1String("payments"))
        return walk<PaymentsModel, PaymentDetailsModel>(name);
    if (name == QLatin1String("invoices"))
        return walk<InvoicesModel, InvoiceDetailsModel>(name, [](const InvoiceDetailsModel &d) {
            QVERIFY(d.data->items && !d.data->items->isEmpty() && d.data->payments);
        });
    if (name == QLatin1String("estimates"))
        return walk<EstimatesModel, EstimateDetailsModel>(name, [](const EstimateDetailsModel &d) {
            QVERIFY(d.data->items && !d.data->items->isEmpty());
        });
    // Proposals are the last case and the fallback for any other name, so a misspelt module name
    // is walked as proposals.
    return walk<ProposalsModel, ProposalDetailsModel>(name, [](const ProposalDetailsModel &d) {
        QVERIFY(d.data->items && !d.data->items->isEmpty());
    });
}

} // namespace

// Each test signs in to the local workspace server held by a fresh DataWorld and reads the demo
// organisation through the application's API client and models.
class CrmFixturesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // Reads the record's "data" object, reads it into Record and writes it back, then compares the
    // two serialised texts. Because the comparison is on text, key order must match as well as
    // keys and values.
    template <class Record>
    void roundTrip(const QString &path)
    {
        const bj::object sent = tk::json::parse(get(*world, path)).as_object().at("data").as_object();
        QCOMPARE(QString::fromStdString(tk::json::serialize(tk::json::write(tk::json::readObject<Record>(sent)))),
                 QString::fromStdString(tk::json::serialize(sent)));
    }

private slots:
    // init runs before each test function and each data row, so every one of them starts with a
    // new world. Resetting it in cleanup closes kept-alive connections before the server stops.
    void init() { world = std::make_unique<DataWorld>(); }
    void cleanup() { world.reset(); }

    void everyRecordReadsAndAClientSeesItsOwn_data()
    {
        QTest::addColumn<QString>("module");
        // The least number of rows staff must see. The client user must then see fewer than staff,
        // but not none.
        QTest::addColumn<int>("staffRows"); // at least
        QTest::newRow("tickets") << "tickets" << 36;
        QTest::newRow("projects") << "projects" << 12;
        QTest::newRow("contracts") << "contracts" << 12;
        QTest::newRow("payments") << "payments" << 20;
        QTest::newRow("invoices") << "invoices" << 45;
        QTest::newRow("estimates") << "estimates" << 24;
        QTest::newRow("proposals") << "proposals" << 16;
    }
    void everyRecordReadsAndAClientSeesItsOwn()
    {
        QFETCH(QString, module);
        QFETCH(int, staffRows);
        QStringList failures;
        world->signIn("admin@norvex.example", "Admin@2026");
        const QList<Row> all = moduleWalk(module)(*world, failures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QVERIFY(all.size() >= staffRows);

        // The second walk appends to the same failures list, which is still empty at this point
        // because the check above passed.
        world->signIn("client@norvex.example", "Client@2026");
        const QList<Row> own = moduleWalk(module)(*world, failures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // Seeing fewer rows than staff shows that the list is filtered. Every remaining row must
        // belong to company "31".
        QVERIFY(!own.isEmpty() && own.size() < all.size());
        for (const Row &r : own)
            QCOMPARE(r.clientId, Text(QStringLiteral("31")));
        // Another company's record is not found for the client.
        for (const Row &r : all) {
            // Only the first record of another company is requested, then the loop stops. The
            // server must answer 404, not a filtered 200.
            if (r.clientId != QStringLiteral("31")) {
                const ResponseModel other = await(world->api->request(
                    UrlContainer::baseUrl() + module + QLatin1Char('/') + *r.id, QStringLiteral("get"), {},
                    {.passHeader = true}));
                QCOMPARE(other.statusCode, 404);
                break;
            }
        }
    }

    void projectsHoldTheirTasksAndInvoices()
    {
        world->signIn("admin@norvex.example", "Admin@2026");
        int tasks = 0;
        // Projects 1 to 12 each need at least 3 tasks, which is 36 in all. The total of at least
        // 40 therefore needs some projects to hold more than three.
        for (int project = 1; project <= 12; ++project) {
            const QString base = QStringLiteral("projects/%1/").arg(project);
            const TasksModel t = tk::json::parseAs<TasksModel>(get(*world, base + QStringLiteral("tasks")));
            QVERIFY(t.success == true && t.data->size() >= 3);
            tasks += int(t.data->size());
            // Every task listed under a project names that project: tasks of project 4 must all
            // carry projectId "4".
            for (const Task &task : *t.data)
                QCOMPARE(task.projectId, Text(QString::number(project)));
            const InvoicesModel i = tk::json::parseAs<InvoicesModel>(get(*world, base + QStringLiteral("invoices")));
            QVERIFY(i.success == true && i.data);
        }
        QVERIFY(tasks >= 40);
    }

    // The dashboard lists the projects this module keeps, a client's own only.
    void theDashboardListsTheProjects()
    {
        world->signIn("client@norvex.example", "Client@2026");
        const bj::value reply = tk::json::parse(get(*world, QStringLiteral("dashboard")));
        const bj::array &projects = reply.at("data").at("projects").as_array();
        // The client's dashboard holds exactly 4 projects, all of company "31".
        QCOMPARE(projects.size(), size_t(4));
        for (const auto &p : projects)
            QCOMPARE(p.at("client_id").as_string(), "31");
    }

    void ticketTypesAreTheDropdownsChoices()
    {
        world->signIn("client@norvex.example", "Client@2026");
        const TicketTypesModel types = tk::json::parseAs<TicketTypesModel>(get(*world, QStringLiteral("tickets/ticket_types")));
        // The ticket-type dropdown offers exactly five choices, and the first has id "1".
        QCOMPARE(types.data->size(), 5);
        QCOMPARE(types.data->first().id, QStringLiteral("1"));
    }

    // Some paid invoices carry an FBR number with a QR code that draws; others none or "".
    void fiscalInvoicesCarryADrawableQrCode()
    {
        world->signIn("admin@norvex.example", "Admin@2026");
        int fiscal = 0, emptyNumber = 0;
        // Ids 1 to 45 match the 45 invoices that staff must see in the module walk above.
        for (int id = 1; id <= 45; ++id) {
            const InvoiceDetailsModel d =
                tk::json::parseAs<InvoiceDetailsModel>(get(*world, QStringLiteral("invoices/%1").arg(id)));
            const Text &number = d.data->fbrInvoiceNumber;
            // A number that is present but empty is counted, then skipped like an absent one, so
            // it never needs a QR code.
            if (number && number->isEmpty())
                ++emptyNumber;
            if (!number || number->isEmpty())
                continue;
            ++fiscal;
            QVERIFY(d.data->fbrQrSvg);
            // The client draws it only through the guarded picture: it must pass its checks.
            QVERIFY(tk::GuardedSvgPicture::checked(*d.data->fbrQrSvg));
            QSvgRenderer svg(d.data->fbrQrSvg->toUtf8());
            QVERIFY(svg.isValid());
            // Samples every second pixel of a 140 by 140 image in both directions, which gives 70
            // times 70, or 4900, samples. Between 500 and 4500 of them must be dark.
            QImage image(140, 140, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            svg.render(&painter);
            painter.end();
            int dark = 0;
            for (int y = 0; y < 140; y += 2)
                for (int x = 0; x < 140; x += 2)
                    dark += qGray(image.pixel(x, y)) < 128;
            QVERIFY(dark > 500 && dark < 4500); // a QR code: neither blank nor black
        }
        QVERIFY(fiscal >= 3);
        QVERIFY(emptyNumber >= 1);
    }

    // The large organisation: the lists repeat the demo's records up to their size, every row
    // with an id of its own whose details load, for staff and for the client user alike.
    void theLargeOrganisationRepeatsTheRecords_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("rows");
        QTest::newRow("invoices") << "invoices" << 10000;
        QTest::newRow("payments") << "payments" << 2000;
        QTest::newRow("contracts") << "contracts" << 2000;
        QTest::newRow("estimates") << "estimates" << 2000;
        QTest::newRow("proposals") << "proposals" << 2000;
    }
    void theLargeOrganisationRepeatsTheRecords()
    {
        QFETCH(QString, module);
        QFETCH(int, rows);
        // The large organisation is switched on in the server's data before either user signs in,
        // so both lists are served at the large size.
        world->server.data().largeOrganisation = true;
        // Staff and the client user must see the same row count here, with every id distinct.
        for (const auto &[email, password] : {std::pair{"admin@norvex.example", "Admin@2026"},
                                              std::pair{"client@norvex.example", "Client@2026"}}) {
            world->signIn(email, password);
            const bj::array list = tk::json::parse(get(*world, module)).at("data").as_array();
            QCOMPARE(int(list.size()), rows);
            QSet<QString> ids;
            for (const auto &row : list)
                ids.insert(QString::fromStdString(std::string(row.at("id").as_string())));
            // A set of the ids as large as the list proves that no repeated record reuses an id.
            QCOMPARE(int(ids.size()), rows);
            // Only the last row's details are loaded. Its id and client_id must match the list
            // row, and an invoice must also have items.
            const bj::object &last = list.back().as_object();
            const QString id = QString::fromStdString(std::string(last.at("id").as_string()));
            const bj::value details = tk::json::parse(get(*world, module + QLatin1Char('/') + id));
            QCOMPARE(details.at("data").at("id").as_string(), last.at("id").as_string());
            QCOMPARE(details.at("data").at("client_id").as_string(), last.at("client_id").as_string());
            if (module == QLatin1String("invoices"))
                QVERIFY(!details.at("data").at("items").as_array().empty());
        }
    }

    // Writers give back what the server sent: same keys, same order, same values.
    void writersRoundTripTheServersRecords()
    {
        world->signIn("admin@norvex.example", "Admin@2026");
        roundTrip<TicketDetails>(QStringLiteral("tickets/3"));
        roundTrip<ProjectDetails>(QStringLiteral("projects/1"));
        roundTrip<ContractDetails>(QStringLiteral("contracts/1"));
        roundTrip<PaymentDetails>(QStringLiteral("payments/1"));
        roundTrip<EstimateDetails>(QStringLiteral("estimates/1"));
        roundTrip<ProposalDetails>(QStringLiteral("proposals/1"));
        // The invoice record keeps neither the fiscal keys nor the server's own balance; its items
        // name their invoice, a key the line-item shape does not keep.
        bj::object invoice = tk::json::parse(get(*world, QStringLiteral("invoices/1"))).as_object().at("data").as_object();
        // Written back, the invoice has 60 keys and lacks the fiscal number and the balance, so it
        // is compared key by key rather than as a whole round trip.
        const bj::object written = tk::json::write(tk::json::readObject<InvoiceDetails>(invoice));
        QCOMPARE(written.size(), size_t(60));
        QVERIFY(!written.contains("fbr_invoice_number") && !written.contains("balance_due"));
        // The payments array comes back exactly as the server sent it.
        QCOMPARE(written.at("payments"), invoice.at("payments"));
    }
};

QTEST_MAIN(CrmFixturesTest)
#include "test_crm_fixtures.moc"
