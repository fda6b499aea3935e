/*
 * Maps the contract's JSON keys onto its text fields in one place, keys(). The list item schema
 * and the details schema are both built from that same list, so they read identical keys. Each
 * schema is built on first use and kept in a function-local static.
 */
#include "data/model/contract/contracts_model.h"

using namespace tk::json;

std::vector<Field<Contract>> Contract::keys()
{
    // Each entry pairs a JSON key with a Text member. A new field must be added both here and to
    // the struct; both schemas then pick it up.
    return texts<Contract>({
        {"id", &Contract::id},
        {"title", &Contract::title},
        {"client_id", &Contract::clientId},
        {"project_id", &Contract::projectId},
        {"contract_date", &Contract::contractDate},
        {"valid_until", &Contract::validUntil},
        {"note", &Contract::note},
        {"last_email_sent_date", &Contract::lastEmailSentDate},
        {"status", &Contract::status},
        {"tax_id", &Contract::taxId},
        {"tax_id2", &Contract::taxId2},
        {"discount_type", &Contract::discountType},
        {"discount_amount", &Contract::discountAmount},
        {"discount_amount_type", &Contract::discountAmountType},
        {"content", &Contract::content},
        {"public_key", &Contract::publicKey},
        {"accepted_by", &Contract::acceptedBy},
        {"staff_signed_by", &Contract::staffSignedBy},
        {"meta_data", &Contract::metaData},
        {"files", &Contract::files},
        {"company_id", &Contract::companyId},
        {"deleted", &Contract::deleted},
        {"currency", &Contract::currency},
        {"currency_symbol", &Contract::currencySymbol},
        {"company_name", &Contract::companyName},
        {"is_lead", &Contract::isLead},
        {"project_title", &Contract::projectTitle},
        {"signer_name", &Contract::signerName},
        {"signer_email", &Contract::signerEmail},
        {"staff_signer_name", &Contract::staffSignerName},
        {"contract_value", &Contract::contractValue},
        {"tax_percentage", &Contract::taxPercentage},
        {"tax_percentage2", &Contract::taxPercentage2},
    });
}

const Schema<Contract> &Contract::schema()
{
    static const Schema<Contract> s{Discipline::Strict, keys()};
    return s;
}

const Schema<ContractDetails> &ContractDetails::schema()
{
    // The details schema reuses the contract keys through inherit, since ContractDetails adds no
    // members of its own.
    static const Schema<ContractDetails> s{Discipline::Strict, inherit<ContractDetails>(Contract::keys())};
    return s;
}
