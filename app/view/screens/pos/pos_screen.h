#pragma once
// The point-of-sale counter: the cashier's screen, open all day with a barcode scanner on the
// keyboard port. The catalogue is looked up on the server by barcode or text (the newest search
// wins), products go into a cart of exact decimal lines with a running total, and F4 or the
// checkout button sends the cart as one cash sale and shows its receipt.
//
// The sale is always the cart the cashier saw: while a checkout runs the cart is frozen, and a
// sale the server accepted is never reported as failed (a second sale would bill twice).

#include "data/services/reply_decoder.h"
#include "view/screens/pos/cart_item.h"
#include "view/screens/pos/pos_catalogue.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class ApiClient;
class CustomAppBar;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QStackedLayout;
class QVBoxLayout;

namespace tk {
class IconButton;
class TextController;
} // namespace tk

namespace pos {
class CartList;
class CartLineDelegate;
class CartModel;
class PosButton;
class ProductCardDelegate;
class ReceiptDialog;
} // namespace pos

class PosScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosScreen(QWidget *parent = nullptr);
    ~PosScreen() override;

    // The builder of "/pos_screen".
    static QWidget *build(const QVariant &argument);

    static constexpr int wideFrom = 960;
    static constexpr int cartPanelWidth = 420;
    static constexpr int cartListMaxHeight = 180;

    // The screen's state, in its order.
    ApiClient *apiClient = nullptr;
    tk::TextController *searchController;
    tk::TextController *discountController;
    tk::TextController *cashController;
    // The catalogue of the last accepted reply, held once: the cards and the cart read it.
    pos::Catalogue products;
    QList<CartItem> cart;
    bool isLoading = false;
    bool isProcessing = false;
    QString currency = QStringLiteral("Rs.");

    // Loads the catalogue for `query` ("": all). A later call supersedes an earlier one: an
    // older reply that arrives after it is dropped.
    QCoro::Task<> loadProducts(QString query = {});
    // Adds one unit of the product (a row of `products`); false (nothing changes) for one that
    // is not for sale or while a checkout runs.
    bool addToCart(const pos::CatalogueRow &product);
    // Changes the quantity of the line with `id` by `step`; a line at 0 or below goes.
    void updateQuantity(qint64 id, int step);

    tk::Decimal subtotal() const;
    tk::Decimal discount() const;
    tk::Decimal grandTotal() const;
    tk::Decimal cashTendered() const;

    QCoro::Task<> checkoutSale();
    // `sent`, the reply `data` is part of, gives the amounts as the server wrote them.
    pos::ReceiptDialog *showReceiptDialog(const boost::json::value &data, const tk::json::Document *sent = nullptr);

    // The checkout request's form fields, in their order, from the cart as it is now.
    QList<QPair<QString, QString>> checkoutBody() const;
    // The "items" field: the cart lines as JSON text.
    QString itemsJson() const;

    // The reader of the catalogue requests: its record is the std::optional<pos::Catalogue> of
    // pos::Catalogue::read, or its read error says why the reply does not read.
    static RecordReader catalogueReader();

    bool isWide() const { return m_wide; }
    pos::CatalogueList *catalogueList() const { return m_catalogue; }
    pos::CartList *cartList() const { return m_cartList; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildCatalogue();
    QWidget *_buildCartRegister();
    void _submitSearch();
    void _clearSearch();
    void _setCatalogue(pos::Catalogue catalogue);
    void _cartChanged();
    void _refresh();
    void _applyWidth(int width);

    int m_catalogueRequest = 0;
    bool m_wide = true;
    bool m_widthKnown = false;

    CustomAppBar *m_appBar = nullptr;
    QBoxLayout *m_body = nullptr;
    QWidget *m_cataloguePane = nullptr;
    QLineEdit *m_searchField = nullptr;
    tk::IconButton *m_clearButton = nullptr;
    QStackedLayout *m_catalogueStack = nullptr;
    QWidget *m_loader = nullptr;
    QLabel *m_noProducts = nullptr;
    pos::CatalogueList *m_catalogue = nullptr;
    pos::CatalogueModel *m_catalogueModel = nullptr;
    pos::ProductCardDelegate *m_cardDelegate = nullptr;

    QWidget *m_cartPanel = nullptr;
    pos::CartList *m_cartList = nullptr;
    pos::CartModel *m_cartModel = nullptr;
    pos::CartLineDelegate *m_lineDelegate = nullptr;
    QWidget *m_cartDivider = nullptr;
    QLabel *m_totalValue = nullptr;
    pos::PosButton *m_checkoutButton = nullptr;
    QSpacerItem *m_cartStretch = nullptr;
};
