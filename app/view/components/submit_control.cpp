/*
 * A two-page stack named from one prefix at construction. Page 0 is the gold RoundedButton that
 * runs the press callback, and page 1 is the RoundedLoadingBtn. setBusy switches pages and carries
 * the keyboard focus across.
 */
#include "view/components/submit_control.h"

#include "core/utils/color_resources.h"
#include "view/components/rounded_button.h"
#include "view/components/rounded_loading_btn.h"

SubmitControl::SubmitControl(const QString &name, const QString &text, std::function<void()> press, QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(name + QStringLiteral("Control"));
    m_button = new RoundedButton(text, std::move(press), ColorResources::gold, Qt::black);
    m_button->setObjectName(name + QStringLiteral("Button"));
    m_busy = new RoundedLoadingBtn;
    m_busy->setObjectName(name + QStringLiteral("BusyButton"));
    addWidget(m_button);
    addWidget(m_busy);
    // Fixed to the idle button's height, so the busy page takes the same room.
    setFixedHeight(m_button->sizeHint().height());
}

void SubmitControl::setBusy(bool busy)
{
    // Index 1 is the busy page, matching isBusy(). An unchanged state returns before focus is
    // touched.
    const int index = busy ? 1 : 0;
    if (currentIndex() == index)
        return;
    // Read before the switch, because the outgoing page is hidden and drops its focus. Both pages
    // exist from the constructor, so currentWidget() is set here.
    const bool hadFocus = currentWidget()->hasFocus();
    setCurrentIndex(index);
    if (hadFocus)
        currentWidget()->setFocus(Qt::OtherFocusReason);
}
