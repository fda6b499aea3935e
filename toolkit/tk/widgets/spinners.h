#pragma once
// Busy indicators. They animate only while visible, so a hidden one costs nothing.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace tk {

class Spinner : public QWidget {
    Q_OBJECT
public:
    Spinner(const QColor &color, int size, int periodMs, QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int periodMs() const { return m_periodMs; }
    bool isAnimating() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    // The cycle position, 0 up to 1.
    qreal phase() const;
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    int extent() const { return m_size; }
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QColor m_color;
    int m_size;
    int m_periodMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// Bars that rise and fall one after the other.
class WaveSpinner : public Spinner {
    Q_OBJECT
public:
    WaveSpinner(const QColor &color, int size = 50, int bars = 5, int periodMs = 1200, QWidget *parent = nullptr);
    int bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_bars;
};

// Three dots that swell one after the other.
class DotsSpinner : public Spinner {
    Q_OBJECT
public:
    DotsSpinner(const QColor &color, int size = 40, int periodMs = 1400, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// A circular progress ring of unknown length: an arc that turns, grows and shrinks.
class RingSpinner : public Spinner {
    Q_OBJECT
public:
    RingSpinner(const QColor &color, int size = 24, qreal strokeWidth = 2.0, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_stroke;
};

} // namespace tk
