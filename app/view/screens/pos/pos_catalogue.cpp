/*
 * Reads the counter's catalogue reply and shows it as product cards. Catalogue::read parses the
 * reply with tk::json::parseDivertingDocuments, which passes each product to a RowMaker through a
 * callback and can make it start over. The RowMaker keeps only the texts of six keys per product
 * in a shared RowStore, and the rest of the reply comes back as an outline. Catalogue::at rebuilds
 * a CatalogueRow from a stored row on demand. CatalogueModel caches each row's card texts the
 * first time a role needs them and drops the cache when the catalogue or currency changes.
 * ProductCardDelegate paints a card around an add button placed by addButtonRect, which hit
 * testing and CatalogueList's accessible parts share.
 */
#include "view/screens/pos/pos_catalogue.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"
#include "view/screens/pos/pos_amounts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <functional>

namespace bj = boost::json;

namespace pos {

namespace {

const QColor kCardBorder(0x3A, 0x3A, 0x3A);
const QColor kStockGrey(0x9E, 0x9E, 0x9E);
const QColor kStockRed(0xEF, 0x44, 0x44);
const QColor kAddGreen(0x16, 0xA3, 0x4A);
const QColor kOffFill(0x33, 0x33, 0x33);
const QColor kOffIcon(0x77, 0x77, 0x77);
// kInset is the padding between the card's edge and its text or button; kButton is the add
// button's side.
constexpr int kInset = 15;
constexpr int kButton = 36;

// The card's box inside its row: the gap below it, and a little room at the sides for the
// shadow.
QRect boxOf(const QRect &rowRect)
{
    // The row is cardHeight + gap tall, and the box starts 1 px down and is cardHeight - 1 tall,
    // so the last gap pixels stay empty. A row at (0,0,300,78) gives a box at (4,1,292,71),
    // leaving y 72 to 77 bare.
    return QRect(rowRect.left() + 4, rowRect.top() + 1, rowRect.width() - 8, ProductCardDelegate::cardHeight - 1);
}

} // namespace

namespace {

// The keys of a product the counter reads, in the order its rows hold them.
enum Key { IdKey, TitleKey, RateKey, UnitKey, BarcodeKey, StockKey, KeyCount };

const tk::json::RowTable &catalogueTable()
{
    // Column names listed in Key's order, so a Key indexes both this table and every texts array.
    // Built once on first use and shared by every RowMaker.
    static const tk::json::RowTable table(tk::json::Discipline::Lenient,
                                          {"id", "title", "rate", "unit_type", "barcode", "stock_quantity"});
    return table;
}

// Makes the rows of a catalogue as its reply is parsed, one product at a time.
class RowMaker {
public:
    RowMaker() : m_rows(catalogueTable()) {}

    void restart()
    {
        // Empties the rows and forgets any failure, so a parse that starts over begins from
        // nothing.
        m_rows.clear();
        m_failure.reset();
    }
    void add(const tk::json::Document &product)
    {
        // Only the first failure is kept; later products are skipped, and read throws with that
        // message.
        if (m_failure)
            return;
        // For example, a number where a product should be records "a product is" followed by that
        // value's kind name, ", not an object".
        if (!product.value().is_object()) {
            m_failure = std::string("a product is ") + tk::json::kindName(product.value()) + ", not an object";
            return;
        }
        const bj::object &o = product.value().get_object();
        // A key left empty here reads back as absent in at(), which is how a missing title differs
        // from an empty one.
        std::optional<std::string_view> texts[KeyCount];
        textForm(texts, IdKey, o.if_contains("id"));
        textForm(texts, TitleKey, o.if_contains("title"));
        asSent(texts, RateKey, o.if_contains("rate"), product);
        textForm(texts, UnitKey, o.if_contains("unit_type"));
        asSent(texts, BarcodeKey, o.if_contains("barcode"), product);
        asSent(texts, StockKey, o.if_contains("stock_quantity"), product);
        // The views point into the product's document or into m_scratch, which the next add
        // overwrites for the same key, so they hold only until then.
        m_rows.addTexts(texts);
    }
    const std::optional<std::string> &failure() const { return m_failure; }
    std::shared_ptr<const tk::json::RowStore> finish() { return m_rows.finish(); }

private:
    // The lenient text form, as the record readers take it.
    void textForm(std::optional<std::string_view> *texts, Key key, const bj::value *v)
    {
        // A missing key and an explicit null both leave the slot empty.
        if (!v || v->is_null())
            return;
        if (v->is_string()) {
            // Strings are viewed in place, with no copy.
            texts[key] = std::string_view(v->get_string().data(), v->get_string().size());
            return;
        }
        // Numbers, booleans and other non-string values are written into this key's own scratch
        // buffer, so two keys never share one.
        m_scratch[key].clear();
        tk::json::appendTextForm(m_scratch[key], *v);
        texts[key] = m_scratch[key];
    }
    // As the server wrote it: 99.50 stays 99.50.
    void asSent(std::optional<std::string_view> *texts, Key key, const bj::value *v, const tk::json::Document &product)
    {
        // A number keeps the digits it was sent with when the document has them, so 99.50 does not
        // turn into 99.5; otherwise it falls back to the text form.
        if (v && v->is_number()) {
            if (const auto written = product.writtenForm(*v)) {
                texts[key] = *written;
                return;
            }
        } else if (v && (v->is_array() || v->is_object())) {
            // A list or object is stored as the text the server sent for it.
            m_scratch[key] = product.sentText(*v).toStdString();
            texts[key] = m_scratch[key];
            return;
        }
        textForm(texts, key, v);
    }

