// The diagnostics screen over the call log: the header, the filter, the cards and their
// colours, the export to the clipboard, "Clear", and F12 from anywhere.

#include "account_fixture.h"
#include "core/route/route_helper.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "data/data_test_support.h"
#include "my_app.h"
#include "tk/settings_store.h"
#include "view/screens/api_logs/api_logs_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

using namespace testing;
using accounttest::find;

namespace {

QString text(const QString &label)
{
    auto *l = find<QLabel>(label);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

// Each private slot is run by QtTest between init and cleanup, so every test starts from a fresh
// DataWorld with an empty call log and a freshly shown window.
class ApiLogsScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // offAll replaces the whole navigation stack, so the screen is built anew and reads the log as
    // it stands at this moment; the cast yields null if the current page is not an ApiLogsScreen.
    ApiLogsScreen *open()
    {
        tk::nav().offAll(RouteHelper::apiLogsScreen);
        return qobject_cast<ApiLogsScreen *>(tk::nav().currentPage());
    }
    // Writes an entry straight into the log through _recordLog, bypassing the network; the URL is
    // baseUrl plus path, and the defaults give a GET of "tickets" with body "{}" taking 12 ms.
    void record(int status, const QString &body = QStringLiteral("{}"), const QString &path = QStringLiteral("tickets"),
                const QString &method = QStringLiteral("get"), qint64 ms = 12)
    {
        world->api->_recordLog(body, ms, method, status, UrlContainer::baseUrl() + path);
    }
    // Counts only cards visible relative to the page, so cards hidden by the "Errors Only" filter
    // are left out even if their widgets still exist.
    QList<QWidget *> cards() const
    {
        QList<QWidget *> out;
        for (QWidget *card : tk::nav().currentPage()->findChildren<QWidget *>(QStringLiteral("logCard")))
            if (card->isVisibleTo(tk::nav().currentPage()))
                out << card;
        return out;
    }

private slots:
    void init()
    {
        // The world is created before routes and window so the screen sees this test's store and
        // empty log.
        world = std::make_unique<DataWorld>();
        tk::nav().setRoutes(RouteHelper().table());
        QVERIFY(accounttest::showWindow({1000, 800}));
    }
    void cleanup()
    {
        // The view is hidden before the world is destroyed, so no shown page outlives the objects
        // it reads from.
        tk::nav().view()->hide();
        world.reset();
    }

    void anEmptyLog()
    {
        ApiLogsScreen *screen = open();
        QCOMPARE(text("logsServer"), QStringLiteral("Server: ") + UrlContainer::domainUrl);
        QCOMPARE(text("logsDetails"), QStringLiteral("Version: v2.0.0  •  Tenant: (none)  •  Recorded: 0"));
        QCOMPARE(text("logsEmpty"), QStringLiteral("No API calls recorded yet."));
        QVERIFY(find<QLabel>("logsEmpty")->isVisible());
        // Clearing an already empty log must leave the empty-state message unchanged.
        QTest::mouseClick(find<QAbstractButton>("clearLogsButton"), Qt::LeftButton);
        QCOMPARE(text("logsEmpty"), QStringLiteral("No API calls recorded yet."));
        // Copying an empty log copies the export's header and says so.
        await(screen->copyLogs());
        // The clipboard must hold exactly what exportLogsText produces; with no entries that is
        // the export's header alone, checked by its prefix below.
        QCOMPARE(QGuiApplication::clipboard()->text(), world->api->exportLogsText());
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("Active Server: ")));
        QWidget *notice = tk::nav().currentTopSnackBar();
        QVERIFY(notice);
        QCOMPARE(notice->property("title").toString(), QStringLiteral("Copied"));
        QCOMPARE(notice->property("message").toString(), QStringLiteral("API logs copied to clipboard."));
    }

    void theTenantAsStored()
    {
        // The tenant shown in the details line is whatever slug is stored under tenantSlug; both
        // recorded calls count toward "Recorded: 2".
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("crescent"));
        record(200);
        record(500);
        open();
        QCOMPARE(text("logsDetails"), QStringLiteral("Version: v2.0.0  •  Tenant: crescent  •  Recorded: 2"));
    }

    // The rows mark the boundaries of isFailure: 1 through 399 count as success, while 0 and every
    // status of 400 or more count as failure.
    void statusesAndColours_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("200") << 200 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("399") << 399 << false;
        QTest::newRow("400 unreadable reply") << 400 << true;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("408 time-out") << 408 << true;
        QTest::newRow("499 client-side failure") << 499 << true;
        QTest::newRow("503 lost connection") << 503 << true;
        QTest::newRow("500 server error") << 500 << true;
    }
    void statusesAndColours()
    {
        QFETCH(int, status);
        QFETCH(bool, failed);
        // The static classifier is checked first, so a wrong colour below points at the card
        // rather than at the rule.
        QCOMPARE(ApiLogsScreen::isFailure(status), failed);
        // The method is recorded in lower case and the badge shows it upper-cased, so "post" with
        // status 200 and 412 ms reads "POST • HTTP 200 (412ms)".
        record(status, QStringLiteral("{\"success\": true}"), QStringLiteral("invoices"), QStringLiteral("post"), 412);
        ApiLogsScreen *screen = open();
        QCOMPARE(screen->cardBadges(),
                 QStringList{QStringLiteral("POST • HTTP %1 (412ms)").arg(status)});
        auto *badge = cards().first()->findChild<QLabel *>(QStringLiteral("logBadge"));
        // Failed badges are drawn in red (EF4444), successful ones in green (10B981).
        const QColor expected = failed ? QColor(0xEF, 0x44, 0x44) : QColor(0x10, 0xB9, 0x81);
        QCOMPARE(badge->palette().color(QPalette::WindowText), expected);
        // The card's border, from its picture: grey for success, red for failure.
        const QImage picture = cards().first()->grab().toImage();
        // The middle pixel of the card's top row lies on its border; failure needs a strongly red
        // pixel, success a grey one whose red and green differ by less than 12.
        const QColor edge = picture.pixelColor(picture.width() / 2, 0);
        QVERIFY2(failed ? edge.red() > 150 && edge.green() < 120 : std::abs(edge.red() - edge.green()) < 12,
                 qPrintable(edge.name()));
        // Under "Errors Only" a failed call stays, a successful one goes.
        QTest::mouseClick(find<QAbstractButton>("errorsOnlyChip"), Qt::LeftButton);
        QCOMPARE(cards().size(), failed ? 1 : 0);
    }

    void theFilterShowsFailedCallsOnlyAndCountsThemAll()
    {
        record(200, "{}", "tickets");
        record(503, "Connection refused", "projects");
        record(201, "{}", "tasks", "post");
        ApiLogsScreen *screen = open();
        // Entries are listed in reverse order of recording, so the POST recorded last is the first
        // card.
        QCOMPARE(screen->cardBadges(), (QStringList{"POST • HTTP 201 (12ms)", "GET • HTTP 503 (12ms)",
                                                    "GET • HTTP 200 (12ms)"})); // newest first
        auto *chip = find<QAbstractButton>("errorsOnlyChip");
        // Giving the chip tab focus and pressing Space checks that the filter works from the
        // keyboard, not just by mouse.
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
        QVERIFY(screen->errorsOnly && chip->isChecked());
        QCOMPARE(screen->cardBadges(), QStringList{"GET • HTTP 503 (12ms)"});
        // The "Recorded" count reports every entry, not just those the filter lets through.
        QVERIFY(text("logsDetails").endsWith(QLatin1String("Recorded: 3")));
        // The export holds every entry whatever the filter shows.
        await(screen->copyLogs());
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, world->api->exportLogsText());
        // Each entry contributes one " -> HTTP " line to the export, so three entries give three
        // even while only one card shows.
        QCOMPARE(copied.count(QStringLiteral(" -> HTTP ")), 3);
        // Return toggles the chip back off, restoring all three cards.
        QTest::keyClick(chip, Qt::Key_Return);
        QVERIFY(!screen->errorsOnly);
        QCOMPARE(screen->cardBadges().size(), 3);
    }

    // Assistive technology toggles the chip by its action, without a click.
    void theFilterByAssistiveTechnology()
    {
        record(200, "{}", "tickets");
        record(500, "Server Error", "projects");
        ApiLogsScreen *screen = open();
        auto *chip = find<QAbstractButton>("errorsOnlyChip");
        // toggleAccessibly must report success, and its toggle must change both the screen's
        // errorsOnly flag and the chip's checked state.
        QVERIFY(accounttest::toggleAccessibly(chip));
        QVERIFY(screen->errorsOnly && chip->isChecked());
        QCOMPARE(screen->cardBadges(), QStringList{"GET • HTTP 500 (12ms)"});
        QVERIFY(accounttest::toggleAccessibly(chip));
        QVERIFY(!screen->errorsOnly && !chip->isChecked());
        QCOMPARE(screen->cardBadges().size(), 2);
    }

    // With only successes recorded, the filter leaves nothing, so the empty label switches to the
    // errors-specific message.
    void onlySuccessesUnderTheFilter()
    {
        record(200);
        record(204);
        open();
        QTest::mouseClick(find<QAbstractButton>("errorsOnlyChip"), Qt::LeftButton);
        QCOMPARE(text("logsEmpty"), QStringLiteral("No HTTP errors recorded in this session."));
        QVERIFY(find<QLabel>("logsEmpty")->isVisible());
        QVERIFY(text("logsDetails").endsWith(QLatin1String("Recorded: 2")));
    }

    void clearEmptiesTheLogAtOnceAndLaterCallsShowAtTheNextRebuild()
    {
        record(200);
        record(408, "Request timeout (25s)");
        ApiLogsScreen *screen = open();
        QCOMPARE(cards().size(), 2);
        QTest::mouseClick(find<QAbstractButton>("clearLogsButton"), Qt::LeftButton);
        // Clear empties the api's own apiLogs list, not merely the cards on screen.
        QVERIFY(world->api->apiLogs.isEmpty());
        QCOMPARE(cards().size(), 0);
        QVERIFY(text("logsDetails").endsWith(QLatin1String("Recorded: 0")));
        QVERIFY(find<QLabel>("logsEmpty")->isVisible());
        // Not followed live: a call recorded now appears when the filter is flipped.
        record(500, "Server Error");
        QCOMPARE(cards().size(), 0);
        screen->toggleErrorsOnly();
        QCOMPARE(screen->cardBadges(), QStringList{"GET • HTTP 500 (12ms)"});
        QVERIFY(text("logsDetails").endsWith(QLatin1String("Recorded: 1")));
    }

    void aCardShowsTimeUrlAndPreviewAsSelectableText()
    {
        // An empty body gives an entry without a preview, checked on the second card below.
        record(200, QString(), "profile");
        record(422, QStringLiteral("{\"success\": false, \"message\": \"The email has already been taken.\"}"), "register",
               "post", 87);
        open();
        const QList<QWidget *> shown = cards();
        QCOMPARE(shown.size(), 2);
        // shown[0] is the register call, the one recorded last.
        auto *url = shown[0]->findChild<QLabel *>(QStringLiteral("logUrl"));
        QCOMPARE(url->text(), UrlContainer::baseUrl() + QStringLiteral("register"));
        QVERIFY(url->textInteractionFlags() & Qt::TextSelectableByMouse);
        auto *preview = shown[0]->findChild<QLabel *>(QStringLiteral("logPreview"));
        QVERIFY(preview);
        // The preview label shows the entry's stored preview; apiLogs.first() is the newest entry,
        // matching the first card.
        QCOMPARE(preview->text(), world->api->apiLogs.first().preview);
        QVERIFY(preview->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        // Plain text format keeps markup in a reply body from being rendered.
        QCOMPARE(preview->textFormat(), Qt::PlainText);
        // The time label shows the entry's recorded time as hours, minutes and seconds.
        QCOMPARE(shown[0]->findChild<QLabel *>(QStringLiteral("logTime"))->text(),
                 world->api->apiLogs.first().time.toString(QStringLiteral("HH:mm:ss")));
        // An empty preview: no black box.
        QVERIFY(!shown[1]->findChild<QLabel *>(QStringLiteral("logPreview")));
    }

    void theCardsOfRealCalls()
    {
        // The scripted server answers "tickets" with a 401, so the entry is recorded by the real
        // request path rather than by record().
        world->server.script("tickets", reply(401, R"({"success": false, "message": "Unauthenticated."})"));
        const ResponseModel r = await(world->api->request(UrlContainer::baseUrl() + QStringLiteral("tickets"),
                                                           QStringLiteral("get"), {}, {.passHeader = true}));
        QCOMPARE(r.statusCode, 401);
        ApiLogsScreen *screen = open();
        QCOMPARE(screen->cardBadges().size(), 1);
        // The duration of a real call varies, so only the badge's prefix up to the opening
        // parenthesis is compared.
        QVERIFY2(screen->cardBadges().first().startsWith(QStringLiteral("GET • HTTP 401 (")),
                 qPrintable(screen->cardBadges().first()));
    }

    // F12 from anywhere opens the diagnostics once; pressed there it changes nothing.
    void f12OpensTheScreenFromAnywhere()
    {
        // The theme and localisation controllers are registered before MyApp is built, since
        // building the app uses them.
        tk::registry().put(new ThemeController(world->store), true);
        tk::registry().put(new LocalizationController(world->store), true);
        MyApp app({});
        app.initialRoute = RouteHelper::loginScreen;
        app.build();
        // A short wait lets the event loop show the initial login route before the key press.
        QTest::qWait(1);
        // Falls back to the current page when nothing holds focus, so the F12 press still has a
        // target.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : tk::nav().currentPage();
        QTest::keyClick(focus, Qt::Key_F12);
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::loginScreen, RouteHelper::apiLogsScreen}));
        // The final argument marks this press as an auto-repeat; neither it nor a fresh F12 on the
        // logs screen may push a second copy.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(tk::nav().currentPage(), &repeat);
        QTest::keyClick(tk::nav().currentPage(), Qt::Key_F12);
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::loginScreen, RouteHelper::apiLogsScreen}));
        // Detaches app from the application's event filters before app goes out of scope.
        qApp->removeEventFilter(&app);
    }
};

// QTEST_MAIN supplies main, creating the QApplication and running each slot; the moc include is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ApiLogsScreenTest)
#include "test_api_logs_screen.moc"
