#pragma once
// The invoice list and the open invoice with its subtotal, tax amounts and balance, shared by
// the list and the details screen.

#include "data/controller/common/record_controller.h"
#include "data/model/invoice/invoice_details_model.h"
#include "data/model/invoice/invoices_model.h"
#include "data/repo/invoice/invoice_repo.h"

class InvoiceController : public LineItemsController {
    Q_OBJECT
public:
    explicit InvoiceController(InvoiceRepo *invoiceRepo, QObject *parent = nullptr);

    InvoiceRepo *invoiceRepo;
    InvoicesModel invoicesModel;
    InvoiceDetailsModel invoiceDetailsModel;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadInvoices();
    QCoro::Task<> loadInvoiceDetails(QString invoiceId);

    // The "Balance Due" amount of the held invoice: its value minus what was paid, exactly
    // ("1100", "1099.5"); nothing when the value or the paid amount is absent or not a decimal
    // number, since no balance can be told then.
    std::optional<QString> balanceDueText() const;
};
