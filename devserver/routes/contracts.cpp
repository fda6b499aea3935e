// The contracts of the demo organisation, as strict records (every value a JSON string).

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// Fixes both the set and the order of keys in each contract. Every key is supplied below, so the
// nulls come only from the explicit nullptr values of contracts that are not accepted.
constexpr std::initializer_list<const char *> kContractKeys = {
    "id", "title", "client_id", "project_id", "contract_date", "valid_until", "note", "last_email_sent_date",
    "status", "tax_id", "tax_id2", "discount_type", "discount_amount", "discount_amount_type", "content",
    "public_key", "accepted_by", "staff_signed_by", "meta_data", "files", "company_id", "deleted", "currency",
    "currency_symbol", "company_name", "is_lead", "project_title", "signer_name", "signer_email",
    "staff_signer_name", "contract_value", "tax_percentage", "tax_percentage2"};

// Builds the contract body as HTML. The title and the amount text are inserted as given, and the
// client's company name is inserted between them.
std::string contentOf(const std::string &title, const bj::object &client, const std::string &value)
{
    return "<h3>" + title + "</h3><p>This agreement is made between <b>Crescent Trading Co.</b>, Lahore, and <b>" +
           std::string(client.at("company_name").as_string()) +
           "</b>.</p><ol><li>Scope: as described in the attached schedule.</li><li>Fee: Rs. " + value +
           ", payable in the milestones of the schedule.</li><li>Support: working days, 9:00 to 18:00 PKT.</li>"
           "</ol><p>Either party may end this agreement with thirty days' written notice.</p>";
}

} // namespace

// Reads data.collections["projects"] as an array, so the projects must already be seeded when this
// runs.
void registerContractRoutes(Routes &routes, Data &data)
{
    bj::array contracts;
    const auto &bases = crm::bases().at("contracts").as_array();
    const auto &projects = data.collections["projects"].as_array();
    // Creates one contract per base entry in the fixture; the index i sets the id (i + 1), the
    // dates and the public key.
    for (size_t i = 0; i < bases.size(); ++i) {
        const auto &b = bases[i].as_object();
        const std::string clientId(b.at("client").as_string());
        const auto &client = crm::client(clientId);
        const std::string status(b.at("status").as_string());
        const std::string title(b.at("title").as_string());
        const bj::object *project = nullptr;
        // The `!project` test keeps the first project of that client in collection order; a client
        // without projects gets project_id "0".
        for (const auto &p : projects)
            if (p.at("client_id").as_string() == clientId && !project)
                project = &p.as_object();
        const bool accepted = status == "accepted";
        // Contract dates are spaced 15 days apart, starting 200 days before the demo's today, and
        // each runs for a year. For example, i 2 gives day -170, valid until day 195.
        const int day = -200 + int(i) * 15;
        // Drafts get an empty last_email_sent_date and all others the day after signing. Public
        // keys step by 7, so contract index 3 ends in 1021.
        contracts.push_back(crm::withKeys(
            kContractKeys,
            {{"id", std::to_string(i + 1)},
             {"title", title},
             {"client_id", clientId},
             {"project_id", project ? bj::value(project->at("id")) : bj::value("0")},
             {"contract_date", crm::date(day)},
             {"valid_until", crm::date(day + 365)},
             {"note", b.at("note")},
             {"last_email_sent_date", status == "draft" ? "" : crm::date(day + 1)},
             {"status", status},
             {"tax_id", "0"},
             {"tax_id2", "0"},
             {"discount_type", "before_tax"},
             {"discount_amount", "0"},
             {"discount_amount_type", "percentage"},
             {"content", contentOf(title, client, std::string(b.at("value").as_string()))},
             {"public_key", "c0ntr4ct" + std::to_string(1000 + i * 7)},
             {"accepted_by", accepted ? bj::value(client.at("contact_id")) : bj::value("0")},
             {"staff_signed_by", accepted ? "1" : "0"},
             {"meta_data", ""},
             {"files", ""},
             {"company_id", "1"},
             {"deleted", "0"},
             {"currency", "PKR"},
             {"currency_symbol", "Rs."},
             {"company_name", client.at("company_name")},
             {"is_lead", "0"},
             {"project_title", project ? bj::value(project->at("title")) : bj::value(nullptr)},
             {"signer_name", accepted ? bj::value(client.at("contact")) : bj::value(nullptr)},
             {"signer_email", accepted ? bj::value(client.at("email")) : bj::value(nullptr)},
             {"staff_signer_name", accepted ? bj::value("Amara Qureshi") : bj::value(nullptr)},
             {"contract_value", b.at("value")},
             {"tax_percentage", "0"},
             {"tax_percentage2", "0"}}));
    }
    // Stored in the shared collection so that the routes read it at request time.
    data.collections["contracts"] = std::move(contracts);

    // No listWithout keys are given, so the list rows carry the full HTML content too.
    crm::serveRecords(routes, "contracts", "Contracts", "Contract");
}

} // namespace devserver
