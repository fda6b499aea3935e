#pragma once
// The payments: the list ("/payment_screen") of payment cards on a gold edge, pulled to
// refresh (its no-data element does not pull), and one payment's details
// ("/payment_details_screen", the payment id as argument), pulled to refresh.

#include "data/model/payment/payments_model.h"
#include "view/components/crm_screens.h"
#include "view/components/record_details.h"

class PaymentController;

class PaymentCard {
public:
    PaymentCard() = delete;
    // What the card of `payment` shows; `currency` "" when none is stored.
    static RecordCard contentOf(const Payment &payment, const QString &currency);
};

class PaymentScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit PaymentScreen(QWidget *parent = nullptr);
};

class PaymentDetailsScreen : public CrmDetailsScreen {
    Q_OBJECT
public:
    explicit PaymentDetailsScreen(const QString &paymentId, QWidget *parent = nullptr);
    static QWidget *build(const QVariant &argument);

    const QString paymentId;
    FieldPairsCard *fields() const { return m_fields; }
    NoteCard *noteCard() const { return m_note; }

private:
    PaymentDetailsScreen(const QString &paymentId, PaymentController *controller, QWidget *parent);
    void fill();

    PaymentController *m_controller;
    DetailsHeader *m_header;
    FieldPairsCard *m_fields;
    NoteCard *m_note;
};
