#pragma once
// The counter's catalogue: the products of a reply held once, by the texts the counter reads
// of them, the list model over them, and the painted card with its add-to-cart button. A
// catalogue of a hundred thousand products costs little more than its reply's bytes, and its
// cards' texts are made only for the cards on screen.

#include "tk/decimal.h"
#include "tk/row_cache.h"
#include "tk/row_store.h"
#include "tk/widgets/accessible_rows.h"
#include "view/screens/pos/pos_list_view.h"

#include <QAbstractListModel>
#include <QListView>
#include <memory>
#include <optional>
#include <string_view>

namespace pos {

// One product as the counter reads it, made from its row of the catalogue when it is needed
// (a card painted for the first time, a product going into the cart).
struct CatalogueRow {
    std::optional<qint64> id;        // absent: no id, or not a whole number
    QString title;                   // "" when missing
    QString rateText;                // "rate" as sent ("" when missing)
    std::optional<tk::Decimal> rate; // "rate" as sent, read as a decimal; absent: not a number
    QString unitType;                // "" when missing
    QString barcode;                 // "-" when missing
    tk::Decimal stock;               // "stock_quantity"; 0 when missing or not a number
    bool titleGiven = false;
    bool unitGiven = false;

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

// The products of an accepted catalogue reply, held once: of each product only the texts of
// the six keys the counter reads, in UTF-8 one after the other (tk::json::RowStore); the rate,
// the barcode and the stock as the server wrote them, the id, title and unit as their text
// forms. A store never changes once made, so copies share it and any thread may read it.
class Catalogue {
public:
    Catalogue() = default;

    qsizetype size() const { return m_rows ? qsizetype(m_rows->size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    // Product `i` (0 <= i < size()), read from its row.
    CatalogueRow at(qsizetype i) const;
    CatalogueRow operator[](qsizetype i) const { return at(i); }

    // The catalogue of a reply's UTF-8 text when it is one to accept ("success" true and
    // "data"); nothing for any other reply. Throws tk::json::ReadError when the reply cannot be
    // read. The rows are made one by one as the text is parsed, so the reply is never held as
    // one JSON value; `outline` receives the reply without its rows, for ApiClient's status
    // table. Runs where the reply is decoded (PosScreen::catalogueReader), on a worker for a
    // large catalogue.
    static std::optional<Catalogue> read(std::string_view utf8, boost::json::value &outline);

private:
    explicit Catalogue(std::shared_ptr<const tk::json::RowStore> rows) : m_rows(std::move(rows)) {}
    std::shared_ptr<const tk::json::RowStore> m_rows;
};

class CatalogueModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, PriceRole, InStockRole, ForSaleRole };

    using QAbstractListModel::QAbstractListModel;

    // Shows `catalogue`, sharing its rows.
    void setCatalogue(Catalogue catalogue);
    void setCurrency(const QString &currency);

    // How many cards have made their texts: those painted (or read out) so far.
    std::size_t textsMade() const { return m_texts.made(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    // What a card shows, made the first time its row is painted and kept for it.
    struct CardTexts {
        QString title, subtitle, price;
        bool inStock = false;
        bool forSale = false;
    };
    const CardTexts &textsOf(int row) const;

    Catalogue m_catalogue;
    QString m_currency;
    mutable tk::RowCache<CardTexts> m_texts;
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
