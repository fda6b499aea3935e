/*
 * Slides a panel in from the start edge over a dim layer that covers the given area. One progress
 * value, 0 for hidden and 1 for fully shown, drives both the panel's offset and the dim layer's
 * alpha. Open and close animate that value over 250 ms, while dismiss sets it to 0 at once. The
 * drawer hides itself when a close's slide ends, and while open it keeps Tab inside the panel.
 */
#include "view/screens/hub/hub_drawer.h"

#include "core/theme/app_theme.h"
#include "tk/focus_scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace hub {

namespace {

// The panel in the drawer colour, with a hairline along its inner edge.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::current().drawerBackground);
        // The hairline goes on the edge that faces the screen: the last column left to right, the
        // first right to left.
        const int edge = layoutDirection() == Qt::RightToLeft ? 0 : width() - 1;
        p.fillRect(QRect(edge, 0, 1, height()), QColor(0xD4, 0xAF, 0x37, 40));
    }
};

} // namespace

Drawer::Drawer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hubDrawer"));
    m_panel = new Panel(this);
    m_panel->setObjectName(QStringLiteral("hubDrawerPanel"));
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(250);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setProgress(v.toReal()); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });
    hide();
}

int Drawer::panelWidth() const
{
    // The panel always leaves 56 pixels of dimmed screen and is at most 304 wide: a 400-wide
    // drawer gives 304, a 300-wide one 244, and 56 or narrower gives 0.
    return std::max(0, std::min(304, width() - 56));
}

void Drawer::place(const QRect &area)
{
    setGeometry(area);
    // Applies the current progress again so the panel follows the new size, for example staying
    // fully shown at a new width.
    setProgress(m_progress);
}

void Drawer::setProgress(qreal progress)
{
    m_progress = progress;
    const int w = panelWidth();
    const int shown = int(w * progress);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // With w 304 and progress 0.5, shown is 152 and the panel's x is -152 left to right, so half
    // of it is on screen.
    m_panel->setGeometry(rtl ? width() - shown : shown - w, 0, w, height());
    update();
}

void Drawer::open()
{
    if (m_open)
        return;
    m_open = true;
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(1.0);
    m_slide->start();
    m_panel->setFocus(Qt::OtherFocusReason);
}

void Drawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_slide->stop();
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(0.0);
    m_slide->start();
}

void Drawer::dismiss()
{
    m_open = false;
    m_slide->stop();
    setProgress(0);
    hide();
}

void Drawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, int(138 * m_progress)));
}

// While it is open the drawer keeps Tab and Shift+Tab among its own controls, as a dialog does.
bool Drawer::focusNextPrevChild(bool next)
{
    if (m_open)
        return tk::focusNextInside(m_panel, next);
    return QWidget::focusNextPrevChild(next);
}

void Drawer::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

} // namespace hub
