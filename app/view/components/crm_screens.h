#pragma once
// The one shape of the CRM record modules (invoices, payments, estimates, proposals, contracts,
// projects, tickets ...): a list screen of painted cards and a details screen, both over the
// module's one controller in the registry. A module declares what is its own; the rest is here.
//
// List screen (CrmListScreen): the app bar with the module's title, and a body that follows the
// controller on every notify:
//  - while `isLoading`: the loader;
//  - rows to show: a pull-to-refresh area around the painted card list (15 from the edges,
//    10 between cards); pulling calls the module's load with `shouldLoad` false, so no loader
//    covers the list, and the indicator stays until the load has ended;
//  - no rows: NoDataWidget with "Sorry! there are no data to show"; with `emptyStatePulls` it
//    stands in a scrolling area that pulls like the list, otherwise on its own (no pull);
//  - a tap, Enter or Space on a card pushes `detailsRoute` with the card's id; no id, no tap.
// The cards are made again only when what they are made of changed (a new list from the
// controller, another currency, a new theme or language), so a notify for a details load or a
// return from the details screen keeps the list, its scroll position and its current row.
//
//     class InvoicesScreen : public CrmListScreen {
//     public:
//         InvoicesScreen() : CrmListScreen(setup(crm::registerChain<InvoiceRepo, InvoiceController>())) {}
//     };
//     // setup: {.objectName = "invoicesScreen", .title = "Invoices",
//     //        .detailsRoute = "/invoice_details_screen", .emptyStatePulls = true,
//     //        .controller = c, .load = [c](bool s) { return c->initialData(s); },
//     //        .rows = [c] { return CardRows::of(c->invoicesModel, currency, &InvoiceCard::contentOf); }}
//
// Details screen (CrmDetailsScreen): the app bar with the module's title and a body:
//  - while `isLoading`: the loader;
//  - the controller holds the details of the screen's id: the module's page in a scrolling area
//    (scrolling even when short) whose content keeps 15 from the edges; with `pulls`, a
//    pull-to-refresh area around it calls the module's details load without the loader;
//  - otherwise (the load of this id failed and nothing, or another record, is held): the
//    no-data element under the title, never an empty or a foreign record; with `pulls` it
//    pulls too, so the load can be tried again.
// The module builds its page widgets once into pageLayout() in its constructor and then calls
// start() with the function that fills them from the controller; that function runs on every
// notify while the page is shown and changes only what changed.
//
// Both screens register the module's chain when they are created (crm::registerChain: the
// registry keeps what is already there, so a list and its details share one controller), raise
// the controller's `isLoading` without notifying, and run the first load after the first frame.

#include "data/controller/common/record_controller.h"
#include "tk/registry.h"
#include "view/components/record_card_list.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class ApiClient;
class CustomAppBar;
class QAbstractScrollArea;
class CustomLoader;
class NoDataWidget;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
namespace tk {
class RefreshArea;
class SettingsStore;
} // namespace tk

namespace crm {

// The registered ApiClient, or a new one over the registered settings store.
ApiClient *apiClient();

// Registers, in this order, the ApiClient, the module's repository over it and its controller
// over the repository; instances already registered are kept. Returns the controller in use.
template <class Repo, class Controller>
Controller *registerChain()
{
    ApiClient *api = apiClient();
    auto *repo = tk::registry().putOrFind<Repo>([api] { return new Repo(api); });
    return tk::registry().putOrFind<Controller>([repo] { return new Controller(repo); });
}

// The currency a module's screens put before amounts: the controller's symbol, or "".
inline QString currencyOf(const std::optional<QString> &symbol)
{
    return symbol.value_or(QString());
}

} // namespace crm

// The rows of a list as the controller holds them now.
struct CardRows {
    int count = 0;
    RecordCardModel::CardOf cardOf;
    // What the cards are made of: the list's shared data and the texts they add (the
    // currency); the cards are made again only when one of them changes.
    const void *source = nullptr;
    QString context;

    // The rows of a list reply: its records when `success` is true and it holds at least one,
    // else none. `cardOf` makes the card of one record.
    template <class Envelope, class Card>
    static CardRows of(const Envelope &model, const QString &context, Card cardOf)
    {
        CardRows rows;
        if (model.success != true || !model.data || model.data->isEmpty())
            return rows;
        const auto records = *model.data; // shares the controller's rows, copies nothing
        rows.count = int(records.size());
        rows.source = records.identity();
        rows.context = context;
        rows.cardOf = [records, context, cardOf](int row) { return cardOf(records.at(row), context); };
        return rows;
    }
};

