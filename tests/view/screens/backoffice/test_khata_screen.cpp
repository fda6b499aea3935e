// The party ledger against the local server: which party it asks for, the party card, the
// tiles and the statement exactly as sent, and a ledger that could not be loaded never shown
// as an empty one.

#include "backoffice_fixture.h"

#include "view/screens/khata/khata_screen.h"

using backoffice::Fixture;
using backoffice::rowTexts;
using testing::reply;

namespace {

// Wraps a ledger fragment in a successful reply envelope, so ledger("{}") gives {"success": true,
// "data": {}}. The fragment is pasted in as it is, so it must already be JSON for the reply to
// decode.
std::string ledger(const std::string &data)
{
    return R"({"success": true, "data": )" + data + "}";
}

} // namespace

// Each slot builds its own Fixture, so every case starts from the server's demo data plus only the
// scripts it adds itself.
class KhataScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The screen reads its party from the route argument: a whole number, or digits in a string,
    // picks that party. No argument, or a fraction such as 4.5, falls back to party 1.
    void theRouteArgumentIsThePartyId_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<std::string>("path");
        QTest::newRow("no argument: party 1") << QVariant() << std::string("reports/party_khata/1");
        QTest::newRow("party 3") << QVariant(3) << std::string("reports/party_khata/3");
        QTest::newRow("party 7 as digits") << QVariant(QStringLiteral("7")) << std::string("reports/party_khata/7");
        QTest::newRow("a fraction: party 1") << QVariant(4.5) << std::string("reports/party_khata/1");
    }
    // Only one request may reach the path, because a second one would mean the screen asked twice.
    // That request must also carry a bearer token.
    void theRouteArgumentIsThePartyId()
    {
        QFETCH(QVariant, argument);
        QFETCH(std::string, path);
        Fixture f;
        // The test stops at the next check if openLoaded gives back no screen.
        KhataScreen *screen = f.openLoaded<KhataScreen>(RouteHelper::khataScreen, argument);
        QVERIFY(screen);
        QCOMPARE(f.world.server.requestsTo(path).size(), size_t(1));
        QVERIFY(f.world.server.requestsTo(path).front().header("authorization").starts_with("Bearer "));
    }

    // No script is set here, so the screen shows the server's demo party and its full statement.
    void theDemoPartysLedger()
    {
        Fixture f;
        KhataScreen *screen = f.openLoaded<KhataScreen>(RouteHelper::khataScreen);
        QVERIFY(screen);
        // rowTexts turns each list row into one comma-joined string, as the expected texts below
        // show. Row 0 is the party card, row 1 the summary tiles, row 2 the heading, and the
        // statement entries start at row 3.
        const QStringList rows = rowTexts(screen->page()->list());
        QCOMPARE(rows.value(0), QStringLiteral("Al-Noor General Store, Phone: +92 42 3588 1200, "
                                               "Address: Shop 12, Anarkali Bazaar, Lahore, NTN/STRN: 4417721-9"));
        // Only the prefix is checked, because the totals depend on the demo data.
        QVERIFY2(rows.value(1).startsWith(QStringLiteral("Total Invoiced Rs. ")), qPrintable(rows.value(1)));
        QCOMPARE(rows.value(2), QStringLiteral("Transaction Ledger"));
        // More than 50 rows means the demo statement has dozens of entries under the three header
        // rows.
        QVERIFY(rows.size() > 50); // a long statement, one row each
        // The first entry is checked for a signed amount and a running balance, not for its exact
        // figures.
        QVERIFY2(rows.value(3).contains(QStringLiteral(", + Rs. ")) && rows.value(3).contains(QStringLiteral("Bal: Rs. ")),
                 qPrintable(rows.value(3)));
    }

    // Each row pairs a data object with the complete list of rows it must produce, so an extra or
    // missing row fails.
    void theLedgerIsShownAsSent_data()
    {
        QTest::addColumn<std::string>("data");
        QTest::addColumn<QStringList>("rows");
        // A missing name falls back to "Walk-in Customer". The empty phone and the null tax number
        // are left off the card. With no summary there is no tiles row, and an empty statement
        // gives the placeholder row.
        QTest::newRow("a party without a name or phone")
            << std::string(R"({"party": {"phone": "", "address": "Hall Road", "ntn_vat": null}, "statement": []})")
            << QStringList{"Walk-in Customer, Address: Hall Road", "Transaction Ledger", "No ledger entries recorded yet."};
        // The summary's currency replaces "Rs." in the tiles and in every entry. Each amount keeps
        // its sent form: 1500 stays 1500, "0.00" stays 0.00, and 1500.5 is not padded to two
        // places.
        QTest::newRow("the summary's currency everywhere")
            << std::string(R"({"summary": {"total_debit": 1500, "total_credit": "0.00", "net_balance_due": 1500.5,
                "currency": "PKR"}, "statement": [{"type": "invoice", "description": "Sale", "date": "2026-03-01",
                "debit": 1500, "credit": 0, "running_balance": 1500}]})")
            << QStringList{"Total Invoiced PKR 1500, Total Received PKR 0.00, Net Balance PKR 1500.5",
                           "Transaction Ledger", "Sale, 2026-03-01, + PKR 1500, Bal: PKR 1500"};
        // Only the exact type "invoice" shows its debit with "+". "receipt", a missing type and
        // "INVOICE" in another case all show the credit with "-". A missing description shows "-",
        // and a missing date leaves out that part.
        QTest::newRow("receipts of any other type or none")
            << std::string(R"({"statement": [{"type": "receipt", "description": "Cash", "date": "2026-03-02",
                "debit": 0, "credit": "200.00", "running_balance": "1300.00"},
                {"credit": 50, "running_balance": 1250}, {"type": "INVOICE", "credit": 1, "running_balance": 1249}]})")
            << QStringList{"Transaction Ledger", "Cash, 2026-03-02, - Rs. 200.00, Bal: Rs. 1300.00",
                           "-, - Rs. 50, Bal: Rs. 1250", "-, - Rs. 1, Bal: Rs. 1249"};
        // Numbers are shown as written in the JSON, not re-formatted from a parsed value. So
        // 1500.00 keeps its cents and 1.4005e3 stays in exponent form.
        QTest::newRow("amounts that are numbers with their cents")
            << std::string(R"({"summary": {"total_debit": 1500.00, "total_credit": 99.50, "net_balance_due": 1400.50},
                "statement": [{"type": "invoice", "description": "Sale", "date": "2026-03-01", "debit": 1500.00,
                "credit": 0.00, "running_balance": 1500.00}, {"type": "receipt", "description": "Cash",
                "date": "2026-03-02", "debit": 0, "credit": 99.50, "running_balance": 1.4005e3}]})")
            << QStringList{"Total Invoiced Rs. 1500.00, Total Received Rs. 99.50, Net Balance Rs. 1400.50",
                           "Transaction Ledger", "Sale, 2026-03-01, + Rs. 1500.00, Bal: Rs. 1500.00",
                           "Cash, 2026-03-02, - Rs. 99.50, Bal: Rs. 1.4005e3"};
        // A missing statement counts as an empty one, not as a failed load, so the placeholder row
        // appears under the tiles.
        QTest::newRow("no statement at all")
            << std::string(R"({"summary": {"total_debit": "0.00", "total_credit": "0.00", "net_balance_due": "0.00"}})")
            << QStringList{"Total Invoiced Rs. 0.00, Total Received Rs. 0.00, Net Balance Rs. 0.00",
                           "Transaction Ledger", "No ledger entries recorded yet."};
    }
    void theLedgerIsShownAsSent()
    {
        QFETCH(std::string, data);
        QFETCH(QStringList, rows);
        Fixture f;
        // This script takes the place of the demo reply for party 1, which is what the screen asks
        // for with no argument.
        f.world.server.script("reports/party_khata/1", reply(200, ledger(data)));
        KhataScreen *screen = f.openLoaded<KhataScreen>(RouteHelper::khataScreen);
        QVERIFY(screen);
        QCOMPARE(rowTexts(screen->page()->list()), rows);
    }

    // A ledger too long to decode on the UI thread is decoded by its request on a worker, and
    // shows as sent all the same.
    void aLongLedgerShowsAsSent()
    {
        // The separator goes before every entry except the first (i is 0 only there), so the 4000
        // entries join into a valid JSON array.
        std::string lines;
        for (int i = 0; i < 4000; ++i)
            lines += std::string(i ? "," : "") + "{\"type\": \"invoice\", \"description\": \"Sale " + std::to_string(i) +
                     "\", \"date\": \"2026-03-01\", \"debit\": 99.50, \"credit\": 0, \"running_balance\": 1500.00}";
        Fixture f;
        f.world.server.script("reports/party_khata/1", reply(200, ledger("{\"statement\": [" + lines + "]}")));
        KhataScreen *screen = f.openLoaded<KhataScreen>(RouteHelper::khataScreen);
        QVERIFY(screen);
        const QStringList rows = rowTexts(screen->page()->list());
        // 4000 entries plus the heading make 4001 rows. There is no party or summary in the data,
        // so there is no card or tiles row.
        QCOMPARE(rows.size(), 4001);
        // Row 4000 is entry 3999, which shows the order is kept through decoding off the UI
        // thread.
        QCOMPARE(rows.value(4000), QStringLiteral("Sale 3999, 2026-03-01, + Rs. 99.50, Bal: Rs. 1500.00"));
    }

    // Each row is one way a first load can fail: an HTTP error, a refusal, a reply without data, a
    // body that is not JSON, and a party field of the wrong type.
    void aFailedFirstLoadIsNotAnEmptyLedger_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::string>("body");
        QTest::newRow("500") << 500 << std::string(R"({"message": "Server Error"})");
        QTest::newRow("refused") << 200 << std::string(R"({"success": false, "message": "No access"})");
        QTest::newRow("no data") << 200 << std::string(R"({"success": true})");
        QTest::newRow("not JSON") << 200 << std::string("<html></html>");
        // A party that is a string fails the whole ledger, rather than only dropping the card.
        QTest::newRow("a party that is not an object") << 200 << ledger(R"({"party": "Ali", "statement": []})");
    }
    void aFailedFirstLoadIsNotAnEmptyLedger()
    {
        QFETCH(int, status);
        QFETCH(std::string, body);
        Fixture f;
        // The retry further down must get the demo ledger, which its check for more than 50 rows
        // confirms.
        f.world.server.script("reports/party_khata/1", reply(status, body, 1));
        KhataScreen *screen = f.openLoaded<KhataScreen>(RouteHelper::khataScreen);
        QVERIFY(screen);
        // The failure shows as the heading plus a retry message. That is not the "No ledger
        // entries recorded yet." row of an empty ledger, so the two cases stay apart.
        const QStringList failed{"Transaction Ledger", "The ledger could not be loaded. Pull down to try again."};
        QCOMPARE(rowTexts(screen->page()->list()), failed);
        // A failed load is reported only in the list, never in a snack bar.
        QVERIFY(f.snackBars().isEmpty());

        // Pulling down tries again.
        screen->page()->refreshArea()->refresh();
        // A second request to the path shows the pull reached the server; the test waits up to 5 s
        // for it.
        QTRY_COMPARE_WITH_TIMEOUT(f.world.server.requestsTo("reports/party_khata/1").size(), size_t(2), 5000);
        // Both flags must settle: loading over, and a ledger now held.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading && screen->hasLedger, 5000);
        QVERIFY(rowTexts(screen->page()->list()).size() > 50);
    }

    // After a good load, each failure below must leave the rows exactly as they were: a 500 with
    // an empty body, a statement that is not an array, and a dropped connection.
    void aFailedRefreshKeepsThePreviousLedger()
    {
        Fixture f;
        KhataScreen *screen = f.openLoaded<KhataScreen>(RouteHelper::khataScreen);
        QVERIFY(screen);
        const QStringList before = rowTexts(screen->page()->list());
        for (const auto &failure : {reply(500, "", 1), reply(200, ledger(R"({"statement": "none"})"), 1),
                                    testing::dropped()}) {
            f.world.server.script("reports/party_khata/1", failure);
            // The test awaits the reload loadKhata returns, so the comparison runs only after the
            // reply has been handled.
            testing::await(screen->loadKhata());
            // The script is cleared so each pass meets only its own failure.
            f.world.server.clearScripts();
            QCOMPARE(rowTexts(screen->page()->list()), before);
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because a Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(KhataScreenTest)
#include "test_khata_screen.moc"
