// The loads every record module shares, module by module against the local workspace server:
// the list takes any reply that reads and keeps the previous list on every failure; details
// take only status 200 and remember whose details they hold; every failed load says why.

#include "core/utils/url_container.h"
#include "data/controller/contract/contract_controller.h"
#include "data/controller/estimate/estimate_controller.h"
#include "data/controller/invoice/invoice_controller.h"
#include "data/controller/payment/payment_controller.h"
#include "data/controller/project/project_controller.h"
#include "data/controller/proposal/proposal_controller.h"
#include "data/controller/ticket/ticket_controller.h"
#include "data/data_test_support.h"
#include "data/services/api_client.h"
#include "tk/json.h"
#include "tk/settings_store.h"

#include <QPointer>
#include <boost/json.hpp>

#include <QTest>
#include <functional>
#include <memory>

using namespace testing;
using tk::json::Text;

namespace {

// One module seen through the shape it shares with the others.
struct Module {
    RecordController *controller = nullptr;
    std::string list;       // the list path, "contracts"
    std::string knownId;    // a record the signed-in staff user may see
    QString failurePrefix;  // before an unreadable details reply; empty: silent
    bool needsBody = true;  // a 200 details reply without a body shows its message
    std::string unreadable; // a list reply this module's reading rejects
    std::function<QCoro::Task<>(bool)> initialData;
    std::function<QCoro::Task<>(QString)> loadDetails;
    std::function<std::optional<bool>()> listSuccess;
    std::function<int()> listSize; // -1 while the list is null
    std::function<Text()> detailsRecordId;
    // The rows the list holds, each written out; and what the rows' own reader makes of the
    // elements of a list reply, each written out.
    std::function<std::vector<std::string>()> listRows;
    std::function<std::vector<std::string>(const boost::json::value &reply)> rowsOf;
    std::function<const void *()> listIdentity;
    std::function<std::optional<QString>()> currency;
    std::function<void()> drop; // removes the controller from the registry

