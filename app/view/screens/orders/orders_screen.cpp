/*
 * Shows the organisation's orders as a list of cards and opens a sheet with one order's items when
 * a card is activated. OrdersScreen loads the list through loadList, keeps it in `orders` and has
 * refresh() turn it into rows with orderRow; a request ticket lets only the newest load write its
 * result. Activating a row passes the card's id to a new OrderDetailsSheet, which fetches
 * "orders/<id>" itself and keeps `details` and `failureMessage`. Both classes set their loading
 * flag, call refresh(), await the server, check that they still exist, then store the outcome and
 * call refresh() again, so the widgets always come from the stored state.
 */
#include "view/screens/orders/orders_screen.h"

#include "core/theme/app_style.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/translations.h"
#include "view/components/custom_loader.h"
#include "view/components/operations/ops_card_list.h"
#include "view/components/operations/ops_inputs.h"
#include "view/components/operations/ops_list_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kGold = ColorResources::gold;
const QColor kLight(0xB0, 0xB0, 0xB0);

} // namespace

OrdersScreen::OrdersScreen(QWidget *parent)
    : OperationsScreen(QStringLiteral("ordersScreen"), QStringLiteral("Orders & Store"), parent)
{
    // The page gets a callback that runs loadOrders() and returns its task.
    m_page = new OpsListPage([this]() -> QCoro::Task<> { return loadOrders(); });
    m_page->setObjectName(QStringLiteral("ordersPage"));
    // A row carries the order id as its value, so it is read back as a whole number here.
    connect(m_page->list(), &OpsCardList::rowActivated, this,
            [this](const QVariant &id) { showOrderDetailsSheet(id.toLongLong()); });
    setContent(m_page);

    // The stored currency is taken before the first refresh so that cards drawn later carry it.
    takeStoredCurrency();
    refresh();
    // Starts the first load; its result arrives through refresh().
    loadOrders();
}

ops::Row OrdersScreen::orderRow(const ops::Map &order, const QString &currency)
{
    // An id that is not a whole number leaves the card untappable and its row without a value.
    const std::optional<qint64> id = ops::wholeNumber(order, "id");
    ops::Card card;
    // The title falls back to "#" and the id's text, for example "#42" when "display_id" is
    // missing.
    card.title = ops::text(order, "display_id", QStringLiteral("#") + ops::text(order, "id"));
    card.lines << tk::tr("Date: ") + ops::text(order, "order_date");
    // The party line appears only when shownText gives a name; isolating it keeps right-to-left
    // names from reordering the "Party: " label.
    if (const auto party = ops::shownText(order, "company_name"))
        card.lines << tk::tr("Party: ") + tk::bidi::isolated(*party);
    // The amount is the server's text after the currency and a space, for example "USD 1200.50".
    card.amount = currency + QLatin1Char(' ') + ops::text(order, "order_value");
    card.amountColor = kGold;
    // The chip shows "status_title", or "New" when the order has none.
    card.chip = ops::Chip{ops::text(order, "status_title", tk::tr("New")), kGold, QColor(0x2A, 0x2A, 0x2A),
                          QColor(0x3A, 0x3A, 0x3A)};
    card.tappable = id.has_value();
    return ops::Row::ofCard(std::move(card), id ? QVariant(*id) : QVariant());
}

void OrdersScreen::refresh()
{
    // While loading, only the loader is shown and the list keeps whatever it last held.
    showLoader(isLoading);
    if (isLoading)
        return;
    // An empty list, whether loaded empty or never loaded, shows a message instead of rows.
    if (orders.isEmpty()) {
        m_page->showStillMessage(tk::tr("No orders found."), QColor(0xCC, 0xCC, 0xCC));
        return;
    }
    QList<ops::Row> rows;
    rows.reserve(orders.size());
    // Each card gets the same currency, read at refresh time.
    for (const ops::Map &order : orders)
        rows << orderRow(order, currency);
    m_page->showRows(std::move(rows));
}

QCoro::Task<> OrdersScreen::loadOrders()
{
    // guard() tells whether the screen still exists once the await resumes.
    const auto alive = guard();
    // Each load takes a new ticket; a reply whose ticket is no longer the newest is dropped, so an
    // older, slower request cannot overwrite a newer one or clear its loading state.
    const int ticket = m_listTickets.next();
    isLoading = true;
    refresh();
    const auto list = co_await loadList(QStringLiteral("orders"), {.logPrefix = "Orders parse error: ", .asSent = true});
    if (!alive || !m_listTickets.isNewest(ticket))
        co_return;
    isLoading = false;
    // A failed load keeps the previous orders and only ends the loading state.
    if (list)
        orders = *list;
    refresh();
}

