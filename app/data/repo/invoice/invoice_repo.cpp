#include "data/repo/invoice/invoice_repo.h"

InvoiceRepo::InvoiceRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> InvoiceRepo::getAllInvoices()
{
    return get(QStringLiteral("invoices"));
}

QCoro::Task<ResponseModel> InvoiceRepo::getInvoiceDetails(const QString &invoiceId)
{
    return get(recordPath(QStringLiteral("invoices"), invoiceId));
}
