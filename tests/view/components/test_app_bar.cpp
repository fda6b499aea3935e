// The app bar's back rule and its diagnostics button.

#include "support/test_support.h"
#include "tk/navigator.h"
#include "view/components/custom_app_bar.h"

#include "tk/translations.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The routes every test can open. The splash screen is among them so the back rule can be checked
// against it, and the logs route is where the diagnostics button leads.
const QStringList kRoutes{"/splash_screen", "/login_screen", "/dashboard_screen", "/ticket_screen",
                          "/ticket_details_screen", "/api_logs_screen"};

// Every route is a page with the app bar, as the list and detail screens have it.
void barRoutes()
{
    tk::RouteTable table;
    for (const QString &name : kRoutes)
        table.insert(name, [name](const QVariant &) {
            auto *page = new QWidget;
            page->setObjectName(name);
            auto *layout = new QVBoxLayout(page);
            // The bar is the only content above a stretch, so the tests can find its buttons by
            // object name under whichever page is current.
            layout->addWidget(new CustomAppBar(name));
            layout->addStretch(1);
            return page;
        });
    // Routes must be set before offAll() or push(), so each test calls this right after making its
    // World.
    tk::nav().setRoutes(table);
}

QAbstractButton *button(const char *name)
{
    // Searches only the current page's children. A click therefore reaches the bar of the top
    // page, never one still on the stack beneath it.
    return tk::nav().currentPage()->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

} // namespace

class AppBarTest : public QObject {
    Q_OBJECT
private slots:
    void backRule_data()
    {
        QTest::addColumn<QStringList>("opened");  // the first replaces the stack, the rest are pushed
        QTest::addColumn<QStringList>("expected");
        // Trace: the dashboard replaces the stack, the ticket screen is pushed, and back pops it
        // to leave just the dashboard.
        QTest::newRow("pushed from the hub goes back to it")
            << QStringList{"/dashboard_screen", "/ticket_screen"} << QStringList{"/dashboard_screen"};
        QTest::newRow("two levels down goes back one")
            << QStringList{"/dashboard_screen", "/ticket_screen", "/ticket_details_screen"}
            << QStringList{"/dashboard_screen", "/ticket_screen"};
        // With one entry there is nothing to pop, so back opens the hub instead.
        QTest::newRow("a screen that replaced the stack opens the hub")
            << QStringList{"/ticket_screen"} << QStringList{"/dashboard_screen"};
        // The splash screen under the ticket screen is not returned to: the expected stack holds
        // only the dashboard, not the splash screen.
        QTest::newRow("never back to the splash screen")
            << QStringList{"/splash_screen", "/ticket_screen"} << QStringList{"/dashboard_screen"};
    }

    void backRule()
    {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, expected);
        testing::World world;
        barRoutes();
        // Gives the view a size before any page is shown, so the bar's buttons are laid out when
        // clicked.
        tk::nav().view()->resize(800, 600);
        tk::nav().offAll(opened.first());
        for (const QString &route : opened.mid(1))
            tk::nav().push(route);
        QTest::mouseClick(button("appBarBackButton"), Qt::LeftButton);
        // stack() lists the routes bottom first, so the whole history is compared, not just the
        // current page.
        QCOMPARE(tk::nav().stack(), expected);
    }

    void diagnosticsButtonOpensTheCallLogOnce()
    {
        testing::World world;
        barRoutes();
        tk::nav().offAll(QStringLiteral("/dashboard_screen"));
        tk::nav().push(QStringLiteral("/ticket_screen"));
        QAbstractButton *diagnostics = button("apiDiagnosticsButton");
        QCOMPARE(diagnostics->toolTip(), QStringLiteral("API Diagnostics (F12)"));
        QTest::mouseClick(diagnostics, Qt::LeftButton);
        QCOMPARE(tk::nav().current(), QStringLiteral("/api_logs_screen"));
        // A second click, now from the logs page's own bar, leaves the stack unchanged: the logs
        // screen is not pushed on top of itself.
        QTest::mouseClick(button("apiDiagnosticsButton"), Qt::LeftButton);
        QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/ticket_screen", "/api_logs_screen"}));
    }

    void titleIsTranslated()
    {
        testing::World world;
        auto &t = tk::Translations::instance();
        // The table is keyed "es_US" while the language set is "es", so the lookup must reach the
        // regional table from the bare language.
        t.addTable(QStringLiteral("es_US"), {{QStringLiteral("Settings"), QStringLiteral("Ajustes")}});
        t.setLanguage(QStringLiteral("es"));
        CustomAppBar bar(QStringLiteral("Settings"));
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("Ajustes"));
        // Switching back relabels the bar already built, so the title follows language changes
        // after construction.
        t.setLanguage(QStringLiteral("en"));
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("Settings"));
    }

    // The two icon buttons are named for assistive technology by what their tooltips say.
    void iconButtonsHaveAccessibleNames()
    {
        testing::World world;
        auto &t = tk::Translations::instance();
        // The Spanish table is added but the language is not switched yet, so the first checks see
        // the English names.
        t.addTable(QStringLiteral("es_US"), {{QStringLiteral("Back"), QStringLiteral("Atrás")}});
        CustomAppBar bar(QStringLiteral("Settings"));
        QCOMPARE(bar.findChild<QAbstractButton *>(QStringLiteral("appBarBackButton"))->accessibleName(),
                 QStringLiteral("Back"));
        QCOMPARE(bar.findChild<QAbstractButton *>(QStringLiteral("apiDiagnosticsButton"))->accessibleName(),
                 QStringLiteral("API Diagnostics (F12)"));
        t.setLanguage(QStringLiteral("es"));
        QCOMPARE(bar.findChild<QAbstractButton *>(QStringLiteral("appBarBackButton"))->accessibleName(),
                 QStringLiteral("Atrás"));
        // Puts English back so later tests in this run see untranslated texts.
        t.setLanguage(QStringLiteral("en"));
    }
};

QTEST_MAIN(AppBarTest)
#include "test_app_bar.moc"
