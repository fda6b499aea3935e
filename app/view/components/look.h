#pragma once
// Small pieces the shared components share: text styling without a style sheet of its own (so
// a thousand labels cost nothing extra) and colour arithmetic.

#include <QColor>
#include <QFont>
#include <QString>

class QHBoxLayout;
class QLayout;
class QScrollArea;
class QWidget;

namespace look {

// Font (application family at `pixelSize`, `weight`) and text colour of a label-like widget.
void setTextStyle(QWidget *widget, const QColor &color, int pixelSize, QFont::Weight weight = QFont::Normal);
// Only the text colour.
void setTextColor(QWidget *widget, const QColor &color);
// The text colour of an input, and its placeholder's: the same colour at half strength.
void setInputTextColor(QWidget *widget, const QColor &color);

// A frameless scroll area, resizing its content, through which the page behind shows (the
// application's style lets every scroll area show the page through).
QScrollArea *transparentScrollArea(const QString &objectName);
// A row holding `widget` in its middle: as wide as the row up to the widget's maximum width.
QHBoxLayout *centeredRow(QWidget *widget);
// Takes every item of `layout` but its last `keepLast` (a closing stretch) for a list made
// again: their widgets hide at once and are deleted later, so the one whose own signal started
// the rebuild outlives its handler.
void emptyLayout(QLayout *layout, int keepLast = 0);

// The contrast ratio of two opaque colours, 1 to 21, from their relative luminance.
qreal contrast(const QColor &a, const QColor &b);
// The tone in which `ink` draws text and outlines on `surface`: `ink` itself, unless it is
// darker than the surface and reads there below 4.5:1 (a colour made for light surfaces, as
// the status near-black is), then its hue lightened just enough to read. Fills keep `ink`.
QColor readableOn(const QColor &ink, const QColor &surface);

inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace look
