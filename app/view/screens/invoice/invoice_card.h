#pragma once
// The card of one invoice, in the invoice list and in a project's invoices tab: the number and
// the total, the project (or the note) and the status label, the company and the due date, on
// an edge in the invoice's status colour. A tap opens the invoice's details; an invoice
// without id opens nothing.
//
// A list shows many through RecordCardList with contentOf(); InvoiceCard is the card as a
// widget of its own.

#include "data/model/invoice/invoices_model.h"
#include "view/components/record_card_list.h"

class InvoiceCard : public RecordCardWidget {
    Q_OBJECT
public:
    // `currency`: the stored currency symbol, "" when none is stored.
    InvoiceCard(const Invoice &invoice, const QString &currency, QWidget *parent = nullptr);

    // What the card shows of `invoice`.
    static RecordCard contentOf(const Invoice &invoice, const QString &currency);
    // Opens the details of the invoice `id` (nothing for an empty id).
    static void openDetails(const QString &id);
};
