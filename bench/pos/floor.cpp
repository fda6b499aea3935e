// The counter's floor: the least a Qt program does to show the counter's picture of the same
// catalogue, linking only Qt and Boost.JSON. It fetches the same reply from the same server
// and decodes every key the counter reads of each product (id, title, rate as sent, unit,
// barcode, stock) with Boost.JSON, both on a thread of its own, so that its UI thread only
// takes the rows and paints them: cards of the same size, texts and faces (the Montserrat and
// icon fonts of the program's assets) in a plain QListView, and a cart of the same lines with
// their running total. Started and driven as the counter is (child.h).
//
//   norvex-bench-pos-floor URL TOKEN PROBE    shows the catalogue, reports its figures, ends
//   norvex-bench-pos-floor --noop             reports its start and ends

#include "../floor_json.h"
#include "../rows_model.h"
#include "child.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QThread>
#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

namespace bj = boost::json;
using namespace posbench;

// The card colours: gold for prices and the cart's plus button, green for an add button the cart
// will take, grey for a subtitle with stock, red for one without.
const QColor kGold(0xD4, 0xAF, 0x37);
const QColor kGreen(0x16, 0xA3, 0x4A);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kRed(0xEF, 0x44, 0x44);
// Pixel sizes shared by the delegates and the cart: a card is 72 tall with a 6 gap below it, and a
// cart line is 44 tall.
constexpr int kCardHeight = 72, kGap = 6, kLineHeight = 44;

// The faces the cards and lines are drawn in, from the program's assets: those it paints with.
QString registerFonts()
{
    // The assets folder comes from NORVEX_ASSETS_DIR, or data/assets relative to the working
    // directory when that is unset.
    const QString folder = qEnvironmentVariable("NORVEX_ASSETS_DIR", QStringLiteral("data/assets")) +
                           QStringLiteral("/fonts/");
    // The Montserrat faces are registered without checking the result; face() asks for the family
    // by name, so a missing file only changes the font Qt falls back to.
    for (const char *face : {"Montserrat_300Light.ttf", "Montserrat_500Medium.ttf", "Montserrat_600SemiBold.ttf",
                             "Montserrat_700Bold.ttf"})
        QFontDatabase::addApplicationFont(folder + QLatin1String(face));
    // The icon font's id is kept so its family can be read back; a negative id means the file was
    // not loaded.
    const int icons = QFontDatabase::addApplicationFont(folder + QStringLiteral("MaterialIcons-Regular.ttf"));
    const QStringList families = icons >= 0 ? QFontDatabase::applicationFontFamilies(icons) : QStringList();
    // Without a loaded icon font, the family name is assumed, so the delegates still ask for a
    // family and the glyph names are drawn in whatever Qt picks instead.
    return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
}

// A Montserrat font at a pixel size, not a point size, so the text measures the same on any screen
// density.
QFont face(int pixels, QFont::Weight weight)
{
    QFont f(QStringLiteral("Montserrat"));
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// Every key the counter reads of a product, decoded.
struct Product {
    // Left empty unless the reply's id is a JSON integer; with rate, it decides whether a card's
    // button is green and whether the cart takes the product.
    std::optional<long long> id;
    // rateText keeps the rate as sent, for the card's price; rate is only its parsed number.
    QString title, rateText, unit, barcode;
    // Empty when the rate text does not parse as a number, and empty text does not parse either.
    std::optional<double> rate;
    double stock = 0;
};

// Yields nothing rather than 0 when the text is not a number, so callers can tell an absent rate
// from a zero one.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::vector<Product> decodeCatalogue(const QByteArray &body)
{
    // An empty vector is the answer for every failure: a parse error, a reply that is not an
    // object, or data missing or not an array.
    std::vector<Product> products;
    // The reply's values live only while the rows are taken from them: in one arena, let go at once.
    bj::monotonic_resource arena;
    bj::error_code error;
    // Parsing into the arena makes every node's memory go at once when the function returns,
    // instead of node by node.
    const bj::value reply = bj::parse(std::string_view(body.constData(), size_t(body.size())), error, &arena);
    const bj::value *data = error || !reply.is_object() ? nullptr : reply.get_object().if_contains("data");
    if (!data || !data->is_array())
        return products;
    // Reserved to the array's length, so the push_back calls never reallocate.
    products.reserve(data->get_array().size());
    for (const bj::value &row : data->get_array()) {
        const bj::object &o = row.as_object();
        Product p;
        if (const bj::value *id = o.if_contains("id"); id && id->is_int64())
            p.id = id->get_int64();
        p.title = bench::textOf(o.if_contains("title"));
        p.rateText = bench::textOf(o.if_contains("rate"));
        p.rate = numberOf(p.rateText);
        p.unit = bench::textOf(o.if_contains("unit_type"));
        p.barcode = bench::textOf(o.if_contains("barcode"));
        // A stock that is missing or not a number counts as 0, which the card then shows in red as
        // out of stock.
        p.stock = numberOf(bench::textOf(o.if_contains("stock_quantity"))).value_or(0);
        products.push_back(std::move(p));
    }
    return products;
}

// Only the title is offered as display data; both delegates read the rows directly for everything
// they draw.
class ProductModel : public bench::RowsModel<Product> {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows[size_t(index.row())].title) : QVariant();
    }
};

