/*
 * Sets fonts and palette colours on widgets directly and does WCAG-style contrast arithmetic.
 * contrast compares relative luminances computed from sRGB. readableOn uses it to search, by
 * bisection on HSL lightness, for the least lightening of a colour that reaches 4.5:1 on a
 * surface. The layout helpers build scroll areas and centred rows and clear layouts before a
 * rebuild.
 */
#include "view/components/look.h"

#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace look {

namespace {

qreal luminance(const QColor &c)
{
    // Undoes sRGB gamma per channel: values up to 0.04045 scale linearly, and values above follow
    // the 2.4 power curve.
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

constexpr qreal kReadable = 4.5;

} // namespace

qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    // The 0.05 offsets keep the ratio finite: black on white gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &ink, const QColor &surface)
{
    // If either colour is invalid, the ink comes back unchanged.
    if (!ink.isValid() || !surface.isValid())
        return ink;
    // No channel darker than the surface's: not darker than it (the usual case, at no cost).
    const QColor a = ink.toRgb(), b = surface.toRgb();
    // For example, ink (200,200,200) on surface (30,30,30) has every channel at least the
    // surface's, so it returns without computing luminance.
    if (a.red() >= b.red() && a.green() >= b.green() && a.blue() >= b.blue())
        return ink;
    if (luminance(ink) >= luminance(surface) || contrast(ink, surface) >= kReadable)
        return ink;
    // The least lightness of the same hue and saturation that reads: contrast grows with it.
    const QColor hsl = ink.toHsl();
    // Bisects between the ink's own lightness and white. high only ever takes lightness values
    // that passed, or stays at 1, so after 24 halvings it is the lowest passing lightness found.
    float low = hsl.lightnessF(), high = 1.0f;
    for (int step = 0; step < 24; ++step) {
        const float mid = (low + high) / 2;
        if (contrast(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), mid), surface) >= kReadable)
            high = mid;
        else
            low = mid;
    }
    QColor out = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), high).toRgb();
    // Rounded to whole channels, the tone may fall a hair short: one step lighter then.
    while (contrast(out, surface) < kReadable && out.lightness() < 255)
        out = QColor::fromHsl(out.hslHue(), out.hslSaturation(), out.lightness() + 1).toRgb();
    // The HSL conversions give an opaque colour, so the ink's own alpha is put back.
    out.setAlpha(ink.alpha());
    return out;
}

void setTextStyle(QWidget *widget, const QColor &color, int pixelSize, QFont::Weight weight)
{
    widget->setFont(AppTheme::font(pixelSize, weight));
    setTextColor(widget, color);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    // All three palette groups get the colour, so the text keeps it when the window is inactive or
    // the widget is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::Text, color);
        p.setColor(group, QPalette::ButtonText, color);
    }
    widget->setPalette(p);
}

void setInputTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    QColor placeholder = color;
    // Half the alpha, rounded up: 255 gives 128, 1 gives 1 and 0 stays 0.
    placeholder.setAlpha((color.alpha() + 1) / 2);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::PlaceholderText, placeholder);
    widget->setPalette(p);
}

void emptyLayout(QLayout *layout, int keepLast)
{
    while (layout->count() > keepLast) {
        // Items are always taken from the front, so the last keepLast remain; if keepLast is at
        // least the count, nothing is removed.
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QScrollArea *transparentScrollArea(const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QHBoxLayout *centeredRow(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Stretch factors 1:100:1 give the widget nearly the whole row. Once it reaches its maximum
    // width, the spare room splits evenly between the two sides.
    row->addWidget(widget, 100);
    row->addStretch(1);
    return row;
}

} // namespace look