void OrdersScreen::showOrderDetailsSheet(qint64 orderId)
{
    // The sheet is made without a parent and gets this screen's currency and client.
    auto *sheet = new OrderDetailsSheet(orderId, currency, apiClient);
    sheet->open();
    // open() comes before load() so the sheet shows its loader while the request runs.
    sheet->load();
}

// --- The order's sheet -------------------------------------------------------------------------

OrderDetailsSheet::OrderDetailsSheet(qint64 orderId, const QString &currency, ApiClient *apiClient, QWidget *parent)
    : OpsSheet(Look::flushLook(QMargins(16, 16, 16, 16)), parent), m_orderId(orderId), m_currency(currency),
      m_apiClient(apiClient)
{
    setObjectName(QStringLiteral("orderDetailsSheet"));
    // Spacing is zero because the loader and the content are never shown together.
    column()->setSpacing(0);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("orderSheetLoading"));
    // The fixed height gives the spinner a steady area while the order loads.
    m_loading->setFixedHeight(250);
    auto *spin = new QVBoxLayout(m_loading);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->addWidget(new CustomLoader);
    addWidget(m_loading);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("orderSheetContent"));
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);

    auto *head = new QHBoxLayout;
    m_title = ops::label(QStringLiteral("orderSheetTitle"), {}, Qt::white, 17, QFont::Bold);
    head->addWidget(m_title, 1);
    m_status = ops::label(QStringLiteral("orderSheetStatus"), {}, QColor(0x1D, 0x4E, 0xD8), 12, QFont::Bold);
    // The status label is drawn as a small bordered badge next to the title.
    AppStyle::setLook(m_status, AppStyle::Box{.fill = QColor(0xEF, 0xF6, 0xFF),
                                              .border = QColor(0xBF, 0xDB, 0xFE),
                                              .borderWidth = 1,
                                              .radius = 4,
                                              .padding = QMargins(8, 2, 8, 2)});
    head->addWidget(m_status, 0, Qt::AlignVCenter);
    content->addLayout(head);

    m_failure = ops::label(QStringLiteral("orderSheetFailure"), tk::tr("This order could not be loaded."), Qt::white,
                           14, QFont::DemiBold);
    m_failure->setWordWrap(true);
    content->addWidget(m_failure);
    m_failureDetail = ops::label(QStringLiteral("orderSheetFailureDetail"), {}, kLight, 12);
    m_failureDetail->setWordWrap(true);
    content->addWidget(m_failureDetail);

    m_date = ops::label(QStringLiteral("orderSheetDate"), {}, kLight, 13);
    content->addWidget(m_date);

    // The items heading, the item rows and both hairlines sit in one widget so refresh() can hide
    // them together.
    m_itemsPart = new QWidget;
    auto *items = new QVBoxLayout(m_itemsPart);
    items->setContentsMargins(0, 4, 0, 0);
    items->setSpacing(8);
    items->addWidget(ops::hairline());
    items->addWidget(ops::label(QStringLiteral("orderedItemsHeading"), tk::tr("Ordered Items"), Qt::white, 15,
                                QFont::Bold));
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("orderItems"));
    // m_items holds only the per-item rows and the hairlines between them; refresh() empties and
    // refills it.
    m_items = new QVBoxLayout(rows);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(6);
    items->addWidget(rows);
    items->addWidget(ops::hairline());
    content->addWidget(m_itemsPart);

    m_totalRow = new QWidget;
    auto *total = new QHBoxLayout(m_totalRow);
    total->setContentsMargins(0, 4, 0, 0);
    total->addWidget(ops::label(QStringLiteral("grandTotalLabel"), tk::tr("Grand Total:"), Qt::white, 15, QFont::Bold),
                     1);
    m_total = ops::label(QStringLiteral("grandTotal"), {}, kGold, 16, QFont::Bold);
    total->addWidget(m_total);
    content->addWidget(m_totalRow);
    content->addSpacing(16);

    addWidget(m_content);
    // isLoading starts true, so this first refresh shows only the loader.
    refresh();
}

