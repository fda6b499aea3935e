/*
 * Rounds a fractional width and height up for tk::Picture, so 23.2 by 10 becomes 24 by 10; an
 * absent fit means Contain.
 */
#include "view/components/custom_svg_picture.h"

#include <cmath>

CustomSvgPicture::CustomSvgPicture(const QString &image, qreal width, qreal height, const QColor &color,
                                   std::optional<tk::BoxFit> fit, QWidget *parent)
    : tk::Picture(image, QSize(int(std::ceil(width)), int(std::ceil(height))), fit.value_or(tk::BoxFit::Contain), color,
                  parent)
{
    setObjectName(QStringLiteral("customSvgPicture"));
}
