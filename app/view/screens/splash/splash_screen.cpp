/*
 * Builds the splash page and, in its constructor, registers the API client, the localization
 * controller and the splash controller in the registry, each later one built from what was
 * registered or found before it. The page itself is a centred column of logo, gold letter-spaced
 * caption and ring spinner between two equal stretches. Once the page has drawn its first frame,
 * the splash controller is looked up again and told to move on to the next page, and the
 * destructor runs MyUtils::allScreensUtils.
 */
#include "view/screens/splash/splash_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/localization/localization_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "data/repo/splash/splash_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/widgets/picture.h"
#include "tk/widgets/spinners.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"

#include <QLabel>
#include <QVBoxLayout>

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    auto &r = tk::registry();
    auto *store = r.find<tk::SettingsStore>();
    // The client is built on the settings store found in the registry, the same store the
    // localization controller gets below.
    r.put(new ApiClient(store));
    MyUtils::splashScreenUtils();
    auto *localization = r.put(new LocalizationController(store));
    // The splash controller takes the repo found in the registry and the localization controller
    // registered just above.
    r.put(new SplashController(r.find<SplashRepo>(), localization));

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *logo = new tk::Picture(QStringLiteral("assets/images/app_logo.png"), QSize(92, 92));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto *suite = new QLabel(QStringLiteral("WORKSPACE ENTERPRISE SUITE"));
    suite->setObjectName(QStringLiteral("splashSuite"));
    QFont font = AppTheme::font(12, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    suite->setFont(font);
    look::setTextColor(suite, ColorResources::gold);
    layout->addWidget(suite, 0, Qt::AlignHCenter);
    layout->addSpacing(28);
    layout->addWidget(new tk::RingSpinner(ColorResources::gold, 24, 2.2), 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The screen reads nothing of the controller; it only waits for it to route on, from its
    // first drawn frame (the request and the language table are no part of that frame).
    tk::afterFirstPaint(this, [] {
        // The controller is looked up at paint time, not captured, so if it is no longer in the
        // registry by then nothing routes on.
        if (auto *splash = tk::registry().find<SplashController>())
            splash->gotoNextPage();
    });
}

SplashScreen::~SplashScreen()
{
    MyUtils::allScreensUtils();
}
