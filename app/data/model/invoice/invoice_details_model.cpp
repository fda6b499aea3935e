/*
 * Builds the lenient schemas for an open invoice by inheriting the key lists of LineItem, Payment
 * and Invoice. The line items, the payments and the invoice itself therefore read the same keys as
 * their list records, while only the envelope is strict.
 */
#include "data/model/invoice/invoice_details_model.h"

using namespace tk::json;

const Schema<InvoiceItem> &InvoiceItem::schema()
{
    static const Schema<InvoiceItem> s{Discipline::Lenient, inherit<InvoiceItem>(LineItem::keys())};
    return s;
}

const Schema<InvoiceDetailsPayment> &InvoiceDetailsPayment::schema()
{
    static const Schema<InvoiceDetailsPayment> s{Discipline::Lenient,
                                                 inherit<InvoiceDetailsPayment>(Payment::keys())};
    return s;
}

const Schema<InvoiceDetails> &InvoiceDetails::schema()
{
    using D = InvoiceDetails;
    // The two FBR fields are wrapped in readOnly, so they are read but left out when the record is
    // written; items and payments follow the 58 inherited keys.
    static const Schema<D> s{Discipline::Lenient,
                             inherit<D>(Invoice::keys()) +
                                 std::vector<Field<D>>{readOnly(text("fbr_invoice_number", &D::fbrInvoiceNumber)),
                                                       readOnly(text("fbr_qr_svg", &D::fbrQrSvg)),
                                                       list("items", &D::items), list("payments", &D::payments)}};
    return s;
}
