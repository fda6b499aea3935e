// Forty-five invoices of the demo organisation with their line items and payments; the paid
// ones of every fourth invoice carry an FBR fiscal number and QR code.

#include "../modules.h"
#include "crm_data.h"

#include <algorithm>
#include <cstdio>

namespace devserver {

namespace {

// Seven keys here are never given a value, among them repeat_type, next_recurring_date and the
// three display ids of related invoices, so every invoice carries them as null.
constexpr std::initializer_list<const char *> kInvoiceKeys = {
    "id", "type", "client_id", "project_id", "bill_date", "due_date", "note", "labels", "last_email_sent_date",
    "status", "tax_id", "tax_id2", "tax_id3", "recurring", "recurring_invoice_id", "repeat_every", "repeat_type",
    "no_of_cycles", "next_recurring_date", "no_of_cycles_completed", "due_reminder_date", "recurring_reminder_date",
    "discount_amount", "discount_amount_type", "discount_type", "cancelled_at", "cancelled_by", "files",
    "company_id", "estimate_id", "main_invoice_id", "subscription_id", "invoice_total", "invoice_subtotal",
    "discount_total", "tax", "tax2", "tax3", "deleted", "order_id", "display_id", "number_year", "number_sequence",
    "currency", "currency_symbol", "company_name", "project_title", "credit_note_id", "credit_note_display_id",
    "main_invoice_display_id", "recurring_invoice_display_id", "invoice_value", "payment_received",
    "tax_percentage", "tax_percentage2", "tax_percentage3", "cancelled_by_user", "labels_list"};

constexpr std::initializer_list<const char *> kPaymentKeys = {
    "id", "amount", "payment_date", "payment_method_id", "note", "invoice_id", "deleted", "transaction_id",
    "created_by", "created_at", "client_id", "display_id", "currency_symbol", "payment_method_title"};

constexpr int kInvoices = 45;
// Client 31 (the client user's company) holds four of every ten invoices.
const char *const kClientCycle[] = {"31", "32", "31", "33", "34", "31", "35", "36", "31", "32"};
// A status cycle of six for the normal case; seed() overrides it for index 17 and for indexes 40
// to 44.
const char *const kStatusCycle[] = {"fully_paid", "partially_paid", "not_paid", "fully_paid", "overdue", "draft"};

// Projects are matched by client in collection order. When pick % 6 is 5 there is no project;
// otherwise pick modulo the client's project count chooses one. For example, with two projects,
// pick 4 takes the first.
const bj::object *projectOf(const bj::array &projects, const std::string &clientId, int pick)
{
    std::vector<const bj::object *> own;
    for (const auto &p : projects)
        if (p.at("client_id").as_string() == clientId)
            own.push_back(&p.as_object());
    if (own.empty() || pick % 6 == 5)
        return nullptr;
    return own[size_t(pick) % own.size()];
}

void seed(Data &data)
{
    // Projects must be seeded before invoices, since this reads them as an array.
    const auto &projects = data.collections["projects"].as_array();
    const auto &methods = crm::bases().at("payment_methods").as_array();
    const auto &notes = crm::bases().at("invoice_notes").as_array();
    bj::array invoices, payments;
    // Keyed by invoice id; it holds the fields only the detail route merges in: fiscal data,
    // balance, items and payments.
    bj::object details;
    // Payment ids run across all invoices, so each payment is numbered in the order invoices are
    // built.
    int paymentId = 1;
    for (int i = 0; i < kInvoices; ++i) {
        const std::string id = std::to_string(i + 1);
        const std::string clientId = kClientCycle[i % 10];
        const bj::object *project = projectOf(projects, clientId, i);
        const int billDay = -150 + i * 3;
        // Lexical order of yyyy-MM-dd text matches calendar order, so comparing the text with a
        // year prefix tells whether the bill date falls in an earlier year.
        const bool lastYear = crm::date(billDay) < "2026";
        char display[32];
        // The display number uses the year of the bill date and the index padded to four digits,
        // e.g. i 0 gives sequence 0001; number_sequence keeps counting across the year change.
        std::snprintf(display, sizeof display, "INV-%s-%04d", lastYear ? "2025" : "2026", i + 1);
        // Index 17 is cancelled, indexes 40 to 44 are unpaid, and the rest follow the cycle; so
        // 41, which the cycle would make a draft, is not_paid.
        std::string status = i == 17 ? "cancelled" : i >= 40 ? "not_paid" : kStatusCycle[i % 6];

        crm::LineItems lines = crm::lineItems(i, 1 + (i * 7) % 4, "invoice_id", id);
        const bool taxed = i % 3 != 2;
        const bool secondTax = i % 9 == 4;
        // Invoices with i % 4 == 1 get a fixed discount after tax of one, two or three thousand
        // rupees. For example, i 5 gives 300000 paisa.
        const long long discount = i % 4 == 1 ? 100000LL * (1 + i % 3) : 0;
        const long long tax = taxed ? crm::taxOf(lines.subtotal, 16) : 0;
        const long long tax2 = secondTax ? crm::taxOf(lines.subtotal, 2) : 0;
        // The value adds the 16% tax unless i % 3 is 2, and the 2% second tax when i % 9 is 4,
        // both taken on the subtotal before the discount.
        const long long value = lines.subtotal + tax + tax2 - discount;

        bj::array paid;
        long long received = 0;
        // Captures by reference: each payment goes both into this invoice's list and into the
        // global payments, and it advances the shared id. For example, payment 1 is stamped at
        // minute 616, 10:16:00.
        auto pay = [&](long long amount, int day, int methodIndex) {
            const auto &method = methods[size_t(methodIndex) % methods.size()].as_object();
            bj::object p = crm::withKeys(
                kPaymentKeys,
                {{"id", std::to_string(paymentId)},
                 {"amount", crm::money(amount)},
                 {"payment_date", crm::date(day)},
                 {"payment_method_id", method.at("id")},
                 {"note", paid.empty() ? "Received with thanks" : "Balance settled"},
                 {"invoice_id", id},
                 {"deleted", "0"},
                 {"transaction_id", "TRX-" + std::to_string(880000 + paymentId * 37)},
                 {"created_by", "12"},
                 {"created_at", crm::dateTime(day, 615 + paymentId % 300)},
                 {"client_id", clientId},
                 {"display_id", display},
                 {"currency_symbol", "Rs."},
                 {"payment_method_title", method.at("title")}});
            ++paymentId;
            received += amount;
            paid.push_back(p);
            payments.push_back(p);
        };
        if (status == "fully_paid") {
            // Odd fully paid invoices are paid in two parts that sum exactly: a value of 100001
            // splits into 50000 and 50001, paid through methods i and i + 1.
            if (i % 2) {
                const long long first = value / 2;
                pay(first, billDay + 5, i);
                pay(value - first, billDay + 12, i + 1);
            } else {
                pay(value, billDay + 7, i);
            }
        } else if (status == "partially_paid") {
            // A partial payment is 40% of the value, rounded down to a whole 100000 paisa: 2345678
            // gives 938271, which becomes 900000, or "9000.00".
            pay((value * 2 / 5) / 100000 * 100000, billDay + 9, i);
        }

        // Only every fourth invoice that received money qualifies. With the status cycle this
        // takes i 0 and 12 (fully paid) but not 4 (overdue) or 8 (not paid).
        const bool fiscal = i % 4 == 0 && received > 0;
        char usin[40];
        // Built from a fixed prefix, the bill date with its century dropped by substr(2), and 4100
        // + i padded to six digits. The hyphens left by the date are removed next, so the number
        // holds digits only.
        std::snprintf(usin, sizeof usin, "118204%s%06d", crm::date(billDay).substr(2).c_str(), 4100 + i);
        std::string usinText(usin);
        usinText.erase(std::remove(usinText.begin(), usinText.end(), '-'), usinText.end());

        // Drafts have no last_email_sent_date, and their payment_received is null instead of
        // "0.00".
        const bool draft = status == "draft";
        bj::object invoice = crm::withKeys(
            kInvoiceKeys,
            {{"id", id},
             {"type", "invoice"},
             {"client_id", clientId},
             {"project_id", project ? bj::value(project->at("id")) : bj::value("0")},
             {"bill_date", crm::date(billDay)},
             {"due_date", crm::date(billDay + 15)},
             {"note", notes[size_t(i) % notes.size()]},
             {"labels", ""},
             {"last_email_sent_date", draft ? "" : crm::date(billDay + 1)},
             {"status", status},
             {"tax_id", taxed ? "1" : "0"},
             {"tax_id2", secondTax ? "2" : "0"},
             {"tax_id3", "0"},
             {"recurring", "0"},
             {"recurring_invoice_id", "0"},
             {"repeat_every", "0"},
             {"no_of_cycles", "0"},
             {"no_of_cycles_completed", "0"},
             {"discount_amount", crm::money(discount)},
             {"discount_amount_type", "fixed_amount"},
             {"discount_type", "after_tax"},
             {"cancelled_at", status == "cancelled" ? bj::value(crm::dateTime(billDay + 2, 700)) : bj::value(nullptr)},
             {"cancelled_by", status == "cancelled" ? bj::value("1") : bj::value(nullptr)},
             {"files", ""},
             {"company_id", "1"},
             {"estimate_id", "0"},
             {"main_invoice_id", "0"},
             {"subscription_id", "0"},
             {"invoice_total", crm::money(value)},
             {"invoice_subtotal", crm::money(lines.subtotal)},
             {"discount_total", crm::money(discount)},
             {"tax", crm::money(tax)},
             {"tax2", crm::money(tax2)},
             {"tax3", "0.00"},
             {"deleted", "0"},
             {"order_id", "0"},
             {"display_id", display},
             {"number_year", lastYear ? "2025" : "2026"},
             {"number_sequence", std::to_string(i + 1)},
             {"currency", "PKR"},
             {"currency_symbol", "Rs."},
             {"company_name", crm::client(clientId).at("company_name")},
             {"project_title", project ? bj::value(project->at("title")) : bj::value(nullptr)},
             {"credit_note_id", "0"},
             {"invoice_value", crm::money(value)},
             {"payment_received", draft ? bj::value(nullptr) : bj::value(crm::money(received))},
             {"tax_percentage", taxed ? bj::value("16") : bj::value(nullptr)},
             {"tax_percentage2", secondTax ? bj::value("2") : bj::value(nullptr)},
             {"tax_percentage3", nullptr},
             {"cancelled_by_user", status == "cancelled" ? bj::value("Amara Qureshi") : bj::value(nullptr)},
             {"labels_list", ""}});
        invoices.push_back(invoice);

        // The fields are separated by pipes; the text is built for every invoice but stored only
        // for fiscal ones.
        const std::string qrText = "FBR|" + usinText + "|" + crm::date(billDay) + "|PKR " + crm::money(value);
        // fbr_invoice_number takes three shapes: the number for fiscal invoices, an empty string
        // when i % 8 is 2, and null otherwise. balance_due subtracts what was received from the
        // value.
        details[id] = bj::object{
            {"fbr_invoice_number", fiscal ? bj::value(usinText) : (i % 8 == 2 ? bj::value("") : bj::value(nullptr))},
            {"fbr_qr_svg", fiscal ? bj::value(crm::qrSvg(qrText)) : bj::value(nullptr)},
            {"fbr_status", fiscal ? "registered" : "not_submitted"},
            {"fbr_qr_code", fiscal ? bj::value(qrText) : bj::value(nullptr)},
            {"balance_due", crm::money(value - received)},
            {"items", std::move(lines.items)},
            {"payments", std::move(paid)},
        };
    }
    data.collections["invoices"] = std::move(invoices);
    data.collections["invoice_details"] = std::move(details);
    // Details sit in their own collection, so the list route never sends items, payments or fiscal
    // fields.
    data.collections["payments"] = std::move(payments);
}

// The number of a repeated invoice of the large organisation.
void relabel(bj::object &invoice, size_t k)
{
    // k is the position in the large list, so k 44 is written "INV-L-000045".
    char display[32];
    std::snprintf(display, sizeof display, "INV-L-%06zu", k + 1);
    invoice["display_id"] = display;
}

} // namespace

void registerInvoiceRoutes(Routes &routes, Data &data)
{
    // Seeding runs at registration, so the projects collection must already be filled.
    seed(data);

    routes.get("invoices", [](const Request &req, Data &d) {
        // The list is filtered per user before any repeating, so a client user's large list
        // repeats only that client's invoices.
        bj::array rows = crm::visibleRows(*req.user, d.collections["invoices"].as_array());
        if (d.largeOrganisation)
            rows = crm::largeRows(rows, crm::largeCount(d, "invoices"), relabel);
        return crm::list("Invoices", std::move(rows));
    });

    routes.get(R"(invoices/(\d+))", [](const Request &req, Data &d) {
        const std::string id = req.match[1];
        bj::array &invoices = d.collections["invoices"].as_array();
        std::optional<bj::object> invoice;
        // A repeated invoice carries the details of the one it repeats.
        std::string seed = id;
        // A stored id is found in the full collection, and the visibility check follows. Otherwise
        // a large-organisation repeat is rebuilt from the user's visible invoices, and `seed`
        // becomes the id of the invoice it repeats.
        if (const bj::object *own = crm::findById(invoices, id))
            invoice = *own;
        else if (d.largeOrganisation)
            invoice = crm::largeRow(crm::visibleRows(*req.user, invoices), crm::largeCount(d, "invoices"), id, relabel,
                                    &seed);
        // A missing invoice and a hidden one get the same 404.
        if (!invoice || !crm::visibleTo(*req.user, *invoice))
            return crm::notFound("Invoice");
        bj::object record = *invoice;
        // Every seeded invoice has a details entry under its id, and repeats look up their
        // source's entry. The detail keys do not overlap the invoice keys, so merging only adds
        // fields to the copy.
        for (const auto &kv : d.collections["invoice_details"].as_object().at(seed).as_object())
            record[kv.key()] = kv.value();
        return crm::one("Invoice details", record);
    });
}

} // namespace devserver
