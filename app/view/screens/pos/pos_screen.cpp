/*
 * Runs the retail counter screen: a searchable product catalogue beside or above a cart, a running
 * total, and checkout. loadProducts() fetches the catalogue into `products` and the catalogue
 * model; card clicks or add requests go through addToCart(), and line buttons go through
 * updateQuantity(). Both edit `cart` in place, tell the cart model which rows changed, and call
 * _cartChanged(), which sets the cash to the total and refreshes. checkoutSale() posts the cart
 * and, on an accepted reply, shows the receipt and empties the cart. While isProcessing is set,
 * cart edits are refused and both delegates are frozen. _applyWidth() switches between the
 * side-by-side and stacked layouts.
 */
#include "view/screens/pos/pos_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_divider.h"
#include "view/components/custom_loader.h"
#include "view/components/look.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/screens/pos/pos_amounts.h"
#include "view/screens/pos/pos_button.h"
#include "view/screens/pos/pos_cart.h"
#include "view/screens/pos/pos_catalogue.h"
#include "view/screens/pos/pos_receipt.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <boost/json/serialize.hpp>

namespace bj = boost::json;

namespace {

const QColor kScreenColor(0x16, 0x16, 0x16);
const QColor kPanelColor(0x1C, 0x1C, 0x1C);
const QColor kHairline(0x2E, 0x2E, 0x2E);
const QColor kCheckoutGreen(0x16, 0xA3, 0x4A);
const QColor kGrey(0x9E, 0x9E, 0x9E);

// The search box: the scanner icon, a borderless one-line field and the clear button inside a
// box that turns gold while the field has the focus.
class ScanBox : public QWidget {
public:
    explicit ScanBox(QLineEdit *field) : m_field(field)
    {
        setObjectName(QStringLiteral("posSearchBox"));
        setFixedHeight(46);
        // The filter only watches focus changes on the field, so the border repaints when the
        // field gains or loses focus.
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The border is gold while the field has focus and a hairline otherwise.
        p.setPen(QPen(m_field->hasFocus() ? look::withAlpha(ColorResources::gold, 0.85) : kHairline, 1));
        p.setBrush(kPanelColor);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QLineEdit *m_field;
};

// The cart panel: a column with a hairline on its start edge when it stands beside the
// catalogue; a sheet with rounded top corners and a hairline along its top when it lies under it.
class CartPanel : public QWidget {
public:
    // Read by paintEvent(); _applyWidth() sets it whenever the layout switches.
    bool beside = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (beside) {
            p.fillRect(rect(), kPanelColor);
            // The start edge is the right edge in a right-to-left layout.
            const int x = layoutDirection() == Qt::RightToLeft ? width() - 1 : 0;
            p.fillRect(QRect(x, 0, 1, height()), kHairline);
            return;
        }
        // The box extends 16 pixels below the widget, so painting clips its bottom corners and
        // only the top corners show rounded.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 16);
        QPainterPath sheet;
        sheet.addRoundedRect(box, 16, 16);
        p.setPen(QPen(kHairline, 1));
        p.setBrush(kPanelColor);
        p.drawPath(sheet);
    }
};

} // namespace

