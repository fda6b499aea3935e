#include "view/screens/pos/pos_catalogue.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/json.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"
#include "view/screens/pos/pos_amounts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace bj = boost::json;

namespace pos {

namespace {

const QColor kCardBorder(0x3A, 0x3A, 0x3A);
const QColor kStockGrey(0x9E, 0x9E, 0x9E);
const QColor kStockRed(0xEF, 0x44, 0x44);
const QColor kAddGreen(0x16, 0xA3, 0x4A);
const QColor kOffFill(0x33, 0x33, 0x33);
const QColor kOffIcon(0x77, 0x77, 0x77);
constexpr int kInset = 15;
constexpr int kButton = 36;

// The card's box inside its row: the gap below it, and a little room at the sides for the
// shadow.
QRect boxOf(const QRect &rowRect)
{
    return QRect(rowRect.left() + 4, rowRect.top() + 1, rowRect.width() - 8, ProductCardDelegate::cardHeight - 1);
}

} // namespace

CatalogueRow CatalogueRow::read(const bj::object &row, const tk::json::Document *sent)
{
    const auto asSent = [&row, sent](std::string_view key) -> std::optional<QString> {
        const bj::value *v = row.if_contains(key);
        if (!sent || !v || v->is_null())
            return textAt(&row, key);
        return sent->sentText(*v);
    };
    CatalogueRow r;
    r.id = integerOf(row.if_contains("id"));
    const auto title = textAt(&row, "title");
    r.titleGiven = title.has_value();
    r.title = title.value_or(QString());
    r.rateText = asSent("rate").value_or(QString());
    r.rate = decimalOf(row.if_contains("rate"));
    const auto unit = textAt(&row, "unit_type");
    r.unitGiven = unit.has_value();
    r.unitType = unit.value_or(QString());
    r.barcode = asSent("barcode").value_or(QStringLiteral("-"));
    r.stock = decimalOf(row.if_contains("stock_quantity")).value_or(tk::Decimal());
    return r;
}

bool CatalogueRow::inStock() const
{
    return isPositive(stock);
}

QString CatalogueRow::subtitle() const
{
    QString text = tk::tr("Barcode:") + QLatin1Char(' ') + barcode + QStringLiteral(" | ") + tk::tr("Stock:") +
                   QLatin1Char(' ') + wholePart(stock) + QLatin1Char(' ') + unitType;
    if (!forSale())
        text += QStringLiteral(" | ") + tk::tr(notForSaleNote);
    return text;
}

std::optional<Catalogue> readCatalogue(tk::json::Document &&reply)
{
    const bj::object &envelope = tk::json::expectObject(reply.value(), "the reply");
    const bj::value *success = envelope.if_contains("success");
    const bj::value *data = envelope.if_contains("data");
    if (!success || !success->is_bool() || !success->get_bool() || !data || data->is_null())
        return std::nullopt;
    if (!data->is_array())
        throw tk::json::ReadError(std::string("\"data\" is ") + tk::json::kindName(*data) + ", not a list");
    Catalogue catalogue;
    catalogue.rows.reserve(qsizetype(data->get_array().size()));
    for (const bj::value &row : data->get_array()) {
        if (!row.is_object())
            throw tk::json::ReadError(std::string("a product is ") + tk::json::kindName(row) + ", not an object");
        catalogue.rows << CatalogueRow::read(row.get_object(), &reply);
    }
    // The rows have taken what they show as sent; the products are kept as they came, moved out
    // of the reply rather than copied (a large catalogue is held once, not twice).
    bj::value whole = std::move(reply).release();
    catalogue.products = std::move(whole.get_object()["data"].get_array());
    return catalogue;
}

// --- model ---------------------------------------------------------------------------------

void CatalogueModel::setRows(QList<CatalogueRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CatalogueModel::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

QString CatalogueModel::priceText(const CatalogueRow &row) const
{
    return m_currency + QLatin1Char(' ') + row.rateText;
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CatalogueRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return row.title;
    case Qt::AccessibleTextRole:
        return row.title + QStringLiteral(", ") + row.subtitle() + QStringLiteral(", ") + priceText(row);
    case Qt::AccessibleDescriptionRole:
        return row.forSale() ? tk::tr("Enter adds one to the cart") : QString();
    case SubtitleRole: return row.subtitle();
    case PriceRole: return priceText(row);
    case InStockRole: return row.inStock();
    case ForSaleRole: return row.forSale();
    default: return {};
    }
}

// --- card ----------------------------------------------------------------------------------

QRect ProductCardDelegate::addButtonRect(const QRect &rowRect, Qt::LayoutDirection direction)
{
    const QRect box = boxOf(rowRect);
    return QStyle::visualRect(direction, rowRect,
                              QRect(box.right() - kInset - kButton + 1, box.center().y() - kButton / 2 + 1, kButton, kButton));
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), cardHeight + gap);
}

void ProductCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setClipRect(option.rect);
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(boxOf(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    MyUtils::paintShadow(*p, box, 8, MyUtils::getCardShadow(option.widget));
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool selected = option.state & QStyle::State_Selected;
    QColor border = kCardBorder;
    if (focused)
        border = look::withAlpha(ColorResources::gold, 0.85);
    else if (selected || (option.state & QStyle::State_MouseOver))
        border = look::withAlpha(ColorResources::gold, 0.35);
    p->setPen(QPen(border, focused ? 1.5 : 1));
    p->setBrush(ColorResources::getScreenBgColor());
    p->drawRoundedRect(box, 8, 8);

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
    const int priceRight = addButtonRect(option.rect).left() - 12;
    // A pixel or two beyond the measured advance, so rounding never cuts a price that fits.
    const int priceWidth = std::min(pm.horizontalAdvance(price) + 2, (priceRight - textLeft) / 2);
    const QRect priceRect(priceRight - priceWidth, int(box.top()), priceWidth, int(box.height()));
    p->setFont(priceFont);
    p->setPen(ColorResources::gold);
    p->drawText(place(priceRect), end | Qt::AlignVCenter, pm.elidedText(price, Qt::ElideRight, priceWidth));

    const int textWidth = priceRect.left() - 12 - textLeft;
    const QFont titleFont = AppTheme::font(14, QFont::DemiBold);
    const QFont subtitleFont = AppTheme::font(11, QFont::Light);
    const QFontMetrics tm(titleFont), sm(subtitleFont);
    const int block = tm.height() + 4 + sm.height();
    const int top = int(box.center().y()) - block / 2 + 1;
    p->setFont(titleFont);
    p->setPen(Qt::white);
    p->drawText(place(QRect(textLeft, top, textWidth, tm.height())), start | Qt::AlignVCenter,
                tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    p->setFont(subtitleFont);
    p->setPen(index.data(CatalogueModel::InStockRole).toBool() ? kStockGrey : kStockRed);
    p->drawText(place(QRect(textLeft, top + tm.height() + 4, textWidth, sm.height())), start | Qt::AlignVCenter,
                sm.elidedText(index.data(CatalogueModel::SubtitleRole).toString(), Qt::ElideRight, textWidth));
    p->restore();
}

int ProductCardDelegate::partAt(const QRect &rowRect, Qt::LayoutDirection direction, const QPoint &pos) const
{
    return addButtonRect(rowRect, direction).contains(pos) ? addButton : 0;
}

bool ProductCardDelegate::partEnabled(const QModelIndex &index, int part) const
{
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
    if (title.isEmpty())
        title = QStringLiteral("Item");
    return {{ProductCardDelegate::addButton, tk::tr("Add %1 to cart").arg(title),
             ProductCardDelegate::addButtonRect(visualRect(index), layoutDirection()),
             delegate->partEnabled(index, ProductCardDelegate::addButton)}};
}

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