QCoro::Task<> OrderDetailsSheet::load()
{
    // The sheet can be closed and destroyed while the request is awaited; the QPointer becomes
    // null in that case.
    QPointer<OrderDetailsSheet> alive(this);
    isLoading = true;
    refresh();
    // Without a client no request is made and the sheet stays in its loading state.
    if (!m_apiClient)
        co_return;
    // The id is passed through pathSegment before being joined to the "orders/" path.
    const QString url = OperationsScreen::url(QStringLiteral("orders/") + UrlContainer::pathSegment(QString::number(m_orderId)));
    const ResponseModel result =
        co_await m_apiClient->request(url, QStringLiteral("get"), {}, {.passHeader = true}, documentReader());
    if (!alive)
        co_return;
    isLoading = false;
    // Whatever the status: the reply's "data" when it is an order, else no order at all.
    try {
        // A reply that cannot be read throws ReadError, which leaves the sheet with no order.
        const auto document = replyDocument(result);
        const ops::bj::value *data = ops::dataOf(document->value());
        // The order's amounts show as the server wrote them.
        const ops::bj::value sent = data ? ops::asSent(*document, *data) : ops::bj::value();
        // With no "data" a null pointer is passed, so `details` ends up without a value.
        details = ops::mapOrNone(data ? &sent : nullptr, "\"data\"");
    } catch (const tk::json::ReadError &) {
        details.reset();
    }
    // The failure text is kept only when no order was read, so a shown order never carries a stale
    // message.
    failureMessage = details ? QString() : result.failureText(QString());
    refresh();
}

QWidget *OrderDetailsSheet::itemRow(const ops::Map &item)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("orderItem"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(ops::label(QStringLiteral("orderItemTitle"), ops::text(item, "title"), Qt::white, 14,
                               QFont::DemiBold));
    // Builds a line such as "Qty: 2 pcs @ USD 5.00" from the item's quantity, unit type, the
    // sheet's currency and the rate.
    const QString qty = tk::tr("Qty: ") + ops::text(item, "quantity") + QLatin1Char(' ') + ops::text(item, "unit_type") +
                        QStringLiteral(" @ ") + m_currency + QLatin1Char(' ') + ops::text(item, "rate");
    left->addWidget(ops::label(QStringLiteral("orderItemQuantity"), qty, kLight, 12));
    line->addLayout(left, 1);
    line->addWidget(ops::label(QStringLiteral("orderItemTotal"), m_currency + QLatin1Char(' ') + ops::text(item, "total"),
                               Qt::white, 14, QFont::Bold),
                    0, Qt::AlignVCenter);
    return row;
}

void OrderDetailsSheet::refresh()
{
    m_loading->setVisible(isLoading);
    m_content->setVisible(!isLoading);
    if (isLoading)
        return;
    const ops::Map none;
    // With no details an empty map stands in, so the title can still be built from the tapped id.
    const ops::Map &order = details ? *details : none;
    // The title uses "display_id", else "#" and the tapped id, for example "Order #42".
    ops::setLabelText(m_title, tk::tr("Order ") +
                                   ops::text(order, "display_id", QStringLiteral("#") + QString::number(m_orderId)));
    const bool shown = details.has_value();
    m_status->setVisible(shown);
    m_date->setVisible(shown);
    m_itemsPart->setVisible(shown);
    m_totalRow->setVisible(shown);
    m_failure->setVisible(!shown);
    // The detail line appears only when the failure has a message to show.
    m_failureDetail->setVisible(!shown && !failureMessage.isEmpty());
    ops::setLabelText(m_failureDetail, failureMessage);
    if (!shown)
        return;
    ops::setLabelText(m_status, ops::text(order, "order_status_title", tk::tr("New")));
    ops::setLabelText(m_date, tk::tr("Date: ") + ops::text(order, "order_date", QStringLiteral("-")));
    // Each refresh removes the old item rows and hairlines and deletes their widgets before adding
    // new ones; without this a second refresh would show every item twice.
    while (QLayoutItem *item = m_items->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ops::bj::value *items = order.if_contains("items");
    ops::Maps list;
    try {
        // A missing or null "items" leaves the list empty without logging anything.
        if (items && !items->is_null())
            list = ops::mapsOf(*items, "\"items\"");
    } catch (const tk::json::ReadError &e) {
        // An unreadable items list is logged and drawn as no items, while the rest of the order
        // still shows.
        ops::logFailure("Order items parse error: ", e);
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A hairline goes between items only, not before the first one: three items give two
        // hairlines.
        if (i)
            m_items->addWidget(ops::hairline());
        m_items->addWidget(itemRow(list[i]));
    }
    // The grand total is the order's "order_value" text, or "0.00" when it is missing.
    ops::setLabelText(m_total, m_currency + QLatin1Char(' ') + ops::text(order, "order_value", QStringLiteral("0.00")));
}
