// Twenty-four estimates of the demo organisation with their line items, as strict records.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// Sets the key order of each estimate; project_title and tax_percentage2 are always null, and
// tax_percentage is null for untaxed estimates.
constexpr std::initializer_list<const char *> kEstimateKeys = {
    "id", "client_id", "estimate_request_id", "estimate_date", "valid_until", "note", "last_email_sent_date",
    "status", "tax_id", "tax_id2", "discount_type", "discount_amount", "discount_amount_type", "project_id",
    "accepted_by", "meta_data", "created_by", "signature", "public_key", "company_id", "deleted", "currency",
    "currency_symbol", "company_name", "project_title", "is_lead", "signer_name", "signer_email", "estimate_value",
    "tax_percentage", "tax_percentage2"};

// Estimate i goes to the client at i % 8, so client 31 holds three of every eight estimates.
const char *const kClientCycle[] = {"31", "33", "32", "31", "36", "34", "31", "35"};
// Statuses repeat every six estimates, so each status except "sent" and "accepted" occurs four
// times among the 24, and those two occur eight times each.
const char *const kStatusCycle[] = {"draft", "sent", "accepted", "declined", "sent", "accepted"};
const char *const kNotes[] = {"Prices valid for 30 days", "Includes installation at site", "Hardware on actual",
                              "Phase one only", ""};

} // namespace

void registerEstimateRoutes(Routes &routes, Data &data)
{
    bj::array estimates;
    // Twenty-four estimates, dated 5 days apart from 120 days before the demo's today.
    for (int i = 0; i < 24; ++i) {
        const std::string id = std::to_string(i + 1);
        const std::string clientId = kClientCycle[i % 8];
        const auto &client = crm::client(clientId);
        const std::string status = kStatusCycle[i % 6];
        // Seed i + 11 fixes which items are drawn; the line count 1 + (5i) % 4 runs from 1 to 4,
        // e.g. i 1 gives two lines.
        crm::LineItems lines = crm::lineItems(i + 11, 1 + (i * 5) % 4, "estimate_id", id);
        const bool taxed = i % 4 != 3;
        const long long discount = i % 5 == 2 ? 250000 : 0;
        // Every fourth estimate (i % 4 == 3) is untaxed, and those with i % 5 == 2 lose a fixed
        // 250000 paisa after tax. For example, a subtotal of 1000000 plus 160000 of tax minus
        // 250000 gives "9100.00".
        const long long value = lines.subtotal + (taxed ? crm::taxOf(lines.subtotal, 16) : 0) - discount;
        const int day = -120 + i * 5;
        // valid_until is null when i % 7 is 3, and otherwise 30 days after the estimate date.
        bj::object estimate = crm::withKeys(
            kEstimateKeys,
            {{"id", id},
             {"client_id", clientId},
             {"estimate_request_id", "0"},
             {"estimate_date", crm::date(day)},
             {"valid_until", i % 7 == 3 ? bj::value(nullptr) : bj::value(crm::date(day + 30))},
             {"note", kNotes[i % 5]},
             {"last_email_sent_date", status == "draft" ? "" : crm::date(day + 1)},
             {"status", status},
             {"tax_id", taxed ? "1" : "0"},
             {"tax_id2", "0"},
             {"discount_type", "after_tax"},
             {"discount_amount", crm::money(discount)},
             {"discount_amount_type", "fixed_amount"},
             {"project_id", "0"},
             {"accepted_by", status == "accepted" ? bj::value(client.at("contact_id")) : bj::value("0")},
             {"meta_data", ""},
             {"created_by", i % 2 ? "7" : "1"},
             {"signature", ""},
             {"public_key", "e5t" + std::to_string(4000 + i * 13)},
             {"company_id", "1"},
             {"deleted", "0"},
             {"currency", "PKR"},
             {"currency_symbol", "Rs."},
             {"company_name", client.at("company_name")},
             {"project_title", nullptr},
             {"is_lead", "0"},
             {"signer_name", status == "accepted" ? bj::value(client.at("contact")) : bj::value(nullptr)},
             {"signer_email", status == "accepted" ? bj::value(client.at("email")) : bj::value(nullptr)},
             {"estimate_value", crm::money(value)},
             {"tax_percentage", taxed ? bj::value("16") : bj::value(nullptr)},
             {"tax_percentage2", nullptr}});
        // The items are added after withKeys because the key list leaves them out. The {"items"}
        // argument below removes them from list rows, so only the detail reply carries them.
        estimate["items"] = std::move(lines.items);
        estimates.push_back(std::move(estimate));
    }
    data.collections["estimates"] = std::move(estimates);

    // Registers the list and detail routes over the collection stored just above.
    crm::serveRecords(routes, "estimates", "Estimates", "Estimate", {"items"});
}

} // namespace devserver
