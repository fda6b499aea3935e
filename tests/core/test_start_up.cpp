// Start-up: the services registered, the root view, what is left for after the first frame, F12,
// the layout direction, and a settings store that cannot be opened.

#include "core/di_service/get_di.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "data/repo/splash/splash_repo.h"
#include "data/services/api_client.h"
#include "data/services/permission_service.h"
#include "my_app.h"
#include "norvex/app_host.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include "support/test_support.h"
#include "tk/assets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using testing::FakeHost;

class StartUpTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    FakeHost host;

private slots:
    // Runs first: the process-wide store is opened once, so the failing case needs its own
    // process; it is checked by the host's real-program tests. Here the happy road.
    void initTestCase()
    {
        qputenv("NORVEX_SETTINGS_FILE", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        QCoro::waitFor(app::main(&host));
        QVERIFY(host.root);
        QCOMPARE(host.exitCode, -1);
    }

    void theStartUpServicesAreRegistered()
    {
        auto &r = tk::registry();
        QVERIFY(r.isRegistered<tk::SettingsStore>());
        QVERIFY(r.isRegistered<ApiClient>());
        QVERIFY(r.isRegistered<PermissionService>());
        QVERIFY(r.isRegistered<LocalizationController>());
        QVERIFY(r.isRegistered<SplashRepo>());
        QVERIFY(r.isRegistered<SplashController>());
        QVERIFY(r.isRegistered<ThemeController>());
        // Registering the client again from a screen keeps the one of the start-up.
        ApiClient *kept = r.find<ApiClient>();
        QCOMPARE(r.put(new ApiClient(r.find<tk::SettingsStore>())), kept);
        QVERIFY(!r.remove<ApiClient>()); // permanent
    }

    void noTextIsTranslatedBeforeALanguageIsLoaded()
    {
        QCOMPARE(tk::Translations::instance().localeKeys(), QStringList{QStringLiteral("en_US")});
        QCOMPARE(tk::tr("Sign In"), QStringLiteral("Sign In"));
    }

    void f12OpensTheDiagnosticsOncePerPress()
    {
        tk::RouteTable routes;
        for (const QString name : {"/home", "/api_logs_screen"})
            routes.insert(name, [name](const QVariant &) { return new QLabel(name); });
        tk::nav().setRoutes(routes);
        tk::nav().offAll(QStringLiteral("/home"));
        QWidget *page = tk::nav().currentPage();
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(page, &repeat);
        QCOMPARE(tk::nav().current(), QStringLiteral("/home"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
        QApplication::sendEvent(page, &release);
        QCOMPARE(tk::nav().current(), QStringLiteral("/home"));
        QTest::keyPress(page, Qt::Key_F12);
        QCOMPARE(tk::nav().stack(), (QStringList{"/home", "/api_logs_screen"}));
        QTest::keyPress(tk::nav().currentPage(), Qt::Key_F12);
        QCOMPARE(tk::nav().stack(), (QStringList{"/home", "/api_logs_screen"}));
    }

    void arabicLaysPagesOutRightToLeft()
    {
        auto *localization = tk::registry().find<LocalizationController>();
        localization->setLanguage({QStringLiteral("ar"), QStringLiteral("US")});
        QCOMPARE(qApp->layoutDirection(), Qt::RightToLeft);
        localization->setLanguage({QStringLiteral("fr"), QStringLiteral("US")});
        QCOMPARE(qApp->layoutDirection(), Qt::LeftToRight);
    }

    void aThemeChangeRebuildsEveryPage()
    {
        int rebuilds = 0;
        auto connection = connect(&tk::nav(), &tk::Navigator::rebuildRequested, this, [&rebuilds] { ++rebuilds; });
        tk::registry().find<ThemeController>()->changeTheme();
        QCOMPARE(rebuilds, 1);
        disconnect(connection);
    }

    // Before the root view's first frame only the text faces it draws are registered; the
    // others follow just after that frame. Nothing before it draws the root view; a plain page
    // stands in for the splash screen, which would route on once drawn.
    void theFacesTheFirstFrameDoesNotDrawFollowIt()
    {
        // The faces come from the fetched font files, where the build has them.
        const bool faces = QFile::exists(tk::Assets::path(QStringLiteral("assets/fonts/Montserrat_700Bold.ttf")));
        if (faces) {
            QVERIFY(QFontDatabase::styles(QStringLiteral("Montserrat")).contains(QStringLiteral("SemiBold")));
            QVERIFY(!QFontDatabase::styles(QStringLiteral("Montserrat")).contains(QStringLiteral("Bold")));
        }

        tk::RouteTable routes;
        routes.insert(QStringLiteral("/plain"), [](const QVariant &) { return new QLabel(QStringLiteral("plain")); });
        tk::nav().setRoutes(routes);
        tk::nav().offAll(QStringLiteral("/plain"));
        host.root->resize(400, 300);
        host.root->show();
        if (faces)
            for (const char *style : {"Light", "Regular", "Medium", "SemiBold", "Bold"})
                QTRY_VERIFY2(QFontDatabase::styles(QStringLiteral("Montserrat")).contains(QLatin1String(style)), style);
        host.root->hide();
    }
};

QTEST_MAIN(StartUpTest)
#include "test_start_up.moc"
