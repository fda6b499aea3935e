/*
 * Runs the procurement screen: two swipe tabs, one for purchase orders and one for suppliers, each
 * a card list under its own loader, with a single floating button whose action and label follow
 * the tab. refreshData loads both lists together; each loader keeps only its newest reply by
 * ticket, and refresh redraws both pages from the held lists once loading has ended. Two form
 * sheets, one for a supplier and one for a purchase order, post their fields through saveSupplier
 * and savePurchaseOrder. takeSaveResult turns the reply into a snackbar and closes the sheet only
 * on a real acceptance, after which the affected list reloads. The order sheet's supplier dropdown
 * is rebuilt on each suppliersChanged.
 */
#include "view/screens/procurement/procurement_screen.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/decimal.h"
#include "tk/json.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/page_view.h"
#include "tk/widgets/swipe_tabs.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_loader.h"
#include "view/components/operations/ops_card_list.h"
#include "view/components/operations/ops_inputs.h"
#include "view/components/operations/ops_list_page.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <boost/json/serialize.hpp>

namespace {

const QColor kGold = ColorResources::gold;
const QColor kGreen(0x10, 0xB9, 0x81);
const QColor kGrey(0x9E, 0x9E, 0x9E);

// Page 0 is the loader and page 1 the content; refresh switches between them by isLoading.
QStackedWidget *loaderOver(QWidget *page)
{
    auto *stack = new QStackedWidget;
    stack->addWidget(new CustomLoader);
    stack->addWidget(page);
    return stack;
}

// Accepts only a parsed decimal above zero, after trimming: " 2.5 " gives 2.5, while "0", "-1" or
// "abc" give nothing.
std::optional<tk::Decimal> quantityOf(const QString &text)
{
    const auto value = tk::Decimal::parse(text.trimmed());
    if (!value || value->isNegative() || *value == tk::Decimal(0))
        return std::nullopt;
    return value;
}

// Like quantityOf, but zero is allowed: "0" gives 0, while "-3" or an empty text give nothing.
std::optional<tk::Decimal> rateOf(const QString &text)
{
    const auto value = tk::Decimal::parse(text.trimmed());
    if (!value || value->isNegative())
        return std::nullopt;
    return value;
}

// The reply's "message" when it is a text, else `fallback` (the message of a refusal).
QString refusalText(const ops::bj::value &reply, const QString &fallback)
{
    const QString message = reply.is_object() ? ops::text(reply.get_object(), "message") : QString();
    return message.isEmpty() ? fallback : message;
}

// Whether a 200 or 201 reply refuses what was sent ("success" is false); an empty or unreadable
// reply counts as accepted.
std::optional<ops::bj::value> refusalOf(const ResponseModel &result)
{
    // A reply that cannot be read is caught here and yields no refusal, so the save is treated as
    // accepted.
    try {
        const auto document = replyDocument(result);
        if (ops::isRefusal(document->value()))
            return document->value();
    } catch (const tk::json::ReadError &) {
    }
    return std::nullopt;
}

} // namespace

ProcurementScreen::ProcurementScreen(QWidget *parent)
    : OperationsScreen(QStringLiteral("procurementScreen"), QStringLiteral("Procurement & Suppliers"), parent)
{
    // Each page is given the loader of its own list to run again.
    m_ordersPage = new OpsListPage([this]() -> QCoro::Task<> { return loadPurchaseOrders(); });
    m_ordersPage->setObjectName(QStringLiteral("purchaseOrdersPage"));
    m_suppliersPage = new OpsListPage([this]() -> QCoro::Task<> { return loadSuppliers(); });
    m_suppliersPage->setObjectName(QStringLiteral("suppliersPage"));
    // The last card of each list can scroll out from under the floating button.
    for (OpsListPage *page : {m_ordersPage, m_suppliersPage})
        page->list()->setPadding(QMargins(15, 15, 15, 88));
    m_ordersStack = loaderOver(m_ordersPage);
    m_suppliersStack = loaderOver(m_suppliersPage);

    tabController = new tk::SwipeTabs;
    tabController->setObjectName(QStringLiteral("procurementTabs"));
    tabController->addTab(m_ordersStack, tk::tr("Purchase Orders"));
    tabController->addTab(m_suppliersStack, tk::tr("Suppliers"));
    QTabBar *bar = tabController->tabBar();
    bar->setFont(AppTheme::font(14, QFont::DemiBold));
    AppStyle::TabLook tabs;
    tabs.text = QColor(0x9E, 0x9E, 0x9E);
    tabs.selectedText = ColorResources::gold;
    tabs.barFill = QColor(0x1A, 0x1A, 0x1A);
    tabs.tabFill = QColor(0x1A, 0x1A, 0x1A);
    tabs.focusFill = QColor(0x23, 0x23, 0x23);
    tabs.padding = QMargins(16, 12, 16, 12);
    AppStyle::setLook(bar, tabs);
    setContent(tabController);
    showLoader(false); // the pages carry their own loaders; the tab bar stays

    // One button serves both tabs: on tab 0 it opens the order sheet, on any other tab the
    // supplier sheet; refreshFab changes only its icon and label.
    addFab(tk::tr("Create PO"), QStringLiteral("add_shopping_cart"), [this] {
        if (tabController->currentIndex() == 0)
            _showCreatePODialog();
        else
            _showAddSupplierDialog();
    });
    connect(tabController, &tk::SwipeTabs::currentChanged, this, [this] { refreshFab(); });

    // The stored currency is taken before anything is drawn, so order amounts show it from the
    // first rows.
    takeStoredCurrency();
    refresh();
    refreshData();
}

