/*
 * Shows the three introduction pages in a pager with page dots and one footer button, then records
 * that onboarding is done and moves to the login route. The pager's pageChanged signal updates
 * currentPage and calls refresh, which moves the dots and switches the footer between "Next" and,
 * on the last page, "Get Started"; tapping a dot animates the pager to that page. Pressing the
 * footer advances one page, or on the last page writes the onboarding flag and calls offAll with
 * the login route.
 */
#include "view/screens/onboard/on_board_intro_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/curves.h"
#include "tk/widgets/page_view.h"
#include "tk/widgets/picture.h"
#include "view/components/look.h"
#include "view/components/rounded_button.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
struct IntroPage {
    const char *picture;
    const char *title;
    const char *body;
};

// The constructor adds pages for indices 0 to 2, one per entry here.
const IntroPage kPages[] = {
    {"assets/images/onboarding_1.png", "Welcome to NORVEX Workspace!",
     "Unified enterprise platform connecting CRM, Projects, Billing, Inventory & Point of Sale across all your devices."},
    {"assets/images/onboarding_2.png", "Role-Adaptive Command Hub",
     "Automatically adapts for Executives, Managers, Cashiers, Field Staff, and Customer Portals with precision access."},
    {"assets/images/onboarding_3.png", "VYN Brain AI Copilot",
     "Query live stock, overdue invoices, shift rosters, and party khata balances in natural language."},
};

// `w` in the middle, as wide as its maximum width allows (an alignment would pin it to its
// size hint, and a wrapping text would lose its lines).
QHBoxLayout *centred(QWidget *w)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Stretch factors 1, 100 and 1 give the widget nearly all the row's width, up to its maximum,
    // with any space left over split evenly on both sides.
    row->addWidget(w, 100);
    row->addStretch(1);
    return row;
}

QWidget *buildPage(const IntroPage &p, int index)
{
    auto *page = new QWidget;
    // Pages are numbered from 1, so index 0 is "onboardPage1".
    page->setObjectName(QStringLiteral("onboardPage%1").arg(index + 1));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 8, 32, 8);
    // The stretches above and below centre the picture and texts vertically in the page.
    layout->addStretch(1);
    layout->addWidget(new tk::Picture(QString::fromLatin1(p.picture), QSize(320, 180)), 0, Qt::AlignHCenter);
    layout->addSpacing(28);
    auto *title = new QLabel(QString::fromUtf8(p.title));
    title->setObjectName(QStringLiteral("onboardTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    look::setTextStyle(title, ColorResources::gold, 20, QFont::DemiBold);
    layout->addWidget(title);
    layout->addSpacing(12);
    auto *body = new QLabel(QString::fromUtf8(p.body));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    // Capped at 560 pixels and centred through centred, so lines stay short on wide windows.
    body->setMaximumWidth(560);
    look::setTextStyle(body, QColor(0xCC, 0xCC, 0xCC), 14);
    layout->addLayout(centred(body));
    layout->addStretch(1);
    return page;
}
} // namespace

OnBoardIntroScreen::OnBoardIntroScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onboardScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 28, 24, 28);

    auto *brand = new QHBoxLayout;
    brand->addStretch(1);
    brand->addWidget(new tk::Picture(QStringLiteral("assets/images/app_logo.png"), QSize(32, 32)));
    brand->addSpacing(10);
    auto *name = new QLabel(QStringLiteral("NORVEX WORKSPACE"));
    QFont font = AppTheme::font(13, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    name->setFont(font);
    look::setTextColor(name, ColorResources::gold);
    brand->addWidget(name);
    brand->addStretch(1);
    layout->addLayout(brand);

    pagerKey = new tk::PageView;
    pagerKey->setObjectName(QStringLiteral("onboardPager"));
    // Page changes animate over 350 milliseconds with the named curve.
    pagerKey->setAnimation(350, tk::curves::fastLinearToSlowEaseIn());
    for (int i = 0; i < 3; ++i)
        pagerKey->addPage(buildPage(kPages[i], i));
    layout->addWidget(pagerKey, 1);

    m_dots = new tk::PageDots(pagerKey->pageCount());
    m_dots->setObjectName(QStringLiteral("onboardDots"));
    m_dots->setColors(ColorResources::gold, QColor(0x44, 0x44, 0x44));
    m_dots->setDotSize(10, 20, 5, 6);
    layout->addWidget(m_dots, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    m_footer = new RoundedButton(QStringLiteral("Next"), [this] { onFooterPressed(); }, ColorResources::gold, Qt::black);
    m_footer->setObjectName(QStringLiteral("onboardFooterButton"));
    // Capped at 480 pixels and centred the same way as the body text.
    m_footer->setMaximumWidth(480);
    layout->addLayout(centred(m_footer));

    connect(pagerKey, &tk::PageView::pageChanged, this, [this](int index) {
        // The member follows the pager, so refresh always reflects the page on screen.
        currentPage = index;
        refresh();
    });
    connect(m_dots, &tk::PageDots::dotTapped, pagerKey, &tk::PageView::animateToPage);
    // A rebuild request reruns refresh, so the footer's accessible name is translated again.
    connect(&tk::nav(), &tk::Navigator::rebuildRequested, this, &OnBoardIntroScreen::refresh);
    refresh();
    // Focus waits for the first frame; the footer then holds the keyboard focus.
    tk::afterFirstFrame(this, [this] { m_footer->setFocus(Qt::OtherFocusReason); });
}

void OnBoardIntroScreen::refresh()
{
    m_dots->setCurrent(currentPage);
    // True only on the final page: with three pages, at index 2.
    const bool last = pagerKey && currentPage + 1 == pagerKey->pageCount();
    m_footer->setSourceText(last ? QStringLiteral("Get Started") : QStringLiteral("Next"));
    // The accessible name is the translated source text, set after the source text changes.
    m_footer->setAccessibleName(tk::tr(m_footer->sourceText()));
}

void OnBoardIntroScreen::onFooterPressed()
{
    // Reads the pager's own current page, not the member, to choose between finishing and
    // advancing.
    if (pagerKey->currentPage() + 1 == pagerKey->pageCount()) {
        auto *api = tk::registry().find<ApiClient>();
        // Whether the write succeeded or not, the onboarding is over for this run.
        if (api && api->sharedPreferences)
            api->sharedPreferences->setBool(SettingsKeys::onboardKey, true);
        tk::nav().offAll(QStringLiteral("/login_screen"));
    } else {
        pagerKey->nextPage();
    }
}
