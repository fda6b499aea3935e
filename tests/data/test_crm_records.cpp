// The records of the CRM modules under their reading disciplines: which replies read and which
// fail as a whole, what the lenient reading makes of numbers, where null lists stay null, and
// what the writers put out.

#include "data/model/contract/contracts_model.h"
#include "data/model/estimate/estimates_model.h"
#include "data/model/invoice/invoice_details_model.h"
#include "data/model/invoice/invoices_model.h"
#include "data/model/payment/payments_model.h"
#include "data/model/project/project_details_model.h"
#include "data/model/project/projects_model.h"
#include "data/model/proposal/proposals_model.h"
#include "data/model/registration/registration_response_model.h"
#include "data/model/task/tasks_model.h"
#include "data/model/ticket/ticket_details_model.h"
#include "data/model/ticket/ticket_types_model.h"
#include "data/model/ticket/tickets_model.h"

#include <QTest>
#include <boost/json/serialize.hpp>
#include <functional>
#include <map>

using namespace tk::json;

namespace {

// Wraps `parseAs<R>` in a callable that takes only the reply text and drops the record, so that
// records of any type fit one map under one signature and the caller learns only whether reading
// threw.
template <class R>
std::function<void(const QString &)> reader()
{
    return [](const QString &json) { (void)parseAs<R>(json); };
}

// Every reply record by name.
const std::map<QString, std::function<void(const QString &)>> &readers()
{
    // Built once, on the first call, and shared by every row. The keys are the record names that
    // the `_data` rows give. An unknown name makes `std::map::at` throw `std::out_of_range`, not
    // `ReadError`, so a misspelt row escapes the catch in `wholeReplyReadsOrFails` instead of
    // counting as a reply that failed.
    static const std::map<QString, std::function<void(const QString &)>> all{
        {"TicketsModel", reader<TicketsModel>()},
        {"TicketDetailsModel", reader<TicketDetailsModel>()},
        {"TicketTypesModel", reader<TicketTypesModel>()},
        {"ProjectsModel", reader<ProjectsModel>()},
        {"ProjectDetailsModel", reader<ProjectDetailsModel>()},
        {"TasksModel", reader<TasksModel>()},
        {"ContractsModel", reader<ContractsModel>()},
        {"ContractDetailsModel", reader<ContractDetailsModel>()},
        {"PaymentsModel", reader<PaymentsModel>()},
        {"PaymentDetailsModel", reader<PaymentDetailsModel>()},
        {"InvoicesModel", reader<InvoicesModel>()},
        {"InvoiceDetailsModel", reader<InvoiceDetailsModel>()},
        {"EstimatesModel", reader<EstimatesModel>()},
        {"EstimateDetailsModel", reader<EstimateDetailsModel>()},
        {"ProposalsModel", reader<ProposalsModel>()},
        {"ProposalDetailsModel", reader<ProposalDetailsModel>()},
        {"RegistrationResponseModel", reader<RegistrationResponseModel>()},
    };
    return all;
}

// One text a record holds after reading `json`, by name.
using Pick = std::function<Text(const QString &json)>;
// Each pick reads the whole reply and then goes through `->` and `at(0)`, so its row must hold a
// list or record with at least one element. The ticket type and registration picks make their
// `Text` inside the lambda. For those two the rows expect an absent key to come back as
// `Text("null")`, where the other picks give an empty `Text()`.
const std::map<QString, Pick> &picks()
{
    static const std::map<QString, Pick> all{
        {"project id", [](const QString &j) { return parseAs<ProjectsModel>(j).data->at(0).id; }},
        {"project price", [](const QString &j) { return parseAs<ProjectsModel>(j).data->at(0).price; }},
        {"task status id", [](const QString &j) { return parseAs<TasksModel>(j).data->at(0).statusId; }},
        {"task unread", [](const QString &j) { return parseAs<TasksModel>(j).data->at(0).unread; }},
        {"task parent", [](const QString &j) { return parseAs<TasksModel>(j).data->at(0).parentTaskId; }},
        {"invoice total", [](const QString &j) { return parseAs<InvoicesModel>(j).data->at(0).invoiceTotal; }},
        {"invoice details id", [](const QString &j) { return parseAs<InvoiceDetailsModel>(j).data->id; }},
        {"invoice fbr number",
         [](const QString &j) { return parseAs<InvoiceDetailsModel>(j).data->fbrInvoiceNumber; }},
        {"invoice item total",
         [](const QString &j) { return parseAs<InvoiceDetailsModel>(j).data->items->at(0).total; }},
        {"invoice payment amount",
         [](const QString &j) { return parseAs<InvoiceDetailsModel>(j).data->payments->at(0).amount; }},
        {"ticket type id", [](const QString &j) -> Text { return parseAs<TicketTypesModel>(j).data->at(0).id; }},
        {"project comment parent",
         [](const QString &j) { return parseAs<ProjectDetailsModel>(j).data->comments->at(0).parentCommmentId; }},
        {"registration message",
         [](const QString &j) -> Text { return parseAs<RegistrationResponseModel>(j).message; }},
    };
    return all;
}

// Writes the object as compact JSON, with no spaces and the keys in insertion order, so that the
// writer checks can compare whole strings, key order included.
QString compact(const bj::object &o)
{
    return QString::fromStdString(bj::serialize(o));
}

} // namespace

