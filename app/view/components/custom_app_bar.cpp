/*
 * Builds the 50 px top bar: a back button, an elided title and a diagnostics button in one row,
 * painted in its own colour or in the theme's. refresh retranslates the title and tooltips,
 * mirrors the back arrow for right-to-left layouts and repaints; it runs through AppTheme::follow
 * and after each setTitle. The buttons call static navigation helpers, so the back rule and the
 * diagnostics route can be used without a bar.
 */
#include "view/components/custom_app_bar.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QPainter>

CustomAppBar::CustomAppBar(const QString &title, const QColor &bgColor, QWidget *parent)
    : QWidget(parent), m_title(title), m_bgColor(bgColor)
{
    setObjectName(QStringLiteral("customAppBar"));
    setFixedHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_back = new tk::IconButton(QStringLiteral("arrow_back"), ColorResources::gold, 20, this);
    m_back->setObjectName(QStringLiteral("appBarBackButton"));
    m_back->setExtent(44);
    m_titleLabel = new tk::ElidedLabel(QString(), 1, this);
    m_titleLabel->setObjectName(QStringLiteral("appBarTitle"));
    look::setTextStyle(m_titleLabel, ColorResources::gold, 14, QFont::Bold);
    m_diagnostics = new tk::IconButton(QStringLiteral("terminal"), ColorResources::gold, 20, this);
    m_diagnostics->setObjectName(QStringLiteral("apiDiagnosticsButton"));
    m_diagnostics->setExtent(40);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tk::bidi::alongRow(this, 4, 0, 5, 0));
    row->setSpacing(0);
    row->addWidget(m_back);
    row->addWidget(m_titleLabel, 1);
    row->addWidget(m_diagnostics);

    connect(m_back, &QAbstractButton::clicked, this, &CustomAppBar::goBack);
    connect(m_diagnostics, &QAbstractButton::clicked, this, &CustomAppBar::openDiagnostics);
    AppTheme::follow(this, [this] { refresh(); });
}

void CustomAppBar::refresh()
{
    // m_title keeps the untranslated text, so each language change translates again from the
    // source string.
    m_titleLabel->setText(tk::tr(m_title));
    m_back->setToolTip(tk::tr("Back"));
    m_diagnostics->setToolTip(tk::tr("API Diagnostics (F12)"));
    // The icons say nothing to assistive technology; their tooltips do.
    m_back->setAccessibleName(m_back->toolTip());
    m_diagnostics->setAccessibleName(m_diagnostics->toolTip());
    // The arrow points the way back: to the right in a right-to-left layout.
    m_back->setIcon(layoutDirection() == Qt::RightToLeft ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back"));
    update(); // a bar without a colour of its own follows the theme
}

void CustomAppBar::setTitle(const QString &title)
{
    m_title = title;
    refresh();
}

QColor CustomAppBar::bgColor() const
{
    // An invalid colour, the constructor's default, means the theme's colour; setBgColor(QColor())
    // returns to it.
    return m_bgColor.isValid() ? m_bgColor : AppTheme::current().appBarBackground;
}

void CustomAppBar::setBgColor(const QColor &color)
{
    m_bgColor = color;
    update();
}

void CustomAppBar::goBack()
{
    auto &nav = tk::nav();
    const QString previous = nav.previous();
    // Example: when the previous route is the splash screen, the stack is replaced by the
    // dashboard, so back never lands on the splash.
    if (!previous.isEmpty() && previous != RouteHelper::splashScreen && nav.canPop())
        nav.back();
    else
        nav.offAll(RouteHelper::dashboardScreen);
}

void CustomAppBar::openDiagnostics()
{
    tk::nav().push(RouteHelper::apiLogsScreen);
}

void CustomAppBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole rect is filled; the children paint over it.
    p.fillRect(rect(), bgColor());
}
