#pragma once
// The counter under test: the real screen on its real route against the local server, the
// demo cashier signed in, and helpers to press the painted buttons of its lists the way a
// person does, to script catalogue replies and to read what the screen shows.

#include "core/route/route_helper.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "tk/widgets/spinners.h"
#include "view/components/custom_loader.h"
#include "view/screens/pos/pos_button.h"
#include "view/screens/pos/pos_cart.h"
#include "view/screens/pos/pos_catalogue.h"
#include "view/screens/pos/pos_receipt.h"
#include "view/screens/pos/pos_screen.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTest>

namespace postest {

// A catalogue reply holding `rows` (the JSON text of a list).
inline devserver::ScriptedReply catalogue(const std::string &rows, int delayMs = 0, int times = -1)
{
    devserver::ScriptedReply r = testing::reply(200, R"({"success":true,"message":"POS items","data":)" + rows + "}", times);
    r.delayMs = delayMs;
    return r;
}

// A product row of a catalogue reply.
inline std::string product(int id, const std::string &title, const std::string &rate, const std::string &unit = "pcs",
                           const std::string &stock = "25")
{
    return R"({"id":)" + std::to_string(id) + R"(,"title":")" + title + R"(","barcode":"89600)" + std::to_string(id) +
           R"(","rate":")" + rate + R"(","unit_type":")" + unit + R"(","stock_quantity":)" + stock + "}";
}

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class Counter {
public:
    testing::World world;
    PosScreen *screen = nullptr;

    // Signs the demo cashier in and opens "/pos_screen" over a stub hub in a window of `size`;
    // waits until the first catalogue load is over. Script catalogue replies before.
    bool open(QSize size = {1280, 720})
    {
        world.signIn("cashier@norvex.example", "Cashier@2026");
        tk::RouteTable table = RouteHelper().table();
        table.insert(RouteHelper::dashboardScreen, [](const QVariant &) { return new QLabel(QStringLiteral("hub")); });
        tk::nav().setRoutes(table);
        tk::nav().view()->resize(size);
        tk::nav().view()->show();
        tk::nav().offAll(RouteHelper::dashboardScreen);
        tk::nav().push(RouteHelper::posScreen);
        screen = qobject_cast<PosScreen *>(tk::nav().currentPage());
        if (!screen)
            return false;
        const bool loaded = QTest::qWaitFor([this] { return !screen->isLoading; }, 10000);
        settle();
        return loaded;
    }

    template <class W = QWidget>
    W *find(const QString &name) const
    {
        return screen->findChild<W *>(name);
    }

    QLineEdit *searchField() const { return find<QLineEdit>(QStringLiteral("posSearchField")); }
    pos::PosButton *checkoutButton() const { return find<pos::PosButton>(QStringLiteral("posCheckoutButton")); }
    QString grandTotalText() const { return find<QLabel>(QStringLiteral("posGrandTotal"))->text(); }
    QString cashText() const { return screen->cashController->text(); }

    // Types `text` into the search field and presses Enter, as a scanner does.
    void search(const QString &text)
    {
        QLineEdit *field = searchField();
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Waits until the catalogue shows something other than the spinner.
    bool waitForCatalogue() const
    {
        return QTest::qWaitFor([this] { return !screen->isLoading; }, 10000);
    }
    // Which of the spinner, "No products found." and the cards is shown.
    QString catalogueState() const
    {
        if (find<CustomLoader>(QStringLiteral("posCatalogueLoader"))->isVisible())
            return QStringLiteral("spinner");
        if (find<QLabel>(QStringLiteral("posNoProducts"))->isVisible())
            return QStringLiteral("empty");
        return screen->catalogueList()->isVisible() ? QStringLiteral("cards") : QStringLiteral("nothing");
    }

    QAbstractItemModel *catalogueModel() const { return screen->catalogueList()->model(); }
    QAbstractItemModel *cartModel() const { return screen->cartList()->model(); }

    // Clicks the add button painted on catalogue card `row`.
    void clickAdd(int row) const
    {
        settle();
        QAbstractItemView *list = screen->catalogueList();
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QRect button = pos::ProductCardDelegate::addButtonRect(list->visualRect(index), list->layoutDirection());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    }
    // Clicks the plus (+1) or minus (-1) button painted on cart line `row`.
    void clickStep(int row, int step) const
    {
        settle();
        QAbstractItemView *list = screen->cartList();
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QRect button = pos::CartLineDelegate::buttonRect(
            list->visualRect(index), step > 0 ? pos::CartLineDelegate::plusButton : pos::CartLineDelegate::minusButton,
            list->layoutDirection());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    }

    // The cart as "title x quantity = line total" lines, as the accessibility tree reads them.
    QStringList cartLines() const
    {
        QStringList lines;
        for (int r = 0; r < cartModel()->rowCount(); ++r)
            lines << cartModel()->index(r, 0).data(Qt::AccessibleTextRole).toString();
        return lines;
    }

    int checkouts() const { return int(world.server.requestsTo("pos/checkout").size()); }

    // The receipt on screen, if any.
    pos::ReceiptDialog *receipt() const { return tk::nav().view()->findChild<pos::ReceiptDialog *>(); }
};

// The texts of the snack bars shown or queued so far, by kind ("successSnackBar",
// "errorSnackBar"), oldest first.
inline QStringList snackBars(const QString &kind)
{
    QStringList texts;
    for (QObject *child : tk::nav().view()->children())
        if (child->objectName() == kind)
            texts << child->property("message").toString();
    return texts;
}

} // namespace postest