PosScreen::PosScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("posScreen"));
    setAccessibleName(tk::tr("POS Retail Counter"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kScreenColor);
    setPalette(palette);

    // apiClient may be null; loadProducts() and checkoutSale() both check for it before making a
    // request.
    apiClient = tk::registry().find<ApiClient>();
    searchController = new tk::TextController(this);
    // Discount and cash start at "0".
    discountController = new tk::TextController(this, QStringLiteral("0"));
    cashController = new tk::TextController(this, QStringLiteral("0"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_appBar = new CustomAppBar(QStringLiteral("POS Retail Counter"));
    root->addWidget(m_appBar);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_body->addWidget(_buildCatalogue(), 1);
    m_body->addWidget(_buildCartRegister());
    root->addLayout(m_body, 1);

    // The whole screen is the focus node of the F4 key: it takes the focus when the screen
    // opens, and every key its controls leave unhandled reaches keyPressEvent(). A click never
    // gives it the focus: the field or list that had it keeps it, so the scanner's next code
    // still lands in the search field.
    setFocusPolicy(Qt::NoFocus);
    // The screen takes focus after its first frame only when focus is not already on one of its
    // descendants.
    tk::afterFirstFrame(this, [this] {
        if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
    });

    // A stored currency symbol replaces `currency`; without one the member keeps its initial
    // value.
    if (apiClient && apiClient->sharedPreferences)
        if (const auto stored = apiClient->sharedPreferences->getString(SettingsKeys::currencySymbol))
            currency = *stored;
    // Both models exist here because the _build methods above created them.
    m_catalogueModel->setCurrency(currency);
    m_cartModel->setCurrency(currency);
    _refresh();
    loadProducts();
}

PosScreen::~PosScreen() = default;

QWidget *PosScreen::build(const QVariant &)
{
    return new PosScreen;
}

// --- layout ------------------------------------------------------------------------------------

QWidget *PosScreen::_buildCatalogue()
{
    m_cataloguePane = new QWidget;
    m_cataloguePane->setObjectName(QStringLiteral("posCataloguePane"));
    auto *column = new QVBoxLayout(m_cataloguePane);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(12);

    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("posSearchField"));
    m_searchField->setPlaceholderText(tk::tr("Scan Barcode or Search Products..."));
    m_searchField->setAccessibleName(m_searchField->placeholderText());
    m_searchField->setFrame(false);
    m_searchField->setFont(AppTheme::font(14));
    tk::bindText(m_searchField, searchController);
    // Enter in the field runs a search for its trimmed text.
    connect(m_searchField, &QLineEdit::returnPressed, this, &PosScreen::_submitSearch);

    auto *box = new ScanBox(m_searchField);
    auto *row = new QHBoxLayout(box);
    // The margins are given along the row, so 14 lies at the start edge in either direction.
    row->setContentsMargins(tk::bidi::alongRow(box, 14, 0, 6, 0));
    row->setSpacing(10);
    row->addWidget(new tk::IconLabel(QStringLiteral("qr_code_scanner"), ColorResources::gold, 22));
    row->addWidget(m_searchField, 1);
    m_clearButton = new tk::IconButton(QStringLiteral("close"), kGrey, 18);
    m_clearButton->setObjectName(QStringLiteral("posSearchClear"));
    m_clearButton->setAccessibleName(tk::tr("Clear search"));
    m_clearButton->setToolTip(m_clearButton->accessibleName());
    m_clearButton->setExtent(36);
    connect(m_clearButton, &QAbstractButton::clicked, this, &PosScreen::_clearSearch);
    row->addWidget(m_clearButton);
    column->addWidget(box);

    auto *stackHost = new QWidget;
    // The stack holds the loader, the empty notice and the catalogue list; _refresh() picks which
    // one shows.
    m_catalogueStack = new QStackedLayout(stackHost);
    m_catalogueStack->setContentsMargins(0, 0, 0, 0);
    m_loader = new CustomLoader;
    m_loader->setObjectName(QStringLiteral("posCatalogueLoader"));
    m_catalogueStack->addWidget(m_loader);
    m_noProducts = new QLabel(tk::tr("No products found."));
    m_noProducts->setObjectName(QStringLiteral("posNoProducts"));
    m_noProducts->setAlignment(Qt::AlignCenter);
    look::setTextStyle(m_noProducts, kGrey, 15);
    m_catalogueStack->addWidget(m_noProducts);

    m_catalogueModel = new pos::CatalogueModel(this);
    m_catalogue = new pos::CatalogueList;
    m_cardDelegate = new pos::ProductCardDelegate(m_catalogue);
    m_catalogue->setItemDelegate(m_cardDelegate);
    m_catalogue->setModel(m_catalogueModel);
    auto add = [this](const QModelIndex &index) {
        // A card's row is an index into `products`; invalid or out-of-range indexes are ignored.
        if (index.isValid() && index.row() < products.size())
            addToCart(products[index.row()]);
    };
    connect(m_cardDelegate, &pos::ButtonRowDelegate::buttonClicked, this, add);
    connect(m_catalogue, &pos::CatalogueList::addRequested, this, add);
    m_catalogueStack->addWidget(m_catalogue);
    column->addWidget(stackHost, 1);
    return m_cataloguePane;
}

QWidget *PosScreen::_buildCartRegister()
{
    auto *panel = new CartPanel;
    panel->setObjectName(QStringLiteral("posCartPanel"));
    m_cartPanel = panel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(0);

    // The model reads `cart` directly, so each edit to `cart` must be reported through
    // lineAppended, lineChanged, lineRemoved or reset.
    m_cartModel = new pos::CartModel(&cart, this);
    m_cartList = new pos::CartList;
    m_lineDelegate = new pos::CartLineDelegate(m_cartList);
    m_cartList->setItemDelegate(m_lineDelegate);
    m_cartList->setModel(m_cartModel);
    // Lines are stepped by product id, not by row, because updateQuantity() looks the line up by
    // id.
    auto step = [this](const QModelIndex &index, int delta) {
        if (index.isValid())
            updateQuantity(index.data(pos::CartModel::IdRole).toLongLong(), delta);
    };
    connect(m_lineDelegate, &pos::ButtonRowDelegate::buttonClicked, this, [step](const QModelIndex &index, int part) {
        // The plus button steps by +1; every other part steps by -1.
        step(index, part == pos::CartLineDelegate::plusButton ? 1 : -1);
    });
    connect(m_cartList, &pos::CartList::stepRequested, this, step);
    column->addWidget(m_cartList);
    m_cartDivider = new CustomDivider(6);
    m_cartDivider->setObjectName(QStringLiteral("posCartDivider"));
    column->addWidget(m_cartDivider);
    column->addSpacing(8);

    auto *totals = new QHBoxLayout;
    totals->setContentsMargins(4, 0, 4, 0);
    auto *caption = new QLabel(tk::tr("Total Payable:"));
    caption->setObjectName(QStringLiteral("posTotalCaption"));
    look::setTextStyle(caption, Qt::white, 16, QFont::Bold);
    totals->addWidget(caption);
    totals->addStretch(1);
    m_totalValue = new QLabel;
    m_totalValue->setObjectName(QStringLiteral("posGrandTotal"));
    m_totalValue->setTextFormat(Qt::PlainText);
    m_totalValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    look::setTextStyle(m_totalValue, ColorResources::gold, 22, QFont::ExtraBold);
    totals->addWidget(m_totalValue);
    column->addLayout(totals);
    column->addSpacing(14);

    m_checkoutButton = new pos::PosButton(QStringLiteral("posCheckoutButton"), tk::tr("Complete & Print Receipt (F4)"),
                                          QStringLiteral("check"), kCheckoutGreen, Qt::white,
                                          pos::PosButton::Look::Filled, 48);
    connect(m_checkoutButton, &QAbstractButton::clicked, this, [this] {
        // A click during a checkout is dropped instead of starting a second sale.
        if (!isProcessing)
            checkoutSale();
    });
    column->addWidget(m_checkoutButton);
    // The spacer is kept so _applyWidth() can switch it between expanding and fixed.
    m_cartStretch = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    column->addSpacerItem(m_cartStretch);
    return panel;
}

void PosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each resize passes the new width on, but _applyWidth() acts only when the wide/narrow mode
    // changes.
    _applyWidth(width());
}

