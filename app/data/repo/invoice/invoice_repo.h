/*
 * A RecordRepo for invoices whose requests each return a coroutine task yielding a ResponseModel;
 * details take an id.
 */
#pragma once
// The two invoice requests.

#include "data/repo/common/record_repo.h"

class InvoiceRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit InvoiceRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllInvoices();
    QCoro::Task<ResponseModel> getInvoiceDetails(const QString &invoiceId);
};