void ProcurementScreen::refreshFab()
{
    // Index 0 is the orders tab, the first one added in the constructor.
    const bool orders = tabController->currentIndex() == 0;
    fab()->setIconName(orders ? QStringLiteral("add_shopping_cart") : QStringLiteral("person_add"));
    fab()->setLabel(orders ? tk::tr("Create PO") : tk::tr("Add Supplier"));
}

ops::Row ProcurementScreen::supplierRow(const ops::Map &supplier)
{
    ops::Card card;
    card.icon = QStringLiteral("store");
    card.iconColor = kGreen;
    card.title = ops::text(supplier, "company_name");
    // A missing phone or NTN shows as "-" rather than an empty line.
    card.lines << tk::tr("Phone: ") + ops::text(supplier, "phone", QStringLiteral("-"))
               << tk::tr("NTN: ") + ops::text(supplier, "vat_number", QStringLiteral("-"));
    return ops::Row::ofCard(std::move(card));
}

ops::Row ProcurementScreen::purchaseOrderRow(const ops::Map &order, const QString &currency)
{
    ops::Card card;
    card.icon = QStringLiteral("inventory");
    card.iconColor = kGold;
    // The supplier's name is the server's: set apart, its own closing stop stays with it.
    card.title = tk::tr("PO #") + ops::text(order, "id") + QStringLiteral(" - ") +
                 tk::bidi::isolated(ops::text(order, "supplier_name", tk::tr("Supplier")));
    card.lines << ops::text(order, "po_date") + tk::tr(" | Status: ") + ops::text(order, "status");
    // With currency "Rs." and total "1500.00" the amount reads "Rs. 1500.00"; an order without a
    // total shows "Rs. 0.00".
    card.amount = currency + QLatin1Char(' ') + ops::text(order, "total", QStringLiteral("0.00"));
    card.amountColor = kGold;
    return ops::Row::ofCard(std::move(card));
}

void ProcurementScreen::refresh()
{
    // While any load runs, both pages show their loader and no rows are rebuilt.
    m_ordersStack->setCurrentIndex(isLoading ? 0 : 1);
    m_suppliersStack->setCurrentIndex(isLoading ? 0 : 1);
    if (isLoading)
        return;
    // An empty list shows a hint that names the button which fills it.
    if (purchaseOrders.isEmpty()) {
        m_ordersPage->showStillMessage(tk::tr("No purchase orders found. Tap \"Create PO\" to start."), kGrey);
    } else {
        QList<ops::Row> rows;
        for (const ops::Map &order : purchaseOrders)
            rows << purchaseOrderRow(order, currency);
        m_ordersPage->showRows(std::move(rows));
    }
    if (suppliers.isEmpty()) {
        m_suppliersPage->showStillMessage(tk::tr("No suppliers found. Tap \"Add Supplier\" to add."), kGrey);
    } else {
        QList<ops::Row> rows;
        for (const ops::Map &supplier : suppliers)
            rows << supplierRow(supplier);
        m_suppliersPage->showRows(std::move(rows));
    }
}

