#pragma once
// The party ledger ("khata"): one party's particulars, its three totals and its statement with
// the running balance after each line, all exactly as the server reports them. Read-only; the
// screen computes no amount. A ledger that could not be loaded says so: an unknown account is
// never shown as a clear one.

#include "view/components/operations/operations_screen.h"
#include "view/components/operations/ops_json.h"
#include "view/components/operations/ops_rows.h"

#include <optional>

class OpsListPage;

class KhataScreen : public OperationsScreen {
    Q_OBJECT
public:
    explicit KhataScreen(qint64 partyId = 1, QWidget *parent = nullptr);
    // The route's builder: the argument as an integer party id, 1 without one.
    static QWidget *build(const QVariant &argument);

    const qint64 partyId;

    // The screen's state.
    std::optional<ops::Map> party;
    std::optional<ops::Map> summary;
    ops::Maps statement;
    // Whether a reply has been accepted since the screen opened.
    bool hasLedger = false;

    QCoro::Task<> loadKhata();

    OpsListPage *page() const { return m_page; }
    static ops::Row statementRow(const ops::Map &line, const QString &currency);

private:
    void refresh() override;
    QList<ops::Row> rows() const;

    OpsListPage *m_page;
    RequestTicket m_tickets;
};
