#pragma once
// A list page of an operations screen: the painted card list under pull-to-refresh, or, when
// the screen says its empty state does not pull, a still message in the middle of the page.
//
//   auto *page = new OpsListPage([this]() -> QCoro::Task<> { return loadOrders(); });
//   page->showRows(rows);                                // pullable list
//   page->showStillMessage(tk::tr("No orders found.")); // centred, no pull-to-refresh
//
// An empty state that still pulls is a message row in the list (ops::Row::message).

#include "tk/widgets/refresh_area.h"

#include <QColor>
#include <QWidget>

class OpsCardList;
class QLabel;
class QStackedLayout;
namespace ops {
struct Row;
}

class OpsListPage : public QWidget {
    Q_OBJECT
public:
    explicit OpsListPage(tk::RefreshArea::Callback onRefresh, QWidget *parent = nullptr);

    OpsCardList *list() const { return m_list; }
    tk::RefreshArea *refreshArea() const { return m_refresh; }
    QLabel *stillMessage() const { return m_still; }

    void showRows(QList<ops::Row> rows);
    void showStillMessage(const QString &text, const QColor &color = QColor(0x9E, 0x9E, 0x9E));
    // Whether the list (and its pull-to-refresh) is what shows.
    bool isListShown() const;

private:
    QStackedLayout *m_stack;
    tk::RefreshArea *m_refresh;
    OpsCardList *m_list;
    QLabel *m_still;
};