void PosScreen::_applyWidth(int width)
{
    const bool wide = width >= wideFrom;
    // The first call always applies the layout because m_widthKnown starts false.
    if (m_widthKnown && wide == m_wide)
        return;
    m_widthKnown = true;
    m_wide = wide;
    auto *panel = static_cast<CartPanel *>(m_cartPanel);
    panel->beside = wide;
    m_body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
        panel->setFixedWidth(cartPanelWidth);
        // Beside the catalogue the panel has a fixed width, and its start margin of 17 is placed
        // by text direction.
        panel->layout()->setContentsMargins(tk::bidi::alongRow(panel, 17, 16, 16, 16));
    } else {
        // Resetting both limits removes the fixed width, so the stacked sheet spans the screen.
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
        panel->layout()->setContentsMargins(16, 14, 16, 16);
    }
    // Expanding pushes the beside column's content to the top; fixed lets the stacked sheet hug
    // its content.
    m_cartStretch->changeSize(0, 0, QSizePolicy::Minimum, wide ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    m_cataloguePane->layout()->setContentsMargins(16, 16, 16, wide ? 16 : 10);
    // A changed spacer item does not re-lay itself out, so the layout is invalidated explicitly.
    panel->layout()->invalidate();
    panel->update();
}

// --- refreshing --------------------------------------------------------------------------------

