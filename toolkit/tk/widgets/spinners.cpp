/*
 * Provides busy indicators that draw each frame from elapsed time. The base Spinner keeps a
 * colour, a square size, a cycle period and a clock started at construction. Its timer requests a
 * repaint about every 16 ms, but only between a show event and a hide event. phase() turns the
 * elapsed time into a fraction of the period. Each subclass reads phase() or the elapsed time in
 * paintEvent, so a late frame skips ahead instead of slowing the cycle. The wave's bars and the
 * dots lag one another by a fixed part of the cycle, and the ring runs in two halves.
 */
#include "tk/widgets/spinners.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tk {

Spinner::Spinner(const QColor &color, int size, int periodMs, QWidget *parent)
    : QWidget(parent), m_color(color), m_size(size), m_periodMs(std::max(1, periodMs))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
    // 16 ms is roughly 60 repaints a second; the precise timer type keeps the frames evenly
    // spaced.
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    // qOverload selects the argument-less update() among QWidget's overloads.
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

qreal Spinner::phase() const
{
    // For example, a period of 1200 and 3000 ms elapsed give 600 / 1200 = 0.5.
    return qreal(m_clock.elapsed() % m_periodMs) / m_periodMs;
}

void Spinner::showEvent(QShowEvent *)
{
    // The timer runs only while the spinner is shown; hideEvent stops it.
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

WaveSpinner::WaveSpinner(const QColor &color, int size, int bars, int periodMs, QWidget *parent)
    : Spinner(color, size, periodMs, parent), m_bars(std::max(1, bars))
{
    setObjectName(QStringLiteral("waveSpinner"));
}

void WaveSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    const qreal s = extent();
    const qreal gap = s * 0.06;
    // For example, s = 50 with 5 bars gives a gap of 3 and bars (50 − 12) / 5 = 7.6 wide.
    const qreal barWidth = (s - gap * (m_bars - 1)) / m_bars;
    const qreal height = s * 0.8;
    const qreal left = (width() - s) / 2.0;
    // Simplifies to the widget's vertical centre, this->height() / 2.
    const qreal middle = height / 2.0 + (this->height() - height) / 2.0;
    for (int i = 0; i < m_bars; ++i) {
        // Each bar lags its left neighbour by a tenth of the cycle; it stands at full height at
        // a fifth of its own cycle and rests at 40 % for the rest.
        qreal t = phase() - i * 0.1;
        // Wraps t into 0 up to 1. For example, bar 3 at phase 0.1 gets t = −0.2 → 0.8, which is a
        // resting bar. At t = 0.1, the scale is 0.4 + 0.6 × 0.5 = 0.7.
        t -= std::floor(t);
        qreal scale = 0.4;
        if (t < 0.2)
            scale = 0.4 + 0.6 * (t / 0.2);
        else if (t < 0.4)
            scale = 1.0 - 0.6 * ((t - 0.2) / 0.2);
        const qreal h = height * scale;
        p.drawRoundedRect(QRectF(left + i * (barWidth + gap), middle - h / 2, barWidth, h), barWidth / 3, barWidth / 3);
    }
}

DotsSpinner::DotsSpinner(const QColor &color, int size, int periodMs, QWidget *parent)
    : Spinner(color, size, periodMs, parent)
{
    setObjectName(QStringLiteral("dotsSpinner"));
}

void DotsSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    const qreal s = extent();
    // The dot diameter; s = 40 gives about 11.1.
    const qreal d = s / 3.6;
    const qreal cy = height() / 2.0;
    const qreal left = (width() - s) / 2.0;
    for (int i = 0; i < 3; ++i) {
        qreal t = phase() - i * 0.16;
        t -= std::floor(t);
        // Swell to full size in the first 40 % of a dot's cycle, shrink back, then rest.
        const qreal scale = t < 0.4 ? std::sin(t / 0.4 * M_PI) : 0.0;
        // The radius runs from a quarter of d / 2 at rest to d / 2 at the peak, reached at t = 0.2
        // where the sine is 1.
        const qreal r = d / 2 * (0.25 + 0.75 * scale);
        // The centres sit at s / 6, s / 2 and 5s / 6, the middle of each third of the width.
        const qreal cx = left + s / 6.0 + i * s / 3.0;
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
}

RingSpinner::RingSpinner(const QColor &color, int size, qreal strokeWidth, QWidget *parent)
    : Spinner(color, size, 1333 * 2, parent), m_stroke(strokeWidth)
{
    setObjectName(QStringLiteral("ringSpinner"));
}

void RingSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), m_stroke, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    // The pen is centred on the path, so taking its width off keeps the whole stroke inside the
    // widget.
    const qreal s = extent() - m_stroke;
    const QRectF ring((width() - s) / 2.0, (height() - s) / 2.0, s, s);
    // Each cycle has two halves: the head runs ahead until the arc spans 270 degrees, then the
    // tail catches up; the ring turns meanwhile, and every cycle starts where the last ended.
    const qint64 halfMs = std::max(1, periodMs() / 2);
    // Counts completed halves; an even count is a growing half.
    const qint64 halves = elapsedMs() / halfMs;
    const qreal half = qreal(elapsedMs() % halfMs) / halfMs;
    // Cubic ease-in-out: 0 → 0, 0.5 → 0.5, 1 → 1.
    const auto ease = [](qreal x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; };
    const qreal minArc = 10.0;
    const qreal maxArc = 270.0;
    const bool growing = halves % 2 == 0;
    const qreal head = growing ? minArc + (maxArc - minArc) * ease(half) : maxArc;
    const qreal tail = growing ? 0.0 : (maxArc - minArc) * ease(half);
    // The base turn is 720 degrees per period. Each full cycle adds 260 degrees (maxArc − minArc),
    // the distance the tail advanced while shrinking, so the next growing half starts where the
    // arc ended.
    const qreal turn = std::fmod(qreal(elapsedMs()) / periodMs() * 720.0 + (halves / 2) * (maxArc - minArc), 360.0);
    const qreal start = turn + tail;
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock. 90 −
    // start measures from twelve o'clock, and the negative span draws clockwise.
    p.drawArc(ring, int((90 - start) * 16), int(-(head - tail) * 16));
}

} // namespace tk
