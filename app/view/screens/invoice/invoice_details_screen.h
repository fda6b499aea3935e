#pragma once
// The details of one invoice ("/invoice_details_screen", the invoice id as argument): number
// and status, parties and dates, line items, totals with the payments and the balance, the
// payments made on it, the note and, for an invoice registered with FBR, the fiscal block with
// its USIN and QR code. Pulled to refresh.

#include "data/model/invoice/invoice_details_model.h"
#include "view/components/crm_screens.h"
#include "view/components/line_items_page.h"

class IconText;
class InvoiceController;
class QLabel;
namespace tk {
class GuardedSvgPicture;
}

// One payment made on the invoice: its note and amount, its method and date.
class InvoicePayment : public QWidget {
    Q_OBJECT
public:
    InvoicePayment(const InvoiceDetailsPayment &payment, const QString &currency, QWidget *parent = nullptr);
    void set(const InvoiceDetailsPayment &payment, const QString &currency);

private:
    QLabel *m_note;
    QLabel *m_amount;
    IconText *m_method;
    IconText *m_date;
};

// The fiscal-invoice block: its three texts are not translated.
class FiscalInvoiceBlock : public CustomCard {
    Q_OBJECT
public:
    static constexpr int qrSize = 140;

    explicit FiscalInvoiceBlock(QWidget *parent = nullptr);
    // `qrSvg` empty: the block without the QR code and the verification hint.
    void set(const QString &usin, const QString &qrSvg);
    tk::GuardedSvgPicture *qrCode() const { return m_qr; }

private:
    QLabel *m_usin;
    QWidget *m_qrPart;
    tk::GuardedSvgPicture *m_qr;
};

class InvoiceDetailsScreen : public CrmDetailsScreen {
    Q_OBJECT
public:
    explicit InvoiceDetailsScreen(const QString &invoiceId, QWidget *parent = nullptr);
    static QWidget *build(const QVariant &argument);

    const QString invoiceId;

    TotalsBlock *totals() const { return m_page.totals; }
    FiscalInvoiceBlock *fiscalBlock() const { return m_fiscal; }
    QList<InvoicePayment *> payments() const { return m_payments; }

private:
    InvoiceDetailsScreen(const QString &invoiceId, InvoiceController *controller, QWidget *parent);
    void fill();
    void fillPayments(const std::optional<QList<InvoiceDetailsPayment>> &payments, const QString &currency);

    InvoiceController *m_controller;
    LineItemsPage m_page;
    CustomCard *m_paymentsCard;
    QVBoxLayout *m_paymentsColumn;
    QList<InvoicePayment *> m_payments;
    NoteCard *m_note;
    QWidget *m_fiscalPart;
    FiscalInvoiceBlock *m_fiscal;
};
