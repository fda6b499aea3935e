/*
 * Draws a tappable counter card. The card paints its own rounded body with a shadow, a lighter
 * fill on hover or press, and a focus ring. The children are a coloured icon box with its icon,
 * the value label and the caption. The children ignore the mouse, so every click lands on the card
 * and runs `onTap`. setValue() and refresh() read the translation and the theme again each time,
 * so callers refresh after a language or theme change.
 */
#include "view/screens/home/overview_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A 50×50 rounded square filled with `color`, which the card sets once after making it.
class IconBox : public QWidget {
public:
    QColor color;
    IconBox() { setFixedSize(50, 50); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

OverviewCard::OverviewCard(const QString &t, const QString &i, const QColor &bg, const QString &v, const QColor &vc,
                           std::function<void()> tap, QWidget *parent)
    : TapButton(parent), title(t), icon(i), iconBgColor(bg), value(v), valueColor(vc), onTap(std::move(tap))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QMargins room = MyUtils::cardShadowRoom();
    // The body is 80 high, plus the shadow's room above and below, so the shadow is painted inside
    // the card's own rectangle. For example, room of 4 at the top and 8 at the bottom gives a
    // fixed height of 92.
    setFixedHeight(80 + room.top() + room.bottom());
    auto *row = new QHBoxLayout(this);
    // Content sits 15 inside the body, which itself sits inside the shadow room.
    row->setContentsMargins(room + QMargins(15, 15, 15, 15));
    row->setSpacing(12);
    auto *box = new IconBox;
    box->color = iconBgColor;
    m_iconBox = box;
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // The glyph takes the card colour so that it reads against the coloured box. refresh() applies
    // it again for the current theme.
    m_icon = new tk::IconLabel(icon, AppTheme::current().card, 26);
    boxLayout->addWidget(m_icon, 0, Qt::AlignCenter);
    row->addWidget(box);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    m_value = new QLabel;
    m_value->setObjectName(QStringLiteral("overviewCardValue"));
    m_value->setTextFormat(Qt::PlainText);
    look::setTextStyle(m_value, valueColor, 14, QFont::Medium);
    column->addWidget(m_value);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("overviewCardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);
    column->addStretch(1);
    row->addLayout(column, 1);
    // The children let the mouse through, so presses anywhere on the card reach the button.
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(m_value), static_cast<QWidget *>(m_title)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A card made without a callback has an empty std::function, so it is checked before the call.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap)
            onTap();
    });
    refresh();
}

void OverviewCard::setValue(const QString &v)
{
    value = v;
    refresh();
}

void OverviewCard::refresh()
{
    const QString caption = tk::tr(title);
    m_title->setText(caption);
    look::setTextStyle(m_title, look::withAlpha(AppTheme::current().bodyText, 0.7), 12);
    m_value->setText(value);
    m_icon->setColor(AppTheme::current().card);
    setText(caption);
    // The value is read before the caption, for example "12 Projects".
    setAccessibleName(value + QLatin1Char(' ') + caption);
    update();
}

void OverviewCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect().marginsRemoved(MyUtils::cardShadowRoom()));
    MyUtils::paintShadow(p, box, 12, MyUtils::getCardShadow(this));
    QColor fill = AppTheme::current().card;
    if (isDown() || underMouse())
        fill = fill.lighter(isDown() ? 130 : 115);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 12, 12);
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box, 12);
}
