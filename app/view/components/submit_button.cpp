/*
 * A two-page stack. Page 0 is the gold RoundedButton that runs the press callback, and page 1 is
 * the RoundedLoadingBtn. setBusy switches between the pages and isBusy reads the page index. The
 * height is fixed to the button's size hint, so swapping pages never changes the form's layout.
 */
#include "view/components/submit_button.h"

#include "core/utils/color_resources.h"
#include "view/components/rounded_button.h"
#include "view/components/rounded_loading_btn.h"

SubmitButton::SubmitButton(const QString &label, std::function<void()> press, QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("submitButton"));
    m_button = new RoundedButton(label, std::move(press), ColorResources::gold, Qt::black);
    m_busy = new RoundedLoadingBtn;
    addWidget(m_button);
    addWidget(m_busy);
    setFixedHeight(m_button->sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SubmitButton::setNames(const QString &prefix)
{
    setObjectName(prefix + QStringLiteral("Control"));
    m_button->setObjectName(prefix + QStringLiteral("Button"));
    m_busy->setObjectName(prefix + QStringLiteral("BusyButton"));
}

void SubmitButton::setBusy(bool busy)
{
    // An unchanged state returns early, so a repeated call never touches focus.
    if (busy == isBusy())
        return;
    // The focus stays on the control while it changes face, so Tab order and Enter survive.
    const bool focused = currentWidget() && currentWidget()->hasFocus();
    setCurrentIndex(busy ? 1 : 0);
    if (focused)
        currentWidget()->setFocus(Qt::OtherFocusReason);
}
