#pragma once
// The estimates (GET "estimates", GET "estimates/<id>"). Strict: every value, ids and amounts
// included, must be a JSON string; any other type fails the whole reply.

#include "data/model/invoice/line_item.h"

struct Estimate {
    tk::json::Text id, clientId, estimateRequestId, estimateDate, validUntil, note, lastEmailSentDate, status, taxId,
        taxId2, discountType, discountAmount, discountAmountType, projectId, acceptedBy, metaData, createdBy,
        signature, publicKey, companyId, deleted, currency, currencySymbol, companyName, projectTitle, isLead,
        signerName, signerEmail, estimateValue, taxPercentage, taxPercentage2;

    // The 31 estimate keys in reading order, shared by the details record.
    static std::vector<tk::json::Field<Estimate>> keys();
    static const tk::json::Schema<Estimate> &schema();
};

struct EstimateItem : LineItem {
    static const tk::json::Schema<EstimateItem> &schema();
};

struct EstimateDetails : Estimate {
    std::optional<QList<EstimateItem>> items;

    static const tk::json::Schema<EstimateDetails> &schema();
};

using EstimatesModel = tk::json::ListEnvelope<Estimate, tk::json::Discipline::Strict>;
using EstimateDetailsModel = tk::json::RecordEnvelope<EstimateDetails, tk::json::Discipline::Strict>;
