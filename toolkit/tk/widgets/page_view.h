#pragma once
// Horizontal pages that the user swipes through (a mouse drag sideways, or a horizontal wheel),
// with an animated page change, a little give at both ends, and the dots that show and pick
// the page.

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace tk {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    // Removes and deletes every page.
    void clearPages();
    int pageCount() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    int currentPage() const { return m_current; }

    // The page change of animateToPage and of a released swipe.
    void setAnimation(int durationMs, const QEasingCurve &curve);
    void animateToPage(int index);
    void jumpToPage(int index);
    void nextPage() { animateToPage(m_current + 1); }
    void previousPage() { animateToPage(m_current - 1); }
    // Whether the user can swipe (tab pages that hold their own horizontal gestures may not).
    void setSwipeEnabled(bool enabled) { m_swipe = enabled; }

signals:
    // The page the view settled on, by swipe or by a call.
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setPosition(qreal position);
    void showPages(bool all);
    void settle(int index);
    void layoutPages();

    QList<QPointer<QWidget>> m_pages;
    QWidget *m_strip;
    QVariantAnimation *m_animation;
    qreal m_position = 0; // in pages: 1.5 is half way between the second and third
    int m_current = 0;
    int m_target = 0;
    bool m_swipe = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    qreal m_pressPosition = 0;
    qint64 m_pressTime = 0;
    qreal m_wheelAccumulated = 0;
};

// The row of page dots: the active one wider and in the accent colour; a tap picks a page.
class PageDots : public QWidget {
    Q_OBJECT
public:
    explicit PageDots(int count = 0, QWidget *parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    void setCurrent(int index);
    int current() const { return m_current; }
    void setColors(const QColor &active, const QColor &inactive);
    // Sizes of one dot: inactive width, active width, height, gap.
    void setDotSize(int inactiveWidth, int activeWidth, int height, int gap);
    // The dot rectangle of `index` (tests tap it).
    QRect dotRect(int index) const;
    QSize sizeHint() const override;

signals:
    void dotTapped(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_count;
    int m_current = 0;
    QColor m_active{0xD4, 0xAF, 0x37};
    QColor m_inactive{0x44, 0x44, 0x44};
    int m_inactiveWidth = 10;
    int m_activeWidth = 20;
    int m_height = 5;
    int m_gap = 6;
};

} // namespace tk