void PosScreen::_refresh()
{
    // Loading wins over an empty catalogue, which wins over the list, so the list is hidden during
    // every reload.
    if (isLoading)
        m_catalogueStack->setCurrentWidget(m_loader);
    else if (products.isEmpty())
        m_catalogueStack->setCurrentWidget(m_noProducts);
    else
        m_catalogueStack->setCurrentWidget(m_catalogue);

    const bool hasLines = !cart.isEmpty();
    m_cartList->setVisible(hasLines);
    m_cartDivider->setVisible(hasLines);
    // The list grows by one lineHeight per line up to cartListMaxHeight; an empty cart gives
    // height 0 and the list is also hidden.
    m_cartList->setFixedHeight(std::min(cartListMaxHeight, int(cart.size()) * pos::CartLineDelegate::lineHeight));
    const QString total = currency + QLatin1Char(' ') + pos::twoDecimals(grandTotal());
    m_totalValue->setText(total);
    m_totalValue->setAccessibleName(tk::tr("Total Payable:") + QLatin1Char(' ') + total);

    m_checkoutButton->setBusy(isProcessing);
    // Delegates and viewports are touched only when the processing state actually changes, and the
    // repaint shows the buttons as disabled or enabled.
    if (m_cardDelegate->isFrozen() != isProcessing) {
        m_cardDelegate->setFrozen(isProcessing);
        m_lineDelegate->setFrozen(isProcessing);
        m_catalogue->viewport()->update();
        m_cartList->viewport()->update();
    }
}

void PosScreen::_cartChanged()
{
    // Nothing on the screen edits the cash tendered: it is the grand total after every change,
    // so the sale is always paid exactly.
    cashController->setText(pos::twoDecimals(grandTotal()));
    _refresh();
}

// --- catalogue ---------------------------------------------------------------------------------

void PosScreen::_submitSearch()
{
    // An empty trimmed query loads the whole catalogue, because no "q" parameter is added.
    loadProducts(m_searchField->text().trimmed());
}

void PosScreen::_clearSearch()
{
    // Clearing the text and reloading the unfiltered catalogue always happen together.
    searchController->clear();
    loadProducts();
}

RecordReader PosScreen::catalogueReader()
{
    RecordReader reader;
    // The reader's result is an std::any holding what Catalogue::read returns; loadProducts()
    // expects std::optional<pos::Catalogue> there.
    reader.fromText = [](std::string_view utf8, bj::value &outline) -> std::any {
        return pos::Catalogue::read(utf8, outline);
    };
    return reader;
}

void PosScreen::_setCatalogue(pos::Catalogue catalogue)
{
    // `products` is filled before the model receives the catalogue, so row indexes from the model
    // match `products`.
    products = std::move(catalogue);
    m_catalogueModel->setCatalogue(products);
}