    tk::json::RowStoreBuilder m_rows;
    std::optional<std::string> m_failure;
    std::string m_scratch[KeyCount];
};

} // namespace

bool CatalogueRow::inStock() const
{
    // Zero and negative stock both count as out of stock, which paints the subtitle red.
    return isPositive(stock);
}

QString CatalogueRow::subtitle() const
{
    QString text = tk::tr("Barcode:") + QLatin1Char(' ') + barcode + QStringLiteral(" | ") + tk::tr("Stock:") +
                   QLatin1Char(' ') + wholePart(stock) + QLatin1Char(' ') + unitType;
    // Only a row that cannot be billed gets the note, which is translated here when shown.
    if (!forSale())
        text += QStringLiteral(" | ") + tk::tr(notForSaleNote);
    return text;
}

CatalogueRow Catalogue::at(qsizetype i) const
{
    std::optional<QString> texts[KeyCount];
    // Only keys that have text are visited; the rest stay empty.
    m_rows->forEachText(std::size_t(i),
                        [&texts](int key, std::string_view utf8) { texts[key] = tk::json::toQString(utf8); });
    CatalogueRow r;
    // An integer's digits and a text holding them alike: "17" and 17 are one product.
    if (texts[IdKey])
        r.id = wholeNumberOf(*texts[IdKey]);
    // Kept apart from the title itself so cartTitle can fall back only when the key was missing,
    // not when it was an empty string.
    r.titleGiven = texts[TitleKey].has_value();
    r.title = texts[TitleKey].value_or(QString());
    r.rateText = texts[RateKey].value_or(QString());
    // The price billed is the price shown: the digits the server wrote, not a double's nearest
    // rounding of them.
    if (texts[RateKey])
        r.rate = tk::Decimal::parse(texts[RateKey]->trimmed());
    r.unitGiven = texts[UnitKey].has_value();
    r.unitType = texts[UnitKey].value_or(QString());
    // A missing barcode shows as "-" in the subtitle.
    r.barcode = texts[BarcodeKey].value_or(QStringLiteral("-"));
    if (texts[StockKey])
        r.stock = tk::Decimal::parse(texts[StockKey]->trimmed()).value_or(tk::Decimal());
    return r;
}

std::optional<Catalogue> Catalogue::read(std::string_view utf8, bj::value &outline)
{
    // Cleared first, so a parse that throws leaves outline null rather than holding a previous
    // reply.
    outline = nullptr;
    RowMaker rows;
    // The parser calls restart to discard rows made so far, and product once for each product it
    // hands over.
    const std::function<void()> restart = [&rows] { rows.restart(); };
    const std::function<void(const tk::json::Document &)> product = [&rows](const tk::json::Document &p) {
        rows.add(p);
    };
    tk::json::Diverted parsed = tk::json::parseDivertingDocuments(utf8, "data", restart, product);
    // The reply as parsed, with the products of "data" handed to the row maker instead of kept
    // here.
    outline = std::move(parsed.value);
    const bj::object &envelope = tk::json::expectObject(outline, "the reply");
    const bj::value *success = envelope.if_contains("success");
    const bj::value *data = envelope.if_contains("data");
    // A declined reply returns nothing and is not an error: "success" that is missing, not a
    // boolean or false, or "data" that is missing or null. For example, {"success": false} gives
    // nullopt.
    if (!success || !success->is_bool() || !success->get_bool() || !data || data->is_null())
        return std::nullopt;
    // "data" was present but nothing was diverted from it, which here is read as it not being a
    // list, such as an object or a string.
    if (!parsed.diverted)
        throw tk::json::ReadError(std::string("\"data\" is ") + tk::json::kindName(*data) + ", not a list");
    // A bad product only counts once the envelope is accepted, so a declined reply never throws
    // over its rows.
    if (rows.failure())
        throw tk::json::ReadError(*rows.failure());
    return Catalogue(rows.finish());
}

// --- model ---------------------------------------------------------------------------------

void CatalogueModel::setCatalogue(Catalogue catalogue)
{
    // The card cache is sized to the new row count inside the reset, so no cached text outlives
    // its product.
    beginResetModel();
    m_catalogue = std::move(catalogue);
    m_texts.reset(std::size_t(m_catalogue.size()));
    endResetModel();
}

void CatalogueModel::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    // Cached prices carry the old currency, so every card's texts are dropped and every row is
    // reported changed.
    m_texts.reset(std::size_t(m_catalogue.size()));
    if (!m_catalogue.isEmpty())
        emit dataChanged(index(0), index(int(m_catalogue.size()) - 1));
}