class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(QObject *parent, QString icons) : QStyledItemDelegate(parent), m_icons(std::move(icons)) {}

    // Every card is the same height, 72 plus the 6 gap, which lets the list's uniform item sizes
    // skip measuring each row.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), kCardHeight + kGap);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto &rows = static_cast<const ProductModel *>(index.model())->rows;
        const Product &product = rows[size_t(index.row())];
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        // The box sits 4 px in from each side and 1 px down, 71 tall; the half-pixel inset puts
        // the 1 px border on whole pixels under antialiasing.
        const QRectF box =
            QRectF(row.left() + 4, row.top() + 1, row.width() - 8, kCardHeight - 1).adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, 26));
        // The shadow is the box moved 3 px down and grown by 1 px, at an alpha of 26, drawn first
        // so the card covers all but its lower edge.
        p->drawRoundedRect(box.translated(0, 3).adjusted(-1, -1, 1, 1), 9, 9);
        p->setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
        p->setBrush(QColor(0x12, 0x12, 0x12));
        p->drawRoundedRect(box, 8, 8);

        // A 36 px square, 15 px in from the box's right and centred vertically; for a box whose
        // right is 823, its left is 773.
        const QRect button(int(box.right()) - 15 - 36 + 1, int(box.center().y()) - 18 + 1, 36, 36);
        p->setPen(Qt::NoPen);
        // Green only for products the cart will take: fillCart skips any product without an id or
        // a parsed rate.
        p->setBrush(product.id && product.rate ? kGreen : QColor(0x33, 0x33, 0x33));
        p->drawRoundedRect(QRectF(button), 8, 8);
        QFont icon(m_icons);
        icon.setPixelSize(20);
        p->setFont(icon);
        p->setPen(Qt::white);
        // The icon font turns the glyph's name into its symbol; without that font the name itself
        // is drawn.
        p->drawText(button, Qt::AlignCenter, QStringLiteral("add_shopping_cart"));

        const QString price = QStringLiteral("Rs. ") + product.rateText;
        const QFont priceFont = face(15, QFont::Bold);
        const QFontMetrics pm(priceFont);
        const int textLeft = int(box.left()) + 15;
        const int priceRight = button.left() - 12;
        // The price gets its own width plus 2, but at most half the room left of the button; with
        // the button at 773, priceRight is 761, and with textLeft 19 the cap is 371.
        const int priceWidth = std::min(pm.horizontalAdvance(price) + 2, (priceRight - textLeft) / 2);
        p->setFont(priceFont);
        p->setPen(kGold);
        p->drawText(QRect(priceRight - priceWidth, int(box.top()), priceWidth, int(box.height())),
                    Qt::AlignRight | Qt::AlignVCenter, pm.elidedText(price, Qt::ElideRight, priceWidth));

        // The title and subtitle take what is left between the text's left and 12 px short of the
        // price.
        const int textWidth = priceRight - priceWidth - 12 - textLeft;
        const QFont titleFont = face(14, QFont::DemiBold), subtitleFont = face(11, QFont::Light);
        const QFontMetrics tm(titleFont), sm(subtitleFont);
        // Centres the two-line block of title, a 4 px gap and subtitle on the box, one pixel
        // lower.
        const int top = int(box.center().y()) - (tm.height() + 4 + sm.height()) / 2 + 1;
        p->setFont(titleFont);
        p->setPen(Qt::white);
        p->drawText(QRect(textLeft, top, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    tm.elidedText(product.title, Qt::ElideRight, textWidth));
        const QString subtitle = QStringLiteral("Barcode: ") + product.barcode + QStringLiteral(" | Stock: ") +
                                 QString::number(qint64(product.stock)) + QLatin1Char(' ') + product.unit;
        p->setFont(subtitleFont);
        p->setPen(product.stock > 0 ? kGrey : kRed);
        p->drawText(QRect(textLeft, top + tm.height() + 4, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    sm.elidedText(subtitle, Qt::ElideRight, textWidth));
        p->restore();
    }

private:
    QString m_icons;
};

struct Line {
    long long id = 0;
    QString title;
    double rate = 0;
    int quantity = 1;
};

