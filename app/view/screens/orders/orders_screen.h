#pragma once
// The store orders: the organisation's orders as the server lists them, one card each, and a
// sheet with one order's items and grand total, loaded afresh each time it opens. Read-only;
// every amount is the server's text.

#include "view/components/operations/operations_screen.h"
#include "view/components/operations/ops_json.h"
#include "view/components/operations/ops_rows.h"
#include "view/components/operations/ops_sheet.h"

#include <optional>

class OpsListPage;
class QLabel;
class QVBoxLayout;

class OrdersScreen : public OperationsScreen {
    Q_OBJECT
public:
    explicit OrdersScreen(QWidget *parent = nullptr);

    // The screen's state.
    ops::Maps orders;

    QCoro::Task<> loadOrders();
    // Opens the order's sheet and returns at once; the sheet loads the order itself.
    void showOrderDetailsSheet(qint64 orderId);

    OpsListPage *page() const { return m_page; }
    // The card of one order of the list.
    static ops::Row orderRow(const ops::Map &order, const QString &currency);

private:
    void refresh() override;

    OpsListPage *m_page;
    RequestTicket m_listTickets;
};

// One order's items and grand total. The order number comes from the reply, else from the
// tapped id; a request that gives no order says so instead of drawing an empty order.
class OrderDetailsSheet : public OpsSheet {
    Q_OBJECT
public:
    OrderDetailsSheet(qint64 orderId, const QString &currency, ApiClient *apiClient, QWidget *parent = nullptr);

    // The sheet's state.
    bool isLoading = true;
    std::optional<ops::Map> details; // "data" of the reply; none when the request gave none
    QString failureMessage;          // the result's message when it did not

    QCoro::Task<> load();

private:
    void refresh();
    QWidget *itemRow(const ops::Map &item);

    qint64 m_orderId;
    QString m_currency;
    ApiClient *m_apiClient;
    QWidget *m_loading;
    QWidget *m_content;
    QLabel *m_title;
    QLabel *m_status;
    QLabel *m_date;
    QWidget *m_itemsPart;
    QVBoxLayout *m_items;
    QWidget *m_totalRow;
    QLabel *m_total;
    QLabel *m_failure;
    QLabel *m_failureDetail;
};
