#include "data/repo/payment/payment_repo.h"

PaymentRepo::PaymentRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> PaymentRepo::getAllPayments()
{
    return get(QStringLiteral("payments"));
}

QCoro::Task<ResponseModel> PaymentRepo::getPaymentDetails(const QString &paymentId)
{
    return get(recordPath(QStringLiteral("payments"), paymentId));
}
