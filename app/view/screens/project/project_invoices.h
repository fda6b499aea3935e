#pragma once
// The Invoices tab of a project: its invoices as invoice cards, 10 apart, in the reply's order;
// pulled down it loads them again without the loader. A reply whose "success" is true shows
// its cards (none for an empty list, and no no-data view); anything else the no-data view.
// Made anew, and so loaded anew, every time its tab is shown.

#include "data/model/invoice/invoices_model.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class CustomLoader;
class NoDataWidget;
class ProjectController;
class QStackedLayout;
class RecordCardList;
namespace tk {
class RefreshArea;
}

class ProjectInvoices : public QWidget {
    Q_OBJECT
public:
    explicit ProjectInvoices(QString projectId, QWidget *parent = nullptr);

    QString projectId;
    RecordCardList *list() const { return m_cards; }

private:
    void refresh();
    QCoro::Task<> reload();

    QPointer<ProjectController> m_controller;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    RecordCardList *m_cards;
    // The invoices shown, held so that their data (and so its address) stays while they show.
    tk::json::RecordList<Invoice> m_shown;
    tk::RefreshArea *m_refresh;
    NoDataWidget *m_empty;
};
