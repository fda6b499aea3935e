#pragma once
// An SVG (or raster) asset at a size, every drawn pixel painted in one colour.

#include "tk/widgets/picture.h"

#include <optional>

class CustomSvgPicture : public tk::Picture {
    Q_OBJECT
public:
    CustomSvgPicture(const QString &image, qreal width, qreal height, const QColor &color,
                     std::optional<tk::BoxFit> fit = std::nullopt, QWidget *parent = nullptr);
};
