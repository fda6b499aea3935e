/*
 * Sizes and paints RoundedButton. The constructor stores the untranslated source text and the
 * press action. The shown text is the translation of that source, set in the AppTheme::follow
 * callback and in setSourceText. Clicks reach the action through QAbstractButton::clicked.
 * Painting draws the fill, a hover or press wash, the focus ring and the label, elided when it
 * does not fit.
 */
#include "view/components/rounded_button.h"

#include "core/theme/app_theme.h"
#include "tk/bidi.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "view/components/look.h"

#include <QPainter>
#include <cmath>

RoundedButton::RoundedButton(const QString &text, std::function<void()> press, const QColor &color,
                             const QColor &textColor, qreal horizontalPadding, qreal verticalPadding, QWidget *parent)
    : QAbstractButton(parent), m_source(text), m_press(std::move(press)), m_color(color), m_textColor(textColor),
      m_hPad(horizontalPadding), m_vPad(verticalPadding)
{
    setObjectName(QStringLiteral("roundedButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(15, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action may be empty after setPress; a click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_press)
            m_press();
    });
    AppTheme::follow(this, [this] { setText(tk::tr(m_source)); });
}

void RoundedButton::setSourceText(const QString &text)
{
    m_source = text;
    setText(tk::tr(m_source));
    // The size hint depends on the text's width, so layouts must ask for it again.
    updateGeometry();
}

void RoundedButton::setColors(const QColor &color, const QColor &textColor)
{
    m_color = color;
    m_textColor = textColor;
    update();
}

QSize RoundedButton::sizeHint() const
{
    // A label 80 px wide, with padding 35 and 16 and a font 20 px high, gives 150 by 52. A short
    // label with small padding is held at the 64 by 40 floor.
    const QFontMetrics fm(font());
    // A button is at least 64 by 40 however small its padding, so it stays easy to hit.
    return {std::max(64, int(std::ceil(fm.horizontalAdvance(text()) + 2 * m_hPad))),
            std::max(40, int(std::ceil(fm.height() + 2 * m_vPad)))};
}

QSize RoundedButton::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // The button may shrink to an ellipsis plus at most 8 px on each side, but never below its
    // preferred height.
    return {int(std::ceil(fm.horizontalAdvance(QStringLiteral("…")) + 2 * std::min<qreal>(m_hPad, 8))),
            sizeHint().height()};
}

void RoundedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    // A disabled button keeps its colour at 40 % opacity.
    p.setBrush(isEnabled() ? m_color : look::withAlpha(m_color, 0.4));
    p.drawRoundedRect(r, 10, 10);
    // The ripple of the label's colour: a faint wash on hover, stronger while pressed.
    if (isDown() || underMouse()) {
        p.setBrush(look::withAlpha(m_textColor, isDown() ? 0.18 : 0.08));
        p.drawRoundedRect(r, 10, 10);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, r, 10, m_color);
    p.setPen(m_textColor);
    p.setFont(font());
    // The side inset is capped at a quarter of the width per side. At 100 px wide with padding 35,
    // the text gets 50 px and is elided to fit.
    const QRectF textArea = r.adjusted(std::min<qreal>(m_hPad, r.width() / 4), 0, -std::min<qreal>(m_hPad, r.width() / 4), 0);
    tk::bidi::drawText(p, textArea, Qt::AlignCenter, p.fontMetrics().elidedText(text(), Qt::ElideRight, int(textArea.width())));
}
