// The whole program walked with the keyboard alone: every route of the route table, signed in
// against the local workspace server so that the screens hold data, and every dialog, sheet and
// drawer a route opens, with Tab and with Shift+Tab. Every stop is a control a person can use and
// shows its focus (judged by pixels: the control with the focus and without it differs by a mark
// of at least 3:1 against what was there), no stop lies outside the top dialog, sheet or drawer,
// and Escape on an open popup (a drop-down list, a text field's menu, a calendar) closes the
// popup alone and leaves the form as it was. One program start for the whole walk.

#include "core/di_service/get_di.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "data/services/api_client.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/custom_loader.h"
#include "view/screens/hub/hub_drawer.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

namespace {

struct Variant {
    bool dark = false;
    bool arabic = false;
};

// What the road does after its route opens, one step at a time: reach the named control by Tab
// and press Space on it, which opens a dialog, sheet or drawer; or press the key named after ">"
// on it ("swipeTabBar>Right"), which opens nothing; or press Escape where the focus is
// ("<Escape>"), which opens the exit dialog of a top-level page.
using Steps = QStringList;

constexpr int kMostStops = 240;
constexpr int kLeastMark = 12; // pixels of the focus mark, at 3:1 or more against what was there

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QStringList path;
    for (const QWidget *at = w; at && path.size() < 3; at = at->parentWidget())
        path.prepend(QStringLiteral("%1(%2)").arg(QString::fromLatin1(at->metaObject()->className()), at->objectName()));
    return path.join(QStringLiteral(" > "));
}