QCoro::Task<> PosScreen::loadProducts(QString query)
{
    // Each call takes a new ticket; only the reply carrying the latest ticket may change the
    // screen.
    const int ticket = ++m_catalogueRequest;
    isLoading = true;
    _refresh();
    QString url = UrlContainer::baseUrl() + QStringLiteral("pos/items");
    // The query is encoded as a URL value before it is appended.
    if (!query.isEmpty())
        url += QStringLiteral("?q=") + UrlContainer::queryValue(query);
    QPointer<PosScreen> self(this);
    ApiClient *api = apiClient;
    // Without an API client the loader is removed again and the current catalogue stays.
    if (!api) {
        isLoading = false;
        _refresh();
        co_return;
    }
    // The catalogue is read where the reply is decoded, on a worker when it is large: a shop's
    // whole catalogue never stalls the counter.
    ResponseModel result = co_await api->request(url, QStringLiteral("get"), {}, {.passHeader = true}, catalogueReader());
    // Closed meanwhile, or overtaken by a newer search: the newer one decides what shows.
    if (!self || ticket != m_catalogueRequest)
        co_return;
    bool accepted = false;
    bool read = false;
    // Only a 200 reply with a body is read; any other status leaves accepted false.
    if (result.statusCode == 200 && result.hasBody) {
        // The pointer is null when the record holds some other type, for example when no catalogue
        // was read.
        if (auto *catalogue = std::any_cast<std::optional<pos::Catalogue>>(&result.record)) {
            read = true;
            // An empty optional means the reply was read but held no usable catalogue.
            if (*catalogue) {
                _setCatalogue(std::move(**catalogue));
                accepted = true;
            }
        } else if (!result.readError.isEmpty()) {
            qDebug().noquote() << QStringLiteral("Error loading products: ") + result.readError;
        }
    }
    // The catalogue shown stays; a search that brought none says why, so that a failure never
    // passes for "No products found.".
    if (!accepted)
        CustomSnackBar::error({result.failureText(read ? tk::tr("Something went wrong") : tk::tr("Bad Response Format!"))});
    isLoading = false;
    _refresh();
}

// --- cart --------------------------------------------------------------------------------------

bool PosScreen::addToCart(const pos::CatalogueRow &product)
{
    // The cart is locked while a checkout is in flight.
    if (isProcessing)
        return false;
    if (!product.forSale())
        return false;
    // Adding a product that is already in the cart raises that line's quantity by one instead of
    // adding a second line.
    const auto line = std::find_if(cart.begin(), cart.end(), [&](const CartItem &c) { return c.id == *product.id; });
    if (line == cart.end()) {
        cart.append(CartItem{*product.id, product.cartTitle(), *product.rate, product.cartUnit(), 1});
        m_cartModel->lineAppended();
        // A new line goes to the bottom, so the list scrolls there to show it.
        m_cartList->scrollToBottom();
    } else {
        line->quantity += 1;
        m_cartModel->lineChanged(int(line - cart.begin()));
    }
    _cartChanged();
    return true;
}

void PosScreen::updateQuantity(qint64 id, int step)
{
    if (isProcessing)
        return;
    const auto line = std::find_if(cart.begin(), cart.end(), [id](const CartItem &c) { return c.id == id; });
    if (line != cart.end()) {
        const int row = int(line - cart.begin());
        line->quantity += step;
        // A quantity that reaches 0 or below removes the line; for example, 1 stepped by -1 gives
        // 0 and the line is dropped.
        if (pos::isPositive(line->quantity)) {
            m_cartModel->lineChanged(row);
        } else {
            cart.removeAt(row);
            m_cartModel->lineRemoved(row);
        }
    }
    // The totals refresh even when no line has that id.
    _cartChanged();
}

