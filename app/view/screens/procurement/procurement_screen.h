#pragma once
// Procurement: the organisation's purchase orders (first tab) and suppliers (second tab), the
// sheet that adds a supplier and the sheet that raises a purchase order of one item to one of
// the suppliers. The floating button follows the tab: "Create PO" or "Add Supplier".

#include "view/components/operations/operations_screen.h"
#include "view/components/operations/ops_json.h"
#include "view/components/operations/ops_rows.h"
#include "view/components/operations/ops_sheet.h"

#include <QDate>
#include <optional>

class CustomDropDownTextField;
class CustomTextField;
class OpsDateBox;
class OpsListPage;
class QStackedWidget;
namespace tk {
class SwipeTabs;
}

class PurchaseOrderSheet;
class SupplierSheet;

class ProcurementScreen : public OperationsScreen {
    Q_OBJECT
public:
    explicit ProcurementScreen(QWidget *parent = nullptr);

    inline static const QDate firstDate{2020, 1, 1};
    inline static const QDate lastDate{2030, 1, 1};

    // The screen's state.
    tk::SwipeTabs *tabController = nullptr; // 0 "Purchase Orders", 1 "Suppliers"
    ops::Maps purchaseOrders;
    ops::Maps suppliers;

    QCoro::Task<> refreshData();
    QCoro::Task<> loadSuppliers();
    QCoro::Task<> loadPurchaseOrders();
    // The sheets (null when none opens).
    SupplierSheet *_showAddSupplierDialog();
    PurchaseOrderSheet *_showCreatePODialog();

    OpsListPage *ordersPage() const { return m_ordersPage; }
    OpsListPage *suppliersPage() const { return m_suppliersPage; }

    static ops::Row supplierRow(const ops::Map &supplier);
    static ops::Row purchaseOrderRow(const ops::Map &order, const QString &currency);

signals:
    void suppliersChanged();

private:
    friend class SupplierSheet;
    friend class PurchaseOrderSheet;
    void refresh() override;
    void refreshFab();
    // What a save's reply leaves: accepted (200 or 201 that does not refuse) closes the sheet
    // and says `success`; anything else says why and keeps the sheet. True when accepted.
    static bool takeSaveResult(const ResponseModel &result, OpsFormSheet *sheet, const QString &success,
                               const QString &failed, const QString &errorPrefix);
    QCoro::Task<> saveSupplier(QPointer<SupplierSheet> sheet);
    QCoro::Task<> savePurchaseOrder(QPointer<PurchaseOrderSheet> sheet);

    QStackedWidget *m_ordersStack;
    QStackedWidget *m_suppliersStack;
    OpsListPage *m_ordersPage;
    OpsListPage *m_suppliersPage;
    RequestTicket m_supplierTickets;
    RequestTicket m_orderTickets;
};

class SupplierSheet : public OpsFormSheet {
    Q_OBJECT
public:
    explicit SupplierSheet(ProcurementScreen *screen);

    CustomTextField *nameField;
    CustomTextField *phoneField;
    CustomTextField *vatField;
    CustomTextField *cityField;
    CustomTextField *addressField;
};

class PurchaseOrderSheet : public OpsFormSheet {
    Q_OBJECT
public:
    explicit PurchaseOrderSheet(ProcurementScreen *screen);

    std::optional<qint64> selectedSupplierId;
    QDate poDate;

    CustomDropDownTextField *supplierField;
    OpsDateBox *dateBox;
    CustomTextField *descriptionField;
    CustomTextField *quantityField;
    CustomTextField *rateField;
    CustomTextField *notesField;

    // The drop-down's entries from the screen's current suppliers.
    void refreshSuppliers();

    // The item of the order as the server reads it: the JSON text of a list of one object with
    // the exact quantity and rate, or none (with the fields' messages shown) when either is
    // not a valid number.
    std::optional<QString> itemsJson();

private:
    QPointer<ProcurementScreen> m_screen;
};