QCoro::Task<> ProcurementScreen::refreshData()
{
    // isLoading is set and drawn before both loads start; while it holds, the loaders skip their
    // own refresh, so replies arriving one after the other do not redraw the pages.
    isLoading = true;
    refresh();
    return loadTogether(loadPurchaseOrders(), loadSuppliers());
}

QCoro::Task<> ProcurementScreen::loadSuppliers()
{
    const auto alive = guard();
    // The ticket is taken before the await. A reply whose ticket is no longer the newest is
    // dropped, so a slower earlier request cannot overwrite a later one. A reply that arrives
    // after the screen is gone, or a list that failed to load, changes nothing either.
    const int ticket = m_supplierTickets.next();
    const auto list = co_await loadList(QStringLiteral("procurement/suppliers"), {"Suppliers parse error: "});
    if (!alive || !m_supplierTickets.isNewest(ticket) || !list)
        co_return;
    suppliers = *list;
    // Only the supplier list signals a change, so an open order sheet can rebuild its dropdown.
    emit suppliersChanged();
    if (!isLoading)
        refresh();
}

QCoro::Task<> ProcurementScreen::loadPurchaseOrders()
{
    const auto alive = guard();
    const int ticket = m_orderTickets.next();
    const auto list = co_await loadList(QStringLiteral("procurement/purchase_orders"), {"PO parse error: "});
    if (!alive || !m_orderTickets.isNewest(ticket) || !list)
        co_return;
    purchaseOrders = *list;
    if (!isLoading)
        refresh();
}

SupplierSheet *ProcurementScreen::_showAddSupplierDialog()
{
    auto *sheet = new SupplierSheet(this);
    sheet->open();
    sheet->nameField->setFocus(Qt::OtherFocusReason);
    return sheet;
}

PurchaseOrderSheet *ProcurementScreen::_showCreatePODialog()
{
    // An order needs a supplier, so no sheet opens while none is listed, and the caller gets null.
    if (suppliers.isEmpty()) {
        CustomSnackBar::error({tk::tr("Please add at least one supplier first.")});
        return nullptr;
    }
    auto *sheet = new PurchaseOrderSheet(this);
    sheet->open();
    sheet->supplierField->setFocus(Qt::OtherFocusReason);
    return sheet;
}

bool ProcurementScreen::takeSaveResult(const ResponseModel &result, OpsFormSheet *sheet, const QString &success,
                                       const QString &failed, const QString &errorPrefix)
{
    // A 200 or 201 reply can still carry a refusal, so the status code alone does not mean
    // success.
    if (result.statusCode == 201 || result.statusCode == 200) {
        // A refusal is not a success: the sheet stays open with everything typed.
        if (const auto refusal = refusalOf(result)) {
            CustomSnackBar::error({refusalText(*refusal, failed)});
            return false;
        }
        if (sheet)
            sheet->close();
        CustomSnackBar::success({success});
        return true;
    }
    // A time-out or a lost connection brings no reply to decode: its result says what happened.
    if (!result.hasBody) {
        CustomSnackBar::error({result.failureText(failed)});
        return false;
    }
    // Any exception raised while reading the error reply is shown after errorPrefix instead of the
    // server's message.
    try {
        const auto document = replyDocument(result);
        // The server's message is shown when the reply has one, otherwise the failed text.
        CustomSnackBar::error({ops::messageOf(document->value()).value_or(failed)});
    } catch (const std::exception &e) {
        CustomSnackBar::error({errorPrefix + QString::fromUtf8(e.what())});
    }
    return false;
}

QCoro::Task<> ProcurementScreen::saveSupplier(QPointer<SupplierSheet> sheet)
{
    if (!sheet)
        co_return;
    // Only the name is required; the other fields are sent trimmed, and sent empty when left
    // blank.
    const QString name = sheet->nameField->text().trimmed();
    if (name.isEmpty()) {
        CustomSnackBar::error({tk::tr("Supplier name is required.")});
        co_return;
    }
    // The sheet's busy flag is held in a local for the rest of this coroutine, through the post
    // and its outcome.
    const BusyFlag busy = sheet->busy();
    const auto alive = guard();
    const FormBody fields{{QStringLiteral("company_name"), name},
                          {QStringLiteral("phone"), sheet->phoneField->text().trimmed()},
                          {QStringLiteral("vat_number"), sheet->vatField->text().trimmed()},
                          {QStringLiteral("city"), sheet->cityField->text().trimmed()},
                          {QStringLiteral("address"), sheet->addressField->text().trimmed()}};
    const ResponseModel result = co_await post(QStringLiteral("procurement/suppliers"), fields);
    // The outcome is told even when the screen has closed meanwhile; only a screen still there reloads.
    if (takeSaveResult(result, sheet, tk::tr("Supplier added successfully!"), tk::tr("Failed to add supplier."),
                       tk::tr("Error adding supplier: ")) &&
        alive)
        loadSuppliers();
}