tk::Decimal PosScreen::subtotal() const
{
    tk::Decimal sum;
    for (const CartItem &line : cart)
        sum += line.lineTotal();
    return sum;
}

tk::Decimal PosScreen::discount() const
{
    // An empty or unreadable discount counts as 0.
    return tk::Decimal::parse(discountController->text().trimmed()).value_or(tk::Decimal());
}

tk::Decimal PosScreen::grandTotal() const
{
    const tk::Decimal total = subtotal() - discount();
    // The total never goes below zero: a subtotal of 100 with a discount of 150 gives 0.
    return total.isNegative() ? tk::Decimal() : total;
}

tk::Decimal PosScreen::cashTendered() const
{
    const auto cash = tk::Decimal::parse(cashController->text().trimmed());
    // Unreadable cash text falls back to the grand total.
    return cash ? *cash : grandTotal();
}

// --- checkout ----------------------------------------------------------------------------------

QString PosScreen::itemsJson() const
{
    // The items array is built as text; title and unit are passed through the JSON serializer so
    // their quotes and escapes are valid JSON.
    QString out = QStringLiteral("[");
    for (const CartItem &line : cart) {
        // A comma goes before every item except the first, which is when `out` is still just "[".
        if (out.size() > 1)
            out += QLatin1Char(',');
        out += QStringLiteral("{\"item_id\":") + QString::number(line.id) + QStringLiteral(",\"title\":") +
               QString::fromStdString(bj::serialize(bj::value(tk::json::fromQString(line.title)))) +
               QStringLiteral(",\"quantity\":") + line.quantity.toStringWithPoint() + QStringLiteral(",\"rate\":") +
               line.rate.toStringWithPoint() + QStringLiteral(",\"unit_type\":") +
               QString::fromStdString(bj::serialize(bj::value(tk::json::fromQString(line.unitType)))) +
               QLatin1Char('}');
    }
    return out + QLatin1Char(']');
}

QList<QPair<QString, QString>> PosScreen::checkoutBody() const
{
    // The sale is sent as form fields: the items array as one JSON text, and amount_paid always
    // equal to the grand total.
    return {
        {QStringLiteral("client_id"), QStringLiteral("1")},
        {QStringLiteral("items"), itemsJson()},
        {QStringLiteral("discount_amount"), discount().toStringWithPoint()},
        {QStringLiteral("amount_paid"), grandTotal().toStringWithPoint()},
        {QStringLiteral("cash_tendered"), cashTendered().toStringWithPoint()},
        {QStringLiteral("payment_method"), QStringLiteral("cash")},
        {QStringLiteral("note"), QStringLiteral("Counter POS Sale")},
    };
}