// A data-driven test class: each `_data` slot fills rows that QtTest runs one by one through the
// slot of the same name, which fetches the columns by name.
class CrmRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Strict records fail the whole reply on one value of the wrong type; lenient ones only
    // on a record that is not an object.
    void wholeReplyReadsOrFails_data()
    {
        // A row names a record in `readers()`, gives the reply text, and says whether reading is
        // expected to finish without a `ReadError`.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("reads");

        // In a ticket list each ticket's id must be text, yet the envelope's own id must be a
        // number. Rows 105 to 108 show the two rules side by side: a number where text is wanted
        // fails, and so does text where a number is wanted.
        QTest::newRow("ticket id as a number") << "TicketsModel" << R"({"success":true,"data":[{"id":5}]})" << false;
        QTest::newRow("ticket id as text") << "TicketsModel" << R"({"success":true,"data":[{"id":"5"}]})" << true;
        QTest::newRow("list id as a number") << "TicketsModel" << R"({"success":true,"id":7})" << true;
        QTest::newRow("list id as text") << "TicketsModel" << R"({"success":true,"id":"7"})" << false;
        // A ticket list whose data is an object fails the reply, while the task list at 129 reads
        // the same shape. A top-level array fails for both because it is no envelope.
        QTest::newRow("ticket data as an object") << "TicketsModel" << R"({"success":true,"data":{}})" << false;
        QTest::newRow("ticket list not an object") << "TicketsModel" << R"([])" << false;
        QTest::newRow("comment files as text")
            << "TicketDetailsModel" << R"({"data":{"comments":[{"files":"a.png"}]}})" << false;
        QTest::newRow("comments as an object") << "TicketDetailsModel" << R"({"data":{"comments":{}}})" << false;
        // Ticket types are mixed: a number id reads, and the pick rows show it read as text, but a
        // number title fails the reply.
        QTest::newRow("ticket type id as a number")
            << "TicketTypesModel" << R"({"data":[{"id":3,"title":"Hardware"}]})" << true;
        QTest::newRow("ticket type title as a number") << "TicketTypesModel" << R"({"data":[{"id":3,"title":4}]})"
                                                       << false;

        // The project list takes `"true"` as text for success, while the project details record
        // fails on both `"true"` and `1`. Only the list is lenient about the envelope.
        QTest::newRow("project list success as text") << "ProjectsModel" << R"({"success":"true"})" << true;
        QTest::newRow("project details success as text") << "ProjectDetailsModel" << R"({"success":"true"})" << false;
        QTest::newRow("project details success as 1") << "ProjectDetailsModel" << R"({"success":1})" << false;
        QTest::newRow("project list id as a number") << "ProjectsModel" << R"({"data":[{"id":17}]})" << true;
        QTest::newRow("project details id as a number") << "ProjectDetailsModel" << R"({"data":{"id":17}})" << false;
        // Even the lenient list fails when an element is not an object. Leniency covers only the
        // values inside a record.
        QTest::newRow("project list item not an object") << "ProjectsModel" << R"({"data":[3]})" << false;
        QTest::newRow("project details data as text") << "ProjectDetailsModel" << R"({"data":"x"})" << false;
        QTest::newRow("project comment files as an object")
            << "ProjectDetailsModel" << R"({"data":{"comments":[{"files":{}}]}})" << false;

        QTest::newRow("task data as an object") << "TasksModel" << R"({"success":true,"data":{"id":1}})" << true;
        QTest::newRow("task not an object") << "TasksModel" << R"({"success":true,"data":["1"]})" << false;

        QTest::newRow("contract value as a number") << "ContractsModel" << R"({"data":[{"contract_value":1500}]})"
                                                    << false;
        QTest::newRow("contract files as an array") << "ContractsModel" << R"({"data":[{"files":[]}]})" << false;
        QTest::newRow("contract meta data as an object") << "ContractDetailsModel" << R"({"data":{"meta_data":{}}})"
                                                         << false;
        // A null data list reads for contracts, strict though they are. Null counts as no list,
        // not as a value of the wrong type.
        QTest::newRow("contract data null") << "ContractsModel" << R"({"success":true,"data":null})" << true;

        QTest::newRow("payment amount as a number") << "PaymentsModel" << R"({"data":[{"amount":250}]})" << false;
        QTest::newRow("payment details message as a number") << "PaymentDetailsModel" << R"({"message":404})"
                                                             << false;

        // The invoice list takes `1` for success, while the invoice details envelope fails on text
        // for success and on a number for its message.
        QTest::newRow("invoice list success as 1") << "InvoicesModel" << R"({"success":1,"data":[]})" << true;
        QTest::newRow("invoice details success as text") << "InvoiceDetailsModel" << R"({"success":"true"})" << false;
        QTest::newRow("invoice details message as a number") << "InvoiceDetailsModel" << R"({"message":5})" << false;
        // Inside invoice details no value type fails: a number id, a files array, an items object
        // and a numeric payments value all read. What `items` becomes when it is an object is
        // checked in `nullAndEmptyLists`.
        QTest::newRow("invoice details values of any type")
            << "InvoiceDetailsModel" << R"({"success":true,"data":{"id":17,"files":[],"items":{},"payments":3}})"
            << true;
        QTest::newRow("invoice details data null") << "InvoiceDetailsModel" << R"({"success":true,"data":null})"
                                                   << true;
        // The details data must be an object or null. An array there fails, and so does an item
        // that is not an object.
        QTest::newRow("invoice details data as an array") << "InvoiceDetailsModel" << R"({"data":[]})" << false;
        QTest::newRow("invoice item not an object") << "InvoiceDetailsModel" << R"({"data":{"items":[1]}})" << false;

        // The second element is the bad one, yet the whole reply fails. A good element read
        // earlier does not save the reply.
        QTest::newRow("estimate id as a number") << "EstimatesModel" << R"({"data":[{"id":"1"},{"id":17}]})" << false;
        QTest::newRow("estimate data as an object") << "EstimatesModel" << R"({"data":{}})" << false;
        // Data that is absent reads for estimates, whereas data that is an object, in the row
        // above, fails.
        QTest::newRow("estimate data absent") << "EstimatesModel" << R"({"success":true})" << true;
        QTest::newRow("estimate value as a number") << "EstimateDetailsModel"
                                                    << R"({"data":{"estimate_value":1500}})" << false;
        QTest::newRow("estimate item quantity as a number")
            << "EstimateDetailsModel" << R"({"data":{"items":[{"quantity":2}]}})" << false;

        QTest::newRow("proposal views as a number") << "ProposalsModel" << R"({"data":[{"total_views":3}]})"
                                                    << false;
        QTest::newRow("proposal items as an object") << "ProposalDetailsModel" << R"({"data":{"items":{}}})"
                                                     << false;

        QTest::newRow("registration success as text") << "RegistrationResponseModel" << R"({"success":"false"})"
                                                      << false;
        // Text that is not JSON is expected to come out as a `ReadError` as well, so the test
        // counts it as a failed read rather than letting another exception escape.
        QTest::newRow("registration not JSON") << "RegistrationResponseModel" << "<html>" << false;
    }
    void wholeReplyReadsOrFails()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(bool, reads);
        // Starts as read. Only `ReadError` clears it, so any other exception propagates out of the
        // test function.
        bool didRead = true;
        try {
            readers().at(record)(json);
        } catch (const ReadError &) {
            didRead = false;
        }
        QCOMPARE(didRead, reads);
    }

    // What a record holds: the lenient text of numbers and booleans, and the keys that need care.
    void valuesAsRead_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("json");
        QTest::addColumn<Text>("value");

        // The lenient records turn numbers and booleans into text. In the project list `17`
        // becomes `"17"`, though the project details record fails on the same number (row 123).
        QTest::newRow("project id 17") << "project id" << R"({"data":[{"id":17}]})" << Text("17");
        QTest::newRow("project price 1250.5") << "project price" << R"({"data":[{"price":1250.5}]})" << Text("1250.5");
        // A JSON null gives an empty `Text()`. This is a different value from the `Text("null")`
        // that some picks give for an absent key.
        QTest::newRow("project price null") << "project price" << R"({"data":[{"price":null}]})" << Text();
        QTest::newRow("task status id 3") << "task status id" << R"({"data":[{"status_id":3}]})" << Text("3");
        QTest::newRow("task unread false") << "task unread" << R"({"data":[{"unread":false}]})" << Text("false");
        QTest::newRow("task without parent") << "task parent" << R"({"data":[{}]})" << Text();
        QTest::newRow("invoice total 1500.5") << "invoice total" << R"({"data":[{"invoice_total":1500.5}]})"
                                              << Text("1500.5");
        // A number's text is not kept as written when a double holds it. `1500.00` comes back as
        // `"1500.0"` and `10.50` as `"10.5"`, while a whole number without a point, such as `400`,
        // stays `"400"`. Text is always kept verbatim, so `"1500.00"` stays `"1500.00"`.
        QTest::newRow("invoice total 1500.00") << "invoice total" << R"({"data":[{"invoice_total":1500.00}]})"
                                               << Text("1500.0");
        QTest::newRow("invoice total text 1500.00") << "invoice total" << R"({"data":[{"invoice_total":"1500.00"}]})"
                                                    << Text("1500.00");
        // More digits than a double holds: as written, as a text would be.
        QTest::newRow("invoice total of 40 digits")
            << "invoice total" << R"({"data":[{"invoice_total":1234567890123456789012345678901234567890.0}]})"
            << Text("1234567890123456789012345678901234567890.0");
        // `123456789012345.675` has 18 significant digits, more than a double keeps apart, so per
        // the rule above it is kept as written.
        QTest::newRow("item total of 18 digits") << "invoice item total"
                                                 << R"({"data":{"items":[{"total":123456789012345.675}]}})"
                                                 << Text("123456789012345.675");
        // Unlike project details (row 123), invoice details read a number id, `17`, as `"17"`. The
        // fiscal number `123456` reads the same way.
        QTest::newRow("invoice details id 17") << "invoice details id" << R"({"data":{"id":17}})" << Text("17");
        QTest::newRow("fbr number 123456") << "invoice fbr number" << R"({"data":{"fbr_invoice_number":123456}})"
                                           << Text("123456");
        QTest::newRow("item total number") << "invoice item total" << R"({"data":{"items":[{"total":10.50}]}})"
                                           << Text("10.5");
        QTest::newRow("payment amount number") << "invoice payment amount"
                                               << R"({"data":{"payments":[{"amount":400}]}})" << Text("400");
        QTest::newRow("ticket type id 3") << "ticket type id" << R"({"data":[{"id":3,"title":"Hardware"}]})"
                                          << Text("3");
        // With no id key the ticket type pick gives `"null"`, not the empty `Text()` that the
        // project price gives for a null value.
        QTest::newRow("ticket type without id") << "ticket type id" << R"({"data":[{"title":"Hardware"}]})"
                                                << Text("null");
        // The field reads only the key spelt with three m's. A reply that uses the usual two-m
        // spelling leaves the field empty, as the next row shows.
        QTest::newRow("parent comment, three m's")
            << "project comment parent" << R"({"data":{"comments":[{"parent_commment_id":"4"}]}})" << Text("4");
        QTest::newRow("parent comment, two m's")
            << "project comment parent" << R"({"data":{"comments":[{"parent_comment_id":"4"}]}})" << Text();
        QTest::newRow("registration without message") << "registration message" << R"({"success":false})"
                                                      << Text("null");
    }
    void valuesAsRead()
    {
        QFETCH(QString, pick);
        QFETCH(QString, json);
        QFETCH(Text, value);
        QCOMPARE(picks().at(pick)(json), value);
    }

    // Null, absent and empty lists stay apart: an empty list is a list.
    void nullAndEmptyLists()
    {
        // Puts the row's fragment after `"id":"1"` in the first comment. An empty fragment leaves
        // `files` absent, so the three checks below cover an absent key, null and an empty array.
        const auto comment = [](const char *files) {
            return parseAs<TicketDetailsModel>(
                       QStringLiteral(R"({"data":{"comments":[{"id":"1"%1}]}})").arg(QLatin1String(files)))
                .data->comments->at(0)
                .files;
        };
        // Absent and null both give a disengaged optional. Only `[]` gives an engaged list, of
        // size 0.
        QVERIFY(!comment(""));
        QVERIFY(!comment(R"(,"files":null)"));
        QCOMPARE(comment(R"(,"files":[])")->size(), 0);

        // Here the fragment is the whole body of the data object, so `""` yields `{"data":{}}`.
        const auto items = [](const char *value) {
            return parseAs<InvoiceDetailsModel>(QStringLiteral(R"({"data":{%1}})").arg(QLatin1String(value)))
                .data->items;
        };
        QVERIFY(!items(""));
        QVERIFY(!items(R"("items":null)"));
        // Items given as an object read without error, as row 146 showed, but leave no list rather
        // than a list of one.
        QVERIFY(!items(R"("items":{"total":"1"})"));
        QCOMPARE(items(R"("items":[])")->size(), 0);

        // In the invoice and project lists, data that is an object leaves the list null instead of
        // failing, unlike the ticket list at row 109.
        QVERIFY(!parseAs<InvoicesModel>(QStringLiteral(R"({"success":true,"data":{}})")).data);
        QVERIFY(!parseAs<ProjectsModel>(QStringLiteral(R"({"success":true,"data":{"id":"1"}})")).data);
        QCOMPARE(parseAs<TicketsModel>(QStringLiteral(R"({"success":true,"data":[]})")).data->size(), 0);
        QVERIFY(!parseAs<TicketsModel>(QStringLiteral(R"({"success":true})")).data);
        QCOMPARE(parseAs<ProjectDetailsModel>(QStringLiteral(R"({"data":{"comments":[]}})")).data->comments->size(), 0);
        QVERIFY(!parseAs<InvoiceDetailsModel>(QStringLiteral(R"({"success":true,"data":null})")).data);
        // A lenient envelope says false for anything but the boolean true, a strict one null.
        QCOMPARE(parseAs<InvoicesModel>(QStringLiteral("{}")).success, std::optional<bool>(false));
        // Invoice details keep success empty when it is absent, where the invoice list above says
        // false.
        QCOMPARE(parseAs<InvoiceDetailsModel>(QStringLiteral("{}")).success, std::optional<bool>());
    }

    // Writers put the keys in reading order, and the nested lists and records only where the
    // rules say.
    void writers()
    {
        // Only the id is set. The writer still puts out every other key as null, `files` included,
        // in the order the prefix below checks. `startsWith` is used because more keys follow
        // `is_note`.
        TicketDetailsComment comment;
        comment.id = QStringLiteral("1");
        const QString commentText = compact(write(comment));
        QVERIFY(commentText.startsWith(
            QStringLiteral(R"({"id":"1","created_by":null,"created_at":null,"description":null,"ticket_id":null,"files":null,"is_note":null)")));

        TicketDetails ticket;
        // A default ticket writes 26 keys, from `id` first to `requested_by_name` last. The
        // `comments` key depends on whether the list is engaged, not on whether it is empty: an
        // engaged empty list at 285 brings it in.
        const bj::object ticketObject = write(ticket);
        QCOMPARE(ticketObject.size(), size_t(26)); // no "comments" while there are none
        QCOMPARE(QString::fromStdString(std::string(ticketObject.begin()->key())), QStringLiteral("id"));
        QCOMPARE(QString::fromStdString(std::string((ticketObject.end() - 1)->key())), QStringLiteral("requested_by_name"));
        ticket.comments = QList<TicketDetailsComment>{};
        QVERIFY(write(ticket).contains("comments"));

        // Setting the fiscal number and the QR text does not add their keys. The expected 58 keys
        // hold no `fbr_invoice_number` and, while the lists are null, no `items`.
        InvoiceDetails invoice;
        invoice.fbrInvoiceNumber = QStringLiteral("118204");
        invoice.fbrQrSvg = QStringLiteral("<svg/>");
        const bj::object invoiceObject = write(invoice);
        QCOMPARE(invoiceObject.size(), size_t(58)); // no fiscal keys, no null lists
        QVERIFY(!invoiceObject.contains("fbr_invoice_number") && !invoiceObject.contains("items"));
        // With both lists engaged, even empty, they are written last, `items` and then `payments`.
        invoice.items = QList<InvoiceItem>{};
        invoice.payments = QList<InvoiceDetailsPayment>{};
        const bj::object withLists = write(invoice);
        QCOMPARE(QString::fromStdString(std::string((withLists.end() - 2)->key())), QStringLiteral("items"));
        QCOMPARE(QString::fromStdString(std::string((withLists.end() - 1)->key())), QStringLiteral("payments"));

        // The writer uses the same three-m key that the reader takes. A comment's `files` is
        // written as null rather than left out.
        ProjectDetailsComment projectComment;
        projectComment.parentCommmentId = QStringLiteral("4");
        const bj::object pc = write(projectComment);
        QCOMPARE(pc.at("parent_commment_id").as_string(), "4");
        QVERIFY(pc.at("files").is_null());

        // A ticket type id reads from a number, yet the writer puts it out as text, `"3"`, with
        // the unset title as null.
        TicketType type;
        type.id = QStringLiteral("3");
        QCOMPARE(compact(write(type)), QStringLiteral(R"({"id":"3","title":null})"));

        // Envelopes write "data" only when there is some.
        QCOMPARE(compact(write(ContractsModel{})), QStringLiteral(R"({"success":null,"message":null})"));
        // The list envelope writes its id as a number, after `success` and `message`, and leaves
        // out `data` while it is null.
        TicketsModel list;
        list.id = 7;
        QCOMPARE(compact(write(list)), QStringLiteral(R"({"success":null,"message":null,"id":7})"));
    }
};

// `QTEST_MAIN` supplies `main()`, which runs every private slot of the class. The `.moc` include
// below is needed because a `Q_OBJECT` class is declared in this `.cpp`.
QTEST_MAIN(CrmRecordsTest)
#include "test_crm_records.moc"
