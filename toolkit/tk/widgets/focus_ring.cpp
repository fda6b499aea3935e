#include "tk/widgets/focus_ring.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace tk {

namespace {

const QColor kGold(0xD4, 0xAF, 0x37);
const QColor kInk(0x11, 0x11, 0x11);
constexpr qreal kWidth = 2;

double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

bool showsFocusRing(const QWidget *w)
{
    return w && w->hasFocus() && w->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor focusRingColor(const QColor &under)
{
    if (!under.isValid() || under.alpha() < 128)
        return kGold;
    return contrast(kGold, under) >= 3.0 ? kGold : kInk;
}

void paintFocusRing(QPainter &p, const QRectF &box, qreal radius, const QColor &under)
{
    const QColor color = focusRingColor(under);
    // A dark ring on a gold fill keeps a band of the fill outside it: at the very edge it would
    // only make the control look smaller against a dark page.
    const qreal inset = color == kInk ? kWidth : 0;
    // On whole pixels: a ring on half pixels is drawn as two faint ones.
    const qreal edge = inset + kWidth / 2;
    const QRectF r = QRectF(box.toAlignedRect()).adjusted(edge, edge, -edge, -edge);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(color, kWidth));
    p.setBrush(Qt::NoBrush);
    const qreal corner = std::max<qreal>(0, radius - edge);
    p.drawRoundedRect(r, corner, corner);
    p.restore();
}

} // namespace tk