QCoro::Task<> PosScreen::checkoutSale()
{
    // An empty cart gets the message and no request is made.
    if (cart.isEmpty()) {
        CustomSnackBar::error({tk::tr("Cart is empty. Please select products to bill.")});
        co_return;
    }
    if (isProcessing || !apiClient)
        co_return;
    // Setting isProcessing before the await makes a second click or F4 return at the guard above.
    isProcessing = true;
    _refresh();
    // The body is built before the await, so it holds the cart as it was when the sale was
    // submitted.
    const FormBody body = checkoutBody();
    // The screen may be destroyed during the await; the guarded pointer shows whether it still
    // exists.
    QPointer<PosScreen> self(this);
    ApiClient *api = apiClient;
    const ResponseModel result =
        co_await api->request(UrlContainer::baseUrl() + QStringLiteral("pos/checkout"), QStringLiteral("post"), body,
                              {.passHeader = true}, documentReader());

    // A created sale is a sale: 201 counts like 200. Its receipt shows amounts as the server
    // wrote them, so it reads them from the reply's document.
    std::shared_ptr<const tk::json::Document> reply;
    const bj::value *data = nullptr;
    QString failure;
    const bool created = result.statusCode == 200 || result.statusCode == 201;
    if (!created || !result.hasBody) {
        // An empty reply to a sale explains nothing: its result's "Success" is no reason to give.
        const QString failed = tk::tr("Could not complete transaction.");
        // A failed status gets failureText() with this fallback; a 200 or 201 reply with no body
        // always gets the fixed message.
        failure = created ? failed : result.failureText(failed);
    } else {
        try {
            // Reading the document or finding that it is not an object throws ReadError, which is
            // caught below.
            reply = replyDocument(result);
            const bj::object &envelope = tk::json::expectObject(reply->value(), "the reply");
            const bj::value *success = envelope.if_contains("success");
            const bj::value *accepted = envelope.if_contains("data");
            // Only "success" equal to true, together with a non-null "data", counts as a completed
            // sale.
            if (success && success->is_bool() && success->get_bool() && accepted && !accepted->is_null()) {
                data = accepted;
            } else {
                const bj::value *message = envelope.if_contains("message");
                const QString text = message && !message->is_null() ? tk::json::textForm(*message) : QString();
                // A missing, null or empty "message" gives the generic text.
                failure = text.isEmpty() ? tk::tr("Checkout failed.") : text;
            }
        } catch (const tk::json::ReadError &e) {
            failure = tk::tr("Checkout error:") + QLatin1Char(' ') + QString::fromUtf8(e.what());
        }
    }

    if (data) {
        // The customer has been billed: from here on nothing is reported as a failure.
        if (self) {
            // The dialog is built from `data` before the cart is cleared; the Receipt holds its
            // own copies of the texts.
            self->showReceiptDialog(*data, reply.get());
            self->cart.clear();
            // The model is reset after the clear, so the list shows the empty cart.
            self->m_cartModel->reset();
            self->discountController->setText(QStringLiteral("0"));
            self->cashController->setText(QStringLiteral("0"));
        } else {
            // The counter was closed meanwhile; the cashier must still learn the sale went through.
            const QString invoice = pos::Receipt::read(*data, false, reply.get()).invoiceText;
            CustomSnackBar::success({tk::tr("Sale Completed!"), tk::tr("Invoice") + QLatin1Char(' ') + invoice});
        }
    } else {
        CustomSnackBar::error({failure});
    }
    // The lock is released only on a screen that still exists, whether the sale succeeded or
    // failed.
    if (self) {
        self->isProcessing = false;
        self->_refresh();
    }
}

pos::ReceiptDialog *PosScreen::showReceiptDialog(const bj::value &data, const tk::json::Document *sent)
{
    // The FBR setting is read from the API client's preferences, or from none when there is no
    // client.
    const pos::Receipt receipt =
        pos::Receipt::read(data, pos::fbrReportingOn(apiClient ? apiClient->sharedPreferences : nullptr), sent);
    // The dialog has no parent; the navigator's overlay displays it.
    auto *dialog = new pos::ReceiptDialog(receipt, currency);
    dialog->show();
    return dialog;
}

// --- keys --------------------------------------------------------------------------------------

void PosScreen::keyPressEvent(QKeyEvent *event)
{
    // F4 completes the sale: key-down only, never its repeats, and only when it starts one.
    if (event->key() == Qt::Key_F4 && !event->isAutoRepeat() && !isProcessing && !cart.isEmpty()) {
        event->accept();
        checkoutSale();
        return;
    }
    // Text typed anywhere else on the counter is a scan or a search: it goes to the search
    // field, which keeps the focus for the rest of the code and its Enter.
    if (pos::isTypedText(event) && QApplication::focusWidget() != m_searchField && m_searchField->isVisible()) {
        m_searchField->setFocus(Qt::OtherFocusReason);
        // A copy of the key event is sent to the field at once, so the first character of a scan
        // lands in the field along with the rest.
        QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                        ushort(event->count()));
        QCoreApplication::sendEvent(m_searchField, &typed);
        event->accept();
        return;
    }
    // Any other key goes to the base class.
    QWidget::keyPressEvent(event);
}
