/*
 * Loads the payment list and one payment's details through the repository. Each request is passed
 * to the PricedRecordController helpers loadInitial, loadList and loadDetails with the matching
 * model.
 */
#include "data/controller/payment/payment_controller.h"

// A null repository gives the base a null client, yet every load still dereferences paymentRepo.
PaymentController::PaymentController(PaymentRepo *paymentRepo, QObject *parent)
    : PricedRecordController(paymentRepo ? paymentRepo->apiClient : nullptr, parent), paymentRepo(paymentRepo)
{
}

QCoro::Task<> PaymentController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadPayments(); });
}

QCoro::Task<> PaymentController::loadPayments()
{
    return loadList(paymentRepo->getAllPayments(), paymentsModel);
}

QCoro::Task<> PaymentController::loadPaymentDetails(QString paymentId)
{
    // A reply that cannot be read keeps the open payment.
    return loadDetails(paymentId, paymentRepo->getPaymentDetails(paymentId), paymentDetailsModel, {});
}
