/*
 * Draws the counter's rounded buttons itself, filled or outlined, with an optional icon before an
 * elided label. setBusy swaps the label for a centred DotsSpinner child and disables the button,
 * and resizeEvent keeps the spinner centred. paintEvent layers the background, a hover or press
 * tint, the focus ring and finally the icon and label, mirrored for right-to-left layouts.
 */
#include "view/screens/pos/pos_button.h"

#include "core/theme/app_theme.h"
#include "tk/bidi.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/spinners.h"
#include "view/components/look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace pos {

namespace {
constexpr int kIcon = 18;
constexpr int kIconGap = 8;
constexpr qreal kRadius = 10;
} // namespace

PosButton::PosButton(const QString &objectName, const QString &label, const QString &icon, const QColor &color,
                     const QColor &textColor, Look look, int height, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_color(color), m_textColor(textColor), m_look(look), m_height(height)
{
    setObjectName(objectName);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(14, QFont::Bold));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spinner = new tk::DotsSpinner(Qt::white, 30, 1400, this);
    m_spinner->setObjectName(objectName + QStringLiteral("Spinner"));
    m_spinner->hide();
}

void PosButton::setBusy(bool busy)
{
    // Repeating the current busy state changes nothing and skips the repaint.
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Disabling the button is what stops presses while it is busy.
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    update();
}

QSize PosButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The label width, the icon and its gap, and 40 pixels of padding.
    return {fm.horizontalAdvance(text()) + (m_icon.isEmpty() ? 0 : kIcon + kIconGap) + 40, m_height};
}

QSize PosButton::minimumSizeHint() const
{
    // At the minimum size there is room for the icon plus padding, and the label is elided.
    return {kIcon + 24, m_height};
}

void PosButton::resizeEvent(QResizeEvent *)
{
    const QSize s = m_spinner->sizeHint();
    // The spinner keeps its preferred size and is centred in the button on every resize.
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void PosButton::keyPressEvent(QKeyEvent *event)
{
    // A held Enter key that auto-repeats does not reach this branch, so it clicks only once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        if (isEnabled())
            click();
        // The key is accepted even when the button is disabled, so Enter on a busy button is not
        // passed on to the parent.
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PosButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1.2-pixel outline stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool filled = m_look == Look::Filled;
    // A busy button keeps its colour: it is working, not unavailable.
    const qreal alpha = isEnabled() || m_busy ? 1.0 : 0.45;
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(look::withAlpha(m_color, alpha));
    } else {
        p.setPen(QPen(look::withAlpha(m_color, alpha), 1.2));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRoundedRect(box, kRadius, kRadius);
    if (isEnabled() && (isDown() || underMouse())) {
        p.setPen(Qt::NoPen);
        // A stronger tint marks a press (0.18) than a hover (0.08).
        p.setBrush(look::withAlpha(filled ? m_textColor : m_color, isDown() ? 0.18 : 0.08));
        p.drawRoundedRect(box, kRadius, kRadius);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box, kRadius, filled ? m_color : QColor());
    // A busy button draws no icon or label; the spinner child takes their place.
    if (m_busy)
        return;
    const QColor ink = look::withAlpha(filled ? m_textColor : m_color, alpha);
    const QFontMetrics fm(font());
    const int iconRoom = m_icon.isEmpty() ? 0 : kIcon + kIconGap;
    // The label is elided to the width left after 24 pixels of padding and the icon room.
    const QString label = fm.elidedText(text(), Qt::ElideRight, std::max(0, width() - 24 - iconRoom));
    const int labelWidth = fm.horizontalAdvance(label);
    // The icon stands before the label: on its left left to right, on its right right to left.
    const int left = (width() - iconRoom - labelWidth) / 2;
    // visualRect mirrors each rectangle in right-to-left layouts, for example an icon at x 47
    // moves to x 135 in a 200-wide button.
    const auto place = [this](const QRect &r) { return QStyle::visualRect(layoutDirection(), rect(), r); };
    if (!m_icon.isEmpty())
        tk::icons::paint(p, QRectF(place(QRect(left, (height() - kIcon) / 2, kIcon, kIcon))), m_icon, ink);
    p.setPen(ink);
    p.setFont(font());
    tk::bidi::drawText(p, place(QRect(left + iconRoom, 0, labelWidth + 1, height())), Qt::AlignCenter, label);
}

} // namespace pos