// The window as a person sees it around `w`, a few pixels beyond its edge: around the whole
// control where `w` is the editor a field hands its focus to.
QImage around(const QWidget *w)
{
    QWidget *view = tk::nav().view();
    for (const QWidget *at = w->parentWidget(); at && at != view; at = at->parentWidget())
        if (at->focusProxy() == w)
            w = at;
    const QRect r = QRect(w->mapTo(view, QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4).intersected(view->rect());
    return view->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
}

bool holdsTabStop(const QWidget *content)
{
    if (!content)
        return false;
    for (const QWidget *w : content->findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled())
            return true;
    return false;
}

// A control a person can use: what assistive technology calls one, text the keyboard selects
// in, or a scroll area that is the only way to scroll what it holds.
bool isControl(QWidget *w)
{
    static const QList<QAccessible::Role> roles{
        QAccessible::Button,      QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::EditableText, QAccessible::List,    QAccessible::ListItem,    QAccessible::Table,
        QAccessible::Tree,        QAccessible::Link,     QAccessible::PageTab,     QAccessible::PageTabList,
        QAccessible::Slider,      QAccessible::SpinBox,  QAccessible::MenuItem,    QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown};
    if (auto *scroll = qobject_cast<QScrollArea *>(w))
        return (scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0) &&
               !holdsTabStop(scroll->widget());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return false;
    if (roles.contains(a->role()))
        return true;
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->textInteractionFlags() & Qt::TextSelectableByKeyboard;
    return a->role() == QAccessible::StaticText && a->textInterface();
}

// Every text a person typed into the scope, in order: what Escape on a popup must leave.
QStringList formOf(const QWidget *scope)
{
    QStringList texts;
    for (const QLineEdit *edit : scope->findChildren<QLineEdit *>())
        texts << edit->objectName() + QLatin1Char('=') + edit->text();
    for (const QPlainTextEdit *edit : scope->findChildren<QPlainTextEdit *>())
        texts << edit->objectName() + QLatin1Char('=') + edit->toPlainText();
    for (const QComboBox *box : scope->findChildren<QComboBox *>())
        texts << box->objectName() + QLatin1Char('=') + box->currentText();
    return texts;
}

const hub::Drawer *openDrawer()
{
    QWidget *page = tk::nav().currentPage();
    if (!page)
        return nullptr;
    for (const hub::Drawer *drawer : page->findChildren<hub::Drawer *>())
        if (drawer->isOpen())
            return drawer;
    return nullptr;
}

// What the keyboard moves in: the top dialog or sheet, else an open drawer, else the page.
QWidget *scopeNow()
{
    if (QWidget *top = tk::nav().topOverlay())
        return top;
    if (const hub::Drawer *drawer = openDrawer())
        return drawer->panel();
    return tk::nav().currentPage();
}

class Walker {
public:
    QStringList problems;

    void note(const QString &where, const QString &what) { problems << where + QStringLiteral(": ") + what; }

    // Tab (or Shift+Tab) round `scope` from where the focus is, until a stop comes again;
    // checks every stop and gives them in the order met.
    QList<QWidget *> walk(QWidget *scope, bool forward, const QString &where)
    {
        QList<QWidget *> stops;
        QPointer<QWidget> guard(scope);
        for (int i = 0; i < kMostStops && guard; ++i) {
            QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : scope;
            QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            settle();
            QWidget *now = QApplication::focusWidget();
            if (!now) {
                note(where, QStringLiteral("Tab lost the focus after %1").arg(describe(from)));
                break;
            }
            // Tab moved on inside the same control (the links of a text).
            if (!stops.isEmpty() && now == stops.last())
                continue;
            if (stops.contains(now))
                break;
            // Nothing in the scope takes Tab: the focus stays where it was put.
            if ((now->focusPolicy() & Qt::TabFocus) != Qt::TabFocus && stops.isEmpty())
                break;
            stops << now;
            check(now, scope, where);
        }
        return stops;
    }

    // The stop is in the scope, is a control and shows its focus; its popups close alone.
    void check(QWidget *stop, QWidget *scope, const QString &where)
    {
        if (scope != tk::nav().currentPage() && !scope->isAncestorOf(stop))
            note(where, QStringLiteral("Tab left the dialog, sheet or drawer for ") + describe(stop));
        if (!isControl(stop))
            note(where, QStringLiteral("a stop that is not a control: ") + describe(stop));
        const QImage with = around(stop);
        const Qt::FocusReason reason = Qt::TabFocusReason;
        stop->clearFocus();
        settle();
        const QImage without = around(stop);
        stop->setFocus(reason);
        settle();
        const int mark = testing::markPixels(with, without);
        if (mark < kLeastMark)
            note(where, QStringLiteral("no visible focus on %1 (%2 px of 3:1)").arg(describe(stop)).arg(mark));
        escapeFromPopups(stop, where);
    }

    // A drop-down list and a text field's menu open, Escape: the popup closes, and the form,
    // the dialog or sheet and the route stay as they were.
    void escapeFromPopups(QWidget *stop, const QString &where)
    {
        QWidget *scope = scopeNow();
        const QString route = tk::nav().current();
        const QStringList form = formOf(scope);
        const int overlay = tk::nav().overlayOf(scope);
        auto opened = [&](const char *what) {
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
                note(where, QStringLiteral("%1 did not open on %2").arg(QLatin1String(what), describe(stop)));
                return false;
            }
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            settle();
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000))
                note(where, QStringLiteral("Escape left the %1 of %2 open").arg(QLatin1String(what), describe(stop)));
            // The window takes the keyboard back from the closed popup, as a window manager gives it.
            QApplication::setActiveWindow(tk::nav().view());
            settle();
            if (tk::nav().current() != route || (overlay && !tk::nav().isOverlayOpen(overlay)) ||
                formOf(scope) != form)
                note(where, QStringLiteral("Escape on the %1 of %2 did more than close it").arg(QLatin1String(what),
                                                                                                describe(stop)));
            if (QApplication::focusWidget() != stop)
                stop->setFocus(Qt::TabFocusReason);
            return true;
        };
        if (auto *box = qobject_cast<QComboBox *>(stop); box && box->count() > 0) {
            QTest::keyClick(box, Qt::Key_F4);
            opened("drop-down list");
        } else if (qobject_cast<QLineEdit *>(stop) || qobject_cast<QPlainTextEdit *>(stop)) {
            QWidget *target = stop;
            if (auto *text = qobject_cast<QPlainTextEdit *>(stop))
                target = text->viewport();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
            QCoreApplication::sendEvent(target, &menu);
            opened("menu");
        }
    }

    // Reaches `name` inside the scope by Tab, as a person would.
    QWidget *reach(const QString &name, const QString &where)
    {
        QWidget *scope = scopeNow();
        for (int i = 0; i < kMostStops; ++i) {
            QWidget *focus = QApplication::focusWidget();
            for (QWidget *at = focus; at && at != scope->parentWidget(); at = at->parentWidget())
                if (at->objectName() == name)
                    return focus;
            QTest::keyClick(focus ? focus : scope, Qt::Key_Tab);
            settle();
        }
        note(where, QStringLiteral("Tab never reaches ") + name);
        return nullptr;
    }
};

} // namespace

