#pragma once
// The contracts (GET "contracts", GET "contracts/<id>"). Strict: every value must be a JSON
// string ("files" and "meta_data" included); any other type fails the whole reply.

#include "tk/record.h"

struct Contract {
    tk::json::Text id, title, clientId, projectId, contractDate, validUntil, note, lastEmailSentDate, status, taxId,
        taxId2, discountType, discountAmount, discountAmountType, content, publicKey, acceptedBy, staffSignedBy,
        metaData, files, companyId, deleted, currency, currencySymbol, companyName, isLead, projectTitle, signerName,
        signerEmail, staffSignerName, contractValue, taxPercentage, taxPercentage2;

    // The 33 contract keys in reading order, shared by the details record.
    static std::vector<tk::json::Field<Contract>> keys();
    static const tk::json::Schema<Contract> &schema();
};

// The open contract: the same keys as a list item.
struct ContractDetails : Contract {
    static const tk::json::Schema<ContractDetails> &schema();
};

using ContractsModel = tk::json::ListEnvelope<Contract, tk::json::Discipline::Strict>;
using ContractDetailsModel = tk::json::RecordEnvelope<ContractDetails, tk::json::Discipline::Strict>;
