#include "tk/widgets/page_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace tk {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("pageStrip"));
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(350);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPosition(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        setPosition(m_target);
        const bool changed = m_current != m_target;
        m_current = m_target;
        showPages(false);
        if (changed)
            emit pageChanged(m_current);
    });
}

void PageView::setAnimation(int durationMs, const QEasingCurve &curve)
{
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
}

void PageView::addPage(QWidget *page)
{
    page->setParent(m_strip);
    page->installEventFilter(this);
    // Presses anywhere on the page may start a swipe.
    for (QWidget *child : page->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_pages.append(page);
    layoutPages();
    showPages(m_animation->state() == QAbstractAnimation::Running || m_dragging);
}

void PageView::clearPages()
{
    for (const auto &p : m_pages)
        if (p)
            p->deleteLater();
    m_pages.clear();
    m_current = m_target = 0;
    m_position = 0;
    layoutPages();
}

void PageView::layoutPages()
{
    const int w = width();
    const int h = height();
    const int n = int(m_pages.size());
    m_strip->resize(std::max(1, n) * w, h);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < n; ++i)
        if (m_pages[i])
            m_pages[i]->setGeometry((rtl ? n - 1 - i : i) * w, 0, w, h);
    setPosition(m_position);
}

void PageView::setPosition(qreal position)
{
    m_position = position;
    const int n = int(m_pages.size());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal slot = rtl ? (n - 1 - position) : position;
    m_strip->move(int(std::round(-slot * width())), 0);
}

// Only the page on screen is shown while the view rests, so that Tab never reaches a control on
// a page out of sight; its neighbours show while a swipe or an animation moves the strip.
void PageView::showPages(bool all)
{
    for (int i = 0; i < int(m_pages.size()); ++i)
        if (m_pages[i])
            m_pages[i]->setVisible(all || i == m_current);
}

void PageView::resizeEvent(QResizeEvent *)
{
    layoutPages();
}

void PageView::settle(int index)
{
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    m_target = index;
    m_animation->stop();
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(qreal(index));
    showPages(true);
    m_animation->start();
}

void PageView::animateToPage(int index)
{
    if (pageCount() == 0)
        return;
    settle(index);
}

void PageView::jumpToPage(int index)
{
    if (pageCount() == 0)
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    m_animation->stop();
    m_target = index;
    setPosition(index);
    const bool changed = index != m_current;
    m_current = index;
    showPages(false);
    if (changed)
        emit pageChanged(index);
}

void PageView::wheelEvent(QWheelEvent *event)
{
    // Horizontal scrolling (a tilt wheel or a touchpad) turns pages one at a time.
    const int dx = event->angleDelta().x();
    if (!m_swipe || dx == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    m_wheelAccumulated += dx;
    if (std::abs(m_wheelAccumulated) >= 120) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int step = (m_wheelAccumulated < 0) != rtl ? 1 : -1;
        m_wheelAccumulated = 0;
        animateToPage(m_target + step);
    }
    event->accept();
}

bool PageView::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_swipe)
        return false;
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Widgets added to a page later take part in swipes too.
        auto *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_dragging = false;
        m_pressPos = e->globalPosition();
        m_pressPosition = m_position;
        m_pressTime = qint64(e->timestamp());
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_pressed || width() <= 0)
            break;
        const QPointF delta = e->globalPosition() - m_pressPos;
        if (!m_dragging && std::abs(delta.x()) > 10 && std::abs(delta.x()) > std::abs(delta.y())) {
            m_dragging = true;
            showPages(true);
        }
        if (!m_dragging)
            break;
        m_animation->stop();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        qreal position = m_pressPosition - (rtl ? -delta.x() : delta.x()) / width();
        // Beyond the first and last page the pages give a little, then spring back.
        const qreal last = std::max(0, pageCount() - 1);
        if (position < 0)
            position = -std::min(0.15, -position * 0.35);
        else if (position > last)
            position = last + std::min(0.15, (position - last) * 0.35);
        setPosition(position);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        m_pressed = false;
        if (!m_dragging)
            break;
        m_dragging = false;
        const qreal moved = m_position - m_pressPosition;
        // The gesture's own clock (the events' timestamps): a busy event loop that delivers a
        // slow drag late must not turn it into a flick.
        const qint64 ms = std::max<qint64>(1, qint64(static_cast<QMouseEvent *>(event)->timestamp()) - m_pressTime);
        const bool flick = std::abs(moved) * width() / ms > 0.5; // pixels per millisecond
        int index = int(std::round(m_position));
        if (flick || std::abs(moved) > 0.2)
            index = moved > 0 ? int(std::floor(m_pressPosition)) + 1 : int(std::ceil(m_pressPosition)) - 1;
        settle(index);
        return true; // a swipe is no click on what lies under it
    }
    default:
        break;
    }
    return false;
}

PageDots::PageDots(int count, QWidget *parent) : QWidget(parent), m_count(count)
{
    setObjectName(QStringLiteral("pageDots"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageDots::setCount(int count)
{
    m_count = count;
    updateGeometry();
    update();
}

void PageDots::setCurrent(int index)
{
    if (index != m_current) {
        m_current = index;
        update();
    }
}

void PageDots::setColors(const QColor &active, const QColor &inactive)
{
    m_active = active;
    m_inactive = inactive;
    update();
}

void PageDots::setDotSize(int inactiveWidth, int activeWidth, int height, int gap)
{
    m_inactiveWidth = inactiveWidth;
    m_activeWidth = activeWidth;
    m_height = height;
    m_gap = gap;
    updateGeometry();
    update();
}

QSize PageDots::sizeHint() const
{
    const int w = m_count <= 0 ? 0 : m_activeWidth + (m_count - 1) * (m_inactiveWidth + m_gap);
    // A taller strip than the dots themselves, so they are easy to hit.
    return {w, std::max(m_height, 16)};
}

QRect PageDots::dotRect(int index) const
{
    const QSize hint = sizeHint();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = (width() - hint.width()) / 2;
    for (int i = 0; i < m_count; ++i) {
        // Dots run in reading order: right to left in a right-to-left layout.
        const int logical = rtl ? m_count - 1 - i : i;
        const int w = logical == m_current ? m_activeWidth : m_inactiveWidth;
        if (logical == index)
            return QRect(x, (height() - m_height) / 2, w, m_height);
        x += w + m_gap;
    }
    return {};
}

void PageDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_count; ++i) {
        p.setBrush(i == m_current ? m_active : m_inactive);
        const QRect r = dotRect(i);
        p.drawRoundedRect(r, m_height / 2.0, m_height / 2.0);
    }
}

void PageDots::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_count; ++i) {
        // The hit area is the dot's slot across the whole strip height, plus half the gap.
        const QRect r = dotRect(i).adjusted(-m_gap / 2 - 1, 0, m_gap / 2 + 1, 0);
        if (event->position().x() >= r.left() && event->position().x() <= r.right()) {
            emit dotTapped(i);
            return;
        }
    }
}

} // namespace tk