QCoro::Task<> ProcurementScreen::savePurchaseOrder(QPointer<PurchaseOrderSheet> sheet)
{
    if (!sheet)
        co_return;
    // A sheet that has no chosen supplier is refused here, and so is an id below 1, such as the 0
    // that refreshSuppliers gives a supplier whose id does not read.
    if (!sheet->selectedSupplierId || *sheet->selectedSupplierId < 1) {
        CustomSnackBar::error({tk::tr("Please select a supplier.")});
        co_return;
    }
    // itemsJson validates the quantity and rate fields itself, so an invalid value just stops the
    // save here.
    const std::optional<QString> items = sheet->itemsJson();
    if (!items)
        co_return;
    const BusyFlag busy = sheet->busy();
    const auto alive = guard();
    const FormBody fields{{QStringLiteral("supplier_id"), QString::number(*sheet->selectedSupplierId)},
                          {QStringLiteral("po_date"), ops::dateText(sheet->poDate)},
                          {QStringLiteral("note"), sheet->notesField->text().trimmed()},
                          {QStringLiteral("items"), *items}};
    const ResponseModel result = co_await post(QStringLiteral("procurement/purchase_orders"), fields);
    if (takeSaveResult(result, sheet, tk::tr("Purchase Order created successfully!"), tk::tr("Failed to create PO."),
                       tk::tr("Error creating PO: ")) &&
        alive)
        loadPurchaseOrders();
}

// --- The add-supplier sheet --------------------------------------------------------------------

namespace {

// Two fields side by side at equal width, 12 apart.
QWidget *pair(QWidget *first, QWidget *second)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(first, 1);
    layout->addWidget(second, 1);
    return row;
}

} // namespace

SupplierSheet::SupplierSheet(ProcurementScreen *screen)
    : OpsFormSheet(Look::panelLook(), tk::tr("Add New Supplier"))
{
    setObjectName(QStringLiteral("addSupplierSheet"));
    nameField = ops::textField(QStringLiteral("supplierNameField"), QStringLiteral("Company / Supplier Name *"));
    addWidget(nameField);
    CustomTextField::Options phone;
    phone.textInputType = TextInputType::Phone;
    phoneField = ops::textField(QStringLiteral("supplierPhoneField"), QStringLiteral("Phone"), phone);
    vatField = ops::textField(QStringLiteral("supplierVatField"), QStringLiteral("NTN / VAT No."));
    addWidget(pair(phoneField, vatField));
    cityField = ops::textField(QStringLiteral("supplierCityField"), QStringLiteral("City"));
    addWidget(cityField);
    CustomTextField::Options address;
    address.textInputType = TextInputType::Multiline;
    address.maxLines = 2;
    addressField = ops::textField(QStringLiteral("supplierAddressField"), QStringLiteral("Address"), address);
    addWidget(addressField);
    // The submit action holds the screen as a QPointer; once the screen is gone it returns
    // OperationsScreen::nothing() instead of saving.
    QPointer<ProcurementScreen> owner(screen);
    setSubmit(tk::tr("Save Supplier"), [this, owner] { return owner ? owner->saveSupplier(this) : OperationsScreen::nothing(); });
}

// --- The create-PO sheet -----------------------------------------------------------------------