// What both screens are made of: the app bar with the module's title over a body that shows
// one state at a time (the loader, the module's content, the no-data element), bound to the
// module's controller.
class CrmScreen : public QWidget {
    Q_OBJECT
public:
    RecordController *controller() const { return m_controller; }
    CustomAppBar *appBar() const { return m_appBar; }
    NoDataWidget *noData() const { return m_noData; }
    // The pull-to-refresh area of the no-data element; nullptr when it does not pull.
    tk::RefreshArea *noDataRefreshArea() const { return m_noDataRefresh; }

protected:
    using Load = std::function<QCoro::Task<>()>;

    // `reload`: what a pull runs (without the loader).
    CrmScreen(const QString &objectName, const QString &title, RecordController *controller, Load reload,
              QWidget *parent);

    // Adds a state of the body.
    void addBody(QWidget *body);
    // The no-data element with `message`, alone or (`pulls`) in a scrolling area that pulls.
    void addNoData(const QString &message, bool pulls);
    void showLoader();
    void showNoData();
    void showBody(QWidget *body);
    // A pull-to-refresh area around `content` that runs the reload.
    tk::RefreshArea *pulling(QAbstractScrollArea *content);

    // Raises the controller's loading flag (without a notify), calls `refresh` on every notify
    // of the controller and `restyle` now and on every change of look (theme, language), and
    // runs `firstLoad` after the first frame.
    void begin(std::function<void()> refresh, std::function<void()> restyle, Load firstLoad);

    QPointer<RecordController> m_controller;

private:
    QCoro::Task<> reload();

    Load m_reload;
    CustomAppBar *m_appBar = nullptr;
    QStackedLayout *m_stack = nullptr;
    CustomLoader *m_loader = nullptr;
    NoDataWidget *m_noData = nullptr;
    QWidget *m_noDataBody = nullptr;
    tk::RefreshArea *m_noDataRefresh = nullptr;
};

struct CrmListSetup {
    QString objectName;
    QString title;
    QString detailsRoute;
    // Whether the no-data element scrolls and pulls like the list.
    bool emptyStatePulls = false;
    QString noDataMessage = QStringLiteral("Sorry! there are no data to show");
    RecordController *controller = nullptr;
    // The module's list load (its initialData with `shouldLoad`).
    std::function<QCoro::Task<>(bool shouldLoad)> load;
    std::function<CardRows()> rows;
};

class CrmListScreen : public CrmScreen {
    Q_OBJECT
public:
    enum class Showing { Loader, List, NoData };

    explicit CrmListScreen(CrmListSetup setup, QWidget *parent = nullptr);

    Showing showing() const { return m_showing; }
    RecordCardList *list() const { return m_list; }
    tk::RefreshArea *refreshArea() const { return m_listRefresh; }

private:
    void refresh();
    void open(const QString &id);

    CrmListSetup m_setup;
    Showing m_showing = Showing::Loader;
    RecordCardList *m_list = nullptr;
    tk::RefreshArea *m_listRefresh = nullptr;
    const void *m_rowsSource = nullptr;
    QString m_rowsContext;
    bool m_rowsStale = true;
};

struct CrmDetailsSetup {
    QString objectName;
    QString title;
    // The record the screen shows (the route argument).
    QString id;
    bool pulls = true;
    RecordController *controller = nullptr;
    // The module's details load of `id`.
    std::function<QCoro::Task<>()> load;
};

class CrmDetailsScreen : public CrmScreen {
    Q_OBJECT
public:
    enum class Showing { Loader, Page, NoData };

    explicit CrmDetailsScreen(CrmDetailsSetup setup, QWidget *parent = nullptr);

    const QString &recordId() const { return m_setup.id; }
    Showing showing() const { return m_showing; }
    // The page's column; the module adds its widgets here.
    QVBoxLayout *pageLayout() const { return m_pageLayout; }
    QScrollArea *pageArea() const { return m_pageArea; }
    // nullptr when the page does not pull.
    tk::RefreshArea *refreshArea() const { return m_pageRefresh; }

protected:
    // Ends the module's construction: `fill` refreshes its page from the controller.
    void start(std::function<void()> fill);

private:
    void refresh();

    CrmDetailsSetup m_setup;
    std::function<void()> m_fill;
    Showing m_showing = Showing::Loader;
    QScrollArea *m_pageArea = nullptr;
    QWidget *m_pageBody = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    tk::RefreshArea *m_pageRefresh = nullptr;
};
