#pragma once
// The Invoices tab of a project: its invoices as invoice cards, 10 apart, in the reply's order.
// A reply whose "success" is true shows its cards (none for an empty list, and no no-data
// view); anything else the no-data view.

#include "data/model/invoice/invoices_model.h"
#include "view/screens/project/project_list_tab.h"

class RecordCardList;

class ProjectInvoices : public ProjectListTab {
    Q_OBJECT
public:
    explicit ProjectInvoices(QString projectId, QWidget *parent = nullptr);

    RecordCardList *list() const { return m_cards; }

protected:
    bool fill(const ProjectController &controller) override;

private:
    RecordCardList *m_cards;
    QList<Invoice> m_shown;
};
