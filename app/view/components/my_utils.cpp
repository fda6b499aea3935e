#include "view/components/my_utils.h"

#include "core/utils/color_resources.h"
#include "data/controller/common/theme_controller.h"
#include "tk/registry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPaintEngine>
#include <array>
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

namespace {

int g_shadowPicturesMade = 0;

// The picture of one box's shadow, drawn once and kept while the cache keeps it. `fraction` is the
// part of a device pixel the picture's corner lies off the grid.
QPixmap shadowPicture(const QSizeF &boxSize, const QPointF &fraction, qreal radius, const BoxShadow &shadow,
                      qreal dpr)
{
    const QRectF box(QPointF(shadow.reachLeft() + 1, shadow.reachTop() + 1), boxSize);
    const QRectF area(QPointF(0, 0), QSizeF(boxSize.width() + shadow.reachLeft() + shadow.reachRight() + 2,
                                            boxSize.height() + shadow.reachTop() + shadow.reachBottom() + 2));
    const QString key = QStringLiteral("norvex-shadow:%1x%2+%3+%4:%5:%6:%7:%8:%9,%10@%11")
                            .arg(boxSize.width())
                            .arg(boxSize.height())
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
    if (QPixmapCache::find(key, &picture))
        return picture;
    ++g_shadowPicturesMade;
    picture = QPixmap(QSize(int(std::ceil(area.width() * dpr)) + 1, int(std::ceil(area.height() * dpr)) + 1));
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter rings(&picture);
    rings.translate(fraction);
    drawShadowRings(rings, box, radius, shadow);
    rings.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

// Where a box's shadow is cut for stretching along one axis: `keep` device pixels of the small
// picture stand before the cut, the column (row) at the cut is repeated `repeat` more times, and
// the rest follows. Between the corners every ring and the box's outline run straight, so each
// column there is the same as the next and the repeat is exact.
struct Stretch {
    int keep = 0;
    int repeat = 0;
};

} // namespace

void MyUtils::paintShadow(QPainter &painter, const QRectF &box, qreal radius, const BoxShadow &shadow)
{
    // The rings cost a path subtraction each, so a shadow is drawn once into a picture and copied
    // from there at every paint. The picture is of a box no larger than its corners need: a box of
    // any size is that picture with its straight middle column and row repeated, so its cost and
    // memory do not grow with the box, and the cache's size limit never turns a tall card into a
    // fresh drawing at every paint. Pictures land on whole device pixels, so they are copied, not
    // resampled (the device transform carries the density and, for a widget drawn into its
    // window, where the widget sits); a painter that scales or turns draws the rings itself.
    const QTransform toDevice = painter.deviceTransform();
    const bool plain = painter.transform().type() <= QTransform::TxTranslate &&
                       toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
                       qFuzzyCompare(toDevice.m11(), toDevice.m22());
    if (!plain || !painter.device() || box.isEmpty()) {
        painter.save();
        drawShadowRings(painter, box, radius, shadow);
        painter.restore();
        return;
    }
    const qreal dpr = toDevice.m11();
    const QRectF area = box.adjusted(-shadow.reachLeft() - 1, -shadow.reachTop() - 1, shadow.reachRight() + 1,
                                     shadow.reachBottom() + 1);
    // Where the picture lands on the device, and the part of a pixel the box is off the grid.
    const QPointF at = toDevice.map(area.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF fraction = (at - whole) / dpr;

    // How far from each side of the box the rings and the outline still bend.
    const qreal bendX = radius + std::abs(shadow.offset.x()) + shadow.spreadRadius + 1;
    const qreal bendY = radius + std::abs(shadow.offset.y()) + shadow.spreadRadius + 1;
    // The small box keeps a few straight pixels between its corners; what the real box has beyond
    // them, in whole device pixels, is repeated.
    const auto stretchOf = [dpr](qreal length, qreal bend, qreal start) {
        const qreal least = 2 * bend + 3;
        Stretch s;
        s.repeat = length > least ? int(std::floor((length - least) * dpr)) : 0;
        s.keep = int(std::ceil((start + bend) * dpr));
        return s;
    };
    Stretch sx = stretchOf(box.width(), bendX, fraction.x() + shadow.reachLeft() + 1);
    Stretch sy = stretchOf(box.height(), bendY, fraction.y() + shadow.reachTop() + 1);
    const QSizeF small(box.width() - sx.repeat / dpr, box.height() - sy.repeat / dpr);
    const QPixmap picture = shadowPicture(small, fraction, radius, shadow, dpr);
    const QPointF origin = area.topLeft() - fraction;
    if (sx.repeat == 0 && sy.repeat == 0) {
        painter.drawPixmap(origin, picture);
        return;
    }

    // Three spans per axis: before the cut, the cut stretched, after it (in device pixels of the
    // small picture, and where they land).
    struct Span {
        int from = 0, length = 0, to = 0, toLength = 0;
    };
    const auto spansOf = [](const Stretch &s, int size) {
        if (s.repeat == 0)
            return std::array<Span, 3>{Span{0, size, 0, size}, Span{}, Span{}};
        return std::array<Span, 3>{Span{0, s.keep, 0, s.keep}, Span{s.keep, 1, s.keep, s.repeat + 1},
                                   Span{s.keep + 1, size - s.keep - 1, s.keep + 1 + s.repeat, size - s.keep - 1}};
    };
    const auto columns = spansOf(sx, picture.width());
    const auto rows = spansOf(sy, picture.height());
    // Only what the paint exposes is copied: a caret blinking under a tall card repaints a few
    // pixels, not the card's whole shadow. The widget's exposed region is the engine's system
    // clip, in device pixels; a clip of the painter's own narrows it.
    QRectF exposed = painter.paintEngine() ? QRectF(painter.paintEngine()->systemClip().boundingRect()) : QRectF();
    if (painter.hasClipping()) {
        const QRectF clip = toDevice.mapRect(painter.clipBoundingRect());
        exposed = exposed.isEmpty() ? clip : exposed.intersected(clip);
        if (exposed.isEmpty())
            return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Span &row : rows) {
        for (const Span &column : columns) {
            if (row.length <= 0 || column.length <= 0)
                continue;
            const QRectF onDevice(whole + QPointF(column.to, row.to), QSizeF(column.toLength, row.toLength));
            if (!exposed.isEmpty() && !exposed.intersects(onDevice))
                continue;
            const QRectF target(origin + QPointF(column.to, row.to) / dpr,
                                QSizeF(column.toLength, row.toLength) / dpr);
            painter.drawPixmap(target, picture, QRectF(column.from, row.from, column.length, row.length));
        }
    }
    painter.restore();
}

int MyUtils::shadowPicturesMade()
{
    return g_shadowPicturesMade;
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
