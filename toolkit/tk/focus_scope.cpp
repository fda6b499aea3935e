#include "tk/focus_scope.h"

#include <QScrollArea>
#include <QWidget>

namespace tk {

namespace {

// What Tab stops at, as the window's own Tab order decides it.
bool takesTab(const QWidget *w, const QWidget *scope)
{
    return w != scope && scope->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !w->focusProxy() && w->isVisible() && w->isEnabled();
}

} // namespace

bool focusNextInside(QWidget *scope, bool next)
{
    if (!scope)
        return false;
    // The window's own focus, which it keeps also while the system has not made it active.
    QWidget *start = scope->window()->focusWidget();
    if (!start || (start != scope && !scope->isAncestorOf(start)))
        start = scope;
    // Tab says the keyboard is in use: the focus shows from now on, also where it stays.
    if (!scope->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        scope->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        start->update();
    }
    // The window's focus chain is a ring through every widget: going round it from the focus
    // meets the scope's controls in Tab order, and its first one again after its last.
    QWidget *w = start;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (takesTab(w, scope)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The control comes into sight in every scroll area it stands in, the innermost first.
            for (QWidget *p = w->parentWidget(); p && p != scope->parentWidget(); p = p->parentWidget())
                if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget() && area->widget()->isAncestorOf(w))
                    area->ensureWidgetVisible(w);
            return true;
        }
    }
    return takesTab(start, scope);
}

} // namespace tk
