#pragma once
// The open invoice (GET "invoices/<id>"): a strict envelope around a lenient record with its
// line items, the payments made on it and, for an invoice FBR has registered, its fiscal
// number and QR code.

#include "data/model/invoice/invoices_model.h"
#include "data/model/invoice/line_item.h"
#include "data/model/payment/payments_model.h"

struct InvoiceItem : LineItem {
    static const tk::json::Schema<InvoiceItem> &schema();
};

// A payment made on the open invoice: the keys of a payment record, read leniently.
struct InvoiceDetailsPayment : Payment {
    static const tk::json::Schema<InvoiceDetailsPayment> &schema();
};

struct InvoiceDetails : Invoice {
    // Read but not written back: the fiscal invoice number (USIN) and the SVG of its QR code.
    tk::json::Text fbrInvoiceNumber;
    tk::json::Text fbrQrSvg;
    std::optional<QList<InvoiceItem>> items;
    std::optional<QList<InvoiceDetailsPayment>> payments;

    static const tk::json::Schema<InvoiceDetails> &schema();
};

using InvoiceDetailsModel = tk::json::RecordEnvelope<InvoiceDetails, tk::json::Discipline::Strict>;
