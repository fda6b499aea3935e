/*
 * Builds the strict schemas of the proposals: the list record, each line item of an open proposal,
 * and the open proposal itself. keys() returns the 34 proposal keys once. ProposalDetails inherits
 * them and appends its items list, so the list and the details read the same keys in the same
 * order. Strict means each value must be a JSON string or the read fails.
 */
#include "data/model/proposal/proposals_model.h"

using namespace tk::json;

std::vector<Field<Proposal>> Proposal::keys()
{
    // All 34 keys are texts, counts, amounts and is_lead included, because the strict discipline
    // accepts only JSON strings.
    return texts<Proposal>({
        {"id", &Proposal::id},
        {"client_id", &Proposal::clientId},
        {"proposal_date", &Proposal::proposalDate},
        {"valid_until", &Proposal::validUntil},
        {"note", &Proposal::note},
        {"last_email_sent_date", &Proposal::lastEmailSentDate},
        {"status", &Proposal::status},
        {"tax_id", &Proposal::taxId},
        {"tax_id2", &Proposal::taxId2},
        {"discount_type", &Proposal::discountType},
        {"discount_amount", &Proposal::discountAmount},
        {"discount_amount_type", &Proposal::discountAmountType},
        {"content", &Proposal::content},
        {"public_key", &Proposal::publicKey},
        {"accepted_by", &Proposal::acceptedBy},
        {"created_by", &Proposal::createdBy},
        {"total_views", &Proposal::totalViews},
        {"last_preview_seen", &Proposal::lastPreviewSeen},
        {"meta_data", &Proposal::metaData},
        {"company_id", &Proposal::companyId},
        {"project_id", &Proposal::projectId},
        {"deleted", &Proposal::deleted},
        {"currency", &Proposal::currency},
        {"currency_symbol", &Proposal::currencySymbol},
        {"company_name", &Proposal::companyName},
        {"is_lead", &Proposal::isLead},
        {"signer_name", &Proposal::signerName},
        {"signer_email", &Proposal::signerEmail},
        {"proposal_value", &Proposal::proposalValue},
        {"tax_percentage", &Proposal::taxPercentage},
        {"tax_percentage2", &Proposal::taxPercentage2},
        {"last_email_read_time", &Proposal::lastEmailReadTime},
        {"total_comments", &Proposal::totalComments},
        {"project_title", &Proposal::projectTitle},
    });
}

const Schema<Proposal> &Proposal::schema()
{
    static const Schema<Proposal> s{Discipline::Strict, keys()};
    return s;
}

const Schema<ProposalItem> &ProposalItem::schema()
{
    // A proposal item has no keys of its own; it reads the shared LineItem keys, strictly.
    static const Schema<ProposalItem> s{Discipline::Strict, inherit<ProposalItem>(LineItem::keys())};
    return s;
}

const Schema<ProposalDetails> &ProposalDetails::schema()
{
    // The 34 inherited keys come first and items last.
    static const Schema<ProposalDetails> s{
        Discipline::Strict, inherit<ProposalDetails>(Proposal::keys()) +
                                std::vector<Field<ProposalDetails>>{list("items", &ProposalDetails::items)}};
    return s;
}
