/*
 * Draws an action button that floats over a page: a pill with an icon and label, or a round
 * icon-only button when the label is empty. placeIn() reparents it and filters the page's resize
 * and direction events so place() keeps it in the bottom end corner. One animation moves m_hidden
 * between 0 and 1. Each tick sets a lazily made opacity effect and shifts the button down through
 * place(). Presses reach the callback through clicked.
 */
#include "view/components/custom_fab.h"

#include "core/theme/app_theme.h"
#include "tk/bidi.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

namespace {
constexpr int kHeight = 48;
constexpr int kRoundSize = 56;
constexpr int kMargin = 16;
} // namespace

CustomFAB::CustomFAB(const QString &label, const QString &icon, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("customFab"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setFont(AppTheme::font(14, QFont::DemiBold));
    // The size follows the label (sizeHint), wherever and whenever it is set; no fixed height
    // taken at construction may outlive a label given later.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Runs on clicked, so activation from the keyboard counts as well as the mouse; a null
    // callback is skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    // Each tick stores the progress, creates the opacity effect on first use and re-places the
    // button: at 0.25 it shows at 0.75 opacity, half its height lower.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hidden = v.toReal();
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacity);
        }
        m_opacity->setOpacity(1.0 - m_hidden);
        place();
    });
    AppTheme::follow(this, [this] { update(); });
}

void CustomFAB::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
    // The size follows the text, so a new label resizes the button and anchors it again at once.
    resize(sizeHint());
    place();
}

void CustomFAB::setIconName(const QString &icon)
{
    m_icon = icon;
    update();
}

void CustomFAB::setColors(const QColor &background, const QColor &foreground)
{
    m_background = background;
    // An invalid foreground falls back to white; an invalid background is kept and read as the
    // primary colour at paint time.
    m_foreground = foreground.isValid() ? foreground : QColor(Qt::white);
    update();
}

QSize CustomFAB::sizeHint() const
{
    // An empty label gives a 56 by 56 round button. Otherwise the width is 16 padding, a 24 icon,
    // an 8 gap, the text and 24 end padding, so a 60-wide label makes 132 by 48.
    if (text().isEmpty())
        return {kRoundSize, kRoundSize};
    const QFontMetrics fm(font());
    return {16 + 24 + 8 + fm.horizontalAdvance(text()) + 24, kHeight};
}

void CustomFAB::placeIn(QWidget *page)
{
    // Stops filtering the previous page so its resizes no longer move the button; setParent hides
    // a widget, hence show() and raise() afterwards.
    if (m_page)
        m_page->removeEventFilter(this);
    m_page = page;
    setParent(page);
    page->installEventFilter(this);
    resize(sizeHint());
    place();
    show();
    raise();
}

void CustomFAB::place()
{
    if (!m_page)
        return;
    const QSize s = sizeHint();
    const bool rtl = m_page->layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? kMargin : m_page->width() - kMargin - s.width();
    // Slides down by up to twice its height: on an 800-high page a 48-high button sits at y 736
    // when shown and at 832, past the bottom edge, when hidden.
    const int y = m_page->height() - kMargin - s.height() + int(m_hidden * 2 * s.height());
    setGeometry(x, y, s.width(), s.height());
    raise();
}

void CustomFAB::setShown(bool shown)
{
    // A repeated request is ignored. Otherwise the animation restarts from the current m_hidden,
    // so reversing midway turns back from where the button is.
    if (shown == m_shown)
        return;
    m_shown = shown;
    setEnabled(shown); // a button on its way out takes no presses
    m_animation->stop();
    m_animation->setStartValue(m_hidden);
    m_animation->setEndValue(shown ? 0.0 : 1.0);
    m_animation->start();
}

bool CustomFAB::eventFilter(QObject *watched, QEvent *event)
{
    // Re-anchors on the page's resize or direction change and passes every event on unconsumed.
    if (watched == m_page && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    return QAbstractButton::eventFilter(watched, event);
}

void CustomFAB::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insets 1 at the sides and top and 2 at the bottom, leaving room for the shadow drawn 1
    // lower. The radius is capped at 30: a 48-high button gives a 45-high rect and radius 22.5, a
    // full pill.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -2);
    MyUtils::paintShadow(p, r, r.height() / 2, {QColor(0, 0, 0, 90), 0, 2, QPointF(0, 1)});
    p.setPen(Qt::NoPen);
    p.setBrush(m_background.isValid() ? m_background : AppTheme::current().primary);
    p.drawRoundedRect(r, std::min<qreal>(30, r.height() / 2), std::min<qreal>(30, r.height() / 2));
    // Hover lays the foreground over the fill at 10% alpha, a press at 20%.
    if (isDown() || underMouse()) {
        p.setBrush(look::withAlpha(m_foreground, isDown() ? 0.2 : 0.1));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    if (tk::showsFocusRing(this)) {
        tk::paintFocusRing(p, r, std::min<qreal>(30, r.height() / 2),
                           m_background.isValid() ? m_background : AppTheme::current().primary);
        p.setPen(Qt::NoPen);
    }
    if (text().isEmpty()) {
        tk::icons::paint(p, QRectF(r.center().x() - 13, r.center().y() - 13, 26, 26), m_icon, m_foreground);
        return;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The icon sits 16 in from the start edge, mirrored for right-to-left. The text runs from 8
    // past the icon to 20 before the end and is elided when too long.
    const QRectF icon(rtl ? r.right() - 16 - 24 : r.left() + 16, r.center().y() - 12, 24, 24);
    tk::icons::paint(p, icon, m_icon, m_foreground);
    p.setPen(m_foreground);
    p.setFont(font());
    const QRectF textArea = rtl ? QRectF(r.left() + 20, r.top(), icon.left() - 8 - r.left() - 20, r.height())
                                : QRectF(icon.right() + 8, r.top(), r.right() - 20 - icon.right() - 8, r.height());
    tk::bidi::drawText(p, textArea, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft),
               p.fontMetrics().elidedText(text(), Qt::ElideRight, int(textArea.width()) + 1));
}
