#pragma once
// The payments (GET "payments", GET "payments/<id>"). Strict: every value must be a JSON
// string. The payments listed in an invoice's details carry the same keys, read leniently.

#include "tk/record.h"

struct Payment {
    tk::json::Text id, amount, paymentDate, paymentMethodId, note, invoiceId, deleted, transactionId, createdBy,
        createdAt, clientId, displayId, currencySymbol, paymentMethodTitle;

    // The 14 payment keys in reading order, shared by the details record and the payments of
    // an invoice.
    static std::vector<tk::json::Field<Payment>> keys();
    static const tk::json::Schema<Payment> &schema();
};

// The open payment: the same keys as a list item.
struct PaymentDetails : Payment {
    static const tk::json::Schema<PaymentDetails> &schema();
};

using PaymentsModel = tk::json::ListEnvelope<Payment, tk::json::Discipline::Strict>;
using PaymentDetailsModel = tk::json::RecordEnvelope<PaymentDetails, tk::json::Discipline::Strict>;
