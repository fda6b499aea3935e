#pragma once
// The Invoices tab of a project: its invoices as invoice cards, 10 apart, in the reply's order.
// A reply whose "success" is true shows its cards (none for an empty list, and no no-data
// view); anything else the no-data view.

#include "data/model/invoice/invoices_model.h"
#include "view/components/record_card_list.h"
#include "view/screens/project/project_list_tab.h"

class ProjectInvoices : public ProjectRecordsTab<tk::json::RecordList<Invoice>, RecordCardList> {
    Q_OBJECT
public:
    explicit ProjectInvoices(QString projectId, QWidget *parent = nullptr);
};
