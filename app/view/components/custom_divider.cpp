/*
 * Draws a thin horizontal line between two gaps of `space`; the height comes from sizeHint once,
 * at construction.
 */
#include "view/components/custom_divider.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "view/components/look.h"

#include <QPainter>
#include <cmath>

CustomDivider::CustomDivider(qreal space, QWidget *parent) : QWidget(parent), m_space(space)
{
    setObjectName(QStringLiteral("customDivider"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    AppTheme::follow(this, [this] { update(); });
}

QSize CustomDivider::sizeHint() const
{
    // Example: space 4 gives ceil(8.5) = 9 px high.
    return {10, int(std::ceil(2 * m_space + 0.5))};
}

void CustomDivider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::withAlpha(ColorResources::getDividerColor(), 0.3), 0.5));
    // The offset of 0.25 centres the 0.5 px pen, so the line covers space to space + 0.5.
    const qreal y = m_space + 0.25;
    p.drawLine(QPointF(0, y), QPointF(width(), y));
}
