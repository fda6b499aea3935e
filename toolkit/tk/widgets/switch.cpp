/*
 * Draws an on/off switch as a rounded track with a round thumb. Both take their position and
 * colours from m_position, which runs from 0 for off to 1 for on. A check-state change, through
 * either checkStateSet or nextCheckState, goes to animateTo. animateTo slides m_position over 150
 * ms when the switch is visible and sets it at once when it is hidden. Each animation step stores
 * the value and repaints.
 */
#include "tk/widgets/switch.h"

#include "tk/widgets/focus_ring.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tk {

namespace {
// Blends each channel, alpha included, linearly: t = 0 gives a, t = 1 gives b, and 0.5 gives the
// midpoint.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

Switch::Switch(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("switch"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Fixed at the 46 × 28 size hint, which the paint geometry assumes.
    setFixedSize(sizeHint());
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toReal();
        update();
    });
}

void Switch::setColors(const QColor &onTrack, const QColor &onThumb, const QColor &offTrack, const QColor &offThumb)
{
    m_onTrack = onTrack;
    m_onThumb = onThumb;
    m_offTrack = offTrack;
    m_offThumb = offThumb;
    update();
}

void Switch::animateTo(bool on)
{
    // Stops any running slide first, so it cannot keep overwriting the position.
    m_animation->stop();
    // A hidden switch jumps straight to its end position; there is no slide to watch.
    if (!isVisible()) {
        m_position = on ? 1 : 0;
        update();
        return;
    }
    // The slide starts from the current position, so reversing mid-slide continues from where the
    // thumb is.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(on ? 1.0 : 0.0);
    m_animation->start();
}

void Switch::checkStateSet()
{
    animateTo(isChecked());
}

void Switch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    animateTo(isChecked());
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insets the track 2 px on the sides and 5 px top and bottom, giving 42 × 18 on a 46 × 28
    // widget.
    const QRectF track = QRectF(rect()).adjusted(2, 5, -2, -5);
    p.setPen(Qt::NoPen);
    p.setBrush(mix(m_offTrack, m_onTrack, m_position));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The thumb box is 20 px here; it is drawn 2 px smaller on each side, so 16 px across.
    const qreal d = height() - 8;
    const qreal left = track.left() + 1;
    // The thumb's x runs from 3 (off) to 44 − 1 − 20 = 23 (on).
    const qreal right = track.right() - 1 - d;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right-to-left layouts mirror the slide, so "on" is at the left.
    const qreal t = rtl ? 1 - m_position : m_position;
    const QRectF thumb(left + (right - left) * t, (height() - d) / 2, d, d);
    // The ring is painted before the thumb, so the thumb stays on top of it.
    if (showsFocusRing(this))
        paintFocusRing(p, rect(), height() / 2.0);
    p.setBrush(mix(m_offThumb, m_onThumb, m_position));
    p.drawEllipse(thumb.adjusted(2, 2, -2, -2));
}

} // namespace tk
