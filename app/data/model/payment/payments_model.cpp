/*
 * Lists the 14 payment keys once and builds strict schemas from them for a payment and for payment
 * details. InvoiceDetailsPayment inherits the same keys but reads them leniently, so changing a
 * key here changes all three readers.
 */
#include "data/model/payment/payments_model.h"

using namespace tk::json;

std::vector<Field<Payment>> Payment::keys()
{
    return texts<Payment>({
        {"id", &Payment::id},
        {"amount", &Payment::amount},
        {"payment_date", &Payment::paymentDate},
        {"payment_method_id", &Payment::paymentMethodId},
        {"note", &Payment::note},
        {"invoice_id", &Payment::invoiceId},
        {"deleted", &Payment::deleted},
        {"transaction_id", &Payment::transactionId},
        {"created_by", &Payment::createdBy},
        {"created_at", &Payment::createdAt},
        {"client_id", &Payment::clientId},
        {"display_id", &Payment::displayId},
        {"currency_symbol", &Payment::currencySymbol},
        {"payment_method_title", &Payment::paymentMethodTitle},
    });
}

const Schema<Payment> &Payment::schema()
{
    // Strict, so a non-string value fails the record, while the same keys inside an open invoice
    // do not.
    static const Schema<Payment> s{Discipline::Strict, keys()};
    return s;
}

const Schema<PaymentDetails> &PaymentDetails::schema()
{
    // Payment details add no keys, so they read exactly what a payment reads.
    static const Schema<PaymentDetails> s{Discipline::Strict, inherit<PaymentDetails>(Payment::keys())};
    return s;
}
