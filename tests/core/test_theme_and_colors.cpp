// Themes and colours: the status maps match exactly, the dark flag picks the colours and
// the theme, and a flip is stored and restored.

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "data/controller/common/theme_controller.h"
#include "support/test_support.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "view/components/card_column.h"
#include "view/components/look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// Declaring the std::function as a metatype lets QTest use it as a data column type.
Q_DECLARE_METATYPE(std::function<QColor(const QString &)>)

namespace {
using Map = std::function<QColor(const QString &)>;
// The colours the status maps are expected to return, under the names they are given here.
const QColor blue(0x3B, 0x82, 0xF6);
const QColor green(0x10, 0xB9, 0x81);
const QColor red(0xEF, 0x44, 0x44);
const QColor amber(0xF5, 0x9E, 0x0B);
const QColor nearBlack(0x11, 0x11, 0x11);
} // namespace

class ThemeAndColorsTest : public QObject {
    Q_OBJECT
private slots:
    void statusMapsMatchExactly_data()
    {
        QTest::addColumn<Map>("map");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("expected");
        // Each static member function converts to Map, so one test can drive all seven maps.
        const Map contract = &ColorResources::contractStatusColor;
        const Map estimate = &ColorResources::estimateStatusColor;
        const Map invoice = &ColorResources::invoiceStatusColor;
        const Map project = &ColorResources::projectStatusColor;
        const Map task = &ColorResources::taskStatusColor;
        const Map proposal = &ColorResources::proposalStatusColor;
        const Map ticket = &ColorResources::ticketStatusColor;
        QTest::newRow("contract sent") << contract << "sent" << blue;
        QTest::newRow("contract 1") << contract << "1" << green;
        QTest::newRow("contract 4") << contract << "4" << nearBlack;
        // Blue is the result for every unmatched status in these rows. Because a real match may
        // also be blue, as with proposal 5, a blue row cannot by itself tell a match from a miss.
        QTest::newRow("contract Sent (capital)") << contract << "Sent" << blue;
        QTest::newRow("estimate oo") << estimate << "oo" << nearBlack;
        QTest::newRow("estimate accepted") << estimate << "accepted" << green;
        QTest::newRow("estimate 5") << estimate << "5" << red;
        QTest::newRow("estimate 4 (no row)") << estimate << "4" << blue;
        // "00" gives blue while "oo" matches, so the characters are compared exactly.
        QTest::newRow("estimate 00 (zeros, not o)") << estimate << "00" << blue;
        QTest::newRow("invoice 1") << invoice << "1" << red;
        QTest::newRow("invoice 2") << invoice << "2" << green;
        QTest::newRow("invoice 6") << invoice << "6" << nearBlack;
        // Leading or trailing blanks stop a match, so the status is not trimmed.
        QTest::newRow("invoice ' 1' (leading blank)") << invoice << " 1" << blue;
        QTest::newRow("invoice '1 ' (trailing blank)") << invoice << "1 " << blue;
        QTest::newRow("project 4") << project << "4" << QColor(0xAA, 0xAA, 0xAA);
        QTest::newRow("project 3") << project << "3" << amber;
        QTest::newRow("task 1") << task << "1" << nearBlack;
        QTest::newRow("task 5") << task << "5" << green;
        QTest::newRow("proposal 5 (blue like no match)") << proposal << "5" << blue;
        QTest::newRow("proposal 6") << proposal << "6" << QColor(0x88, 0x88, 0x88);
        QTest::newRow("proposal 3") << proposal << "3" << green;
        QTest::newRow("ticket client_replied") << ticket << "client_replied" << green;
        QTest::newRow("ticket new") << ticket << "new" << amber;
        QTest::newRow("ticket Open (capital)") << ticket << "Open" << blue;
        QTest::newRow("ticket empty") << ticket << "" << blue;
    }

    void statusMapsMatchExactly()
    {
        QFETCH(Map, map);
        QFETCH(QString, status);
        QFETCH(QColor, expected);
        QCOMPARE(map(status), expected);
    }

    void theFlagPicksTheScreenAndDividerColours()
    {
        testing::World world;
        // The theme controller is registered with the world's store, and the colours are read
        // before any flip.
        auto *theme = tk::registry().put(new ThemeController(world.store));
        QCOMPARE(ColorResources::getScreenBgColor(), QColor(0x22, 0x22, 0x22));
        QCOMPARE(ColorResources::getDividerColor(), QColor(0x1E, 0x1E, 0x1E));
        // One flip swaps the screen background and divider colours.
        theme->changeTheme();
        QCOMPARE(ColorResources::getScreenBgColor(), QColor(0x1E, 0x1E, 0x1E));
        QCOMPARE(ColorResources::getDividerColor(), QColor(0x22, 0x22, 0x22));
    }

