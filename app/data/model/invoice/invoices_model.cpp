/*
 * Declares the 58 invoice keys once, each read as text, and builds the lenient invoice schema from
 * them. InvoiceDetails reuses the same vector, so adding, removing or renaming a key here changes
 * both the invoice list and the open invoice. The schema is built on first use and kept in a
 * function-local static.
 */
#include "data/model/invoice/invoices_model.h"

using namespace tk::json;

std::vector<Field<Invoice>> Invoice::keys()
{
    // Every value, ids, dates and amounts alike, is held as Text, and arithmetic is left to
    // LineAmounts. The pairs' order is the reading and writing order. "labels" and "labels_list"
    // are separate keys with separate members, and so are "tax_id"/"tax" and "tax_percentage", so
    // a key can be renamed only in its own pair.
    return texts<Invoice>({
        {"id", &Invoice::id},
        {"type", &Invoice::type},
        {"client_id", &Invoice::clientId},
        {"project_id", &Invoice::projectId},
        {"bill_date", &Invoice::billDate},
        {"due_date", &Invoice::dueDate},
        {"note", &Invoice::note},
        {"labels", &Invoice::labels},
        {"last_email_sent_date", &Invoice::lastEmailSentDate},
        {"status", &Invoice::status},
        {"tax_id", &Invoice::taxId},
        {"tax_id2", &Invoice::taxId2},
        {"tax_id3", &Invoice::taxId3},
        {"recurring", &Invoice::recurring},
        {"recurring_invoice_id", &Invoice::recurringInvoiceId},
        {"repeat_every", &Invoice::repeatEvery},
        {"repeat_type", &Invoice::repeatType},
        {"no_of_cycles", &Invoice::noOfCycles},
        {"next_recurring_date", &Invoice::nextRecurringDate},
        {"no_of_cycles_completed", &Invoice::noOfCyclesCompleted},
        {"due_reminder_date", &Invoice::dueReminderDate},
        {"recurring_reminder_date", &Invoice::recurringReminderDate},
        {"discount_amount", &Invoice::discountAmount},
        {"discount_amount_type", &Invoice::discountAmountType},
        {"discount_type", &Invoice::discountType},
        {"cancelled_at", &Invoice::cancelledAt},
        {"cancelled_by", &Invoice::cancelledBy},
        {"files", &Invoice::files},
        {"company_id", &Invoice::companyId},
        {"estimate_id", &Invoice::estimateId},
        {"main_invoice_id", &Invoice::mainInvoiceId},
        {"subscription_id", &Invoice::subscriptionId},
        {"invoice_total", &Invoice::invoiceTotal},
        {"invoice_subtotal", &Invoice::invoiceSubtotal},
        {"discount_total", &Invoice::discountTotal},
        {"tax", &Invoice::tax},
        {"tax2", &Invoice::tax2},
        {"tax3", &Invoice::tax3},
        {"deleted", &Invoice::deleted},
        {"order_id", &Invoice::orderId},
        {"display_id", &Invoice::displayId},
        {"number_year", &Invoice::numberYear},
        {"number_sequence", &Invoice::numberSequence},
        {"currency", &Invoice::currency},
        {"currency_symbol", &Invoice::currencySymbol},
        {"company_name", &Invoice::companyName},
        {"project_title", &Invoice::projectTitle},
        {"credit_note_id", &Invoice::creditNoteId},
        {"credit_note_display_id", &Invoice::creditNoteDisplayId},
        {"main_invoice_display_id", &Invoice::mainInvoiceDisplayId},
        {"recurring_invoice_display_id", &Invoice::recurringInvoiceDisplayId},
        {"invoice_value", &Invoice::invoiceValue},
        {"payment_received", &Invoice::paymentReceived},
        {"tax_percentage", &Invoice::taxPercentage},
        {"tax_percentage2", &Invoice::taxPercentage2},
        {"tax_percentage3", &Invoice::taxPercentage3},
        {"cancelled_by_user", &Invoice::cancelledByUser},
        {"labels_list", &Invoice::labelsList},
    });
}

// `keys()` is called here only once, on the first call, because the schema is static.
const Schema<Invoice> &Invoice::schema()
{
    static const Schema<Invoice> s{Discipline::Lenient, keys()};
    return s;
}
