/*
 * Wraps a scroll area so that pulling down at its top starts an asynchronous refresh. An event
 * filter on the content and its viewport turns downward mouse drags and upward wheel turns into a
 * pull distance. setPull stores that distance, sets the indicator's arc and places the badge. On
 * letting go, release either starts the refresh past the threshold or animates the pull back to
 * zero. run is a coroutine: it marks the area refreshing, swaps the arc for a spinner held at a
 * resting offset, awaits the callback, then restores the idle state unless the widget was
 * destroyed meanwhile.
 */
#include "tk/widgets/refresh_area.h"

#include "tk/widgets/spinners.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace tk {

namespace {

constexpr int kIndicatorSize = 40;
constexpr int kRestingOffset = 16; // where the indicator stays while a refresh runs

// The round badge that carries the spinner.
class Indicator : public QWidget {
public:
    explicit Indicator(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("refreshIndicator"));
        // The badge floats over the list, so clicks go through it to the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kIndicatorSize, kIndicatorSize);
    }
    qreal progress = 0; // 0 up to 1 while pulling
    QColor color;
    bool spinning = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 18), 1));
        p.setBrush(QColor(0x1E, 0x1E, 0x1E));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (spinning)
            return; // the spinner child draws
        // While pulling: an arc that closes as the pull nears the threshold.
        QPen pen(color, 2.5, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const QRectF ring = QRectF(rect()).adjusted(11, 11, -11, -11);
        // Angles are in sixteenths of a degree: the arc starts at twelve o'clock and sweeps
        // clockwise (negative) up to 300 degrees, so progress 0.5 sweeps 150 and the ring never
        // fully closes.
        p.drawArc(ring, 90 * 16, -int(progress * 300 * 16));
    }
};

} // namespace

RefreshArea::RefreshArea(QAbstractScrollArea *content, Callback onRefresh, QWidget *parent)
    : QWidget(parent), m_content(content), m_onRefresh(std::move(onRefresh))
{
    setObjectName(QStringLiteral("refreshArea"));
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The viewport receives the list's mouse and wheel events and the scroll area its key presses,
    // so both are filtered.
    content->viewport()->installEventFilter(this);
    content->installEventFilter(this);

    auto *indicator = new Indicator(this);
    indicator->color = QColor(0xD4, 0xAF, 0x37);
    m_indicator = indicator;
    // The 20 px spinner is centred in the 40 px badge, 10 px from each edge.
    m_spinner = new RingSpinner(indicator->color, 20, 2.5, indicator);
    m_spinner->move((kIndicatorSize - 20) / 2, (kIndicatorSize - 20) / 2);
    m_spinner->hide();
    m_indicator->hide();

    m_settle = new QVariantAnimation(this);
    m_settle->setDuration(180);
    m_settle->setEasingCurve(QEasingCurve::OutCubic);
    // The settle animation drives the pull through setPull, so the badge and arc retreat frame by
    // frame.
    connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPull(v.toReal()); });
}

void RefreshArea::setColor(const QColor &color)
{
    static_cast<Indicator *>(m_indicator)->color = color;
    m_spinner->setColor(color);
    m_indicator->update();
}

bool RefreshArea::atTop() const
{
    if (!m_content)
        return false;
    const QScrollBar *bar = m_content->verticalScrollBar();
    // With no scroll bar the content cannot scroll, so it counts as at the top.
    return !bar || bar->value() <= bar->minimum();
}

void RefreshArea::setPull(qreal distance)
{
    m_pull = std::max<qreal>(0, distance);
    auto *indicator = static_cast<Indicator *>(m_indicator);
    // Example: a pull of 40 against the threshold of 80 gives progress 0.5; any pull from 80 up
    // gives 1.
    indicator->progress = std::min<qreal>(1.0, m_pull / threshold());
    // Setting m_refreshing before calling setPull(0) is what keeps the badge visible during a
    // refresh.
    indicator->setVisible(m_pull > 0 || m_refreshing);
    placeIndicator();
    indicator->update();
}

