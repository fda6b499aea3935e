/*
 * Payment requests through RecordRepo's get: the list is read into PaymentsModel, a single payment
 * is not.
 */
#include "data/repo/payment/payment_repo.h"

#include "data/model/payment/payments_model.h"

PaymentRepo::PaymentRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> PaymentRepo::getAllPayments()
{
    // The reader makes the list reply come back parsed as PaymentsModel.
    return get(QStringLiteral("payments"), readerOf<PaymentsModel>());
}

QCoro::Task<ResponseModel> PaymentRepo::getPaymentDetails(const QString &paymentId)
{
    // recordPath joins the resource and the id; no reader is passed.
    return get(recordPath(QStringLiteral("payments"), paymentId));
}
