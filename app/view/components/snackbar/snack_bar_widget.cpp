/*
 * Draws a coloured snack bar that the user can drag sideways. Presses and moves set an offset
 * through setDrag, which shifts the widget, stores the offset as a property and fades the
 * painting. A release either animates the bar off one side and then asks the navigator to dismiss
 * it, or animates it back to zero. The m_settle animation drives the same setDrag, so pointer
 * drags and animation move the bar the same way.
 */
#include "view/components/snackbar/snack_bar_widget.h"

#include "tk/navigator.h"
#include "view/components/look.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

SnackBarWidget::SnackBarWidget(const QColor &background, qreal radius, QWidget *parent)
    : QFrame(parent), m_background(background), m_radius(radius)
{
    setCursor(Qt::OpenHandCursor);
    m_settle = new QVariantAnimation(this);
    m_settle->setDuration(200);
    m_settle->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setDrag(v.toReal()); });
}

QLabel *SnackBarWidget::addText(const QString &text, const QString &objectName, int pixelSize, QFont::Weight weight)
{
    // A QVBoxLayout the caller set beforehand is reused; one is made only when none is there.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    if (!layout)
        layout = new QVBoxLayout(this);
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText); // server texts are never markup
    label->setWordWrap(true);
    look::setTextStyle(label, Qt::white, pixelSize, weight);
    layout->addWidget(label);
    return label;
}

void SnackBarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Fainter the further it is dragged, so a swipe reads as throwing it away.
    const qreal fade = width() > 0 ? std::min(1.0, std::abs(m_offset) / width()) : 0.0;
    p.setOpacity(1.0 - 0.6 * fade);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is shifted 2 px down and the fill stops 2 px short of the bottom, so a dark soft
    // edge shows below the bar.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, 0), m_radius, m_radius);
    p.setBrush(m_background);
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), m_radius, m_radius);
}

void SnackBarWidget::setDrag(qreal offset)
{
    // The widget moves only by the change, so it keeps its place relative to wherever the
    // navigator put it.
    const int delta = int(offset - m_offset);
    m_offset = offset;
    // The navigator keeps the bar's place with this offset while it animates or re-lays out.
    setProperty("dragOffset", int(offset));
    move(x() + delta, y());
    update();
}

void SnackBarWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_settle->stop();
    m_dragging = true;
    // Subtracting the current offset lets a drag that starts mid-animation carry on without a
    // jump.
    m_pressX = event->globalPosition().x() - m_offset;
    setCursor(Qt::ClosedHandCursor);
}

void SnackBarWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        setDrag(event->globalPosition().x() - m_pressX);
}

void SnackBarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    m_settle->stop();
    m_settle->setStartValue(m_offset);
    if (std::abs(m_offset) > width() * dismissShare()) {
        // The target is 40 px past the width so the bar leaves the view completely. The
        // single-shot connection makes this animation's end dismiss the bar once; a later
        // snap-back does not.
        m_settle->setEndValue(m_offset > 0 ? qreal(width() + 40) : -qreal(width() + 40));
        connect(m_settle, &QVariantAnimation::finished, this, [this] { tk::nav().dismissSnackBar(this); },
                Qt::SingleShotConnection);
    } else {
        m_settle->setEndValue(0.0);
    }
    m_settle->start();
}
