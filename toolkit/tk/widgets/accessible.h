#pragma once
// Giving a widget an accessibility interface of our own: Qt builds its plain one the first
// time anything asks, and widgets announce themselves (their name, their model) while they are
// still being built, before a factory can tell what they are. Call adoptAccessible at the end
// of the widget's constructor: the factory is installed once, and a plain interface made
// during construction is dropped, so the next question reaches the factory.
//
//   QAccessibleInterface *rowFactory(const QString &, QObject *object)
//   {
//       auto *row = qobject_cast<DarkModeRow *>(object);
//       return row ? new DarkModeRowAccessible(row) : nullptr;
//   }
//   DarkModeRow::DarkModeRow(...) { ...; tk::adoptAccessible<DarkModeRowAccessible>(this, rowFactory); }

#include <QAccessible>

namespace tk {

template <class Interface>
void adoptAccessible(QObject *object, QAccessible::InterfaceFactory factory)
{
    static bool installed = false;
    const bool first = !installed;
    if (first) {
        QAccessible::installFactory(factory);
        installed = true;
    }
    // Qt makes an interface for a widget that announces a change, listening or not (a combo box
    // clearing itself does), so the first widget of its kind, built before its factory was
    // installed, may hold a plain one. Later ones meet the factory while they are built; with no
    // assistive technology listening they are not asked, so as not to make an interface for
    // every widget built.
    if (!first && !QAccessible::isActive())
        return;
    QAccessibleInterface *early = QAccessible::queryAccessibleInterface(object);
    if (early && !dynamic_cast<Interface *>(early))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}

} // namespace tk
