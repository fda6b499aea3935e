#pragma once
// The proposals (GET "proposals", GET "proposals/<id>"). Strict like the estimates: every value
// must be a JSON string.

#include "data/model/invoice/line_item.h"

struct Proposal {
    tk::json::Text id, clientId, proposalDate, validUntil, note, lastEmailSentDate, status, taxId, taxId2,
        discountType, discountAmount, discountAmountType, content, publicKey, acceptedBy, createdBy, totalViews,
        lastPreviewSeen, metaData, companyId, projectId, deleted, currency, currencySymbol, companyName, isLead,
        signerName, signerEmail, proposalValue, taxPercentage, taxPercentage2, lastEmailReadTime, totalComments,
        projectTitle;

    // The 34 proposal keys in reading order, shared by the details record.
    static std::vector<tk::json::Field<Proposal>> keys();
    static const tk::json::Schema<Proposal> &schema();
};

struct ProposalItem : LineItem {
    static const tk::json::Schema<ProposalItem> &schema();
};

struct ProposalDetails : Proposal {
    std::optional<QList<ProposalItem>> items;

    static const tk::json::Schema<ProposalDetails> &schema();
};

using ProposalsModel = tk::json::ListEnvelope<Proposal, tk::json::Discipline::Strict>;
using ProposalDetailsModel = tk::json::RecordEnvelope<ProposalDetails, tk::json::Discipline::Strict>;
