#include "view/components/my_utils.h"

#include "core/utils/color_resources.h"
#include "data/controller/common/theme_controller.h"
#include "tk/registry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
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

namespace {

// A blur drawn as a few widening rings of falling strength: close enough to a Gaussian at
// these few pixels.
void drawShadowRings(QPainter &painter, const QRectF &box, qreal radius, const BoxShadow &shadow)
{
    const int steps = std::max(1, int(std::ceil(shadow.blurRadius)));
    const QRectF base = box.translated(shadow.offset)
                            .adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                      shadow.spreadRadius);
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
}

} // namespace

void MyUtils::paintShadow(QPainter &painter, const QRectF &box, qreal radius, const BoxShadow &shadow)
{
    // The rings cost a path subtraction each, for every card at every paint (the hub's first
    // frame spent a fifth of its time here). Boxes of one size share one picture of their
    // shadow, drawn once and placed where the box is, on whole device pixels so that it is
    // copied, not resampled; a painter that scales or turns draws the rings itself.
    QPaintDevice *device = painter.device();
    if (painter.transform().type() > QTransform::TxTranslate || !device || box.isEmpty()) {
        painter.save();
        drawShadowRings(painter, box, radius, shadow);
        painter.restore();
        return;
    }
    const qreal dpr = device->devicePixelRatioF();
    const QRectF area = box.adjusted(-shadow.reachLeft() - 1, -shadow.reachTop() - 1, shadow.reachRight() + 1,
                                     shadow.reachBottom() + 1);
    // Where the picture lands on the device, and the part of a pixel the box is off the grid.
    const QPointF at = painter.transform().map(area.topLeft()) * dpr;
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF fraction = (at - whole) / dpr;
    const QString key = QStringLiteral("norvex-shadow:%1x%2+%3+%4:%5:%6:%7:%8:%9,%10@%11")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(fraction.x())
                            .arg(fraction.y())
                            .arg(radius)
                            .arg(shadow.color.rgba())
                            .arg(shadow.spreadRadius)
                            .arg(shadow.blurRadius)
                            .arg(shadow.offset.x())
                            .arg(shadow.offset.y())
                            .arg(dpr);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(QSize(int(std::ceil(area.width() * dpr)) + 1, int(std::ceil(area.height() * dpr)) + 1));
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter rings(&picture);
        rings.translate(fraction - area.topLeft());
        drawShadowRings(rings, box, radius, shadow);
        rings.end();
        QPixmapCache::insert(key, picture);
    }
    painter.drawPixmap(area.topLeft() - fraction, picture);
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
