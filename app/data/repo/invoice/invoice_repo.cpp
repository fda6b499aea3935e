/*
 * Issues the invoice list GET and the invoice details GET through RecordRepo.
 */
#include "data/repo/invoice/invoice_repo.h"

#include "data/model/invoice/invoices_model.h"

InvoiceRepo::InvoiceRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> InvoiceRepo::getAllInvoices()
{
    return get(QStringLiteral("invoices"), readerOf<InvoicesModel>());
}

QCoro::Task<ResponseModel> InvoiceRepo::getInvoiceDetails(const QString &invoiceId)
{
    // Unlike the list, which is read as an InvoicesModel, the details request passes the default
    // empty reader.
    return get(recordPath(QStringLiteral("invoices"), invoiceId));
}
