// The amounts the invoice, estimate and proposal details screens show, worked out exactly from
// the held record: the subtotal of the line totals, the tax rows and the balance due.

#include "data/controller/estimate/estimate_controller.h"
#include "data/controller/invoice/invoice_controller.h"
#include "data/controller/proposal/proposal_controller.h"
#include "data/data_test_support.h"

#include <QTest>
#include <memory>

using namespace testing;

namespace {

// The details reply of record 5 with `items` (a JSON array text, or "" for no "items" key).
std::string detailsWith(const QString &items, const char *extra = "")
{
    // The data object is left open here so that items and any extra fields land inside it next to
    // "id"; the two closing braces added on return close data and then the outer reply.
    std::string body = R"({"success":true,"message":"ok","data":{"id":"5")";
    // An empty items text, as QString() also is, leaves the "items" key out entirely, unlike "[]",
    // which sends an empty list. The tests expect "0" for both.
    if (!items.isEmpty())
        body += R"(,"items":)" + items.toStdString();
    // Extra fields are appended after the last member, so the caller has to start them with a
    // comma; the balance test prepends one.
    body += extra;
    return body + "}}";
}

// Builds the JSON array text of the lines, each titled "x". The marker "<absent>" gives a line
// with no "total" key, and any other text goes in verbatim as a string. For example, {"10.50","4"}
// gives [{"title":"x","total":"10.50"},{"title":"x","total":"4"}], and no totals give "[]".
QString itemsOf(const QStringList &totals)
{
    QStringList items;
    for (const QString &t : totals)
        items << (t == QLatin1String("<absent>") ? QStringLiteral(R"({"title":"x"})")
                                                 : QStringLiteral(R"({"title":"x","total":"%1"})").arg(t));
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Loads record 5 of `module` with the scripted reply and gives its controller.
LineItemsController *loaded(World &world, const QString &module, const std::string &body)
{
    // The path is the module name plus "s/5", such as "invoices/5". It is scripted before the
    // controller is registered and loaded, so the first details request already gets this reply.
    const std::string path = module.toStdString() + "s/5";
    world.server.script(path, reply(200, body));
    // Any module other than "invoice" or "estimate" falls through to the proposal controller.
    if (module == QLatin1String("invoice")) {
        auto *c = registerChain<InvoiceController, InvoiceRepo>(world);
        await(c->loadInvoiceDetails(QStringLiteral("5")));
        return c;
    }
    if (module == QLatin1String("estimate")) {
        auto *c = registerChain<EstimateController, EstimateRepo>(world);
        await(c->loadEstimateDetails(QStringLiteral("5")));
        return c;
    }
    auto *c = registerChain<ProposalController, ProposalRepo>(world);
    await(c->loadProposalDetails(QStringLiteral("5")));
    return c;
}

const char *const kModules[] = {"invoice", "estimate", "proposal"};

} // namespace

// Each test function gets a fresh DataWorld from init and drops it in cleanup, so scripted replies
// and registered controllers do not carry over from one row to the next.
class LineAmountsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

private slots:
    void init() { world = std::make_unique<DataWorld>(); }
    void cleanup() { world.reset(); }