PurchaseOrderSheet::PurchaseOrderSheet(ProcurementScreen *screen)
    : OpsFormSheet(Look::panelLook(), tk::tr("Create Purchase Order")), poDate(QDate::currentDate()), m_screen(screen)
{
    setObjectName(QStringLiteral("createPurchaseOrderSheet"));
    // The first listed supplier is chosen up front; refreshSuppliers then keeps that choice only
    // if it is among the listed suppliers.
    if (!screen->suppliers.isEmpty())
        selectedSupplierId = ops::wholeNumber(screen->suppliers.first(), "id");

    supplierField = ops::dropDown(QStringLiteral("poSupplierField"), tk::tr("Select Supplier *"),
                                  [this](const QVariant &value) { selectedSupplierId = value.toLongLong(); });
    addWidget(supplierField);
    refreshSuppliers();
    // Suppliers reloaded while the sheet is open rebuild its list and recheck the current choice.
    connect(screen, &ProcurementScreen::suppliersChanged, this, &PurchaseOrderSheet::refreshSuppliers);

    dateBox = new OpsDateBox(tk::tr("PO Date: "), poDate, ProcurementScreen::firstDate, ProcurementScreen::lastDate);
    dateBox->setObjectName(QStringLiteral("poDateBox"));
    connect(dateBox, &OpsDateBox::dateChanged, this, [this](const QDate &date) { poDate = date; });
    addWidget(dateBox);

    descriptionField = ops::textField(QStringLiteral("poDescriptionField"), QStringLiteral("Item / Service Description *"));
    // Description, quantity and rate start filled in with "General Procurement Item", 1 and 1000.
    descriptionField->controller()->setText(QStringLiteral("General Procurement Item"));
    addWidget(descriptionField);

    CustomTextField::Options quantity;
    quantity.textInputType = TextInputType::Number;
    quantity.validator = [](const QString &text) {
        return quantityOf(text) ? QString() : tk::tr("Enter a quantity greater than 0.");
    };
    quantityField = ops::textField(QStringLiteral("poQuantityField"), QStringLiteral("Quantity"), quantity);
    quantityField->controller()->setText(QStringLiteral("1"));
    CustomTextField::Options rate;
    rate.textInputType = TextInputType::Number;
    rate.validator = [](const QString &text) {
        return rateOf(text) ? QString() : tk::tr("Enter a rate of 0 or more.");
    };
    rateField = ops::textField(QStringLiteral("poRateField"),
                               tk::tr("Rate") + QStringLiteral(" (") + tk::bidi::isolated(screen->currency) + QLatin1Char(')'), rate);
    rateField->controller()->setText(QStringLiteral("1000"));
    addWidget(pair(quantityField, rateField));

    notesField = ops::textField(QStringLiteral("poNotesField"), QStringLiteral("PO Notes / Terms"));
    addWidget(notesField);

    QPointer<ProcurementScreen> owner(screen);
    setSubmit(tk::tr("Create Purchase Order"),
              [this, owner] { return owner ? owner->savePurchaseOrder(this) : OperationsScreen::nothing(); });
}

void PurchaseOrderSheet::refreshSuppliers()
{
    QList<DropDownItem> items;
    bool offered = false;
    if (m_screen) {
        for (const ops::Map &supplier : m_screen->suppliers) {
            const qint64 id = ops::wholeNumber(supplier, "id").value_or(0);
            // The choice is kept only if its id is listed: with id 7 chosen and listed ids 3 and 7
            // it stays; with only 3 listed it is cleared and the dropdown shows no selection.
            offered = offered || (selectedSupplierId && id == *selectedSupplierId);
            items << DropDownItem{ops::text(supplier, "company_name"), id};
        }
    }
    supplierField->setItems(items);
    // A supplier that is no longer listed is no longer chosen.
    if (!offered)
        selectedSupplierId.reset();
    if (selectedSupplierId)
        supplierField->setValue(*selectedSupplierId);
    else
        supplierField->setCurrentIndex(-1);
}

std::optional<QString> PurchaseOrderSheet::itemsJson()
{
    // Both fields are validated before the result is checked, so each one shows its own error at
    // the same time rather than stopping at the first.
    const bool quantityOk = quantityField->validate();
    const bool rateOk = rateField->validate();
    if (!quantityOk || !rateOk)
        return std::nullopt;
    // The validators use quantityOf and rateOf, so once both fields pass, these parses hold
    // values.
    const tk::Decimal quantity = *quantityOf(quantityField->text());
    const tk::Decimal rate = *rateOf(rateField->text());
    // The title goes through boost::json, so quotes and backslashes in the description are
    // escaped. Quantity and rate are written as bare decimal numbers with a point, giving one item
    // such as [{"title":"General Procurement Item","quantity":1,"rate":1000}].
    const std::string title = boost::json::serialize(boost::json::value(tk::json::fromQString(descriptionField->text().trimmed())));
    return QStringLiteral("[{\"title\":") + QString::fromStdString(title) + QStringLiteral(",\"quantity\":") +
           quantity.toStringWithPoint() + QStringLiteral(",\"rate\":") + rate.toStringWithPoint() +
           QStringLiteral("}]");
}
