/*
 * Builds the estimate schemas, all strict, from one list of 31 text keys. Estimate reads that list
 * directly. EstimateDetails inherits it and adds the item list, and EstimateItem reuses the
 * line-item keys. A key added to `keys()` therefore reaches both the list reply and the details
 * reply.
 */
#include "data/model/estimate/estimates_model.h"

using namespace tk::json;

std::vector<Field<Estimate>> Estimate::keys()
{
    // Each pair binds a JSON key to a Text member, and the vector's order is the order in which
    // the fields are read and written.
    return texts<Estimate>({
        {"id", &Estimate::id},
        {"client_id", &Estimate::clientId},
        {"estimate_request_id", &Estimate::estimateRequestId},
        {"estimate_date", &Estimate::estimateDate},
        {"valid_until", &Estimate::validUntil},
        {"note", &Estimate::note},
        {"last_email_sent_date", &Estimate::lastEmailSentDate},
        {"status", &Estimate::status},
        {"tax_id", &Estimate::taxId},
        {"tax_id2", &Estimate::taxId2},
        {"discount_type", &Estimate::discountType},
        {"discount_amount", &Estimate::discountAmount},
        {"discount_amount_type", &Estimate::discountAmountType},
        {"project_id", &Estimate::projectId},
        {"accepted_by", &Estimate::acceptedBy},
        {"meta_data", &Estimate::metaData},
        {"created_by", &Estimate::createdBy},
        {"signature", &Estimate::signature},
        {"public_key", &Estimate::publicKey},
        {"company_id", &Estimate::companyId},
        {"deleted", &Estimate::deleted},
        {"currency", &Estimate::currency},
        {"currency_symbol", &Estimate::currencySymbol},
        {"company_name", &Estimate::companyName},
        {"project_title", &Estimate::projectTitle},
        {"is_lead", &Estimate::isLead},
        {"signer_name", &Estimate::signerName},
        {"signer_email", &Estimate::signerEmail},
        {"estimate_value", &Estimate::estimateValue},
        {"tax_percentage", &Estimate::taxPercentage},
        {"tax_percentage2", &Estimate::taxPercentage2},
    });
}

const Schema<Estimate> &Estimate::schema()
{
    // `keys()` runs only once, when the static schema is first built.
    static const Schema<Estimate> s{Discipline::Strict, keys()};
    return s;
}

const Schema<EstimateItem> &EstimateItem::schema()
{
    // The same 13 line-item keys that invoices read leniently are read strictly here.
    static const Schema<EstimateItem> s{Discipline::Strict, inherit<EstimateItem>(LineItem::keys())};
    return s;
}

const Schema<EstimateDetails> &EstimateDetails::schema()
{
    // The items list comes after the 31 inherited keys, so it is read and written last.
    static const Schema<EstimateDetails> s{
        Discipline::Strict, inherit<EstimateDetails>(Estimate::keys()) +
                                std::vector<Field<EstimateDetails>>{list("items", &EstimateDetails::items)}};
    return s;
}