    // Each case runs under all three modules, plus one row per module with no "items" key.
    // Expected subtotals drop trailing zeros ("21", not "21.00"). A total that does not read as a
    // plain number, such as "1,500.00" or "Rs. 500", adds 0 rather than failing the sum, and
    // "1.5e3" reads as 1500.
    void subtotalIsTheExactSumOfTheLineTotals_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("items"); // "" for a reply without "items"
        QTest::addColumn<QString>("subtotal");
        const struct {
            const char *name;
            QStringList totals;
            const char *subtotal;
        } cases[] = {
            {"10.50 + 10.50", {"10.50", "10.50"}, "21"},
            {"99.49 + 0.49", {"99.49", "0.49"}, "99.98"},
            {"a negative line", {"10", "-2.5"}, "7.5"},
            {"thousands separator counts 0", {"1,500.00", "12"}, "12"},
            {"empty total counts 0", {"", "3.25"}, "3.25"},
            {"absent total counts 0", {"<absent>", "4"}, "4"},
            {"exponent", {"1.5e3"}, "1500"},
            {"currency sign counts 0", {"Rs. 500"}, "0"},
            {"no lines", {}, "0"},
        };
        for (const char *module : kModules) {
            for (const auto &c : cases)
                QTest::addRow("%s: %s", module, c.name) << module << itemsOf(c.totals) << c.subtotal;
            QTest::addRow("%s: no item list", module) << module << QString() << "0";
        }
        // Only the invoice controller is checked with an object in place of the list; the subtotal
        // falls back to "0".
        QTest::newRow("invoice: items not a list") << "invoice" << R"({"total":"5"})" << "0";
        // JSON numbers count as totals too: 10.5 + 10.50 gives "21".
        QTest::newRow("invoice: totals as numbers") << "invoice" << R"([{"total":10.5},{"total":10.50}])" << "21";
    }
    void subtotalIsTheExactSumOfTheLineTotals()
    {
        QFETCH(QString, module);
        QFETCH(QString, items);
        QFETCH(QString, subtotal);
        // Checking holdsDetailsOf first makes sure the load took, so a "0" subtotal cannot come
        // from a failed load.
        LineItemsController *c = loaded(*world, module, detailsWith(items));
        QVERIFY(c->holdsDetailsOf(QStringLiteral("5")));
        QCOMPARE(c->subtotalText(), subtotal);
    }

    // The tax is total × percentage / 100, for example 1234 × 16 / 100 = 197.44 and 99.98 × 16 /
    // 100 = 15.9968. Unlike the subtotal, whole amounts are expected with one decimal place, as in
    // "240.0" and "0.0".
    void taxRowsAreExact_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<QString>("tax");
        const struct {
            const char *total, *percentage, *tax;
        } cases[] = {
            {"1500", "16", "240.0"}, {"1234", "16", "197.44"}, {"21", "10", "2.1"},
            {"1500", "0", "0.0"},    {"1000", "7.5", "75.0"},  {"99.98", "16", "15.9968"},
        };
        for (const char *module : kModules)
            for (const auto &c : cases)
                QTest::addRow("%s: %s at %s", module, c.total, c.percentage) << module << c.total << c.percentage << c.tax;
    }
    void taxRowsAreExact()
    {
        QFETCH(QString, module);
        QFETCH(QString, total);
        QFETCH(QString, percentage);
        QFETCH(QString, tax);
        // With a single line the subtotal equals that line's total, and taxAmountText takes the
        // percentage as text.
        LineItemsController *c = loaded(*world, module, detailsWith(itemsOf({total})));
        QCOMPARE(c->taxAmountText(percentage), tax);
    }

    // The balance is invoice_value minus payment_received, written with as many decimals as the
    // more precise operand: "1500.00" − 400 gives "1100.00", and 1500 − "0.125" gives "1499.875".
    // "0.3" − "0.1" must give exactly "0.2", so binary floating point would fail that row. A null
    // expected balance means nullopt.
    void balanceDueIsValueMinusPaid_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("balance"); // null: no balance
        QTest::newRow("1500 minus 400") << R"("invoice_value":"1500","payment_received":"400")" << "1100";
        QTest::newRow("written with decimals") << R"("invoice_value":"1500.00","payment_received":"400.00")" << "1100.00";
        QTest::newRow("decimals on one side") << R"("invoice_value":"1500.00","payment_received":400)" << "1100.00";
        QTest::newRow("the paid amount more precise") << R"("invoice_value":"1500","payment_received":"0.125")"
                                                      << "1499.875";
        QTest::newRow("JSON numbers") << R"("invoice_value":1500.0,"payment_received":400)" << "1100.0";
        QTest::newRow("an exponent") << R"("invoice_value":"1.5e3","payment_received":"400")" << "1100";
        // No balance can be told without both amounts: never the payments shown as a credit.
        QTest::newRow("no value") << R"("payment_received":"400.00")" << QString();
        QTest::newRow("a null value") << R"("invoice_value":null,"payment_received":"400")" << QString();
        QTest::newRow("an empty value") << R"("invoice_value":"","payment_received":"400")" << QString();
        QTest::newRow("a value that does not read") << R"("invoice_value":"Rs. 1,500.00","payment_received":"400")"
                                                    << QString();
        QTest::newRow("a value of another type") << R"("invoice_value":true,"payment_received":"400")" << QString();
        QTest::newRow("a paid amount that does not read") << R"("invoice_value":"1500","payment_received":"Rs. 400")"
                                                          << QString();
        QTest::newRow("nothing paid") << R"("invoice_value":"1500","payment_received":"0")" << "1500";
        // An overpayment is not clamped at zero; it shows as a negative balance.
        QTest::newRow("overpaid") << R"("invoice_value":"400","payment_received":"1500")" << "-1100";
        QTest::newRow("fractions") << R"("invoice_value":"1500.5","payment_received":"0.25")" << "1500.25";
        QTest::newRow("binary trap") << R"("invoice_value":"0.3","payment_received":"0.1")" << "0.2";
    }
    void balanceDueIsValueMinusPaid()
    {
        QFETCH(QString, fields);
        QFETCH(QString, balance);
        // The leading comma lets the fields follow "id" inside the data object.
        const std::string extra = "," + fields.toStdString();
        // Passing {} leaves "items" out. loaded returns the InvoiceController for "invoice", which
        // is why the static_cast matches the object.
        auto *c = static_cast<InvoiceController *>(loaded(*world, QStringLiteral("invoice"), detailsWith({}, extra.c_str())));
        // The null column row maps to nullopt, and every other row to its text.
        QCOMPARE(c->balanceDueText(), balance.isNull() ? std::nullopt : std::optional<QString>(balance));
    }

    // The subtotal always belongs to the record held: a failed refresh keeps both.
    void aFailedRefreshKeepsTheSubtotal_data()
    {
        QTest::addColumn<QString>("module");
        for (const char *module : kModules)
            QTest::newRow(module) << module;
    }
    void aFailedRefreshKeepsTheSubtotal()
    {
        QFETCH(QString, module);
        LineItemsController *c = loaded(*world, module, detailsWith(itemsOf({"10.50", "10.50"})));
        QCOMPARE(c->subtotalText(), QStringLiteral("21"));
        // The same path now drops the connection, and the reload goes through whichever controller
        // type qobject_cast finds.
        world->server.script(module.toStdString() + "s/5", dropped());
        if (auto *i = qobject_cast<InvoiceController *>(c))
            await(i->loadInvoiceDetails(QStringLiteral("5")));
        else if (auto *e = qobject_cast<EstimateController *>(c))
            await(e->loadEstimateDetails(QStringLiteral("5")));
        else
            await(static_cast<ProposalController *>(c)->loadProposalDetails(QStringLiteral("5")));
        // The failed refresh must leave record 5 held and its subtotal unchanged.
        QVERIFY(c->holdsDetailsOf(QStringLiteral("5")));
        QCOMPARE(c->subtotalText(), QStringLiteral("21"));
    }
};

QTEST_MAIN(LineAmountsTest)
#include "test_line_amounts.moc"
