/*
 * Paints a dark 35 circle and lays an 18 square tinted tk::Picture child over it; reading or
 * setting the colour goes straight to the picture's tint.
 */
#include "view/components/circle_shape_image.h"

#include "tk/widgets/picture.h"

#include <QPainter>

CircleShapeImage::CircleShapeImage(const QString &image, const QColor &imageColor, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("circleShapeImage"));
    setFixedSize(35, 35);
    // 17.5 square: the icon keeps its half-pixel by being drawn at 18 and centred.
    m_picture = new tk::Picture(image, QSize(18, 18), tk::BoxFit::Contain, imageColor, this);
    // Offset 9 places the 18 square at 9 to 27 inside the 35 circle.
    m_picture->move(9, 9);
}

void CircleShapeImage::setImageColor(const QColor &color)
{
    m_picture->setTint(color);
}

QColor CircleShapeImage::imageColor() const
{
    // With no tint set, an invalid QColor is returned.
    return m_picture->tint().value_or(QColor());
}

void CircleShapeImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A, 0x1A, 0x1A));
    p.drawEllipse(QRectF(rect()));
}