class CartModel : public bench::RowsModel<Line> {
public:
    void appended()
    {
        // Must follow the push_back of the new line: it announces the last row, so for a vector of
        // 5 it inserts row 4.
        beginInsertRows({}, int(rows.size()) - 1, int(rows.size()) - 1);
        endInsertRows();
    }
    // Repaints just the one row whose quantity changed.
    void changed(int row) { emit dataChanged(index(row), index(row)); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows[size_t(index.row())].title) : QVariant();
    }
};

class LineDelegate : public QStyledItemDelegate {
public:
    LineDelegate(QObject *parent, QString icons) : QStyledItemDelegate(parent), m_icons(std::move(icons)) {}

    // Each line is 44 tall, matching kLineHeight, which the cart's height is computed from.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), kLineHeight);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Line &line = static_cast<const CartModel *>(index.model())->rows[size_t(index.row())];
        const QRect row = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const int y = row.center().y() - 14 + 1;
        // Laid out from the right: 112 px for the total, an 8 px gap, then the 28 px plus circle;
        // minus sits 34 px further left, leaving that space for the quantity.
        const QRect plus(row.right() - 112 - 8 - 28 + 1, y, 28, 28);
        const QRect minus(plus.left() - 34 - 28, y, 28, 28);
        QFont icon(m_icons);
        icon.setPixelSize(16);
        for (const auto &[r, fill, glyph, name] :
             {std::tuple{minus, QColor(0x2E, 0x2E, 0x2E), QColor(0xBD, 0xBD, 0xBD), QStringLiteral("remove")},
              std::tuple{plus, kGold, QColor(0x11, 0x11, 0x11), QStringLiteral("add")}}) {
            p->setPen(Qt::NoPen);
            p->setBrush(fill);
            p->drawEllipse(QRectF(r));
            p->setFont(icon);
            p->setPen(glyph);
            p->drawText(r, Qt::AlignCenter, name);
        }
        p->setFont(face(14, QFont::Bold));
        p->setPen(Qt::white);
        // The quantity fills the 34 px between the minus and plus circles.
        p->drawText(QRect(minus.right() + 1, row.top(), 34, row.height()), Qt::AlignCenter,
                    QString::number(line.quantity));
        const QFont totalFont = face(13, QFont::DemiBold);
        const QRect total(row.right() - 112 + 1, row.top(), 108, row.height());
        p->setFont(totalFont);
        const QString amount = QStringLiteral("Rs. ") + QString::number(line.rate * line.quantity, 'f', 2);
        p->drawText(total, Qt::AlignRight | Qt::AlignVCenter,
                    QFontMetrics(totalFont).elidedText(amount, Qt::ElideLeft, total.width()));
        const QFont titleFont = face(13, QFont::Medium);
        // The title runs from 6 px in to 16 px short of the minus circle.
        const QRect title(row.left() + 6, row.top(), minus.left() - 16 - row.left(), row.height());
        p->setFont(titleFont);
        p->setPen(QColor(0xEE, 0xEE, 0xEE));
        p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(titleFont).elidedText(line.title, Qt::ElideRight, title.width()));
        p->restore();
    }

private:
    QString m_icons;
};

