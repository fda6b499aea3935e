/*
 * Puts a page's child in a margin-free layout and answers every back request itself, either by
 * replacing the page with the next route or by asking about exit.
 */
#include "view/components/will_pop_widget.h"

#include "view/components/dialog/exit_dialog.h"

#include <QVBoxLayout>

WillPopWidget::WillPopWidget(QWidget *child, const QString &nextRoute, QWidget *parent)
    : tk::BackGuard(parent), m_child(child), m_nextRoute(nextRoute)
{
    setObjectName(QStringLiteral("willPopWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A null child leaves the guard with an empty layout.
    if (child)
        layout->addWidget(child);
}

bool WillPopWidget::onBackRequested()
{
    if (!m_nextRoute.isEmpty())
        tk::nav().replace(m_nextRoute);
    else
        showExitDialog();
    // True on both branches, marking every back request as handled here.
    return true;
}