    std::string detailsPath(const std::string &id) const { return list + "/" + id; }
};

template <class C, class Repo, class L, class D>
Module make(World &world, std::string list, std::string knownId, L C::*listModel, D C::*detailsModel,
            QCoro::Task<> (C::*initialData)(bool), QCoro::Task<> (C::*loadDetails)(QString))
{
    C *c = registerChain<C, Repo>(world);
    Module m;
    m.controller = c;
    m.list = std::move(list);
    m.knownId = std::move(knownId);
    m.initialData = [c, initialData](bool shouldLoad) { return (c->*initialData)(shouldLoad); };
    m.loadDetails = [c, loadDetails](QString id) { return (c->*loadDetails)(std::move(id)); };
    m.listSuccess = [c, listModel] { return (c->*listModel).success; };
    m.listSize = [c, listModel] { return (c->*listModel).data ? int((c->*listModel).data->size()) : -1; };
    m.detailsRecordId = [c, detailsModel] { return (c->*detailsModel).data ? (c->*detailsModel).data->id : Text(); };
    using Item = typename std::remove_cvref_t<decltype(*(std::declval<L>().data))>::value_type;
    auto written = [](const Item &item) { return tk::json::serialize(boost::json::value(tk::json::write(item))); };
    m.listRows = [c, listModel, written] {
        std::vector<std::string> rows;
        if ((c->*listModel).data)
            for (const Item &item : *(c->*listModel).data)
                rows.push_back(written(item));
        return rows;
    };
    m.rowsOf = [written](const boost::json::value &reply) {
        std::vector<std::string> rows;
        for (const boost::json::value &element : reply.at("data").as_array())
            rows.push_back(written(tk::json::read<Item>(element)));
        return rows;
    };
    m.listIdentity = [c, listModel]() -> const void * {
        return (c->*listModel).data ? (c->*listModel).data->identity() : nullptr;
    };
    m.currency = [c]() -> std::optional<QString> {
        if constexpr (std::is_base_of_v<PricedRecordController, C>)
            return c->currencySymbol;
        return std::nullopt;
    };
    m.drop = [] { tk::registry().remove<C>(); };
    return m;
}

// A strict list rejects a number for a text; a lenient one only an element that is not an object.
const std::string kStrictBreaker = R"({"success":true,"message":"x","data":[{"id":5}]})";
const std::string kLenientBreaker = R"({"success":true,"message":"x","data":[5]})";

Module moduleNamed(const QString &name, World &world)
{
    Module m;
    if (name == QLatin1String("ticket")) {
        m = make<TicketController, TicketRepo>(world, "tickets", "3", &TicketController::ticketsModel,
                                               &TicketController::ticketDetailsModel, &TicketController::initialData,
                                               &TicketController::loadTicketDetails);
        m.needsBody = false;
        m.unreadable = kStrictBreaker;
    } else if (name == QLatin1String("project")) {
        m = make<ProjectController, ProjectRepo>(world, "projects", "1", &ProjectController::projectsModel,
                                                 &ProjectController::projectDetailsModel,
                                                 &ProjectController::initialData, &ProjectController::loadProjectDetails);
        m.failurePrefix = QStringLiteral("Failed to load project details: ");
        m.unreadable = kLenientBreaker;
    } else if (name == QLatin1String("contract")) {
        m = make<ContractController, ContractRepo>(world, "contracts", "2", &ContractController::contractsModel,
                                                   &ContractController::contractDetailsModel,
                                                   &ContractController::initialData,
                                                   &ContractController::loadContractDetails);
        m.unreadable = R"({"success":true,"data":[{"contract_value":1500}]})";
    } else if (name == QLatin1String("payment")) {
        m = make<PaymentController, PaymentRepo>(world, "payments", "1", &PaymentController::paymentsModel,
                                                 &PaymentController::paymentDetailsModel,
                                                 &PaymentController::initialData, &PaymentController::loadPaymentDetails);
        m.unreadable = R"({"success":true,"data":[{"amount":250}]})";
    } else if (name == QLatin1String("invoice")) {
        m = make<InvoiceController, InvoiceRepo>(world, "invoices", "1", &InvoiceController::invoicesModel,
                                                 &InvoiceController::invoiceDetailsModel,
                                                 &InvoiceController::initialData, &InvoiceController::loadInvoiceDetails);
        m.failurePrefix = QStringLiteral("Failed to load invoice details: ");
        m.unreadable = kLenientBreaker;
    } else if (name == QLatin1String("estimate")) {
        m = make<EstimateController, EstimateRepo>(world, "estimates", "1", &EstimateController::estimatesModel,
                                                   &EstimateController::estimateDetailsModel,
                                                   &EstimateController::initialData,
                                                   &EstimateController::loadEstimateDetails);
        m.unreadable = kStrictBreaker;
    } else if (name == QLatin1String("proposal")) {
        m = make<ProposalController, ProposalRepo>(world, "proposals", "1", &ProposalController::proposalsModel,
                                                   &ProposalController::proposalDetailsModel,
                                                   &ProposalController::initialData,
                                                   &ProposalController::loadProposalDetails);
        m.unreadable = R"({"success":true,"data":[{"total_views":3}]})";
    } else {
        qFatal("no module %s", qPrintable(name));
    }
    return m;
}

const char *const kModules[] = {"ticket", "project", "contract", "payment", "invoice", "estimate", "proposal"};

} // namespace

class RecordControllersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DataWorld> world;
    Module m;

    void modules()
    {
        QTest::addColumn<QString>("module");
        for (const char *name : kModules)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The module's own list reply, its rows repeated until it is large enough to be read on a
    // worker.
    boost::json::value largeList()
    {
        const ResponseModel fixture = await(world->api->request(UrlContainer::baseUrl() + QString::fromStdString(m.list),
                                                                QStringLiteral("get"), {}, {.passHeader = true}));
        boost::json::value list = tk::json::parse(fixture.responseJson);
        boost::json::array &data = list.as_object().at("data").as_array();
        const boost::json::array one = data;
        while (!one.empty() && boost::json::serialize(data).size() < 300 * 1024)
            for (const boost::json::value &item : one)
                data.push_back(item);
        return list;
    }

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        world->signIn("admin@norvex.example", "Admin@2026");
        QFETCH(QString, module);
        m = moduleNamed(module, *world);
    }
    void cleanup()
    {
        m = {};
        world.reset();
    }

    void startsEmptyAndLoading_data() { modules(); }
    void startsEmptyAndLoading()
    {
        QVERIFY(m.controller->isLoading);
        QCOMPARE(m.listSuccess(), std::optional<bool>());
        QCOMPARE(m.listSize(), -1);
        QVERIFY(!m.detailsRecordId());
        QVERIFY(!m.controller->detailsId);
    }

    void listLoadsWithTheStoredCurrency_data() { modules(); }
    void listLoadsWithTheStoredCurrency()
    {
        await(m.initialData(true));
        QCOMPARE(m.listSuccess(), std::optional<bool>(true));
        QVERIFY(m.listSize() > 0);
        QVERIFY(!m.controller->isLoading);
        QVERIFY(!m.currency()); // none stored
        world->store->setString(QStringLiteral("currency-symbol"), QStringLiteral("Rs."));
        await(m.initialData(true));
        if (QTest::currentDataTag() != QLatin1String("ticket"))
            QCOMPARE(m.currency(), std::optional<QString>(QStringLiteral("Rs.")));
        QVERIFY(takeSnacks().isEmpty());
        QCOMPARE(world->server.requestsTo(m.list).size(), size_t(2));
        QVERIFY(!world->server.requestsTo(m.list).front().header("authorization").empty());
    }

    // A pull-to-refresh keeps the list on screen: the loader is never raised.
    void refreshDoesNotRaiseTheLoader_data() { modules(); }
    void refreshDoesNotRaiseTheLoader()
    {
        QList<bool> seen;
        connect(m.controller, &tk::Controller::changed, this, [&] { seen << m.controller->isLoading; });
        await(m.initialData(true));
        QCOMPARE(seen.first(), true);
        seen.clear();
        await(m.initialData(false));
        QVERIFY(!seen.isEmpty());
        QVERIFY(!seen.contains(true));
    }

    // Any reply text that reads replaces the list, whatever its status; nothing else does. Every
    // load that brought no list the server gave as a success says so, once, in the error snack
    // bar, whether the list stays as it was or shows the server's refusal as no data.
    void aFailedListLoadKeepsTheListAndSaysSo_data() { modules(); }
    void aFailedListLoadKeepsTheListAndSaysSo()
    {
        await(m.initialData(true));
        const int loaded = m.listSize();
        QVERIFY(takeSnacks().isEmpty());
        const std::pair<devserver::ScriptedReply, QString> kept[] = {
            {dropped(), QStringLiteral("No internet connection")},
            {unanswered(reply(200, "{}")), QStringLiteral("Connection timed out. Please check workspace server URL.")},
            {reply(200, "<html>busy</html>"), QStringLiteral("Bad Response Format!")},
            {reply(200, ""), QStringLiteral("Bad Response Format!")},
            {reply(200, m.unreadable), QStringLiteral("Bad Response Format!")},
            {reply(200, std::string(100000, '[') + std::string(100000, ']')), QStringLiteral("Bad Response Format!")},
            {reply(200, R"({"success":true,"message":"\ud800","data":[]})"), QStringLiteral("Bad Response Format!")},
            {reply(200, "{\"success\":true,\"message\":\"\xC3\x28\",\"data\":[]}"), QStringLiteral("Bad Response Format!")},
            {reply(502, "<html>Bad Gateway</html>"), QStringLiteral("Something went wrong")},
        };
        for (const auto &[failure, message] : kept) {
            // Only the reply that never comes is waited for briefly; every other has the whole
            // time a busy machine may take to send and read it.
            world->api->timeoutMs = failure.gate ? 150 : 25000;
            world->server.script(m.list, failure);
            await(m.initialData(false));
            QCOMPARE(m.listSize(), loaded);
            QCOMPARE(m.listSuccess(), std::optional<bool>(true));
            QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: ") + message});
        }

        world->server.script(m.list, reply(500, R"({"success":false,"message":"Server Error"})"));
        await(m.initialData(false));
        QCOMPARE(m.listSuccess(), std::optional<bool>(false));
        QCOMPARE(m.listSize(), -1);
        QVERIFY(!m.controller->isLoading);
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Server Error")});

        world->server.script(m.list, reply(200, R"({"success":false,"message":"Your plan has no access."})"));
        await(m.initialData(false));
        QCOMPARE(m.listSuccess(), std::optional<bool>(false));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Your plan has no access.")});
    }

    void detailsTakeOnlyStatus200_data() { modules(); }
    void detailsTakeOnlyStatus200()
    {
        await(m.loadDetails(QString::fromStdString(m.knownId)));
        QCOMPARE(m.detailsRecordId(), Text(QString::fromStdString(m.knownId)));
        QVERIFY(m.controller->holdsDetailsOf(QString::fromStdString(m.knownId)));
        QVERIFY(takeSnacks().isEmpty());

        const std::string path = m.detailsPath(m.knownId);
        world->server.script(path, reply(404, R"({"success":false,"message":"Record not found."})"));
        await(m.loadDetails(QString::fromStdString(m.knownId)));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Record not found.")});
        QCOMPARE(m.detailsRecordId(), Text(QString::fromStdString(m.knownId)));
        QVERIFY(!m.controller->isLoading);

        world->server.script(path, reply(200, ""));
        await(m.loadDetails(QString::fromStdString(m.knownId)));
        QCOMPARE(snackTexts(takeSnacks()),
                 QStringList{m.needsBody ? QStringLiteral("error: Something went wrong")
                                         : QStringLiteral("error: ") +
                                               (m.failurePrefix.isEmpty() ? QStringLiteral("Bad Response Format!") : m.failurePrefix)});
        QCOMPARE(m.detailsRecordId(), Text(QString::fromStdString(m.knownId)));

        // A refusal with status 200 is no record either.
        world->server.script(path, reply(200, R"({"success":false,"message":"Not yours."})"));
        await(m.loadDetails(QString::fromStdString(m.knownId)));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Not yours.")});
    }

    // A reply that cannot be read keeps the record and says so: some modules say why after
    // their own prefix, the others that the reply could not be read.
    void unreadableDetailsKeepTheRecord_data() { modules(); }
    void unreadableDetailsKeepTheRecord()
    {
        await(m.loadDetails(QString::fromStdString(m.knownId)));
        const std::string path = m.detailsPath(m.knownId);
        for (const std::string &body : {std::string("<html>"), std::string(R"({"success":"yes"})")}) {
            world->server.script(path, reply(200, body));
            await(m.loadDetails(QString::fromStdString(m.knownId)));
            const QList<Snack> shown = takeSnacks();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().kind, QStringLiteral("error"));
            if (m.failurePrefix.isEmpty()) {
                QCOMPARE(shown.first().message, QStringLiteral("Bad Response Format!"));
            } else {
                QVERIFY2(shown.first().message.startsWith(m.failurePrefix), qPrintable(shown.first().message));
                QVERIFY(shown.first().message.size() > m.failurePrefix.size());
            }
            QCOMPARE(m.detailsRecordId(), Text(QString::fromStdString(m.knownId)));
        }
    }

    // A screen opened for another record whose load failed can tell that it holds the earlier
    // one; a failed refresh of the same record keeps it as its own.
    void detailsRememberWhoseTheyAre_data() { modules(); }
    void detailsRememberWhoseTheyAre()
    {
        const QString a = QString::fromStdString(m.knownId);
        await(m.loadDetails(a));
        world->server.script(m.detailsPath("4"), reply(500, R"({"success":false})"));
        await(m.loadDetails(QStringLiteral("4")));
        QVERIFY(!m.controller->holdsDetailsOf(QStringLiteral("4")));
        QVERIFY(m.controller->holdsDetailsOf(a));
        QCOMPARE(m.detailsRecordId(), Text(a));

        world->server.script(m.detailsPath(m.knownId), dropped());
        await(m.loadDetails(a));
        QVERIFY(m.controller->holdsDetailsOf(a));
        QCOMPARE(m.detailsRecordId(), Text(a));

        // A reply that reads with no record still belongs to the id it was asked for.
        world->server.script(m.detailsPath("5"), reply(200, R"({"success":true,"message":"x","data":null})"));
        await(m.loadDetails(QStringLiteral("5")));
        QVERIFY(m.controller->holdsDetailsOf(QStringLiteral("5")));
        QVERIFY(!m.detailsRecordId());
    }

    // Record A is opened and its reply held; record B is opened after it. Whenever A's reply
    // comes (after B's, or before it while B's is still on its way) and whatever it says, it
    // changes nothing: B's screen shows B, with no word of A.
    void theNewestDetailsRequestWins_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("aLast");
        QTest::addColumn<bool>("aRefused");
        for (const char *name : kModules) {
            const QString module = QString::fromLatin1(name);
            QTest::newRow(qPrintable(module + QStringLiteral(", A after B"))) << module << true << false;
            QTest::newRow(qPrintable(module + QStringLiteral(", A before B"))) << module << false << false;
            QTest::newRow(qPrintable(module + QStringLiteral(", A refused after B"))) << module << true << true;
        }
    }
    void theNewestDetailsRequestWins()
    {
        QFETCH(bool, aLast);
        QFETCH(bool, aRefused);
        const QString b = QString::fromStdString(m.knownId);
        const std::string a = "9001";
        // A's reply reads as B's does, under A's own id.
        const ResponseModel real = await(world->api->request(
            UrlContainer::baseUrl() + QString::fromStdString(m.detailsPath(m.knownId)), QStringLiteral("get"), {},
            {.passHeader = true}));
        boost::json::value aRecord = tk::json::parse(real.responseJson);
        aRecord.as_object().at("data").as_object()["id"] = a;
        auto aReply = aRefused ? reply(404, R"({"success":false,"message":"Record not found."})")
                               : reply(200, boost::json::serialize(aRecord));
        aReply.gate = std::make_shared<devserver::ReplyGate>();
        world->server.script(m.detailsPath(a), aReply);
        const auto bGate = std::make_shared<devserver::ReplyGate>();
        if (!aLast) {
            auto bReply = reply(200, real.responseJson.toStdString());
            bReply.gate = bGate;
            world->server.script(m.detailsPath(m.knownId), bReply);
        }
        world->server.clearRequests();

        auto first = m.loadDetails(QString::fromStdString(a));
        QTRY_COMPARE(world->server.requestsTo(m.detailsPath(a)).size(), size_t(1));
        auto second = m.loadDetails(b);
        if (aLast) {
            await(std::move(second));
            QVERIFY(m.controller->holdsDetailsOf(b));
            aReply.gate->open();
            await(std::move(first));
        } else {
            QTRY_COMPARE(world->server.requestsTo(m.detailsPath(m.knownId)).size(), size_t(1));
            aReply.gate->open();
            await(std::move(first));
            QVERIFY(!m.controller->detailsId);
            QVERIFY(!m.detailsRecordId());
            QVERIFY(m.controller->isLoading); // B's loader stays up
            bGate->open();
            await(std::move(second));
        }
        QVERIFY(m.controller->holdsDetailsOf(b));
        QCOMPARE(m.detailsRecordId(), Text(b));
        QVERIFY(!m.controller->isLoading);
        QCOMPARE(snackTexts(takeSnacks()), QStringList());
    }

    // A list asked for twice (the first load, then a pull): the reply to the first, held, comes
    // after or before the second's and changes nothing; the list shows the second.
    void theNewestListRequestWins_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("firstLast");
        for (const char *name : kModules) {
            const QString module = QString::fromLatin1(name);
            QTest::newRow(qPrintable(module + QStringLiteral(", first after second"))) << module << true;
            QTest::newRow(qPrintable(module + QStringLiteral(", first before second"))) << module << false;
        }
    }
    void theNewestListRequestWins()
    {
        QFETCH(bool, firstLast);
        const ResponseModel real = await(world->api->request(UrlContainer::baseUrl() + QString::fromStdString(m.list),
                                                             QStringLiteral("get"), {}, {.passHeader = true}));
        auto first = reply(200, R"({"success":true,"message":"x","data":[]})", 1);
        first.gate = std::make_shared<devserver::ReplyGate>();
        auto second = reply(200, real.responseJson.toStdString(), 1);
        second.gate = std::make_shared<devserver::ReplyGate>();
        world->server.script(m.list, second);
        world->server.script(m.list, first); // the newest script answers first
        world->server.clearRequests();

        auto older = m.initialData(true);
        QTRY_COMPARE(world->server.requestsTo(m.list).size(), size_t(1));
        auto newer = m.initialData(false);
        QTRY_COMPARE(world->server.requestsTo(m.list).size(), size_t(2));
        if (firstLast) {
            second.gate->open();
            await(std::move(newer));
            QVERIFY(m.listSize() > 0);
            first.gate->open();
            await(std::move(older));
        } else {
            first.gate->open();
            await(std::move(older));
            QCOMPARE(m.listSize(), -1);
            second.gate->open();
            await(std::move(newer));
        }
        QVERIFY(m.listSize() > 0);
        QCOMPARE(m.listSuccess(), std::optional<bool>(true));
        QVERIFY(!m.controller->isLoading);
    }

    // A list too large to read on the UI thread is read on a worker and lands whole, and a
    // controller dropped while one is on its way is left alone.
    void largeListsLand_data() { modules(); }
    void largeListsLand()
    {
        const ResponseModel fixture = await(world->api->request(UrlContainer::baseUrl() + QString::fromStdString(m.list),
                                                                QStringLiteral("get"), {}, {.passHeader = true}));
        boost::json::value list = tk::json::parse(fixture.responseJson);
        boost::json::array &data = list.as_object().at("data").as_array();
        QVERIFY(!data.empty());
        const boost::json::array one = data;
        while (boost::json::serialize(data).size() < 300 * 1024)
            for (const boost::json::value &item : one)
                data.push_back(item);
        const int count = int(data.size());
        world->server.script(m.list, reply(200, boost::json::serialize(list)));

        await(m.initialData(true));
        QCOMPARE(m.listSuccess(), std::optional<bool>(true));
        QCOMPARE(m.listSize(), count);
        QVERIFY(!m.controller->isLoading);

        QPointer<QObject> controller = m.controller;
        auto again = m.initialData(false);
        m.drop();
        QTRY_VERIFY(!controller);
        await(std::move(again));
        QVERIFY(takeSnacks().isEmpty());
    }

    // Every row of a large list is the record its reader makes of the element sent, also when
    // a byte-order mark opens the reply.
    void aLargeListHoldsTheRecordsOfItsRows_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("mark");
        for (const char *name : kModules) {
            QTest::newRow(name) << QString::fromLatin1(name) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 after a byte-order mark").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << true;
        }
    }
    void aLargeListHoldsTheRecordsOfItsRows()
    {
        QFETCH(bool, mark);
        const boost::json::value list = largeList();
        world->server.script(m.list, reply(200, (mark ? "\xEF\xBB\xBF" : "") + boost::json::serialize(list)));
        await(m.initialData(true));
        const std::vector<std::string> rows = m.listRows();
        QVERIFY(rows.size() > 10);
        QCOMPARE(rows, m.rowsOf(list));
    }

    // One row the reading refuses, after thousands it takes, fails the whole list: the list
    // shown before stays, row for row.
    void oneUnreadableRowFailsALargeListWhole_data() { modules(); }
    void oneUnreadableRowFailsALargeListWhole()
    {
        await(m.initialData(true));
        const std::vector<std::string> before = m.listRows();
        const void *held = m.listIdentity();
        QVERIFY(!before.empty());
        boost::json::value list = largeList();
        const boost::json::value unreadable = tk::json::parse(m.unreadable);
        list.as_object()["data"].as_array().push_back(unreadable.at("data").as_array().front());
        world->server.script(m.list, reply(200, boost::json::serialize(list)));
        await(m.initialData(false));
        QCOMPARE(m.listIdentity(), held);
        QCOMPARE(m.listRows(), before);
        QCOMPARE(m.listSuccess(), std::optional<bool>(true));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Bad Response Format!")});
    }

    // The registry may drop the controller with its route while a request runs.
    void aControllerDroppedMidRequestIsLeftAlone_data() { modules(); }
    void aControllerDroppedMidRequestIsLeftAlone()
    {
        auto slow = reply(200, R"({"success":true,"data":[]})");
        slow.delayMs = 300;
        world->server.script(m.list, slow);
        world->server.script(m.detailsPath(m.knownId), slow);
        QPointer<QObject> controller = m.controller;
        auto list = m.initialData(true);
        auto details = m.loadDetails(QString::fromStdString(m.knownId));
        m.drop();
        QTRY_VERIFY(!controller);
        await(std::move(list));
        await(std::move(details));
        QVERIFY(takeSnacks().isEmpty());
    }
};

QTEST_MAIN(RecordControllersTest)
#include "test_record_controllers.moc"