int floorSide(int argc, char **argv, const QString &url, const QString &token, bool probe)
{
    QApplication app(argc, argv);
    const QString icons = registerFonts();
    // The reply is fetched and decoded on a thread of its own: the UI thread only takes the rows
    // and paints them, the least a program showing them must do there.
    QThread fetching;
    // The thread must run before work is queued to it, or the queued load would wait.
    fetching.start();
    // Created without a parent, as moveToThread requires; from here on its requests and their
    // replies are handled on the fetching thread.
    auto *network = new QNetworkAccessManager;
    network->moveToThread(&fetching);

    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x16, 0x16, 0x16));
    palette.setColor(QPalette::Base, QColor(0x16, 0x16, 0x16));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(kWidth, kHeight);
    auto *search = new QLineEdit(&window);
    search->setGeometry(16, 16, kWidth - 420 - 32, 40);
    search->setPlaceholderText(QStringLiteral("Scan Barcode or Search Products..."));
    ProductModel model;
    auto *cards = new QListView(&window);
    cards->setGeometry(16, 68, kWidth - 420 - 32, kHeight - 68 - 16);
    cards->setFrameShape(QFrame::NoFrame);
    cards->setUniformItemSizes(true);
    cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    cards->setItemDelegate(new CardDelegate(cards, icons));
    cards->setModel(&model);
    CartModel cartModel;
    auto *cart = new QListView(&window);
    // The cart starts 0 tall and grows with its lines in fillCart; the total label at y 220 lies
    // below its largest height, 16 plus 180.
    cart->setGeometry(kWidth - 420 + 16, 16, 420 - 32, 0);
    cart->setFrameShape(QFrame::NoFrame);
    cart->setUniformItemSizes(true);
    cart->setItemDelegate(new LineDelegate(cart, icons));
    cart->setModel(&cartModel);
    auto *total = new QLabel(QStringLiteral("Rs. 0.00"), &window);
    total->setGeometry(kWidth - 420 + 16, 220, 420 - 32, 30);
    total->setFont(face(22, QFont::ExtraBold));
    window.show();

    // Builds the request on the UI thread, then queues the get to the network manager's thread;
    // the reply is read and decoded there, and only the finished rows come back.
    auto load = [&] {
        QNetworkRequest request(QUrl(url + QStringLiteral("/customersapi/pos/items?q=tea")));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // The guard lets the reply be dropped if the list is gone by the time it arrives.
        QPointer<QListView> target(cards);
        QMetaObject::invokeMethod(network, [network, request, target] {
            QNetworkReply *reply = network->get(request);
            QObject::connect(reply, &QNetworkReply::finished, network, [reply, target] {
                const QByteArray body = reply->readAll();
                reply->deleteLater();
                // Held in a shared pointer so the queued call can move the rows out even though
                // its captures are const.
                auto decoded = std::make_shared<std::vector<Product>>(decodeCatalogue(body));
                QMetaObject::invokeMethod(
                    qApp,
                    [decoded, target] {
                        if (!target)
                            return;
                        // Replacing the rows here is when the earlier catalogue is let go, after
                        // the new one exists, so searchPeakKb counts both.
                        static_cast<ProductModel *>(target->model())->setRows(std::move(*decoded));
                        // Shows the list again after a search hid it; from this point showing() is
                        // true and the Driver's next paint of the viewport counts.
                        target->show();
                    },
                    Qt::QueuedConnection);
            });
        });
    };
    Driver *driver = nullptr;
    Driver::Side side;
    side.cards = [cards]() -> QAbstractItemView * { return cards; };
    // True once the list is visible and holds rows, so neither the first frame nor a hidden list
    // during a search counts.
    side.showing = [&model, cards] { return cards->isVisible() && !model.rows.empty(); };
    side.open = load;
    side.search = [&] {
        // As the counter: the cards go while the search is pending, and the catalogue they show
        // is held until the new one replaces it.
        cards->hide();
        load();
        // The floor's reply always arrives later through the event loop, so the search is pending
        // every time.
        driver->searchPending();
    };
    side.fillCart = [&] {
        // Expects at least kLines rows in the model, since it indexes the first 200 directly.
        for (int i = 0; i < kLines; ++i) {
            const Product &p = model.rows[size_t(i)];
            // Products without an id or a parsed rate are skipped and add no line.
            if (!p.id || !p.rate)
                continue;
            auto &lines = cartModel.rows;
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const Line &l) { return l.id == *p.id; });
            if (line == lines.end()) {
                // A line with no title is shown as Item.
                lines.push_back(Line{*p.id, p.title.isEmpty() ? QStringLiteral("Item") : p.title, *p.rate, 1});
                cartModel.appended();
                // The cart grows by 44 px a line up to 180, so from the fifth line on it stays 180
                // tall and scrolls.
                cart->setFixedHeight(std::min(180, int(lines.size()) * kLineHeight));
                cart->scrollToBottom();
            } else {
                line->quantity += 1;
                // A product already in the cart only raises its quantity; its row index is its
                // distance from the start.
                cartModel.changed(int(line - lines.begin()));
            }
            // The total is summed over all lines again after each addition, not kept running.
            double sum = 0;
            for (const Line &l : lines)
                sum += l.rate * l.quantity;
            total->setText(QStringLiteral("Rs. ") + QString::number(sum, 'f', 2));
            // Lets each addition be drawn before the next, as the counter's cart does.
            QCoreApplication::processEvents();
        }
        // Forces the last state to be painted at once, so it falls inside the time measured around
        // fillCart.
        cart->viewport()->repaint();
    };
    Driver watch(std::move(side), probe);
    driver = &watch;
    app.installEventFilter(&watch);
    const int code = app.exec();
    // Reached only if the loop ends by itself: report ends the process directly once the figures
    // are out.
    fetching.quit();
    fetching.wait();
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    // The start-only run reports before any Qt object is made.
    if (argc >= 2 && QByteArray(argv[1]) == "--noop")
        return reportMain();
    // URL, TOKEN and PROBE are all required; fewer arguments end with code 2.
    if (argc < 4)
        return 2;
    // The probe runs only when the last argument is exactly 1.
    return floorSide(argc, argv, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                     QByteArray(argv[3]) == "1");
}
