#pragma once
// The invoice list ("/invoice_screen"): the invoices of InvoiceController as cards, pulled to
// refresh; its no-data element scrolls and pulls too.

#include "view/components/crm_screens.h"

class InvoiceController;

class InvoicesScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit InvoicesScreen(QWidget *parent = nullptr);

private:
    static CrmListSetup setup(InvoiceController *controller);
};
