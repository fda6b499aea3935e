// Every screen as assistive technology meets it: each route opened on the local server's demo
// data and its accessibility tree walked from the window down (item views' rows and the
// buttons painted in them included): every control that can be activated says what it is, and
// every kind of card opens by its press action as it does by a click.

#include "core/di_service/get_di.h"
#include "core/route/route_helper.h"
#include "data/services/api_client.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "view/components/custom_loader.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

namespace {

// What a person can activate: anything with a press or toggle, and whatever looks like a
// button, a check box or a list's row.
bool activatable(QAccessibleInterface *node)
{
    static const QList<QAccessible::Role> roles{QAccessible::Button,      QAccessible::CheckBox,
                                                QAccessible::RadioButton, QAccessible::ListItem,
                                                QAccessible::MenuItem,    QAccessible::ComboBox,
                                                QAccessible::PageTab,     QAccessible::Link};
    if (roles.contains(node->role()))
        return true;
    const QAccessibleActionInterface *actions = node->actionInterface();
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction()) ||
           names.contains(QAccessibleActionInterface::toggleAction());
}

bool pressable(QAccessibleInterface *node)
{
    return node->actionInterface() &&
           node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

QString describe(QAccessibleInterface *node)
{
    QStringList path;
    for (QAccessibleInterface *at = node; at && path.size() < 6; at = at->parent()) {
        QObject *object = at->object();
        path.prepend(object ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(object->metaObject()->className()),
                                                            object->objectName())
                            : QStringLiteral("role %1").arg(int(at->role())));
    }
    return path.join(QStringLiteral(" > "));
}

// Calls `visit` for every node on screen under `node`, `node` included. What is hidden is out
// of reach, and so is all that it holds.
void walk(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit, int depth = 0)
{
    if (!node || !node->isValid() || depth > 80 || node->state().invisible)
        return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit, depth + 1);
}

// The application as it starts, the demo administrator signed in, `route` opened on a window
// of `size`; returns once every call the screen made is answered and no loader shows.
class Screen {
public:
    testing::World world;

    bool open(const QString &route, QSize size = {1280, 720})
    {
        testing::await(di::init());
        tk::nav().setRoutes(RouteHelper().table());
        world.signIn("admin@norvex.example", "Admin@2026");
        QWidget *window = tk::nav().view();
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        const QVariant argument =
            route.endsWith(QLatin1String("_details_screen")) ? QVariant(QStringLiteral("1")) : QVariant();
        if (!tk::nav().offAll(route, argument))
            return false;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return settled(); }, 10000);
    }
    ~Screen() { tk::nav().view()->hide(); }

    QAccessibleInterface *tree() const { return QAccessible::queryAccessibleInterface(tk::nav().view()); }

private:
    bool settled()
    {
        for (const CustomLoader *loader : tk::nav().view()->findChildren<CustomLoader *>())
            if (loader->isVisible())
                return false;
        size_t calls = 0; // pictures are fetched beside the client's calls
        for (const auto &request : world.server.requests())
            calls += request.path.rfind("/customersapi/", 0) == 0 && request.path.find("/uploads/") == std::string::npos;
        return calls <= size_t(world.api->apiLogs.size());
    }
};

} // namespace

class AccessibleScreensTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlOnEveryScreenHasAName_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QSize>("window");
        // The narrow layouts have controls of their own (the hub's menu button, the cart under
        // the catalogue).
        for (const auto &[route, builder] : RouteHelper().routes) {
            QTest::addRow("%s wide", qPrintable(route)) << route << QSize(1280, 720);
            QTest::addRow("%s narrow", qPrintable(route)) << route << QSize(700, 900);
        }
    }
    void everyControlOnEveryScreenHasAName()
    {
        QFETCH(QString, route);
        QFETCH(QSize, window);
        Screen screen;
        QVERIFY(screen.open(route, window));
        QStringList unnamed;
        walk(screen.tree(), [&](QAccessibleInterface *node) {
            if (activatable(node) && node->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(node);
        });
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("controls without a name on %1:\n  ").arg(route) +
                                               unnamed.join(QStringLiteral("\n  "))));
    }

    // Each kind of card once: the first one on screen that is not the selected one is pressed
    // through the tree and does what its click does.
    void everyKindOfCardOpensByItsPressAction_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("within"); // the widget that holds the cards
        QTest::addColumn<QString>("opens");  // the route then on top, "selected", or a sheet's name
        QTest::newRow("hub module card") << "/dashboard_screen" << "moduleCard:/invoice_screen"
                                         << "/invoice_screen";
        QTest::newRow("record card") << "/ticket_screen" << "ticketsScreenList" << "/ticket_details_screen";
        QTest::newRow("task card") << "/tasks_screen" << "taskList" << "selected";
        QTest::newRow("operations row") << "/orders_screen" << "opsCardList" << "orderDetailsSheet";
    }
    void everyKindOfCardOpensByItsPressAction()
    {
        QFETCH(QString, route);
        QFETCH(QString, within);
        QFETCH(QString, opens);
        Screen screen;
        QVERIFY(screen.open(route));
        QWidget *holder = tk::nav().view()->findChild<QWidget *>(within);
        QVERIFY(holder);
        QAccessibleInterface *card = nullptr;
        walk(QAccessible::queryAccessibleInterface(holder), [&](QAccessibleInterface *node) {
            if (!card && pressable(node) && !node->state().selected)
                card = node;
        });
        QVERIFY2(card, qPrintable(within + QStringLiteral(" offers nothing to press")));
        QVERIFY(!card->text(QAccessible::Name).trimmed().isEmpty());
        QAccessibleInterface *list = card->parent();
        const int row = list->indexOfChild(card);

        card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        if (opens == QLatin1String("selected")) {
            // The row's interface stands for its row; the list may have been filled again.
            QTRY_VERIFY(list->child(row) && list->child(row)->state().selected);
        } else if (opens.startsWith(QLatin1Char('/'))) {
            QTRY_COMPARE(tk::nav().current(), opens);
        } else {
            QTRY_VERIFY(tk::nav().view()->findChild<QWidget *>(opens));
        }
    }
};

QTEST_MAIN(AccessibleScreensTest)
#include "test_accessible_screens.moc"
