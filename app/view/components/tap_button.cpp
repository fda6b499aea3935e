/*
 * Base behaviour for tap targets that paint themselves: a pointing cursor, strong focus, clicking
 * with Enter or Return, and a shared helper that paints the hover wash and focus ring on a given
 * box.
 */
#include "view/components/tap_button.h"

#include "core/utils/color_resources.h"
#include "tk/widgets/focus_ring.h"
#include "view/components/look.h"

#include <QKeyEvent>
#include <QPainter>

TapButton::TapButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TapButton::paintHoverAndFocus(QPainter &p, const QRectF &box, qreal radius) const
{
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        // Alpha 22 while pressed and 12 on hover alone, so a press reads brighter than a hover.
        p.setBrush(QColor(255, 255, 255, isDown() ? 22 : 12));
        p.drawRoundedRect(box, radius, radius);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box, radius);
}

void TapButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeats are ignored, so holding Enter clicks once. All other keys, Space included, go
    // to QAbstractButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
