#pragma once
// Small pieces the shared components share: text styling without a style sheet of its own (so
// a thousand labels cost nothing extra) and colour arithmetic.

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace look {

// Font (application family at `pixelSize`, `weight`) and text colour of a label-like widget.
void setTextStyle(QWidget *widget, const QColor &color, int pixelSize, QFont::Weight weight = QFont::Normal);
// Only the text colour.
void setTextColor(QWidget *widget, const QColor &color);

// The slim vertical scroll bar of the dark look: 8 wide, a faint handle that turns gold under
// the pointer, no arrows and no track.
QString slimScrollBarStyle();

inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace look