    void bothThemesAreDarkAndTheDarkOneDarker()
    {
        // Every dark value here is lower in each channel than its light counterpart.
        QCOMPARE(AppTheme::light().scaffold, QColor(0x1A, 0x1A, 0x1A));
        QCOMPARE(AppTheme::dark().scaffold, QColor(0x12, 0x12, 0x12));
        QCOMPARE(AppTheme::light().hint, QColor(0x88, 0x88, 0x88));
        QCOMPARE(AppTheme::dark().hint, QColor(0x66, 0x66, 0x66));
        QCOMPARE(AppTheme::light().inputFill, QColor(0x2A, 0x2A, 0x2A));
        QCOMPARE(AppTheme::dark().inputFill, QColor(0x22, 0x22, 0x22));
        QVERIFY(AppTheme::fontFamilies().startsWith(QStringLiteral("Montserrat-Arabic")));
    }

    void flippingTwiceRestoresAndStoresFalse()
    {
        testing::World world;
        auto *theme = tk::registry().put(new ThemeController(world.store));
        // A fresh store has no stored flag, so loading gives false.
        theme->_loadCurrentTheme();
        QCOMPARE(theme->darkTheme, false);
        // Counts the changed signals; each of the two flips below emits one.
        QSignalSpy notified(theme, &tk::Controller::changed);

        theme->changeTheme();
        QCOMPARE(theme->darkTheme, true);
        QCOMPARE(world.store->getBool(SettingsKeys::theme), std::optional<bool>(true));
        QVERIFY(AppTheme::isDark());
        // The application palette's window colour equals AppTheme::dark().scaffold after a flip to
        // dark, and AppTheme::light().scaffold after the flip back.
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));

        // The next start reads the stored flag back.
        tk::SettingsStore reopened(world.settingsPath());
        // The second controller reads through a store opened on the same settings path.
        ThemeController restarted(&reopened);
        restarted._loadCurrentTheme();
        QCOMPARE(restarted.darkTheme, true);

        theme->changeTheme();
        QCOMPARE(theme->darkTheme, false);
        QCOMPARE(world.store->getBool(SettingsKeys::theme), std::optional<bool>(false));
        QVERIFY(!AppTheme::isDark());
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor(0x1A, 0x1A, 0x1A));
        QCOMPARE(notified.count(), 2);
    }

    void openViewsFollowTheSwitchAtOnce()
    {
        testing::World world;
        auto *theme = tk::registry().put(new ThemeController(world.store));
        // Starts from the light theme so the column's first colours are the light ones.
        AppTheme::apply(false);
        CardColumn column(QStringLiteral("Email"), QStringLiteral("a@b.c"));
        // The body is found by its object name. If that name changes, findChild returns null and
        // the next line dereferences it.
        auto *body = column.findChild<QWidget *>(QStringLiteral("cardColumnBody"));
        QCOMPARE(body->palette().color(QPalette::WindowText), AppTheme::light().bodyText);
        // The existing body's palette changes in place, without the column being rebuilt.
        theme->changeTheme();
        QCOMPARE(body->palette().color(QPalette::WindowText), AppTheme::dark().bodyText);
        // Qt's own widgets are drawn in the dark theme's colours at once.
        QLineEdit edit;
        edit.resize(200, 40);
        // grab renders the widget without showing it. The pixel at the centre of the 200 by 40
        // edit must be the dark input fill.
        const QImage picture = edit.grab().toImage();
        QCOMPARE(QColor(picture.pixel(100, 20)), AppTheme::dark().inputFill);
    }

    void aFontAndColourTheCodeSetsHold_data()
    {
        QTest::addColumn<bool>("setWhileShown");
        // The same checks run with the style set before the first show and again with it set after
        // the window is exposed.
        QTest::newRow("set before the first show") << false;
        QTest::newRow("set while shown") << true;
    }

    // A screen's muted subtitle or larger heading is set on the label itself; nothing the theme
    // draws with may put the parent's font or the theme's text colour back over it, neither
    // when the label is first shown nor when the theme is applied again.
    void aFontAndColourTheCodeSetsHold()
    {
        QFETCH(bool, setWhileShown);
        AppTheme::apply(false);
        QWidget page;
        page.resize(300, 100);
        // The label is parented to page, so page deletes it at the end of the test.
        auto *label = new QLabel(QStringLiteral("Crescent Trading Co."), &page);
        // The muted colour is the body text at 60 percent alpha.
        const QColor muted = look::withAlpha(AppTheme::current().bodyText, 0.6);
        if (!setWhileShown)
            look::setTextStyle(label, muted, 17, QFont::DemiBold);
        page.show();
        // Waits until the window system has exposed the page, and fails on timeout.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        if (setWhileShown)
            look::setTextStyle(label, muted, 17, QFont::DemiBold);
        // Round one checks the label after showing; round two checks it after the theme is applied
        // again and events have run.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(label->font().pixelSize(), 17);
            QCOMPARE(int(label->font().weight()), int(QFont::DemiBold));
            QCOMPARE(label->palette().color(QPalette::WindowText), muted);
            AppTheme::apply(false);
            // Lets queued palette and style change events reach the label before the next round
            // checks it.
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(ThemeAndColorsTest)
#include "test_theme_and_colors.moc"
