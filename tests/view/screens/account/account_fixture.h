#pragma once
// What the account and settings suites share: the application's route table with plain pages
// in place of the routes a test only lands on, the window shown and active, and widgets found
// by name in it.

#include "core/route/route_helper.h"
#include "tk/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>

namespace accounttest {

// A page that shows its route's name and is named after it.
inline QWidget *plainPage(const QString &route)
{
    auto *page = new QLabel(route);
    page->setObjectName(route);
    return page;
}

// The route table with `make` building each of `stubs` instead of its screen.
inline tk::RouteTable routesWith(const QStringList &stubs,
                                 const std::function<QWidget *(const QString &)> &make = plainPage)
{
    tk::RouteTable routes = RouteHelper().table();
    for (const QString &stub : stubs)
        routes.insert(stub, [stub, make](const QVariant &) { return make(stub); });
    return routes;
}

// The navigator's window at `size`, shown and active (keys reach it).
inline bool showWindow(QSize size)
{
    QWidget *view = tk::nav().view();
    view->resize(size);
    view->show();
    QApplication::setActiveWindow(view);
    return QTest::qWaitForWindowActive(view);
}

template <class T = QWidget>
T *find(const QString &name)
{
    return tk::nav().view()->findChild<T *>(name);
}

// Toggles `widget` the way assistive technology does: by its accessible toggle action, which
// changes the state without a click.
inline bool toggleAccessibly(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface || !iface->actionInterface() ||
        !iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

} // namespace accounttest
