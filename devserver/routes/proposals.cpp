// Sixteen proposals of the demo organisation with their line items, as strict records.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// The keys every proposal record is built with, handed to crm::withKeys together with the values
// below.
constexpr std::initializer_list<const char *> kProposalKeys = {
    "id", "client_id", "proposal_date", "valid_until", "note", "last_email_sent_date", "status", "tax_id",
    "tax_id2", "discount_type", "discount_amount", "discount_amount_type", "content", "public_key",
    "accepted_by", "created_by", "total_views", "last_preview_seen", "meta_data", "company_id", "project_id",
    "deleted", "currency", "currency_symbol", "company_name", "is_lead", "signer_name", "signer_email",
    "proposal_value", "tax_percentage", "tax_percentage2", "last_email_read_time", "total_comments",
    "project_title"};

// Proposal i takes the client at position i%8. Client "31" is therefore used for i = 0, 3 and 7 in
// every cycle of eight.
const char *const kClientCycle[] = {"31", "32", "34", "31", "35", "33", "36", "31"};
// Statuses repeat every five proposals. For example, i=2 is a draft and i=3 is declined.
const char *const kStatusCycle[] = {"sent", "accepted", "draft", "declined", "sent"};

} // namespace

void registerProposalRoutes(Routes &routes, Data &data)
{
    const auto &titles = crm::bases().at("proposal_titles").as_array();
    bj::array proposals;
    // Exactly sixteen proposals are built, with ids "1" to "16".
    for (int i = 0; i < 16; ++i) {
        const std::string id = std::to_string(i + 1);
        const std::string clientId = kClientCycle[i % 8];
        const auto &client = crm::client(clientId);
        const std::string status = kStatusCycle[i % 5];
        const std::string title(titles[size_t(i) % titles.size()].as_string());
        // The arguments vary with i, so each proposal gets different line items. The returned
        // subtotal drives the value below.
        crm::LineItems lines = crm::lineItems(i + 23, 2 + i % 3, "estimate_id", "0");
        // The 16% tax applies unless i%3 == 1, and a further 2% applies when i%6 == 0. Both are
        // computed on the subtotal, not compounded: i=0 pays both taxes and i=1 pays neither.
        const bool taxed = i % 3 != 1;
        const bool secondTax = i % 6 == 0;
        const long long value = lines.subtotal + (taxed ? crm::taxOf(lines.subtotal, 16) : 0) +
                                (secondTax ? crm::taxOf(lines.subtotal, 2) : 0);
        // Proposal dates step six days from day -90, so i=15 falls on day 0. Each proposal stays
        // valid for 21 days.
        const int day = -90 + i * 6;
        // A draft counts as never sent. It has no email date, zero views, and null preview and
        // read times.
        const bool seen = status != "draft";
        // accepted_by and both signer fields hold the client's contact only when the status is
        // "accepted".
        bj::object proposal = crm::withKeys(
            kProposalKeys,
            {{"id", id},
             {"client_id", clientId},
             {"proposal_date", crm::date(day)},
             {"valid_until", crm::date(day + 21)},
             {"note", title},
             {"last_email_sent_date", seen ? crm::date(day + 1) : ""},
             {"status", status},
             {"tax_id", taxed ? "1" : "0"},
             {"tax_id2", secondTax ? "2" : "0"},
             {"discount_type", "before_tax"},
             {"discount_amount", "0.00"},
             {"discount_amount_type", "fixed_amount"},
             {"content", "<h2>" + title + "</h2><p>Prepared for " + std::string(client.at("company_name").as_string()) +
                             " by Crescent Trading Co.</p><p>We propose a phased rollout with training at each "
                             "site and a support desk in Lahore.</p>"},
             {"public_key", "pr0p" + std::to_string(7000 + i * 11)},
             {"accepted_by", status == "accepted" ? bj::value(client.at("contact_id")) : bj::value("0")},
             {"created_by", "7"},
             {"total_views", std::to_string(seen ? 1 + i % 6 : 0)},
             {"last_preview_seen", seen ? bj::value(crm::dateTime(day + 2, 660)) : bj::value(nullptr)},
             {"meta_data", ""},
             {"company_id", "1"},
             {"project_id", "0"},
             {"deleted", "0"},
             {"currency", "PKR"},
             {"currency_symbol", "Rs."},
             {"company_name", client.at("company_name")},
             {"is_lead", "0"},
             {"signer_name", status == "accepted" ? bj::value(client.at("contact")) : bj::value(nullptr)},
             {"signer_email", status == "accepted" ? bj::value(client.at("email")) : bj::value(nullptr)},
             {"proposal_value", crm::money(value)},
             {"tax_percentage", taxed ? bj::value("16") : bj::value(nullptr)},
             {"tax_percentage2", secondTax ? bj::value("2") : bj::value(nullptr)},
             {"last_email_read_time", seen ? bj::value(crm::dateTime(day + 1, 900)) : bj::value(nullptr)},
             {"total_comments", std::to_string(i % 3)},
             {"project_title", nullptr}});
        // items is added after withKeys, so it lies outside kProposalKeys. It is also named to
        // crm::serveRecords below.
        proposal["items"] = std::move(lines.items);
        proposals.push_back(std::move(proposal));
    }
    // The collection is stored before serveRecords registers the routes that read it.
    data.collections["proposals"] = std::move(proposals);

    crm::serveRecords(routes, "proposals", "Proposals", "Proposal", {"items"});
}

} // namespace devserver
