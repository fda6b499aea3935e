// The counter's catalogue and cart: the search and its URL, what a card shows and whether it
// sells, the cart's steps and exact sums, the frozen cart, the layout switch and the F4 key.

#include "pos_fixture.h"

#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "tk/json.h"
#include "tk/settings_store.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/spinners.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QThread>
#include <QToolTip>
#include <atomic>

using postest::catalogue;
using postest::Counter;
using postest::product;

namespace {

// Counts the key presses of `key` that reach `target`, i.e. that the screen passed on.
class KeyWitness : public QObject {
public:
    // Installs itself as an event filter on `target`, so it must outlive nothing beyond the test
    // that owns it. Qt passes a key press a child leaves unaccepted on to its parent, so a witness
    // on the navigator's view counts only the presses the screen did not take.
    KeyWitness(QWidget *target, int key) : m_key(key) { target->installEventFilter(this); }
    int seen = 0;

protected:
    // Returns false every time, so the witness only counts and never consumes or alters the event
    // it sees.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Auto-repeat presses are also KeyPress events, so a held key's repeats are counted like
        // fresh presses.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++seen;
        return false;
    }

private:
    int m_key;
};

// The buttons painted in the rows of `list` as the accessibility tree shows them, by name, in
// order; " (off)" after one that is unavailable.
QStringList accessibleButtons(QAbstractItemView *list)
{
    // Walks two levels of the tree: the view's children are taken as rows and each row's children
    // as its buttons, so the names come out row by row, button by button within a row.
    QStringList names;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
    for (int r = 0; r < view->childCount(); ++r) {
        QAccessibleInterface *row = view->child(r);
        for (int b = 0; b < row->childCount(); ++b) {
            QAccessibleInterface *button = row->child(b);
            // A button whose accessible state is disabled gets " (off)" appended, e.g. "Add Loose
            // Tea to cart (off)" for a card that does not sell.
            names << button->text(QAccessible::Name) + (button->state().disabled ? " (off)" : "");
        }
    }
    return names;
}

// The button named `name` in the counter's lists, found as a screen reader finds it.
QAccessibleInterface *accessibleButton(PosScreen *screen, const QString &name)
{
    // Looks in the catalogue first, then the cart, and returns the first button whose name matches
    // exactly; nullptr when no list has it, which the callers check before pressing.
    for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(screen->catalogueList()),
                                    static_cast<QAbstractItemView *>(screen->cartList())}) {
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
        for (int r = 0; r < view->childCount(); ++r)
            for (int b = 0; b < view->child(r)->childCount(); ++b)
                if (view->child(r)->child(b)->text(QAccessible::Name) == name)
                    return view->child(r)->child(b);
    }
    return nullptr;
}

// Two sellable rows, Tea at 150 and Biscuits at 99.5, with ids 1 and 2; most sums below start from
// these, e.g. two Tea and one Biscuits make 300 + 99.5 = 399.50.
const std::string kTwoProducts = "[" + product(1, "Tea", "150") + "," + product(2, "Biscuits", "99.5") + "]";

} // namespace

class PosCounterTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and data row, hiding the shared navigator view that each
    // Counter opens.
    void cleanup() { tk::nav().view()->hide(); }

    // Each row pairs what is typed with the query string the request must carry: blanks are
    // trimmed, an empty result sends no `q` at all, and reserved characters are percent-encoded,
    // e.g. "tea&milk=1" becomes "q=tea%26milk%3D1".
    void theSearchSendsItsTrimmedTextAsTheQuery_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("blank inside") << "red tea" << "q=red%20tea";
        QTest::newRow("scanned barcode") << " 8961180000017 " << "q=8961180000017";
        QTest::newRow("symbols") << "tea&milk=1" << "q=tea%26milk%3D1";
    }
    void theSearchSendsItsTrimmedTextAsTheQuery()
    {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        Counter c;
        QVERIFY(c.open());
        // The opening load is the first request to pos/items and carries no query.
        QCOMPARE(c.world.server.requestsTo("pos/items").back().query, std::string());
        c.search(typed);
        // Even an empty or all-blank search sends a second request; the count is polled because
        // the request goes out asynchronously.
        QTRY_COMPARE(c.world.server.requestsTo("pos/items").size(), size_t(2));
        QCOMPARE(QString::fromStdString(c.world.server.requestsTo("pos/items").back().query), query);
        // The clear button empties the field and loads the whole catalogue again.
        QVERIFY(c.waitForCatalogue());
        // Clearing must both empty the field and send a third request with no query, i.e. reload
        // the whole catalogue.
        QTest::mouseClick(c.find<QAbstractButton>("posSearchClear"), Qt::LeftButton);
        QCOMPARE(c.searchField()->text(), QString());
        QTRY_COMPARE(c.world.server.requestsTo("pos/items").size(), size_t(3));
        QCOMPARE(c.world.server.requestsTo("pos/items").back().query, std::string());
        QVERIFY(c.waitForCatalogue());
    }

    void theCatalogueShowsTheSpinnerTheCardsOrNoProducts()
    {
        Counter c;
        // The first reply holds two sellable rows, so the counter opens on its cards.
        c.world.server.script("pos/items", catalogue(kTwoProducts, 0, 1));
        QVERIFY(c.open());
        QCOMPARE(c.catalogueState(), QStringLiteral("cards"));
        QCOMPARE(c.catalogueModel()->rowCount(), 2);
        // This reply is held back by 300, so the spinner can be checked before the empty list
        // arrives.
        c.world.server.script("pos/items", catalogue("[]", 300, 1));
        c.search("nothing like it");
        // Right after the search the list is still waiting, so the state must be the spinner
        // rather than the old cards.
        QCOMPARE(c.catalogueState(), QStringLiteral("spinner"));
        QVERIFY(c.waitForCatalogue());
        // An empty list in a successful reply gives the "empty" state and its label, unlike a
        // failed search, which keeps the cards.
        QCOMPARE(c.catalogueState(), QStringLiteral("empty"));
        QCOMPARE(c.find<QLabel>("posNoProducts")->text(), QStringLiteral("No products found."));
    }

    void theDemoShopAnswersTitlesAndBarcodes()
    {
        Counter c;
        QVERIFY(c.open());
        // With nothing scripted the counter is answered by the demo shop, whose full catalogue has
        // more than 200 rows.
        QVERIFY(c.catalogueModel()->rowCount() > 200);
        c.search("red tea");
        QVERIFY(c.waitForCatalogue());
        QVERIFY(c.catalogueModel()->rowCount() > 0);
        // Every row the demo shop returns for "red tea" must carry those words in its title,
        // compared without regard to case.
        for (int r = 0; r < c.catalogueModel()->rowCount(); ++r)
            QVERIFY(c.catalogueModel()->index(r, 0).data().toString().contains("Red Tea", Qt::CaseInsensitive));
        // A barcode taken from the search result must find exactly one row, so the demo shop
        // matches barcodes as well as titles.
        const QString barcode = c.screen->products[0].barcode;
        c.search(barcode);
        QVERIFY(c.waitForCatalogue());
        QCOMPARE(c.catalogueModel()->rowCount(), 1);
    }

    // Each row is a single product's JSON, whether it may be sold, and the line total it should
    // make once added. The id must be a whole number, as a number or as text; the rate a decimal,
    // as text or a number; a zero rate still sells.
    void aRowSellsOnlyWithAWholeNumberIdAndADecimalPrice_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("sells");
        QTest::addColumn<QString>("lineTotal"); // of the cart line it makes, when it sells
        QTest::newRow("number id") << R"({"id":17,"title":"Tea","rate":"150"})" << true << "Rs. 150.00";
        QTest::newRow("id as text") << R"({"id":"17","title":"Tea","rate":"150"})" << true << "Rs. 150.00";
        QTest::newRow("rate as number") << R"({"id":17,"title":"Tea","rate":99.5})" << true << "Rs. 99.50";
        QTest::newRow("real zero price") << R"({"id":17,"title":"Free sample","rate":"0"})" << true << "Rs. 0.00";
        QTest::newRow("id missing") << R"({"title":"Tea","rate":"150"})" << false << "";
        QTest::newRow("id not a number") << R"({"id":"abc","title":"Tea","rate":"150"})" << false << "";
        QTest::newRow("id a fraction") << R"({"id":17.5,"title":"Tea","rate":"150"})" << false << "";
        QTest::newRow("id null") << R"({"id":null,"title":"Tea","rate":"150"})" << false << "";
        QTest::newRow("rate missing") << R"({"id":17,"title":"Tea"})" << false << "";
        QTest::newRow("rate not a number") << R"({"id":17,"title":"Tea","rate":"Rs. 150"})" << false << "";
        QTest::newRow("rate a boolean") << R"({"id":17,"title":"Tea","rate":true})" << false << "";
    }
    void aRowSellsOnlyWithAWholeNumberIdAndADecimalPrice()
    {
        QFETCH(QString, row);
        QFETCH(bool, sells);
        QFETCH(QString, lineTotal);
        Counter c;
        c.world.server.script("pos/items", catalogue("[" + row.toStdString() + "]"));
        QVERIFY(c.open());
        const QModelIndex card = c.catalogueModel()->index(0, 0);
        // ForSaleRole is the model's own verdict on the row, checked before any click.
        QCOMPARE(card.data(pos::CatalogueModel::ForSaleRole).toBool(), sells);
        // A row that does not sell carries its reason at the end of its subtitle; one that sells
        // must not.
        QCOMPARE(card.data(pos::CatalogueModel::SubtitleRole).toString().endsWith(" | Not for sale: no valid id or price"),
                 !sells);
        // Clicking add on a row that does not sell must leave the cart empty and the grand total
        // at zero; one that sells makes one line whose total has two decimals, e.g. 99.5 shows as
        // "Rs. 99.50".
        c.clickAdd(0);
        QCOMPARE(c.screen->cart.size(), qsizetype(sells ? 1 : 0));
        if (sells)
            QCOMPARE(c.cartModel()->index(0, 0).data(pos::CartModel::LineTotalRole).toString(), lineTotal);
        else
            QCOMPARE(c.grandTotalText(), QStringLiteral("Rs. 0.00"));
    }

    // Rows without a valid id can never be added, so they cannot merge into one line either.
    void productsWithoutAnIdNeverShareALine()
    {
        Counter c;
        c.world.server.script("pos/items",
                              catalogue(R"([{"title":"Tea","rate":"150"},{"id":"x","title":"Milk","rate":"230"},)"
                                        R"({"id":"17","title":"Sugar","rate":"152"},{"id":17,"title":"Sugar again","rate":"1"}])"));
        QVERIFY(c.open());
        // Row 0 has no id and row 1 has "x"; neither click may add anything.
        c.clickAdd(0);
        c.clickAdd(1);
        QVERIFY(c.screen->cart.isEmpty());
        // "17" as text and 17 as a number are one product: one line, the first title and rate.
        c.clickAdd(2);
        c.clickAdd(3);
        // Both Sugar rows join one line at the first row's rate: 2 × 152 = 304.00, under the first
        // title.
        QCOMPARE(c.cartLines(), QStringList{"Sugar, quantity 2, Rs. 304.00"});
    }

    // Each row gives the card's expected subtitle, in-stock flag and price. Stock is cut to a
    // whole number (12.7 shows 12, "3.2" shows 3), is in stock only above zero, and falls back to
    // 0 when missing or not a number; a missing barcode shows "-", a missing unit leaves a
    // trailing blank.
    void aCardShowsItsBarcodeStockAndPrice_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("inStock");
        QTest::addColumn<QString>("price");
        QTest::newRow("fraction of stock") << R"({"id":1,"title":"Rice","barcode":"890","rate":"420.00","unit_type":"kg","stock_quantity":12.7})"
                                           << "Barcode: 890 | Stock: 12 kg" << true << "Rs. 420.00";
        QTest::newRow("none left") << R"({"id":1,"title":"Rice","barcode":"890","rate":"99.50","unit_type":"kg","stock_quantity":0})"
                                   << "Barcode: 890 | Stock: 0 kg" << false << "Rs. 99.50";
        QTest::newRow("oversold") << R"({"id":1,"title":"Rice","barcode":"890","rate":99.5,"unit_type":"kg","stock_quantity":-1})"
                                  << "Barcode: 890 | Stock: -1 kg" << false << "Rs. 99.5";
        QTest::newRow("stock as text") << R"({"id":1,"title":"Rice","barcode":890,"rate":"1","stock_quantity":"3.2"})"
                                       << "Barcode: 890 | Stock: 3 " << true << "Rs. 1";
        QTest::newRow("nothing but an id and a price") << R"({"id":1,"rate":"5"})"
                                                       << "Barcode: - | Stock: 0 " << false << "Rs. 5";
        QTest::newRow("stock not a number") << R"({"id":1,"rate":"5","stock_quantity":"many"})"
                                            << "Barcode: - | Stock: 0 " << false << "Rs. 5";
        QTest::newRow("a price that is a number with its cents")
            << R"({"id":1,"title":"Rice","barcode":"890","rate":99.50,"unit_type":"kg","stock_quantity":2.50})"
            << "Barcode: 890 | Stock: 2 kg" << true << "Rs. 99.50";
        QTest::newRow("a whole price with its cents") << R"({"id":1,"barcode":890,"rate":1500.00})"
                                                      << "Barcode: 890 | Stock: 0 " << false << "Rs. 1500.00";
    }
    void aCardShowsItsBarcodeStockAndPrice()
    {
        QFETCH(QString, row);
        QFETCH(QString, subtitle);
        QFETCH(bool, inStock);
        QFETCH(QString, price);
        Counter c;
        c.world.server.script("pos/items", catalogue("[" + row.toStdString() + "]"));
        QVERIFY(c.open());
        const QModelIndex card = c.catalogueModel()->index(0, 0);
        QCOMPARE(card.data(pos::CatalogueModel::SubtitleRole).toString(), subtitle);
        QCOMPARE(card.data(pos::CatalogueModel::InStockRole).toBool(), inStock);
        QCOMPARE(card.data(pos::CatalogueModel::PriceRole).toString(), price);
        // What a screen reader reads is what the card shows.
        const QString spoken = card.data(Qt::AccessibleTextRole).toString();
        QVERIFY(spoken.contains(subtitle));
        QVERIFY(spoken.contains(price));
        // Stock does not decide the sale.
        c.clickAdd(0);
        QCOMPARE(c.screen->cart.size(), qsizetype(1));
    }

    // A catalogue too long to read on the counter's thread is read where its reply is decoded,
    // on a worker: the counter takes its rows made, each price as the server wrote it.
    void aLargeCatalogueIsReadOnAWorker()
    {
        // Builds 5000 rows whose rates are JSON numbers written with two decimals, 99.50.
        std::string rows;
        for (int id = 1; id <= 5000; ++id)
            rows += std::string(id > 1 ? "," : "") + "{\"id\":" + std::to_string(id) + ",\"title\":\"Item " +
                    std::to_string(id) + "\",\"barcode\":\"89600" + std::to_string(id) +
                    "\",\"rate\":99.50,\"stock_quantity\":4}";
        Counter c;
        c.world.server.script("pos/items", catalogue("[" + rows + "]"));
        QVERIFY(c.open());
        QCOMPARE(c.catalogueModel()->rowCount(), 5000);
        QCOMPARE(c.screen->products.size(), qsizetype(5000));
        // Even the last row's price keeps its written cents, "Rs. 99.50", after being read on the
        // worker.
        QCOMPARE(c.catalogueModel()->index(4999, 0).data(pos::CatalogueModel::PriceRole).toString(),
                 QStringLiteral("Rs. 99.50"));
        c.clickAdd(0);
        QCOMPARE(c.cartLines(), QStringList{"Item 1, quantity 1, Rs. 99.50"});

        // Written on the worker and read on the test's thread, so it is atomic.
        std::atomic<QThread *> readOn = nullptr;
        // Wraps the counter's own reader: the captured `made` keeps the original decoder, and the
        // wrapper records the thread it runs on before handing over to it.
        RecordReader reader = PosScreen::catalogueReader();
        reader.fromText = [&readOn, made = reader.fromText](std::string_view utf8, boost::json::value &outline) {
            readOn = QThread::currentThread();
            return made(utf8, outline);
        };
        // Sends the same request straight through the API client with the wrapped reader and waits
        // for its ResponseModel, to see where the decoding happens.
        const ResponseModel again = testing::await(c.world.api->request(UrlContainer::baseUrl() + QStringLiteral("pos/items"),
                                                                        QStringLiteral("get"), {}, {.passHeader = true},
                                                                        std::move(reader)));
        // The reader must have run, and not on the test's thread.
        QVERIFY(readOn.load() && readOn.load() != QThread::currentThread());
        // The pointer form of any_cast gives null when the record is not an optional Catalogue, so
        // the check below also covers a wrong type.
        const auto *read = std::any_cast<std::optional<pos::Catalogue>>(&again.record);
        QVERIFY(read && *read);
        QCOMPARE((*read)->size(), qsizetype(5000));
        // With a reader in place the reply's JSON text is not handed back alongside the record.
        QCOMPARE(again.responseJson, QString());
    }

    // The catalogue is held once, by its texts: a card makes what it shows when it is first
    // painted and keeps it, and a card never shown makes nothing.
    void aCardMakesItsTextsWhenFirstPaintedAndKeepsThem()
    {
        // 2000 rows, far more than one screen of cards.
        std::string rows;
        for (int id = 1; id <= 2000; ++id)
            rows += (id > 1 ? "," : "") + product(id, "Item " + std::to_string(id), "10.50");
        Counter c;
        c.world.server.script("pos/items", catalogue("[" + rows + "]"));
        QVERIFY(c.open());
        auto *model = static_cast<pos::CatalogueModel *>(c.catalogueModel());
        QAbstractItemView *list = c.screen->catalogueList();
        // repaint() paints at once, so the count read next reflects exactly the cards just drawn.
        list->viewport()->repaint();
        const std::size_t shown = model->textsMade();
        // Only the visible cards may have made their texts: more than none and fewer than 30; the
        // count is printed if the check fails.
        QVERIFY2(shown > 0 && shown < 30, qPrintable(QString::number(qulonglong(shown))));
        const QModelIndex first = model->index(0, 0);
        const QString title = first.data().toString();
        list->viewport()->repaint();
        QCOMPARE(model->textsMade(), shown);
        // A second paint makes no new texts, and the title handed back shares its character data
        // with the first, so the kept string is returned rather than built anew.
        QVERIFY(first.data().toString().constData() == title.constData());

        list->scrollToBottom();
        list->viewport()->repaint();
        // Scrolling to the bottom adds about one more screenful of cards, so the count grows but
        // stays below twice the first screen plus two.
        QVERIFY(model->textsMade() > shown && model->textsMade() < 2 * shown + 2);
        QCOMPARE(model->index(1999, 0).data().toString(), QStringLiteral("Item 2000"));
        // The cart reads its line from the row, whether its card was painted or not.
        c.screen->addToCart(c.screen->products[1000]);
        QCOMPARE(c.cartLines(), QStringList{"Item 1001, quantity 1, Rs. 10.50"});
    }

    void theCartCountsEachStep()
    {
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        // The cart list is hidden while the cart is empty.
        QVERIFY(!c.screen->cartList()->isVisible());
        QCOMPARE(c.grandTotalText(), QStringLiteral("Rs. 0.00"));

        // One action, the cart lines it must leave, and the grand total without its currency.
        struct Step {
            std::function<void()> act;
            QStringList lines;
            QString total;
        };
        // Worked through: Tea 1 then 2 (300.00), Biscuits 1 (399.50), Biscuits 2 (499.00), Tea 1
        // (349.00). Taking Tea to zero removes its line, so Biscuits becomes row 0 and the last
        // two steps on row 0 act on Biscuits, ending at an empty cart and 0.00.
        const std::vector<Step> steps{
            {[&] { c.clickAdd(0); }, {"Tea, quantity 1, Rs. 150.00"}, "150.00"},
            {[&] { c.clickAdd(0); }, {"Tea, quantity 2, Rs. 300.00"}, "300.00"},
            {[&] { c.clickAdd(1); }, {"Tea, quantity 2, Rs. 300.00", "Biscuits, quantity 1, Rs. 99.50"}, "399.50"},
            {[&] { c.clickStep(1, +1); }, {"Tea, quantity 2, Rs. 300.00", "Biscuits, quantity 2, Rs. 199.00"}, "499.00"},
            {[&] { c.clickStep(0, -1); }, {"Tea, quantity 1, Rs. 150.00", "Biscuits, quantity 2, Rs. 199.00"}, "349.00"},
            {[&] { c.clickStep(0, -1); }, {"Biscuits, quantity 2, Rs. 199.00"}, "199.00"},
            {[&] { c.clickStep(0, -1); }, {"Biscuits, quantity 1, Rs. 99.50"}, "99.50"},
            {[&] { c.clickStep(0, -1); }, {}, "0.00"},
        };
        for (const Step &step : steps) {
            step.act();
            QCOMPARE(c.cartLines(), step.lines);
            QCOMPARE(c.grandTotalText(), "Rs. " + step.total);
            // The cash tendered is always the grand total: the sale is paid exactly.
            QCOMPARE(c.cashText(), step.total);
            // The cart list shows only while it has a line.
            QCOMPARE(c.screen->cartList()->isVisible(), !step.lines.isEmpty());
        }
        // A step for a line that is not there changes nothing but still sets the cash.
        c.screen->cashController->setText("7");
        // 99 names no line in this cart; the cart stays empty and the cash is set back to the
        // total, 0.00.
        c.screen->updateQuantity(99, 1);
        QCOMPARE(c.cashText(), QStringLiteral("0.00"));
    }

    // Two lines whose titles are cut alike on screen are told apart by their tooltips and their
    // accessible names, which hold the whole product name.
    void linesThatReadAlikeTellTheirWholeNames()
    {
        // The two titles differ only in their last words, so any cut of their start reads the
        // same.
        const QStringList titles{"Green Tea Jasmine 30 Bags Family Pack", "Green Tea Jasmine 30 Bags Travel Pack"};
        Counter c;
        c.world.server.script("pos/items", catalogue("[" + product(1, titles[0].toStdString(), "320") + "," +
                                                     product(2, titles[1].toStdString(), "180") + "]"));
        QVERIFY(c.open());
        c.clickAdd(0);
        c.clickAdd(1);
        QAbstractItemView *list = c.screen->cartList();
        QTRY_VERIFY(list->isVisible());
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect line = list->visualRect(index);
            // The line is too narrow for the name: it shows only its start.
            const QRect minus = pos::CartLineDelegate::buttonRect(line, pos::CartLineDelegate::minusButton);
            // Proves the premise: the title's width in the line font exceeds the room from the
            // line's left edge to its minus button, so the painted title must be cut.
            QVERIFY(QFontMetrics(AppTheme::font(13, QFont::Medium)).horizontalAdvance(titles[row]) >
                    minus.left() - line.left());
            // Hovers 20 pixels in from the left edge, over the title.
            const QPoint at(line.left() + 20, line.center().y());
            QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &hover);
            // Tooltips appear asynchronously, hence the polling; the text must be the whole title.
            QTRY_COMPARE(QToolTip::text(), titles[row]);
            // Hides it so the next row's tooltip is read fresh.
            QToolTip::hideText();
            QStringList names;
            for (int i = 0; i < view->childCount(); ++i)
                names << view->child(i)->text(QAccessible::Name);
            // filter() matches substrings; exactly one accessible row name may contain the whole
            // title followed by ", quantity 1", and the names are printed if not.
            QVERIFY2(names.filter(titles[row] + QStringLiteral(", quantity 1")).size() == 1,
                     qPrintable(names.join(QStringLiteral(" | "))));
        }
    }

    void theCartKeysWorkLikeItsButtons()
    {
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        QAbstractItemView *products = c.screen->catalogueList();
        products->setFocus();
        products->setCurrentIndex(c.catalogueModel()->index(1, 0));
        // Return and Space on the current card each add one unit: Biscuits quantity 2, 2 × 99.5 =
        // 199.00.
        QTest::keyClick(products, Qt::Key_Return);
        QTest::keyClick(products, Qt::Key_Space);
        QCOMPARE(c.cartLines(), QStringList{"Biscuits, quantity 2, Rs. 199.00"});
        QAbstractItemView *lines = c.screen->cartList();
        lines->setFocus();
        lines->setCurrentIndex(c.cartModel()->index(0, 0));
        // Plus on the current line adds one: 3 × 99.5 = 298.50.
        QTest::keyClick(lines, Qt::Key_Plus);
        QCOMPARE(c.cartLines(), QStringList{"Biscuits, quantity 3, Rs. 298.50"});
        QTest::keyClick(lines, Qt::Key_Minus);
        // Three minuses take the line from 3 to 0, which removes it.
        QTest::keyClick(lines, Qt::Key_Minus);
        QTest::keyClick(lines, Qt::Key_Minus);
        QVERIFY(c.screen->cart.isEmpty());
    }

    // A scanner types its code into whatever has the keyboard and ends it with Enter: after a
    // mouse add the code must still be a search, never a second add of the clicked card.
    void aScanAfterAMouseAddSearchesForTheCode_data()
    {
        // Where the keyboard is before the mouse add: the search field, the screen itself, or the
        // card list reached by tabbing.
        QTest::addColumn<QString>("focusBefore");
        QTest::newRow("search field") << "field";
        QTest::newRow("the counter, as it opens") << "screen";
        QTest::newRow("the list, reached by Tab") << "list";
    }
    void aScanAfterAMouseAddSearchesForTheCode()
    {
        QFETCH(QString, focusBefore);
        Counter c;
        c.world.server.script("pos/items", catalogue("[" + product(1, "Tea", "150") + "," + product(2, "Biscuits", "99.5") +
                                                     "," + product(3, "Rusk", "80") + "]"));
        // Focus is tracked only within an active window, so the view is made active and awaited
        // before any focus is compared.
        QApplication::setActiveWindow(tk::nav().view());
        QVERIFY(c.open());
        QVERIFY(QTest::qWaitForWindowActive(tk::nav().view()));
        QWidget *list = c.screen->catalogueList();
        QWidget *expected = c.searchField();
        if (focusBefore == "field") {
            c.searchField()->setFocus();
        } else if (focusBefore == "screen") {
            c.screen->setFocus();
            expected = c.screen;
        } else {
            // Keyboard users reach the list from the field: past the clear button, onto the cards.
            c.searchField()->setFocus();
            // Two Tabs from the field: the first lands on the clear button, the second on the
            // cards.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            expected = list;
        }
        QTRY_COMPARE(QApplication::focusWidget(), expected);

        c.clickAdd(2);
        QCOMPARE(c.cartLines(), QStringList{"Rusk, quantity 1, Rs. 80.00"});
        // A mouse add must not move the keyboard focus.
        QCOMPARE(QApplication::focusWidget(), expected);

        const size_t before = c.world.server.requestsTo("pos/items").size();
        // Types the code into whatever holds focus, key by key as a scanner would, then ends it
        // with Return.
        for (const QChar digit : QStringLiteral("8960012"))
            QTest::keyClick(QApplication::focusWidget(), digit.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Exactly one new request, carrying the code as its query.
        QTRY_COMPARE(c.world.server.requestsTo("pos/items").size(), before + 1);
        QCOMPARE(c.world.server.requestsTo("pos/items").back().query, std::string("q=8960012"));
        QVERIFY(c.waitForCatalogue());
        // The code ends up in the search field whichever widget had focus, and the cart is
        // unchanged, so Return did not add the last clicked card again.
        QCOMPARE(c.searchField()->text(), QStringLiteral("8960012"));
        QCOMPARE(c.cartLines(), QStringList{"Rusk, quantity 1, Rs. 80.00"});
    }

    // A cashier who works with a screen reader sells through the accessibility tree: each card's
    // add button and each line's minus and plus are buttons named after what they do and to
    // what, and pressing one does what its click does; a card that does not sell offers its
    // button switched off, and pressing it anyway adds nothing.
    void theCountersButtonsWorkThroughTheAccessibilityTree()
    {
        Counter c;
        // The third row has no id, so its card does not sell and its add button must be off.
        c.world.server.script("pos/items", catalogue("[" + product(1, "Green Tea 25 Bags", "150") + "," +
                                                     product(2, "Black Tea Bags 100", "99.5") + "," +
                                                     R"({"title":"Loose Tea","rate":"40"})" + "]"));
        QVERIFY(c.open());
        QCOMPARE(accessibleButtons(c.screen->catalogueList()),
                 (QStringList{"Add Green Tea 25 Bags to cart", "Add Black Tea Bags 100 to cart",
                              "Add Loose Tea to cart (off)"}));

        struct Step {
            QString button;
            QStringList lines;
        };
        // Each step presses one named button and states the lines it must leave. "Decrease Green
        // Tea 25 Bags" at quantity 1 removes that line; pressing the switched-off "Add Loose Tea
        // to cart" changes nothing.
        const std::vector<Step> steps{
            {"Add Green Tea 25 Bags to cart", {"Green Tea 25 Bags, quantity 1, Rs. 150.00"}},
            {"Add Black Tea Bags 100 to cart",
             {"Green Tea 25 Bags, quantity 1, Rs. 150.00", "Black Tea Bags 100, quantity 1, Rs. 99.50"}},
            {"Increase Black Tea Bags 100",
             {"Green Tea 25 Bags, quantity 1, Rs. 150.00", "Black Tea Bags 100, quantity 2, Rs. 199.00"}},
            {"Decrease Green Tea 25 Bags", {"Black Tea Bags 100, quantity 2, Rs. 199.00"}},
            {"Add Loose Tea to cart", {"Black Tea Bags 100, quantity 2, Rs. 199.00"}},
            {"Decrease Black Tea Bags 100", {"Black Tea Bags 100, quantity 1, Rs. 99.50"}},
        };
        for (const Step &step : steps) {
            QAccessibleInterface *button = accessibleButton(c.screen, step.button);
            QVERIFY2(button, qPrintable(step.button));
            QCOMPARE(button->role(), QAccessible::Button);
            // Presses through the accessibility action, as a screen reader does, rather than by a
            // click.
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // Lets the work the press queued finish before the cart is read.
            postest::settle();
            QCOMPARE(c.cartLines(), step.lines);
            // After each press the cash still equals the grand total.
            QCOMPARE(c.grandTotalText(), "Rs. " + c.cashText());
        }
        // Only the Black Tea line is left, and its buttons come minus first, then plus.
        QCOMPARE(accessibleButtons(c.screen->cartList()),
                 (QStringList{"Decrease Black Tea Bags 100", "Increase Black Tea Bags 100"}));

        // While a sale is being completed the buttons are off, as their clicks are.
        devserver::ScriptedReply slow = testing::reply(200, R"({"success":true,"data":{"display_id":"INV-7"}})", 1);
        // The checkout reply is held back 400, so the running sale can be observed.
        slow.delayMs = 400;
        c.world.server.script("pos/checkout", slow);
        c.checkoutButton()->click();
        QVERIFY(c.screen->isProcessing);
        // While processing, both cart buttons report disabled.
        QCOMPARE(accessibleButtons(c.screen->cartList()),
                 (QStringList{"Decrease Black Tea Bags 100 (off)", "Increase Black Tea Bags 100 (off)"}));
        QAccessibleInterface *add = accessibleButton(c.screen, "Add Green Tea 25 Bags to cart");
        // Pressing a card's add button during the sale adds nothing; the receipt still appears
        // once the delayed reply lands.
        add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(c.cartLines(), QStringList{"Black Tea Bags 100, quantity 1, Rs. 99.50"});
        QTRY_VERIFY(c.receipt());
    }

    void sumsAreExactDecimals_data()
    {
        QTest::addColumn<QString>("rows");
        // Each entry is a catalogue row index; one click adds one unit.
        QTest::addColumn<QList<int>>("adds"); // the rows added, one unit each
        QTest::addColumn<QString>("total");
        // The grand total as exact decimal text: trailing zeros dropped, but at least one digit
        // after the point.
        QTest::addColumn<QString>("wire"); // amount_paid as the checkout would send it
        // 0.10 + 0.10 + 0.10 is exactly 0.30 here, where binary floating point would give
        // 0.30000000000000004.
        QTest::newRow("three lines of 0.10")
            << QString::fromStdString("[" + product(1, "A", "0.10") + "," + product(2, "B", "0.10") + "," +
                                      product(3, "C", "0.10") + "]")
            << QList<int>{0, 1, 2} << "0.30" << "0.3";
        QTest::newRow("150 x 2 + 99.5") << QString::fromStdString(kTwoProducts) << QList<int>{0, 0, 1} << "399.50"
                                        << "399.5";
        // QList<int>(10, 0) is ten adds of row 0: 10 × 10.50 = 105.00, sent as "105.0".
        QTest::newRow("many small lines") << QString::fromStdString("[" + product(1, "Match", "10.50") + "]")
                                          << QList<int>(10, 0) << "105.00" << "105.0";
        // 3 × 0.335 is exactly 1.005: shown rounded to two places as 1.01, sent with all three
        // digits.
        QTest::newRow("a third of a cent") << QString::fromStdString("[" + product(1, "Gram", "0.335") + "]")
                                           << QList<int>{0, 0, 0} << "1.01" << "1.005";
    }
    void sumsAreExactDecimals()
    {
        QFETCH(QString, rows);
        QFETCH(QList<int>, adds);
        QFETCH(QString, total);
        QFETCH(QString, wire);
        Counter c;
        c.world.server.script("pos/items", catalogue(rows.toStdString()));
        QVERIFY(c.open());
        for (int row : adds)
            c.clickAdd(row);
        QCOMPARE(c.grandTotalText(), "Rs. " + total);
        // toStringWithPoint() gives the amount with a point as separator, the form the checkout
        // would send.
        QCOMPARE(c.screen->grandTotal().toStringWithPoint(), wire);
    }

    void whileACheckoutRunsTheCartIsFrozen()
    {
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        c.clickAdd(0);
        c.clickAdd(1);
        devserver::ScriptedReply slow = testing::reply(
            200, R"({"success":true,"message":"Sale completed.","data":{"display_id":"INV-1","amount_paid":"249.50"}})", 1);
        // The checkout reply is held back 600, long enough for every attempt below to run during
        // the sale.
        slow.delayMs = 600;
        c.world.server.script("pos/checkout", slow);
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        QVERIFY(c.screen->isProcessing);
        // While the sale runs the checkout button is disabled and shows its spinner.
        QVERIFY(!c.checkoutButton()->isEnabled());
        QVERIFY(c.checkoutButton()->spinner()->isVisible());
        const QStringList before = c.cartLines();
        // Adds, steps, Return on a card and a direct addToCart call are all tried during the sale;
        // addToCart reports false, and the lines must match those from before.
        c.clickAdd(0);
        c.clickAdd(1);
        c.clickStep(0, +1);
        c.clickStep(1, -1);
        c.screen->catalogueList()->setCurrentIndex(c.catalogueModel()->index(0, 0));
        QTest::keyClick(c.screen->catalogueList(), Qt::Key_Return);
        QVERIFY(!c.screen->addToCart(c.screen->products[0]));
        QCOMPARE(c.cartLines(), before);
        QTRY_VERIFY(c.receipt());
        QVERIFY(!c.screen->isProcessing);
        // Once the receipt is in, processing has ended and the cart has been emptied.
        QVERIFY(c.screen->cart.isEmpty());
        const auto sent = c.world.server.requestsTo("pos/checkout");
        QCOMPARE(sent.size(), size_t(1));
        // Exactly one checkout was sent, and its amount_paid comes from the cart, 150 + 99.5 =
        // 249.5.
        QCOMPARE(QString::fromStdString(sent[0].field("amount_paid")), QStringLiteral("249.5"));
        // After the sale the buttons work again.
        tk::nav().closeTopOverlay();
        c.clickAdd(1);
        QCOMPARE(c.cartLines(), QStringList{"Biscuits, quantity 1, Rs. 99.50"});
    }

    void theNewestSearchWins_data()
    {
        // Reply delays for the first search ("tea") and the second ("red tea").
        QTest::addColumn<int>("olderDelay");
        QTest::addColumn<int>("newerDelay");
        QTest::newRow("the older reply arrives last") << 900 << 100;
        QTest::newRow("the older reply arrives first") << 100 << 900;
    }
    void theNewestSearchWins()
    {
        QFETCH(int, olderDelay);
        QFETCH(int, newerDelay);
        Counter c;
        QVERIFY(c.open());
        // The number of finished calls after opening, the baseline for the waits below.
        const int calls = int(c.world.api->apiLogs.size());
        // The scripts answer in the order of the requests: the newest script first.
        c.world.server.script("pos/items", catalogue("[" + product(2, "Red Tea", "455") + "]", newerDelay, 1));
        c.world.server.script("pos/items", catalogue("[" + product(1, "Tea", "150") + "]", olderDelay, 1));
        c.search("tea");
        // Waits until the first search is sent, so the two requests go out in order.
        QTRY_COMPARE(c.world.server.requestsTo("pos/items").size(), size_t(2));
        c.search("red tea");
        // Waits for whichever reply finishes first.
        QTRY_COMPARE(int(c.world.api->apiLogs.size()), calls + 1);
        // If the older reply came first it must have been dropped: loading goes on and the spinner
        // stays. Otherwise the newer reply is shown already.
        if (olderDelay < newerDelay) {
            // The older reply is dropped, and the spinner stays until the newer one is in.
            QVERIFY(c.screen->isLoading);
            QCOMPARE(c.catalogueState(), QStringLiteral("spinner"));
        } else {
            QVERIFY(!c.screen->isLoading);
            QCOMPARE(c.catalogueModel()->index(0, 0).data().toString(), QStringLiteral("Red Tea"));
        }
        // After the second reply, only Red Tea is listed, so a late older reply never replaces the
        // newer result.
        QTRY_COMPARE(int(c.world.api->apiLogs.size()), calls + 2);
        postest::settle();
        QVERIFY(!c.screen->isLoading);
        QCOMPARE(c.catalogueModel()->rowCount(), 1);
        QCOMPARE(c.catalogueModel()->index(0, 0).data().toString(), QStringLiteral("Red Tea"));
    }

    // A search that brought no catalogue keeps the cards shown and tells the cashier why, so
    // that a failure never passes for "No products found."; a reply that cannot be read is
    // also written to the console.
    void aFailedSearchKeepsTheListAndSaysWhy_data()
    {
        // Each row: the status (0 drops the connection), the body, the console message expected
        // (empty when none), and the snack bar text.
        QTest::addColumn<int>("status"); // 0: the connection drops
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("console"); // "" when nothing is written
        QTest::addColumn<QString>("said");
        QTest::newRow("not JSON") << 200 << "<html>busy</html>" << "Error loading products: the reply is not valid JSON"
                                  << "Bad Response Format!";
        QTest::newRow("data not a list") << 200 << R"({"success":true,"data":{"id":1}})"
                                         << "Error loading products: \"data\" is an object, not a list"
                                         << "Bad Response Format!";
        QTest::newRow("a row not an object") << 200 << R"({"success":true,"data":[1]})"
                                             << "Error loading products: a product is a number, not an object"
                                             << "Bad Response Format!";
        QTest::newRow("success false") << 200 << R"({"success":false,"message":"Maintenance"})" << "" << "Maintenance";
        QTest::newRow("success as text") << 200 << R"({"success":"true","data":[]})" << "" << "Something went wrong";
        QTest::newRow("no data") << 200 << R"({"success":true})" << "" << "Something went wrong";
        QTest::newRow("empty reply") << 200 << "" << "" << "Bad Response Format!";
        QTest::newRow("server error") << 500 << R"({"success":true,"data":[]})" << "" << "Server Error";
        QTest::newRow("a lost connection") << 0 << "" << "" << "No internet connection";
    }
    void aFailedSearchKeepsTheListAndSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, console);
        QFETCH(QString, said);
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts, 0, 1));
        QVERIFY(c.open());
        // A status of 0 scripts a dropped connection instead of a reply; either way it answers
        // once.
        auto failure = status ? testing::reply(status, body.toStdString(), 1) : testing::dropped();
        failure.times = 1;
        c.world.server.script("pos/items", failure);
        if (!console.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + QRegularExpression::escape(console)));
        c.search("anything");
        QVERIFY(c.waitForCatalogue());
        // The two cards from the opening load remain, still in the cards state, and exactly one
        // error snack bar says why.
        QCOMPARE(c.catalogueModel()->rowCount(), 2);
        QCOMPARE(c.catalogueState(), QStringLiteral("cards"));
        QCOMPARE(postest::snackBars("errorSnackBar"), QStringList{said});
    }

    void theCurrencyIsTheStoredSymbol_data()
    {
        // "-" leaves the setting unwritten.
        QTest::addColumn<QString>("stored"); // "-" for none
        QTest::addColumn<QString>("shown");
        QTest::newRow("none stored") << "-" << "Rs.";
        QTest::newRow("stored") << "PKR" << "PKR";
    }
    void theCurrencyIsTheStoredSymbol()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Counter c;
        if (stored != "-")
            c.world.store->setString(SettingsKeys::currencySymbol, stored);
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        QCOMPARE(c.screen->currency, shown);
        // The card's price keeps the written digits, "99.5", after the symbol; the cart's total
        // has two decimals.
        QCOMPARE(c.catalogueModel()->index(1, 0).data(pos::CatalogueModel::PriceRole).toString(), shown + " 99.5");
        c.clickAdd(1);
        QCOMPARE(c.grandTotalText(), shown + " 99.50");
    }

    void theCartStandsBesideTheCatalogueFrom960_data()
    {
        // The screen width and whether the cart must stand beside the catalogue: from 960 up it
        // does, below it stacks.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("959") << 959 << false;
        QTest::newRow("960") << 960 << true;
        QTest::newRow("1280") << 1280 << true;
        QTest::newRow("700") << 700 << false;
    }
    void theCartStandsBesideTheCatalogueFrom960()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open(QSize(width, 800)));
        // One line makes the cart panel show; settle() lets the layout finish.
        c.clickAdd(0);
        postest::settle();
        QWidget *panel = c.find("posCartPanel");
        QWidget *pane = c.find("posCataloguePane");
        QCOMPARE(c.screen->isWide(), beside);
        if (beside) {
            QCOMPARE(panel->width(), PosScreen::cartPanelWidth);
            // QRect::right() is left + width - 1, so the panel starts on the pixel just after the
            // pane.
            QCOMPARE(panel->geometry().left(), pane->geometry().right() + 1);
            QCOMPARE(panel->height(), pane->height());
        } else {
            // Stacked, the panel spans the whole width, sits below the pane's top and ends on the
            // screen's last row.
            QCOMPARE(panel->width(), width);
            QVERIFY(panel->geometry().top() > pane->geometry().top());
            QCOMPARE(panel->geometry().bottom(), c.screen->height() - 1);
        }
        // The checkout button is visible and 48 high in both layouts.
        QVERIFY(c.checkoutButton()->isVisible());
        QCOMPARE(c.checkoutButton()->height(), 48);
    }

    void rightToLeftTheButtonsStandMirroredAndWork()
    {
        Counter c;
        tk::nav().view()->setLayoutDirection(Qt::RightToLeft);
        // Puts the direction back to left-to-right even when a check ends the test early.
        const auto restore = qScopeGuard([] { tk::nav().view()->setLayoutDirection(Qt::LeftToRight); });
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        QAbstractItemView *cards = c.screen->catalogueList();
        const QRect card = cards->visualRect(c.catalogueModel()->index(0, 0));
        // The add button stands at the card's end: its left in a right-to-left row.
        const QRect add = pos::ProductCardDelegate::addButtonRect(card, Qt::RightToLeft);
        // In a right-to-left card the add button lies in the left half, and is exactly the
        // left-to-right rect mirrored within the card.
        QVERIFY(add.right() < card.center().x());
        QCOMPARE(add, QStyle::visualRect(Qt::RightToLeft, card, pos::ProductCardDelegate::addButtonRect(card)));
        // Where the button would stand left to right there is nothing to press.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, pos::ProductCardDelegate::addButtonRect(card).center());
        QVERIFY(c.screen->cart.isEmpty());
        c.clickAdd(0);
        c.clickStep(0, +1);
        QCOMPARE(c.cartLines(), QStringList{"Tea, quantity 2, Rs. 300.00"});
        const QRect line = c.screen->cartList()->visualRect(c.cartModel()->index(0, 0));
        const QRect minus = pos::CartLineDelegate::buttonRect(line, pos::CartLineDelegate::minusButton, Qt::RightToLeft);
        const QRect plus = pos::CartLineDelegate::buttonRect(line, pos::CartLineDelegate::plusButton, Qt::RightToLeft);
        // Read from the right: title, minus, quantity, plus, line total.
        QVERIFY(plus.right() < minus.left());
        QVERIFY(minus.right() < line.right() - 40);
        c.clickStep(0, -1);
        // Two minuses from quantity 2 remove the line.
        c.clickStep(0, -1);
        QVERIFY(c.screen->cart.isEmpty());
    }

    void theCartListScrollsBeyond180Pixels()
    {
        std::string rows = "[";
        // Eight rows at 1 each, with ids 1 to 8.
        for (int i = 1; i <= 8; ++i)
            rows += (i > 1 ? "," : "") + product(i, "Item " + std::to_string(i), "1");
        Counter c;
        c.world.server.script("pos/items", catalogue(rows + "]"));
        QVERIFY(c.open());
        c.clickAdd(0);
        // With one line the list is exactly one line high.
        QCOMPARE(c.screen->cartList()->height(), pos::CartLineDelegate::lineHeight);
        for (int i = 1; i < 8; ++i)
            c.clickAdd(i);
        // With eight lines the height stops at cartListMaxHeight, yet the model keeps all eight,
        // so the rest must be scrolled to.
        QCOMPARE(c.screen->cartList()->height(), PosScreen::cartListMaxHeight);
        QCOMPARE(c.cartModel()->rowCount(), 8);
    }

    void f4CompletesTheSaleOnlyWhenItStartsOne()
    {
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        // Counts the F4 presses the screen passes on to the navigator's view.
        KeyWitness passedOn(tk::nav().view(), Qt::Key_F4);

        // An empty cart: nothing happens, nothing is shown, the key goes on.
        QTest::keyClick(c.screen, Qt::Key_F4);
        QCOMPARE(c.checkouts(), 0);
        QVERIFY(postest::snackBars("errorSnackBar").isEmpty());
        // With an empty cart F4 starts no checkout, shows no error, and is passed on.
        QCOMPARE(passedOn.seen, 1);

        // A repeat of a held key starts nothing.
        c.clickAdd(0);
        // The final `true` marks this press as an auto-repeat of a held key.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(c.screen, &repeat);
        // The repeat is passed on and starts nothing.
        QCOMPARE(passedOn.seen, 2);
        QCOMPARE(c.checkouts(), 0);

        // From the search field too: the field leaves F4 to the screen, which takes it.
        devserver::ScriptedReply slow = testing::reply(
            200, R"({"success":true,"data":{"display_id":"INV-9","amount_paid":"150.00"}})", 1);
        // The reply is held back 500, so the sale is still running for the next press.
        slow.delayMs = 500;
        c.world.server.script("pos/checkout", slow);
        c.searchField()->setFocus();
        QTest::keyClick(c.searchField(), Qt::Key_F4);
        // Pressed in the search field, F4 is taken by the screen: the count stays at 2 and the
        // sale starts.
        QCOMPARE(passedOn.seen, 2);
        QVERIFY(c.screen->isProcessing);
        // While it runs, F4 is ignored and passed on.
        QTest::keyClick(c.screen, Qt::Key_F4);
        // During the sale F4 is passed on, and in the end exactly one checkout was made.
        QCOMPARE(passedOn.seen, 3);
        QTRY_VERIFY(c.receipt());
        QCOMPARE(c.checkouts(), 1);
    }

    void theScreenTakesTheFocusWhenItOpens()
    {
        Counter c;
        // Focus is tracked only in an active window, so the view is made active first.
        QApplication::setActiveWindow(tk::nav().view());
        QVERIFY(c.open());
        // Polled, since focus settles after the screen opens.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c.screen));
    }
};

// QTEST_MAIN makes the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(PosCounterTest)
#include "test_pos_counter.moc"
