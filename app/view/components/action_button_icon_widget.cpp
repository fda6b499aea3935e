/*
 * Draws and drives the settings button. The widget is 45 by 35, but only a 35 square at its
 * leading edge is drawn on or answers to the mouse; the remaining 10 is a gap. Hover and press
 * tint the square white, a focus ring marks keyboard focus, and a click runs the stored callback
 * when one was given.
 */
#include "view/components/action_button_icon_widget.h"

#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"

#include <QPainter>

ActionButtonIconWidget::ActionButtonIconWidget(std::function<void()> pressed, QWidget *parent)
    : QAbstractButton(parent), m_pressed(std::move(pressed))
{
    setObjectName(QStringLiteral("settingsActionButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The fixed size is taken from sizeHint, 45 by 35, so the 10 wide gap beside the square is
    // always part of the widget.
    setFixedSize(sizeHint());
    setAccessibleName(tk::tr("Settings"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_pressed)
            m_pressed();
    });
}

bool ActionButtonIconWidget::hitButton(const QPoint &pos) const
{
    // The gap after the square is not part of the button.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a right-to-left layout the square covers x 10 to 45, so the gap falls on the left, the
    // trailing side.
    return QRect(rtl ? 10 : 0, 0, 35, 35).contains(pos);
}

void ActionButtonIconWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF square(rtl ? 10 : 0, 0, 35, 35);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        // A pressed square is about twice as opaque as a hovered one: alpha 46 against 22.
        p.setBrush(QColor(255, 255, 255, isDown() ? 46 : 22));
        p.drawRoundedRect(square, 8, 8);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, square, 8);
    // The icon is centred on the square's centre (17.5, 17.5), so its top-left corner lies at 17.5
    // - 10.9375 = 6.5625 from the square's corner.
    const qreal s = 21.875;
    tk::icons::paint(p, QRectF(square.center().x() - s / 2, square.center().y() - s / 2, s, s),
                     QStringLiteral("settings"), Qt::white);
}