void RefreshArea::placeIndicator()
{
    // The badge follows the pull with some resistance, so a long drag does not fling it away.
    const qreal shown = m_refreshing ? kRestingOffset : std::min<qreal>(m_pull * 0.6, threshold() * 0.9);
    m_indicator->move((width() - kIndicatorSize) / 2, int(shown - (m_refreshing ? 0 : kIndicatorSize * 0.5)));
    m_indicator->raise();
}

void RefreshArea::resizeEvent(QResizeEvent *)
{
    placeIndicator();
}

void RefreshArea::release()
{
    // While a refresh runs, neither branch acts and the badge stays at its resting offset.
    if (m_pull >= threshold() && !m_refreshing) {
        refresh();
        return;
    }
    if (!m_refreshing) {
        m_settle->stop();
        m_settle->setStartValue(m_pull);
        m_settle->setEndValue(0.0);
        m_settle->start();
    }
}

void RefreshArea::refresh()
{
    if (m_refreshing)
        return;
    run();
}

QCoro::Task<> RefreshArea::run()
{
    QPointer<RefreshArea> self(this);
    m_refreshing = true;
    // A settle still running would otherwise keep moving the pull after the refresh has placed the
    // badge.
    m_settle->stop();
    static_cast<Indicator *>(m_indicator)->spinning = true;
    m_spinner->show();
    setPull(0);
    m_indicator->show();
    placeIndicator();
    emit refreshStarted();
    if (m_onRefresh)
        co_await m_onRefresh();
    // The area can be destroyed during the await; the QPointer notices, and the members are not
    // touched after that.
    if (!self)
        co_return;
    m_refreshing = false;
    static_cast<Indicator *>(m_indicator)->spinning = false;
    m_spinner->hide();
    setPull(0);
    emit refreshFinished();
}

void RefreshArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RefreshArea::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_content)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // A held F5 only refreshes on its first press; repeats go on to the content.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5 && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            refresh();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Only presses on the viewport arm a pull, so dragging the scroll bar never pulls.
        if (e->button() == Qt::LeftButton && watched == m_content->viewport()) {
            m_pressed = true;
            m_dragging = false;
            m_pressPos = e->globalPosition();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_pressed || m_refreshing)
            break;
        const QPointF delta = e->globalPosition() - m_pressPos;
        // A drag becomes a pull only past 8 px downward, more vertical than horizontal, and with
        // the list at its top; those 8 px are subtracted, so a 50 px drag pulls 42.
        if (!m_dragging && delta.y() > 8 && std::abs(delta.y()) > std::abs(delta.x()) && atTop())
            m_dragging = true;
        if (m_dragging) {
            setPull(delta.y() - 8);
            return true; // the drag is ours: no selection sweep in the list meanwhile
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A release that ends a pull is swallowed, so the list sees no click.
        if (m_pressed) {
            m_pressed = false;
            if (m_dragging) {
                m_dragging = false;
                release();
                return true;
            }
        }
        break;
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        const int dy = e->angleDelta().y();
        // Wheel events that do not pull go on to the list; a downward turn first shrinks a pending
        // pull by a quarter of its delta.
        if (m_refreshing || !atTop() || dy <= 0) {
            if (dy < 0 && m_pull > 0 && !m_refreshing)
                setPull(std::max<qreal>(0, m_pull + dy / 4.0));
            break;
        }
        // Scrolling further up at the top pulls; a pause in the wheel lets go.
        setPull(m_pull + dy / 4.0);
        // Each timer captures the pull it saw, so only the last one finds it unchanged after 250
        // ms and releases; a steady scroll keeps pulling.
        QTimer::singleShot(250, this, [this, pulled = m_pull] {
            if (!m_refreshing && !m_dragging && m_pull == pulled && m_pull > 0)
                release();
        });
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace tk
