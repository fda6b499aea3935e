#pragma once
// The base of the operations screens (party ledger, store orders, procurement, attendance,
// expenses, and any other screen that talks to the server itself).
//
// Such a screen keeps everything in its own state: it takes the registered ApiClient, sends
// each request with the access token (get/post below), tests the status and "success" of the
// reply itself, keeps the decoded replies as plain JSON maps (ops_json.h) and writes a reply
// that does not read only to the debug console, with its own prefix. It builds its widgets
// once and refreshes them from its state.
//
// The shape every such screen shares, built here once:
//  - the shared app bar (title, in the theme's app-bar colour) over the body;
//  - the body: the gold loader while the screen says it loads, else its content;
//  - the currency symbol: "Rs." until the stored "currency-symbol" is taken;
//  - a floating button over the body (gold with black text, extended or round);
//  - lists: OpsListPage (pull-to-refresh over the painted OpsCardList, or a still message for
//    an empty state that does not pull) with rows declared as ops::Row;
//  - forms: OpsFormSheet (ops_form_sheet.h), a sheet with its inputs, checks and a submit
//    button whose busy state is cleared on every path.
//
// Replies race and screens close: every coroutine of a screen holds an alive() guard across its
// awaits and stops when the screen is gone, and each kind of request takes a ticket of a
// RequestTicket so that only the newest request's reply is applied:
//
//   QCoro::Task<> OrdersScreen::loadOrders() {
//       const auto alive = guard();
//       const int ticket = m_listTickets.next();
//       const auto list = co_await loadList(QStringLiteral("orders"), {"Orders parse error: "});
//       if (!alive || !m_listTickets.isNewest(ticket))
//           co_return;
//       if (list)
//           orders = *list;
//       ...
//   }

#include "data/services/api_client.h"
#include "view/components/operations/ops_json.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class CustomAppBar;
class CustomFAB;
class CustomLoader;
class QStackedLayout;

// Numbers the requests of one kind, so that a late reply to an older one is dropped.
class RequestTicket {
public:
    int next() { return ++m_newest; }
    bool isNewest(int ticket) const { return ticket == m_newest; }

private:
    int m_newest = 0;
};

class OperationsScreen : public QWidget {
    Q_OBJECT
public:
    // The registered client, looked up when the screen is created.
    ApiClient *apiClient = nullptr;
    // A load runs that the page shows as its loader.
    bool isLoading = true;
    // Shown before every amount; "Rs." until takeStoredCurrency().
    QString currency = QStringLiteral("Rs.");

    CustomAppBar *appBar() const { return m_appBar; }
    CustomFAB *fab() const { return m_fab; }
    bool isLoaderShown() const;

    // The full URL of a path below the server's base path.
    static QString url(const QString &path);
    // A task that is done at once (an action whose screen is gone).
    static QCoro::Task<> nothing();

protected:
    OperationsScreen(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    // The content shown below the app bar when no loader shows (set once).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    // The loader in place of the content, or the content again.
    void showLoader(bool shown);

    // Takes the stored "currency-symbol", "Rs." when none is stored.
    void takeStoredCurrency();

    // GET and POST with the access token; every outcome is a ResponseModel, its reply decoded
    // by the request (ops::decode), on a worker when it is large.
    QCoro::Task<ResponseModel> get(const QString &path);
    QCoro::Task<ResponseModel> post(const QString &path, FormBody fields);

    // How a list reply is read: accepted when its status is 200, its "success" is true and its
    // "data" is present, which must then be a list of maps; a reply that does not read goes
    // to the debug console after `logPrefix`.
    struct ListRead {
        const char *logPrefix;
        bool textRequired = false; // an empty reply is passed over without a word
        bool listRequired = false; // a "data" that is not a list is passed over without a word
        bool asSent = false;       // the rows' numbers as the server wrote them (ops::asSent)
    };
    // GETs `path` and gives the list of an accepted reply, else none. Touches nothing of the
    // screen after its await: the caller checks its guard and its ticket.
    QCoro::Task<std::optional<ops::Maps>> loadList(const QString &path, ListRead how);

    // Shows the screen's state again.
    virtual void refresh() = 0;
    // Two loads started together under the page loader: `isLoading` until both have ended,
    // then the state shown again (by the newest such reload only).
    QCoro::Task<> loadTogether(QCoro::Task<> first, QCoro::Task<> second);

    // A guard to hold across an await: false once the screen is gone.
    QPointer<OperationsScreen> guard() { return QPointer<OperationsScreen>(this); }

    // The floating button over the content: gold, black bold label, the icon before it; with
    // an empty label a round button holding the icon alone.
    CustomFAB *addFab(const QString &label, const QString &icon, std::function<void()> onPressed);

private:
    CustomAppBar *m_appBar;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    QWidget *m_body;
    QWidget *m_content = nullptr;
    CustomFAB *m_fab = nullptr;
    bool m_loading = true;
    RequestTicket m_loadTickets;
};
