#pragma once
// The payment list and the open payment, shared by the list and the details screen.

#include "data/controller/common/record_controller.h"
#include "data/model/payment/payments_model.h"
#include "data/repo/payment/payment_repo.h"

class PaymentController : public PricedRecordController {
    Q_OBJECT
public:
    explicit PaymentController(PaymentRepo *paymentRepo, QObject *parent = nullptr);

    PaymentRepo *paymentRepo;
    PaymentsModel paymentsModel;
    PaymentDetailsModel paymentDetailsModel;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadPayments();
    QCoro::Task<> loadPaymentDetails(QString paymentId);
};