Q_DECLARE_METATYPE(Variant)

class TabWalkTest : public QObject {
    Q_OBJECT
    testing::World *world = nullptr;

    bool settled()
    {
        for (const CustomLoader *loader : tk::nav().view()->findChildren<CustomLoader *>())
            if (loader->isVisible())
                return false;
        size_t calls = 0; // pictures are fetched beside the client's calls
        for (const auto &request : world->server.requests())
            calls += request.path.rfind("/customersapi/", 0) == 0 && request.path.find("/uploads/") == std::string::npos;
        return calls <= size_t(world->api->apiLogs.size());
    }

    void use(const Variant &variant)
    {
        AppTheme::apply(variant.dark);
        tk::Translations::instance().setLanguage(variant.arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        QApplication::setLayoutDirection(variant.arabic ? Qt::RightToLeft : Qt::LeftToRight);
    }

private slots:
    void initTestCase()
    {
        // A steady text cursor: the pictures of a focused field do not depend on the blink.
        QApplication::styleHints()->setCursorFlashTime(0);
        world = new testing::World;
        testing::await(di::init());
        tk::nav().setRoutes(RouteHelper().table());
        world->signIn("admin@norvex.example", "Admin@2026");
        QWidget *window = tk::nav().view();
        window->resize(1280, 720);
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase()
    {
        use({});
        delete world;
    }

    void everyRouteWalksWithTheKeyboard_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Variant>("variant");
        struct Road {
            QString route;
            int width;
            Steps steps;
            const char *name;
        };
        QList<Road> roads;
        for (const auto &[route, builder] : RouteHelper().routes)
            roads.append({route, 1280, {}, ""});
        roads += {
            {RouteHelper::loginScreen, 1280, {"serverLine"}, "server dialog"},
            {RouteHelper::loginScreen, 1280, {"<Escape>"}, "exit dialog"},
            {RouteHelper::dashboardScreen, 1280, {"<Escape>"}, "exit dialog"},
            {RouteHelper::dashboardScreen, 700, {}, "narrow"},
            {RouteHelper::dashboardScreen, 700, {"menuButton", "logoutTile"}, "drawer and log-out dialog"},
            {RouteHelper::legacyOverviewScreen, 1280, {"openDrawerButton", "homeDrawerLogout"}, "drawer and log-out dialog"},
            {RouteHelper::settingsScreen, 1280, {"menuItem:Language"}, "language sheet"},
            {RouteHelper::settingsScreen, 1280, {"menuItem:What's New (v2.0.0)"}, "changelog sheet"},
            {RouteHelper::settingsScreen, 1280, {"menuItem:Logout"}, "log-out dialog"},
            {RouteHelper::tasksScreen, 1280, {"newTaskButton", "deadlineBox"}, "new task sheet and calendar"},
            {RouteHelper::tasksScreen, 700, {"taskList"}, "task sheet"},
            {RouteHelper::ticketScreen, 1280, {"createTicketFab"}, "new ticket sheet"},
            {RouteHelper::ticketDetailsScreen, 1280, {"ticketReplyFab"}, "reply sheet"},
            {RouteHelper::posScreen, 1280, {"posCatalogueList>Space", "posCheckoutButton"}, "receipt dialog"},
            {RouteHelper::ordersScreen, 1280, {"opsCardList"}, "order sheet"},
            {RouteHelper::procurementScreen, 1280, {"opsFab", "poDateBox"}, "purchase order sheet and calendar"},
            {RouteHelper::procurementScreen, 1280, {"swipeTabBar>Right", "opsFab"}, "supplier sheet"},
            {RouteHelper::expenseScreen, 1280, {"addExpenseFab", "expenseDateBox"}, "expense sheet and calendar"},
            {RouteHelper::expenseScreen, 1280, {"addExpenseFab", "newCategoryLink"}, "expense sheet and category dialog"},
        };
        const QList<std::pair<const char *, Variant>> variants{
            {"light", {}}, {"dark", {.dark = true}}, {"Arabic", {.arabic = true}}};
        for (const auto &[label, variant] : variants)
            for (const Road &road : roads)
                QTest::addRow("%s %s %s%s", qPrintable(road.route), road.name, label, road.width < 800 ? " narrow" : "")
                    << road.route << road.width << road.steps << variant;
    }

    void everyRouteWalksWithTheKeyboard()
    {
        QFETCH(QString, route);
        QFETCH(int, width);
        QFETCH(Steps, steps);
        QFETCH(Variant, variant);
        use(variant);
        tk::nav().view()->resize(width, 720);
        // Each road counts its own calls: the call log keeps only the newest.
        world->server.clearRequests();
        world->api->clearLogs();
        const QVariant argument =
            route.endsWith(QLatin1String("_details_screen")) ? QVariant(QStringLiteral("1")) : QVariant();
        QVERIFY(tk::nav().offAll(route, argument));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return settled(); }, 10000));
        settle();

        Walker walker;
        const QString where = route + QStringLiteral(" (page)");
        const QList<QWidget *> forward = walker.walk(scopeNow(), true, where);
        const QList<QWidget *> backward = walker.walk(scopeNow(), false, where);
        if (QSet<QWidget *>(forward.begin(), forward.end()) != QSet<QWidget *>(backward.begin(), backward.end())) {
            QStringList f, b;
            for (QWidget *w : forward)
                f << describe(w);
            for (QWidget *w : backward)
                b << describe(w);
            walker.note(where, QStringLiteral("Shift+Tab meets other stops than Tab:\n  %1\n  vs\n  %2").arg(f.join("\n  "), b.join("\n  ")));
        }

        QList<QWidget *> scopes{scopeNow()};
        for (const QString &step : steps) {
            const QString at = route + QStringLiteral(" > ") + step;
            const QStringList parts = step.split(QLatin1Char('>'));
            const bool opens = parts.size() == 1;
            const Qt::Key key = step == QLatin1String("<Escape>") ? Qt::Key_Escape
                                : opens || parts[1] == QLatin1String("Space") ? Qt::Key_Space
                                                                              : Qt::Key_Right;
            QWidget *target = step.startsWith(QLatin1Char('<')) ? QApplication::focusWidget() : walker.reach(parts[0], at);
            if (!target)
                break;
            QTest::keyClick(target, key);
            settle();
            QVERIFY(QTest::qWaitFor([&] { return settled(); }, 10000));
            if (!opens)
                continue;
            // What the step opens: the walk goes on inside it.
            if (!QTest::qWaitFor([&] { return scopeNow() != scopes.last(); }, 5000)) {
                walker.note(at, QStringLiteral("opens nothing"));
                break;
            }
            QWidget *scope = scopeNow();
            scopes << scope;
            // A drawer slides in: the walk starts once it stands where it stays.
            QWidget *view = tk::nav().view();
            QVERIFY(QTest::qWaitFor(
                [&] { return view->rect().contains(QRect(scope->mapTo(view, QPoint(0, 0)), scope->size())); }, 5000));
            // What a person types stays through every popup that opens and closes.
            for (QLineEdit *edit : scope->findChildren<QLineEdit *>())
                if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && edit->text().isEmpty())
                    edit->setText(QStringLiteral("net 30 days"));
            const QList<QWidget *> inside = walker.walk(scope, true, at);
            const QList<QWidget *> back = walker.walk(scope, false, at);
            if (QSet<QWidget *>(inside.begin(), inside.end()) != QSet<QWidget *>(back.begin(), back.end()))
                walker.note(at, QStringLiteral("Shift+Tab meets other stops than Tab"));
        }
        // Escape closes what is open, the innermost first, and nothing beneath it.
        while (scopes.size() > 1) {
            QPointer<QWidget> top = scopes.takeLast();
            QPointer<QWidget> under = scopes.last();
            if (!top || scopeNow() != top)
                continue; // closed already by what the last step did
            const QStringList form = under ? formOf(under) : QStringList();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tk::nav().view(), Qt::Key_Escape);
            settle();
            QTRY_VERIFY2(!top || scopeNow() != top, qPrintable(describe(top)));
            QCOMPARE(tk::nav().current(), route);
            if (under)
                QCOMPARE(formOf(under), form);
        }
        QVERIFY2(walker.problems.isEmpty(), qPrintable(walker.problems.join(QLatin1Char('\n'))));
        if (route == RouteHelper::splashScreen)
            QTRY_VERIFY_WITH_TIMEOUT(tk::nav().current() != RouteHelper::splashScreen, 10000);
    }
};

QTEST_MAIN(TabWalkTest)
#include "test_tab_walk.moc"
