#pragma once
// The command hub under test: the real screen on its real routes, a stub page for every other
// route a test wants to land on, the demo user signed in at the local server, and helpers to
// set the module flags and read what the rail, the drawer and the pillars show.

#include "core/route/route_helper.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_loader.h"
#include "view/screens/hub/command_hub_screen.h"
#include "view/screens/hub/hub_widgets.h"
#include "view/screens/hub/module_card.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <algorithm>

namespace hubtest {

// The flags by their module names, in the controller's order.
inline const std::vector<std::pair<QString, bool DashboardController::*>> &flagTable()
{
    static const std::vector<std::pair<QString, bool DashboardController::*>> table{
        {"projects", &DashboardController::projectsEnabled},
        {"contracts", &DashboardController::contractsEnabled},
        {"proposals", &DashboardController::proposalsEnabled},
        {"estimates", &DashboardController::estimatesEnabled},
        {"invoices", &DashboardController::invoicesEnabled},
        {"payments", &DashboardController::paymentsEnabled},
        {"tickets", &DashboardController::ticketsEnabled},
        {"orders", &DashboardController::ordersEnabled},
        {"pos", &DashboardController::posEnabled},
        {"khata", &DashboardController::khataEnabled},
        {"attendance", &DashboardController::attendanceEnabled},
        {"expenses", &DashboardController::expensesEnabled},
        {"procurement", &DashboardController::procurementEnabled},
        {"vyn", &DashboardController::vynEnabled}};
    return table;
}

inline QStringList allFlags()
{
    QStringList names;
    for (const auto &[name, member] : flagTable())
        names << name;
    return names;
}

// Lets posted layout requests, resizes and the hub's refresh run.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Exactly the named flags on, then a notify, as a reload of the dashboard would end, and the
// turn of the event loop in which the hub shows it.
inline void setFlags(DashboardController *c, const QStringList &on)
{
    for (const auto &[name, member] : flagTable())
        c->*member = on.contains(name);
    c->notify();
    settle();
}

// Widgets whose object name starts with `prefix`, visible ones only, in reading order.
template <class W>
QList<W *> shown(QWidget *root, const QString &prefix)
{
    QList<W *> out;
    for (W *w : root->findChildren<W *>())
        if (w->objectName().startsWith(prefix) && w->isVisible())
            out << w;
    std::sort(out.begin(), out.end(), [root](W *a, W *b) {
        const QPoint pa = a->mapTo(root, QPoint(0, 0));
        const QPoint pb = b->mapTo(root, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return out;
}

inline QStringList accessibleNames(const QList<QAbstractButton *> &buttons)
{
    QStringList names;
    for (const QAbstractButton *b : buttons)
        names << b->accessibleName();
    return names;
}

class Hub {
public:
    testing::World world;
    CommandHubScreen *screen = nullptr;

    // The hub's two routes plus a plain page for each of `stubs`.
    void routes(const QStringList &stubs)
    {
        tk::RouteTable table = RouteHelper().table();
        for (const QString &name : stubs)
            table.insert(name, [name](const QVariant &) {
                auto *page = new QLabel(name);
                page->setObjectName(name);
                return page;
            });
        tk::nav().setRoutes(table);
    }

    // Signs the demo user in, opens "/dashboard_screen" in a window of `size` and waits for
    // the first load to end.
    bool open(QSize size, const QStringList &stubs = {}, const std::string &email = "staff@norvex.example",
              const std::string &password = "Staff@2026")
    {
        world.signIn(email, password);
        routes(stubs);
        resize(size);
        tk::nav().view()->show();
        tk::nav().offAll(RouteHelper::dashboardScreen);
        screen = qobject_cast<CommandHubScreen *>(tk::nav().currentPage());
        if (!screen)
            return false;
        const bool loaded =
            QTest::qWaitFor([this] { return !screen->controller()->isLoading && !loaderShown(); }, 10000);
        settle();
        return loaded;
    }

    void resize(QSize size)
    {
        tk::nav().view()->resize(size);
        settle();
    }

    DashboardController *controller() const { return screen->controller(); }

    template <class W = QWidget>
    W *find(const QString &name) const
    {
        return screen->findChild<W *>(name);
    }

    QAbstractButton *button(const QString &name) const { return find<QAbstractButton>(name); }

    bool loaderShown() const
    {
        auto *loader = screen->findChild<CustomLoader *>();
        return loader && loader->isVisible();
    }

    // The labels of the rail entries / drawer tiles / cards on screen, in reading order.
    QStringList railLabels() const { return accessibleNames(shown<QAbstractButton>(screen, "railItem:")); }
    QStringList drawerLabels() const { return accessibleNames(shown<QAbstractButton>(screen, "drawerTile:")); }
    QStringList cardTitles() const
    {
        QStringList titles;
        for (hub::ModuleCard *card : shown<hub::ModuleCard>(screen, "moduleCard:"))
            titles << card->titleLabel()->text();
        return titles;
    }
    QStringList pillarTitles() const
    {
        QStringList titles;
        for (hub::PillarHeading *h : shown<hub::PillarHeading>(screen, "pillarHeading"))
            titles << h->title();
        return titles;
    }
    QString text(const QString &labelName) const
    {
        auto *label = find<QLabel>(labelName);
        return label ? label->text() : QStringLiteral("<none>");
    }
};

} // namespace hubtest
