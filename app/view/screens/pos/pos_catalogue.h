#pragma once
// The counter's catalogue: the server's rows read once per reply into what a card shows, the
// list model over them, and the painted card with its add-to-cart button. A catalogue of
// thousands of products costs only the cards on screen.

#include "tk/decimal.h"
#include "tk/widgets/accessible_rows.h"
#include "view/screens/pos/pos_list_view.h"

#include <QAbstractListModel>
#include <QListView>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <optional>

namespace tk::json {
class Document;
}

namespace pos {

// One catalogue row as the counter reads it.
struct CatalogueRow {
    std::optional<qint64> id;        // absent: no id, or not a whole number
    QString title;                   // "" when missing
    QString rateText;                // "rate" as sent ("" when missing)
    std::optional<tk::Decimal> rate; // absent: "rate" is not a decimal number
    QString unitType;                // "" when missing
    QString barcode;                 // "-" when missing
    tk::Decimal stock;               // "stock_quantity"; 0 when missing or not a number
    bool titleGiven = false;
    bool unitGiven = false;

    // `sent`, the document the row is part of, gives the texts shown as sent as the server
    // wrote them (99.50, where the number's text form is 99.5).
    static CatalogueRow read(const boost::json::object &row, const tk::json::Document *sent = nullptr);

    // Only a row with a whole-number id and a decimal price goes into the cart, so two
    // products never share a line and nothing is billed at an accidental 0.
    bool forSale() const { return id.has_value() && rate.has_value(); }
    bool inStock() const;
    // "Barcode: 890 | Stock: 12 kg", with the note of a row that cannot be sold.
    QString subtitle() const;
    // The title the cart line takes: "Item" when the row has none.
    QString cartTitle() const { return titleGiven ? title : QStringLiteral("Item"); }
    QString cartUnit() const { return unitGiven ? unitType : QStringLiteral("pcs"); }

    // The note a row that cannot be sold carries after " | ".
    static inline const QString notForSaleNote = QStringLiteral("Not for sale: no valid id or price");
};

// A catalogue reply to accept: its rows as they came, and what each card shows of them.
struct Catalogue {
    boost::json::array products;
    QList<CatalogueRow> rows;
};

// The catalogue of a reply when it is one to accept ("success" true and "data"); nothing for any
// other reply. Throws tk::json::ReadError when the reply cannot be read. Made where the reply is
// decoded (PosScreen::catalogueReader), on a worker for a large catalogue.
std::optional<Catalogue> readCatalogue(tk::json::Document &&reply);

class CatalogueModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, PriceRole, InStockRole, ForSaleRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<CatalogueRow> rows);
    const QList<CatalogueRow> &rows() const { return m_rows; }
    void setCurrency(const QString &currency);
    QString priceText(const CatalogueRow &row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CatalogueRow> m_rows;
    QString m_currency;
};

// The card of one product: title, barcode and stock (grey, red without stock), the price in
// gold and the green add button at its end. Its one button is part 1.
class ProductCardDelegate : public ButtonRowDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 72;
    static constexpr int gap = 6;
    static constexpr int addButton = 1;

    using ButtonRowDelegate::ButtonRowDelegate;

    // Where the add button of the card in `rowRect` lies: at its end, so on the left of a
    // right-to-left card.
    static QRect addButtonRect(const QRect &rowRect, Qt::LayoutDirection direction = Qt::LeftToRight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    bool partEnabled(const QModelIndex &index, int part) const override;

protected:
    int partAt(const QRect &rowRect, Qt::LayoutDirection direction, const QPoint &pos) const override;
};

// The list of cards. Enter, Space or "+" on the current card adds it, as its button would; the
// accessibility tree shows each card's button as "Add <title> to cart", off where the card does
// not sell.
class CatalogueList : public PosListView, public tk::AccessibleRows {
    Q_OBJECT
public:
    explicit CatalogueList(QWidget *parent = nullptr);

signals:
    void addRequested(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QList<Part> rowParts(const QModelIndex &index) const override;
    void pressPart(const QModelIndex &index, int part) override;
};

} // namespace pos
