#pragma once
// The invoice list (GET "invoices", and a project's invoices); lenient throughout: a number
// sent for a text arrives as its text ("1500.5", "1500.0"), only a record that is not a JSON
// object fails.

#include "tk/record.h"

struct Invoice {
    tk::json::Text id, type, clientId, projectId, billDate, dueDate, note, labels, lastEmailSentDate, status, taxId,
        taxId2, taxId3, recurring, recurringInvoiceId, repeatEvery, repeatType, noOfCycles, nextRecurringDate,
        noOfCyclesCompleted, dueReminderDate, recurringReminderDate, discountAmount, discountAmountType,
        discountType, cancelledAt, cancelledBy, files, companyId, estimateId, mainInvoiceId, subscriptionId,
        invoiceTotal, invoiceSubtotal, discountTotal, tax, tax2, tax3, deleted, orderId, displayId, numberYear,
        numberSequence, currency, currencySymbol, companyName, projectTitle, creditNoteId, creditNoteDisplayId,
        mainInvoiceDisplayId, recurringInvoiceDisplayId, invoiceValue, paymentReceived, taxPercentage,
        taxPercentage2, taxPercentage3, cancelledByUser, labelsList;

    // The 58 invoice keys in reading order, shared by the details record.
    static std::vector<tk::json::Field<Invoice>> keys();
    static const tk::json::Schema<Invoice> &schema();
};

using InvoicesModel = tk::json::ListEnvelope<Invoice, tk::json::Discipline::Lenient>;
