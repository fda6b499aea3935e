#include "view/components/my_utils.h"

#include "core/utils/color_resources.h"
#include "data/controller/common/theme_controller.h"
#include "tk/registry.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
SystemBarsStyle g_bars{ColorResources::gold, QColor(0x22, 0x22, 0x22), true};
}

BoxShadow MyUtils::getCardShadow(const QWidget *)
{
    const auto *theme = tk::registry().find<ThemeController>();
    const bool dark = theme && theme->darkTheme;
    BoxShadow s;
    s.color = dark ? QColor(0, 0, 0, 26) : QColor(0xBD, 0xBD, 0xBD, 26);
    s.spreadRadius = 1;
    s.blurRadius = 4;
    s.offset = QPointF(0, 3);
    return s;
}

QMargins MyUtils::cardShadowRoom()
{
    const BoxShadow s = getCardShadow();
    return {int(std::ceil(s.reachLeft())), int(std::ceil(s.reachTop())), int(std::ceil(s.reachRight())),
            int(std::ceil(s.reachBottom()))};
}

void MyUtils::paintShadow(QPainter &painter, const QRectF &box, qreal radius, const BoxShadow &shadow)
{
    // A blur drawn as a few widening rings of falling strength: close enough to a Gaussian at
    // these few pixels, and cheap enough for every card of a list.
    const int steps = std::max(1, int(std::ceil(shadow.blurRadius)));
    const QRectF base = box.translated(shadow.offset)
                            .adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                      shadow.spreadRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath inside;
    inside.addRoundedRect(box, radius, radius);
    for (int i = steps; i >= 1; --i) {
        const qreal grow = shadow.blurRadius * i / steps;
        QColor c = shadow.color;
        c.setAlphaF(shadow.color.alphaF() * (1.0 - qreal(i - 1) / steps) * 2.0 / steps);
        QPainterPath ring;
        ring.addRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        painter.setBrush(c);
        painter.drawPath(ring.subtracted(inside));
    }
    painter.restore();
}

void MyUtils::allScreensUtils()
{
    g_bars = {ColorResources::gold, ColorResources::getScreenBgColor(), true};
}

void MyUtils::splashScreenUtils()
{
    g_bars = {ColorResources::getScreenBgColor(), ColorResources::getScreenBgColor(), true};
}

SystemBarsStyle MyUtils::systemBars()
{
    return g_bars;
}
