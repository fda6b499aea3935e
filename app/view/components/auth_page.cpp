/*
 * Builds the shared parts of the authentication pages. AuthBackdrop paints the login picture over
 * a solid colour, and FormPanel paints the form's rounded, translucent card. The authpage helpers
 * assemble a page: buildPage creates a top bar with the back arrow and a scroll area whose column
 * holds the header from addHeader, followed by a centred FormPanel. It returns the back button,
 * header labels, column and panel layout so the caller can fill them; the header labels start
 * empty and the caller sets their text.
 */
#include "view/components/auth_page.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/picture.h"
#include "tk/translations.h"
#include "view/components/look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kPicture = QStringLiteral("assets/images/login.png");
}

AuthBackdrop::AuthBackdrop(const QColor &background, Fit fit, QWidget *parent)
    : QWidget(parent), m_background(background), m_fit(fit)
{
}

void AuthBackdrop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    const QSize source = tk::assetSize(kPicture);
    // When the asset reports no size, only the background colour is painted.
    if (source.isEmpty())
        return;
    // The scale follows the page's width, and Cover grows it until the height is filled as well.
    // For example, a 400 by 800 page and an 800 by 600 picture give 0.5 for width and 1.33 for
    // height; Cover takes 1.33, so the picture is drawn 1067 by 800 and its sides are cut off.
    qreal scale = qreal(width()) / source.width();
    if (m_fit == Fit::Cover)
        scale = std::max(scale, qreal(height()) / source.height());
    const QSizeF drawn(source.width() * scale, source.height() * scale);
    // The rect already has the picture's aspect ratio, so Fill only scales it. The x offset
    // centres the picture horizontally (negative when it is wider than the page), and y 0 pins it
    // to the top.
    tk::paintAsset(p, QRectF(QPointF((width() - drawn.width()) / 2, 0), drawn), kPicture, tk::BoxFit::Fill);
    // The fade is needed only when a width-fitted picture ends above the bottom of the page.
    if (m_fit == Fit::FitWidth && drawn.height() < height()) {
        // The picture's lower edge fades into the background instead of ending in a line.
        QLinearGradient fade(0, drawn.height() * 0.6, 0, drawn.height());
        fade.setColorAt(0, QColor(m_background.red(), m_background.green(), m_background.blue(), 0));
        fade.setColorAt(1, m_background);
        // The band covers the lower 40 % of the drawn picture. For 300 drawn, it runs from y 180
        // to 301; the extra pixel hides a seam left by rounding.
        p.fillRect(QRectF(0, drawn.height() * 0.6, width(), drawn.height() * 0.4 + 1), fade);
    }
}

void FormPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 18, 18);
    // Alpha 235 lets a little of the backdrop show through the panel.
    p.fillPath(path, QColor(0x16, 0x16, 0x16, 235));
    p.setPen(QPen(QColor(0x2E, 0x2E, 0x2E), 1));
    p.drawPath(path);
    p.save();
    // Clipping to the rounded path makes the 3 pixel gold strip follow the rounded top corners
    // instead of poking out past them.
    p.setClipPath(path);
    p.fillRect(QRectF(0, 0, width(), 3), ColorResources::gold);
    p.restore();
}

namespace authpage {

namespace {
// Keeps the arrow pointing the way back when the layout direction changes.
class BackArrow : public tk::IconButton {
public:
    explicit BackArrow(QWidget *parent) : tk::IconButton(QStringLiteral("arrow_back"), Qt::white, 22, parent)
    {
        setObjectName(QStringLiteral("backArrow"));
        setExtent(44);
        // The icon is matched to the current direction at construction, because a direction set
        // earlier sends no change event to this widget.
        follow();
        // The name and tooltip are set inside the AppTheme::follow callback, so tk::tr is asked
        // again each time that hook runs, not only once.
        AppTheme::follow(this, [this] {
            setAccessibleName(tk::tr("Back"));
            setToolTip(tk::tr("Back"));
        });
    }

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutDirectionChange)
            follow();
        // The event is always passed on so the base button still handles the direction change
        // itself.
        tk::IconButton::changeEvent(e);
    }

private:
    void follow()
    {
        setIcon(layoutDirection() == Qt::RightToLeft ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back"));
    }
};
} // namespace

QPushButton *linkButton(const QString &objectName, bool underline)
{
    auto *b = new QPushButton;
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont font;
    font.setWeight(QFont::DemiBold);
    font.setUnderline(underline);
    b->setFont(font);
    // Gold text switches to the secondary header colour on hover and on focus; the 2 pixel
    // vertical padding keeps the flat button close to its text.
    AppStyle::setLook(b, {.text = ColorResources::gold,
                          .box = {.padding = QMargins(0, 2, 0, 2)},
                          .hoverText = ColorResources::secondaryHeader,
                          .focusText = ColorResources::secondaryHeader});
    return b;
}

tk::IconButton *backArrow(QWidget *parent)
{
    return new BackArrow(parent);
}

Header addHeader(QVBoxLayout *column)
{
    column->addSpacing(72);
    // The logo is centred on its own; the title and subtitle span the column and centre their text
    // by alignment.
    column->addWidget(new tk::Picture(QStringLiteral("assets/images/app_logo.png"), QSize(68, 68)), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setAlignment(Qt::AlignCenter);
    // Plain text format keeps translated titles from being read as rich text markup.
    title->setTextFormat(Qt::PlainText);
    look::setTextStyle(title, Qt::white, 28, QFont::DemiBold);
    column->addWidget(title);
    column->addSpacing(4);
    auto *subtitle = new QLabel;
    subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setTextFormat(Qt::PlainText);
    look::setTextStyle(subtitle, Qt::white, 13);
    column->addWidget(subtitle);
    return {title, subtitle};
}

Page buildPage(QWidget *host, const QString &name, int panelWidth, const QMargins &panelMargins)
{
    // The layout is installed on `host` with no margins and no spacing, so the bar and scroll area
    // reach its edges.
    auto *pageColumn = new QVBoxLayout(host);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 0);
    // The arrow is created without a parent; adding it to the bar's layout, once that layout sits
    // on `host`, reparents it.
    tk::IconButton *back = backArrow();
    bar->addWidget(back);
    bar->addStretch(1);
    pageColumn->addLayout(bar);

    QScrollArea *scroll = look::transparentScrollArea(name + QStringLiteral("Scroll"));
    auto *content = new QWidget;
    scroll->setWidget(content);
    pageColumn->addWidget(scroll, 1);
    auto *column = new QVBoxLayout(content);
    // Bottom margin 36 leaves room below whatever the caller adds after the panel.
    column->setContentsMargins(24, 0, 24, 36);
    column->setSpacing(0);
    const Header header = addHeader(column);
    column->addSpacing(24);

    auto *panel = new FormPanel;
    panel->setObjectName(name + QStringLiteral("Panel"));
    // Only the maximum width is limited, so on narrow pages the panel shrinks with the column.
    panel->setMaximumWidth(panelWidth);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(panelMargins);
    // centeredRow puts the panel in a row of its own so it stays centred once it hits panelWidth.
    column->addLayout(look::centeredRow(panel));
    return {back, header, column, panelLayout};
}

} // namespace authpage
