/*
 * Makes a scroll area a Tab stop only while its content overflows and holds no visible, enabled
 * control that takes Tab, and draws a focus ring over the area's edge while it shows focus. A
 * ScrollFocus object, a child of the area, filters events from the area, its viewport and its
 * current content widget. It also listens to both scroll bars' range changes. Each of these
 * triggers runs decide(), which re-attaches the filter to whatever content the area holds now,
 * recomputes the focus policy and refreshes the ring. The EdgeRing is a mouse-transparent child
 * that is resized to the area and raised above it whenever it is shown.
 */
#include "tk/widgets/scroll_focus.h"

#include "tk/widgets/focus_ring.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace tk {

namespace {

// Marks an area that already has a ScrollFocus, so a second followScrollFocus call adds no second
// filter or ring.
constexpr const char *kFollowed = "nvxScrollFocus";

// The ring over the area's edge, above what the area shows; the pointer goes through it.
class EdgeRing : public QWidget {
public:
    explicit EdgeRing(QScrollArea *area) : QWidget(area), m_area(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt fills no background for this widget, so only the ring's strokes cover the area
        // beneath it.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // Starts hidden; after that, showRing() alone sets its visibility.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFocusRing(p, rect(), 6);
    }

private:
    QScrollArea *m_area;
};

class ScrollFocus : public QObject {
public:
    explicit ScrollFocus(QScrollArea *area) : QObject(area), m_area(area), m_ring(new EdgeRing(area))
    {
        // The area reports focus, resize and its own child changes; the viewport reports the
        // content being added or replaced.
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            connect(bar, &QScrollBar::rangeChanged, this, [this] { decide(); });
        watchContent();
        decide();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus events from the content also reach this filter; only the area's own focus
            // changes move the ring.
            if (watched == m_area)
                showRing();
            break;
        case QEvent::Resize:
            if (watched == m_area)
                m_ring->setGeometry(m_area->rect());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // A new content is the area's only once setWidget() has returned.
            if (watched == m_area->viewport())
                QMetaObject::invokeMethod(this, [this] { decide(); }, Qt::QueuedConnection);
            else
                decide();
            break;
        // A layout request or show on the content can mean controls were added, hidden or shown,
        // so the policy is recomputed.
        case QEvent::LayoutRequest:
        case QEvent::Show:
            decide();
            break;
        default:
            break;
        }
        // Never consumes an event; every watched widget still gets everything.
        return false;
    }

private:
    void watchContent()
    {
        QWidget *content = m_area->widget();
        if (content == m_content)
            return;
        if (m_content)
            m_content->removeEventFilter(this);
        // m_content is a QPointer, so content deleted elsewhere reads as null and its filter is
        // not removed twice.
        m_content = content;
        if (content)
            content->installEventFilter(this);
    }

    bool holdsControl() const
    {
        if (!m_content)
            return false;
        // findChildren searches at any depth, so a control nested inside containers still counts.
        const QList<QWidget *> children = m_content->findChildren<QWidget *>();
        for (const QWidget *w : children)
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->isHidden() && w->isEnabled())
                return true;
        // With no such child, content that itself takes Tab counts as the control.
        return (m_content->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    }

    void decide()
    {
        watchContent();
        // A maximum above 0 means the content is larger on that axis. For example, content 600 px
        // tall in a 400 px viewport gives a vertical maximum of 200.
        const bool scrolls =
            m_area->verticalScrollBar()->maximum() > 0 || m_area->horizontalScrollBar()->maximum() > 0;
        // StrongFocus lets Tab and click focus the area; otherwise the area gives up focus
        // entirely.
        const Qt::FocusPolicy policy = scrolls && !holdsControl() ? Qt::StrongFocus : Qt::NoFocus;
        if (m_area->focusPolicy() != policy)
            m_area->setFocusPolicy(policy);
        showRing();
    }

    void showRing()
    {
        const bool shown = showsFocusRing(m_area);
        if (shown) {
            // The area may have gained children since the ring was last raised, so it is re-sized
            // and raised again before being shown.
            m_ring->setGeometry(m_area->rect());
            m_ring->raise();
        }
        m_ring->setVisible(shown);
    }

    QScrollArea *m_area;
    EdgeRing *m_ring;
    QPointer<QWidget> m_content;
};

} // namespace

void followScrollFocus(QScrollArea *area)
{
    // Skips null areas, areas already followed, and areas whose policy was NoFocus when this was
    // called.
    if (!area || area->property(kFollowed).toBool() || area->focusPolicy() == Qt::NoFocus)
        return;
    area->setProperty(kFollowed, true);
    // The area owns the object as its QObject parent, so both are deleted together.
    new ScrollFocus(area);
}

} // namespace tk
