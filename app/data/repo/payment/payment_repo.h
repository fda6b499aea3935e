/*
 * A RecordRepo for payments: the list, and one payment by id, each as a coroutine task yielding a
 * ResponseModel.
 */
#pragma once
// The two payment requests.

#include "data/repo/common/record_repo.h"

class PaymentRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit PaymentRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllPayments();
    QCoro::Task<ResponseModel> getPaymentDetails(const QString &paymentId);
};
