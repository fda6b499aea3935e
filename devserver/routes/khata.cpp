// The party ledgers ("khata") of the demo shop: each party's particulars, its statement of
// sales and receipts with the running balance after each, and the totals, all in exact paisa.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// A statement line: a sale (debit) or a receipt (credit), with the balance it leaves.
bj::object line(const std::string &type, const std::string &description, const std::string &date, long long debit,
                long long credit, long long balance)
{
    // A sale passes credit 0 and a receipt passes debit 0, so every row carries both columns as
    // money text.
    return {{"type", type},
            {"description", description},
            {"date", date},
            {"debit", crm::money(debit)},
            {"credit", crm::money(credit)},
            {"running_balance", crm::money(balance)}};
}

// The statement of a party: `sales` sales, every third followed by a receipt, oldest first.
bj::array statement(int partyId, int sales)
{
    // The fixture is reread on each call, which happens once per party at registration.
    const bj::value bases = fixture("backoffice.json");
    const auto &saleTexts = bases.at("khata_sales").as_array();
    const auto &receiptTexts = bases.at("khata_receipts").as_array();
    bj::array rows;
    long long balance = 0;
    // Invoice numbers are pre-incremented, so party 7's first sale is INV-7001.
    int invoice = partyId * 1000;
    for (int i = 0; i < sales; ++i) {
        // Days count back two per sale, so the oldest row comes first. With 9 sales, i = 0 is day
        // -18 and the last sale is day -2.
        const int day = -2 * (sales - i);
        // Debits stay between 150000 and 2549999 paisa. For party 1 at i = 0 the debit is 150000 +
        // 991 = 150991.
        const long long debit = 150000 + (i * 73129 + partyId * 991) % 2400000;
        balance += debit;
        rows.push_back(line("invoice",
                            std::string(saleTexts[size_t(i) % saleTexts.size()].as_string()) + " - INV-" +
                                std::to_string(++invoice),
                            crm::date(day), debit, 0, balance));
        // A receipt follows the sales at i = 2, 5, 8 and so on, dated the day after its sale.
        if (i % 3 == 2) {
            // The receipt is half the balance, rounded down to a multiple of 5000 paisa. A balance
            // of 1234567 gives a half of 617283, minus 2283, so the receipt is 615000. The balance
            // never drops to zero or below.
            const long long credit = balance / 2 - (balance / 2) % 5000;
            balance -= credit;
            rows.push_back(line("receipt", std::string(receiptTexts[size_t(i) % receiptTexts.size()].as_string()),
                                crm::date(day + 1), 0, credit, balance));
        }
    }
    return rows;
}

} // namespace

// Statements are built once at registration, so every request reads the same fixed ledger. The
// counts 48, 9 and 0 are handed out to parties in fixture order and cycle. Every third party gets
// an empty statement, and its summary totals come out as zero.
void registerKhataRoutes(Routes &routes, Data &data)
{
    const bj::value bases = fixture("backoffice.json");
    bj::object ledgers;
    const int sales[] = {48, 9, 0};
    int k = 0;
    for (const auto &party : bases.at("parties").as_array()) {
        const int id = int(party.at("id").as_int64());
        // Ledgers are keyed by the decimal text of the id, so the route's captured digits look
        // them up directly. A URL such as 007 finds no party 7.
        ledgers[std::to_string(id)] = bj::object{{"party", party}, {"statement", statement(id, sales[k++ % 3])}};
    }
    data.collections["khata"] = std::move(ledgers);

    routes.get(R"(reports/party_khata/(\d+))", [](const Request &req, Data &d) {
        bj::object &ledgers = d.collections["khata"].as_object();
        const bj::value *ledger = ledgers.if_contains(std::string(req.match[1]));
        if (!ledger)
            return Reply::failure("Party not found.", 404);
        long long debit = 0, credit = 0;
        // Totals are rebuilt from the money text of the rows, so they agree with the rows as
        // shown. Their difference equals the last running balance.
        for (const auto &row : ledger->at("statement").as_array()) {
            debit += crm::paisaOf(std::string(row.at("debit").as_string()));
            credit += crm::paisaOf(std::string(row.at("credit").as_string()));
        }
        const std::string currency(d.collections["company"].at("currency_symbol").as_string());
        bj::object summary{{"total_debit", crm::money(debit)},
                           {"total_credit", crm::money(credit)},
                           {"net_balance_due", crm::money(debit - credit)},
                           {"currency", currency}};
        return crm::one("Party ledger", bj::object{{"party", ledger->at("party")},
                                                   {"summary", std::move(summary)},
                                                   {"statement", ledger->at("statement")}});
    });
}

} // namespace devserver