const CatalogueModel::CardTexts &CatalogueModel::textsOf(int row) const
{
    // The product is read from its row only on the first request for that row; later calls return
    // the kept texts by reference.
    return m_texts.at(std::size_t(row), [&] {
        const CatalogueRow product = m_catalogue.at(row);
        return CardTexts{product.title, product.subtitle(), m_currency + QLatin1Char(' ') + product.rateText,
                         product.inStock(), product.forSale()};
    });
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_catalogue.size());
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_catalogue.size())
        return {};
    // A role no card shows makes no texts.
    const auto texts = [this, &index]() -> const CardTexts & { return textsOf(index.row()); };
    switch (role) {
    case Qt::DisplayRole: return texts().title;
    case Qt::AccessibleTextRole:
        return texts().title + QStringLiteral(", ") + texts().subtitle + QStringLiteral(", ") + texts().price;
    // Only a card that can be sold tells the screen reader that Enter adds it.
    case Qt::AccessibleDescriptionRole: return texts().forSale ? tk::tr("Enter adds one to the cart") : QString();
    case SubtitleRole: return texts().subtitle;
    case PriceRole: return texts().price;
    case InStockRole: return texts().inStock;
    case ForSaleRole: return texts().forSale;
    default: return {};
    }
}

// --- card ----------------------------------------------------------------------------------

QRect ProductCardDelegate::addButtonRect(const QRect &rowRect, Qt::LayoutDirection direction)
{
    // Placed kInset in from the box's end and centred vertically. For a row at (0,0,300,78) the
    // box's right is 295, so x = 295-15-36+1 = 245 and y = 36-18+1 = 19, giving a button at
    // (245,19,36,36) before mirroring.
    const QRect box = boxOf(rowRect);
    return QStyle::visualRect(direction, rowRect,
                              QRect(box.right() - kInset - kButton + 1, box.center().y() - kButton / 2 + 1, kButton, kButton));
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The gap is part of each row's height, so cards never touch.
    return QSize(option.rect.width(), cardHeight + gap);
}

void ProductCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    // Clipped so the shadow cannot paint into the neighbouring rows.
    p->setClipRect(option.rect);
    p->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on whole pixels, so it draws sharp.
    const QRectF box = QRectF(boxOf(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    MyUtils::paintShadow(*p, box, 8, MyUtils::getCardShadow(option.widget));
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool selected = option.state & QStyle::State_Selected;
    QColor border = kCardBorder;
    if (selected || (option.state & QStyle::State_MouseOver))
        border = look::withAlpha(ColorResources::gold, 0.35);
    p->setPen(QPen(border, 1));
    p->setBrush(ColorResources::getScreenBgColor());
    p->drawRoundedRect(box, 8, 8);
    // The ring shows only for keyboard focus, drawn over the border.
    if (focused && (option.state & QStyle::State_KeyboardFocusChange))
        tk::paintFocusRing(*p, box, 8);

    // False for any product that cannot be sold, through this class's partEnabled override.
    const bool enabled = partEnabled(index, addButton);

    // The add button at the end. The card is laid out left to right, each part then placed for
    // the row's direction.
    const Qt::LayoutDirection direction = option.direction;
    auto place = [&](const QRect &r) { return QStyle::visualRect(direction, option.rect, r); };
    const Qt::Alignment start = QStyle::visualAlignment(direction, Qt::AlignLeft);
    const Qt::Alignment end = QStyle::visualAlignment(direction, Qt::AlignRight);
    const QRect button = addButtonRect(option.rect, direction);
    QColor fill = enabled ? kAddGreen : kOffFill;
    if (enabled && isPressed(index, addButton))
        fill = fill.darker(120);
    else if (enabled && isHovered(index, addButton))
        fill = fill.lighter(115);
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawRoundedRect(QRectF(button), 8, 8);
    tk::icons::paint(*p, QRectF(button).adjusted(8, 8, -8, -8), QStringLiteral("add_shopping_cart"),
                     enabled ? QColor(Qt::white) : kOffIcon);

    // The price before it, then the texts in what is left.
    const QString price = index.data(CatalogueModel::PriceRole).toString();
    const QFont priceFont = AppTheme::font(15, QFont::Bold);
    const QFontMetrics pm(priceFont);
    const int textLeft = int(box.left()) + kInset;
    // Taken unmirrored because priceRect is mirrored later by place. With the button at 245, the
    // price ends at 233.
    const int priceRight = addButtonRect(option.rect).left() - 12;
    // A pixel or two beyond the measured advance, so rounding never cuts a price that fits.
    const int priceWidth = std::min(pm.horizontalAdvance(price) + 2, (priceRight - textLeft) / 2);
    const QRect priceRect(priceRight - priceWidth, int(box.top()), priceWidth, int(box.height()));
    p->setFont(priceFont);
    p->setPen(ColorResources::gold);
    p->drawText(place(priceRect), end | Qt::AlignVCenter, pm.elidedText(price, Qt::ElideRight, priceWidth));

    // The title and subtitle share whatever room is left, 12 px short of the price.
    const int textWidth = priceRect.left() - 12 - textLeft;
    const QFont titleFont = AppTheme::font(14, QFont::DemiBold);
    const QFont subtitleFont = AppTheme::font(11, QFont::Light);
    const QFontMetrics tm(titleFont), sm(subtitleFont);
    // The title and subtitle, 4 px apart, are centred as one block in the card.
    const int block = tm.height() + 4 + sm.height();
    const int top = int(box.center().y()) - block / 2 + 1;
    p->setFont(titleFont);
    p->setPen(Qt::white);
    // The product's name and its line read in their own direction, each cut at its own end.
    tk::bidi::drawText(*p, place(QRect(textLeft, top, textWidth, tm.height())), start | Qt::AlignVCenter,
                       tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    p->setFont(subtitleFont);
    // Out-of-stock products show their barcode and stock line in red.
    p->setPen(index.data(CatalogueModel::InStockRole).toBool() ? kStockGrey : kStockRed);
    tk::bidi::drawText(*p, place(QRect(textLeft, top + tm.height() + 4, textWidth, sm.height())), start | Qt::AlignVCenter,
                       sm.elidedText(index.data(CatalogueModel::SubtitleRole).toString(), Qt::ElideRight, textWidth));
    p->restore();
}

int ProductCardDelegate::partAt(const QRect &rowRect, Qt::LayoutDirection direction, const QPoint &pos) const
{
    // 0 means the point is outside the one button.
    return addButtonRect(rowRect, direction).contains(pos) ? addButton : 0;
}

bool ProductCardDelegate::partEnabled(const QModelIndex &index, int part) const
{
    // A card also needs a whole-number id and a decimal price, whatever the base class allows.
    return ButtonRowDelegate::partEnabled(index, part) && index.data(CatalogueModel::ForSaleRole).toBool();
}

// --- list ----------------------------------------------------------------------------------

CatalogueList::CatalogueList(QWidget *parent)
    : PosListView(QStringLiteral("posCatalogueList"), tk::tr("Products"), parent)
{
    adoptAccessibleRows(this);
}

QList<tk::AccessibleRows::Part> CatalogueList::rowParts(const QModelIndex &index) const
{
    const auto *delegate = qobject_cast<const ProductCardDelegate *>(itemDelegate());
    if (!delegate || !index.isValid())
        return {};
    QString title = index.data(Qt::DisplayRole).toString();
    // A missing or empty title still gives the button a readable name.
    if (title.isEmpty())
        title = QStringLiteral("Item");
    return {{ProductCardDelegate::addButton, tk::tr("Add %1 to cart").arg(title),
             ProductCardDelegate::addButtonRect(visualRect(index), layoutDirection()),
             delegate->partEnabled(index, ProductCardDelegate::addButton)}};
}

// The card has only one part, so which part was pressed does not matter.
void CatalogueList::pressPart(const QModelIndex &index, int)
{
    emit addRequested(index);
}

void CatalogueList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Plus:
        // Auto-repeat is ignored, so holding a key adds one item. With no current card the key
        // goes to the base view instead.
        if (currentIndex().isValid() && !event->isAutoRepeat()) {
            emit addRequested(currentIndex());
            event->accept();
            return;
        }
        break;
    default: break;
    }
    PosListView::keyPressEvent(event);
}

} // namespace pos
