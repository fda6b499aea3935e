// The attendance screen against the local server: the status as the server reports it, the
// failure table of the status and clock requests (banner and titled notice), the clock button
// that works only on a known state, and a clock-in and clock-out round trip.

#include "backoffice_fixture.h"

#include "tk/text_controller.h"
#include "view/components/custom_text_field.h"
#include "view/components/operations/ops_card_widget.h"
#include "view/screens/attendance/attendance_screen.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

using backoffice::Fixture;
using backoffice::replyTo;
using testing::reply;

namespace {

// What the status card and the banner show.
struct Shown {
    // Each text is empty when its widget shows nothing, and banner stays empty while the banner is
    // hidden, so an empty banner means no banner rather than a banner with no text.
    QString pill, duration, since, button, banner;
    bool enabled = false;
};

// Reads every part of the status card by object name through Fixture::find and dereferences it at
// once, so each caller needs the attendance screen's card to be built before calling.
Shown shown(Fixture &f)
{
    Shown s;
    s.pill = f.find("attendancePill")->accessibleName();
    s.duration = f.find<QLabel>("attendanceDuration")->text();
    s.since = f.find<QLabel>("attendanceSince")->text();
    auto *button = f.find<QAbstractButton>("clockButton");
    s.button = button->accessibleName();
    s.enabled = button->isEnabled();
    auto *banner = f.find("attendanceErrorBanner");
    // Only a visible banner is read, so text left in a hidden banner from an earlier error does
    // not count.
    s.banner = banner->isVisible() ? f.find<QLabel>("attendanceErrorText")->text() : QString();
    return s;
}

// The accessible names of every OpsCardWidget under the history list, in findChildren order; the
// tests treat the first as the latest shift.
QStringList historyTexts(Fixture &f)
{
    QStringList out;
    for (OpsCardWidget *card : f.find("attendanceHistory")->findChildren<OpsCardWidget *>())
        out << card->accessibleName();
    return out;
}

// Wraps a data fragment in a success envelope, verbatim: status(R"({"is_clocked_in": true})")
// gives {"success": true, "data": {"is_clocked_in": true}}, and status("[true]") gives data that
// is an array.
std::string status(const std::string &data)
{
    return R"({"success": true, "data": )" + data + "}";
}

// Presses the clock button and waits until the request and its refresh are over.
bool clock(AttendanceScreen *screen)
{
    // Presses with the keyboard, focus first and then Space, so the key reaches the button. The
    // wait covers isLoading as well as isToggling because a clock is followed by a status refresh;
    // false means 10 s passed, and callers QVERIFY it.
    QAbstractButton *button = screen->findChild<QAbstractButton *>(QStringLiteral("clockButton"));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    return QTest::qWaitFor([screen] { return !screen->isToggling && !screen->isLoading; }, 10000);
}

} // namespace

// Each test builds its own Fixture, so the sign-in, the scripted replies and the snack-bar log
// start fresh for every test and data row.
class AttendanceScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The rows pin down that only a JSON true counts as clocked in: the number 1 and the text
    // "true" both show clocked out. A missing formatted_duration shows 00h 00m, and a missing
    // in_time shows a dash.
    void theStatusAsTheServerReportsIt_data()
    {
        QTest::addColumn<std::string>("data");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("button");
        QTest::newRow("clocked in") << std::string(R"({"is_clocked_in": true, "in_time": "2026-03-16 09:00:00",
            "formatted_duration": "02h 15m"})") << "Currently Clocked In" << "02h 15m"
                                    << "Clocked in at: 2026-03-16 09:00:00" << "Clock Out";
        QTest::newRow("the number 1 is not clocked in") << std::string(R"({"is_clocked_in": 1, "formatted_duration": "01h 00m"})")
                                                        << "Currently Clocked Out" << "01h 00m"
                                                        << "Tap below to start your shift" << "Clock In Now";
        QTest::newRow("the text true is not clocked in") << std::string(R"({"is_clocked_in": "true"})")
                                                         << "Currently Clocked Out" << "00h 00m"
                                                         << "Tap below to start your shift" << "Clock In Now";
        QTest::newRow("clocked in without an in time") << std::string(R"({"is_clocked_in": true})")
                                                       << "Currently Clocked In" << "00h 00m" << "Clocked in at: -"
                                                       << "Clock Out";
    }
    void theStatusAsTheServerReportsIt()
    {
        QFETCH(std::string, data);
        QFETCH(QString, pill);
        QFETCH(QString, duration);
        QFETCH(QString, since);
        QFETCH(QString, button);
        Fixture f;
        // No count is given, so every status request in the test gets this reply, refreshes
        // included.
        f.world.server.script("attendance/status", reply(200, status(data)));
        // openLoaded gives null when the first load has not ended within 10 s.
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        const Shown s = shown(f);
        QCOMPARE(s.pill, pill);
        QCOMPARE(s.duration, duration);
        QCOMPARE(s.since, since);
        QCOMPARE(s.button, button);
        // The button is enabled because the status is known, whichever way it points.
        QVERIFY(s.enabled);
        QCOMPARE(s.banner, QString());
        // The card is laid out on screen, not only present.
        QVERIFY(!f.find("clockButton")->visibleRegion().isEmpty());
        QVERIFY(!f.find("attendancePill")->visibleRegion().isEmpty());
    }

    // The banner column is a prefix: the parse-error and dropped-connection rows end with text
    // this table does not fix.
    void aFailedFirstStatusLeavesTheButtonDisabled_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("code");
        QTest::addColumn<std::string>("body");
        QTest::addColumn<QString>("banner");
        // The body has no message, so the banner ends with the "Server Error" text instead.
        QTest::newRow("500") << false << 500 << std::string("{}") << "Attendance status error (HTTP 500): Server Error";
        QTest::newRow("refused") << false << 200 << std::string(R"({"success": false, "message": "Not on the roster"})")
                                 << "Attendance status error (HTTP 200): Not on the roster";
        // "Success" is never an error text.
        QTest::newRow("an empty reply") << false << 200 << std::string()
                                        << "Attendance status error (HTTP 200): Something went wrong";
        // A success reply without data is still a failure and gets the generic text.
        QTest::newRow("no data") << false << 200 << std::string(R"({"success": true})")
                                 << "Attendance status error (HTTP 200): Something went wrong";
        QTest::newRow("not JSON") << false << 200 << std::string("<html>") << "Status parse error: ";
        QTest::newRow("data that is not an object") << false << 200 << status("[true]") << "Status parse error: ";
        // The code column is unused for a dropped connection, and only the text up to "(HTTP " is
        // fixed.
        QTest::newRow("a dropped connection") << true << 200 << std::string() << "Attendance status error (HTTP ";
    }
    void aFailedFirstStatusLeavesTheButtonDisabled()
    {
        QFETCH(bool, drop);
        QFETCH(int, code);
        QFETCH(std::string, body);
        QFETCH(QString, banner);
        Fixture f;
        // The count of 1 scripts only the first status request; the dropped reply has no count,
        // which is why the scripts are cleared before the retry below.
        f.world.server.script("attendance/status", drop ? testing::dropped() : reply(code, body, 1));
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        Shown s = shown(f);
        QVERIFY2(s.banner.startsWith(banner), qPrintable(s.banner));
        QCOMPARE(s.pill, QStringLiteral("Status unknown"));
        // No hint to start a shift that may be open.
        QCOMPARE(s.since, QString());
        QVERIFY(!f.find("attendanceSince")->isVisible());
        QVERIFY(!s.enabled);
        // A failed status shows only the banner, never a titled notice.
        QVERIFY(f.topSnackBars().isEmpty());
        // A press on an unknown state sends nothing.
        QTest::mouseClick(f.find<QAbstractButton>("clockButton"), Qt::LeftButton);
        // The disabled button sent no POST.
        QVERIFY(f.sent("attendance/log_time").empty());
        // The seven history rows come from the local server even though the status failed.
        QCOMPARE(historyTexts(f).size(), 7); // the history loads on its own

        // With the scripts gone, the retry reaches the local server, which reports the demo user
        // as clocked out.
        f.world.server.clearScripts();
        auto *retry = f.find<QPushButton>("attendanceRetry");
        QVERIFY(retry->isVisible());
        QTest::mouseClick(retry, Qt::LeftButton);
        // Waits for the load to end with a known status, not merely for any load to end.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading && screen->isStatusKnown, 10000);
        s = shown(f);
        QCOMPARE(s.pill, QStringLiteral("Currently Clocked Out"));
        QCOMPARE(s.since, QStringLiteral("Tap below to start your shift"));
        QVERIFY(f.find("attendanceSince")->isVisible());
        QVERIFY(s.enabled);
        QCOMPARE(s.banner, QString());
    }

    // A failure after a successful load keeps the shown state and history, shows the banner, and
    // hides the retry button, which is offered only while the state is unknown.
    void aLaterFailureKeepsTheKnownState()
    {
        Fixture f;
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        const QStringList history = historyTexts(f);
        // No count, so every later status request gets 503 and the history gets an unparsable
        // body.
        f.world.server.script("attendance/status", reply(503, R"({"message": "Maintenance"})"));
        f.world.server.script("attendance/history", reply(200, "not json"));
        // Waits for the refresh to finish.
        testing::await(screen->refreshAll());
        const Shown s = shown(f);
        QCOMPARE(s.banner, QStringLiteral("Attendance status error (HTTP 503): Maintenance"));
        QCOMPARE(s.pill, QStringLiteral("Currently Clocked Out"));
        QVERIFY(s.enabled);
        QVERIFY(!f.find<QPushButton>("attendanceRetry")->isVisible());
        QCOMPARE(historyTexts(f), history);
        backoffice::settle();
        // The logs button pushes the stub logs page on top of the attendance screen rather than
        // replacing the stack, as the previous route shows.
        QTest::mouseClick(f.find<QPushButton>("attendanceLogs"), Qt::LeftButton);
        QCOMPARE(tk::nav().current(), RouteHelper::apiLogsScreen);
        QCOMPARE(tk::nav().previous(), RouteHelper::attendanceScreen);
    }

    void aShiftInAndOut()
    {
        Fixture f;
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        QCOMPARE(historyTexts(f).size(), 7);
        QVERIFY2(historyTexts(f).first().startsWith(QStringLiteral("In: ")), qPrintable(historyTexts(f).first()));
        QVERIFY2(historyTexts(f).first().endsWith(QStringLiteral(" hrs")), qPrintable(historyTexts(f).first()));
        auto *note = f.find<CustomTextField>("shiftNoteField");
        // Typed with spaces around it; the form sent below carries the trimmed "Counter Shift".
        QTest::keyClicks(note->lineEdit(), QStringLiteral("  Counter Shift  "));

        // The 200 ms delay keeps this request in flight for the second click; the count of 1
        // leaves later clock requests to the real server.
        auto slow = replyTo("POST", 200, R"({"success": true, "message": "Clocked in successfully.",
            "data": {"is_clocked_in": true, "in_time": "2026-03-16 09:00:00"}})", 1);
        slow.delayMs = 200;
        f.world.server.script("attendance/log_time", slow);
        auto *button = f.find<QAbstractButton>("clockButton");
        QTest::mouseClick(button, Qt::LeftButton);
        // The delay guarantees the request is still pending here.
        QVERIFY(screen->isToggling);
        QVERIFY(!button->isEnabled()); // busy: one request at a time
        // A click on the disabled button; the count of exactly one POST below shows it sent
        // nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isToggling && !screen->isLoading, 10000);
        QCOMPARE(f.sent("attendance/log_time").size(), size_t(1));
        QCOMPARE(f.sent("attendance/log_time")[0].form, (devserver::Fields{{"note", "Counter Shift"}}));
        // The notice title follows the new state in the reply and its text is the reply's message.
        QCOMPARE(f.topSnackBars(), QStringList{"Clocked In | Clocked in successfully."});
        // The note is cleared after a successful clock.
        QCOMPARE(note->text(), QString());

        // The real server now: in, then out.
        QVERIFY(clock(screen));
        // The refresh after the scripted clock-in came from the real server, which still has the
        // user clocked out, so this press clocks in there.
        QCOMPARE(shown(f).pill, QStringLiteral("Currently Clocked In"));
        // The real server stamps the current time, so only the start of the timestamp is checked.
        QVERIFY(shown(f).since.startsWith(QStringLiteral("Clocked in at: 20")));
        QCOMPARE(shown(f).button, QStringLiteral("Clock Out"));
        // An open shift heads the history as in progress with 0 hrs.
        QVERIFY2(historyTexts(f).first().contains(QStringLiteral("Out: In Progress, 0 hrs")),
                 qPrintable(historyTexts(f).first()));
        QVERIFY(clock(screen));
        QCOMPARE(shown(f).pill, QStringLiteral("Currently Clocked Out"));
        // mid(1) skips the notice of the scripted clock-in.
        QCOMPARE(f.topSnackBars().mid(1), (QStringList{"Clocked In | Clocked in successfully.",
                                                       "Clocked Out | Clocked out successfully."}));
        // The clock-out and clock-in notices use different backgrounds.
        QCOMPARE(f.topSnackColors().last(), QColor(0xFF, 0xAB, 0x40));
        QCOMPARE(f.topSnackColors().first(), QColor(0x16, 0xA3, 0x4A));
        // The finished real shift joins the seven seeded ones.
        QCOMPARE(historyTexts(f).size(), 8);
        QVERIFY2(!historyTexts(f).first().contains(QStringLiteral("In Progress")), qPrintable(historyTexts(f).first()));
    }

    // The error column is a prefix; a code of 0 marks the time-out row, which the test scripts
    // differently.
    void aClockRequestThatFails_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("code");
        QTest::addColumn<std::string>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused with a message") << false << 200 << std::string(R"({"success": false, "message": "Shift closed"})")
                                                << "Shift closed";
        // A refusal without a message falls back to the generic text.
        QTest::newRow("refused without one") << false << 200 << std::string(R"({"success": false})")
                                             << "Could not record attendance.";
        QTest::newRow("500") << false << 500 << std::string("{}") << "Clock-in failed (HTTP 500): Server Error";
        QTest::newRow("200 with an empty text") << false << 200 << std::string()
                                                << "Clock-in failed (HTTP 200): Could not record attendance.";
        // A request the client gives up on is reported as HTTP 408.
        QTest::newRow("a time-out") << false << 0 << std::string()
                                    << "Clock-in failed (HTTP 408): Connection timed out. Please check workspace server URL.";
        QTest::newRow("not JSON") << false << 200 << std::string("<html>") << "Clock-in exception: ";
        // A non-boolean state in a clock reply is an exception, unlike the status reply, where the
        // text "true" just shows clocked out.
        QTest::newRow("a state that is not a boolean")
            << false << 200 << std::string(R"({"success": true, "data": {"is_clocked_in": "yes"}})")
            << "Clock-in exception: ";
        QTest::newRow("a dropped connection") << true << 200 << std::string() << "Clock-in failed (HTTP ";
    }
    void aClockRequestThatFails()
    {
        QFETCH(bool, drop);
        QFETCH(int, code);
        QFETCH(std::string, body);
        QFETCH(QString, error);
        Fixture f;
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        // The client's time-out drops to 200 ms and the reply is never sent, so the client gives
        // up first.
        if (code == 0) { // no reply in time
            f.world.api->timeoutMs = 200;
            f.world.server.script("attendance/log_time",
                                  testing::unanswered(replyTo("POST", 200, R"({"success": true})")));
        } else {
            // No count, so every clock POST gets this row's reply.
            f.world.server.script("attendance/log_time", drop ? backoffice::droppedTo("POST") : replyTo("POST", code, body));
        }
        auto *note = f.find<CustomTextField>("shiftNoteField");
        // Set through the controller; a failed clock must leave the note as it was.
        note->controller()->setText(QStringLiteral("Morning"));
        QVERIFY(clock(screen));
        const Shown s = shown(f);
        QVERIFY2(s.banner.startsWith(error), qPrintable(s.banner));
        // The state before the press stays shown.
        QCOMPARE(s.pill, QStringLiteral("Currently Clocked Out"));
        QVERIFY(s.enabled);
        QCOMPARE(note->text(), QStringLiteral("Morning"));
        // Unlike a failed status, a failed clock also shows a titled notice carrying the banner
        // text.
        QCOMPARE(f.topSnackBars(), QStringList{QStringLiteral("Attendance Error | ") + s.banner});
        QCOMPARE(f.topSnackColors(), QList<QColor>{QColor(0xFF, 0x52, 0x52)});
    }

    // A success without data flips the shown state at once; the next status reply then sets the
    // state again.
    void anAcceptedReplyWithoutDataFlipsTheShownState()
    {
        Fixture f;
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        f.world.server.script("attendance/log_time", replyTo("POST", 200, R"({"success": true})"));
        // The gate holds the one status reply, the refresh after the clock, until it is opened.
        auto held = replyTo("GET", 200, status(R"({"is_clocked_in": false})"), 1);
        const auto gate = std::make_shared<devserver::ReplyGate>();
        held.gate = gate;
        f.world.server.script("attendance/status", held);
        QTest::mouseClick(f.find<QAbstractButton>("clockButton"), Qt::LeftButton);
        QTRY_VERIFY(!f.topSnackBars().isEmpty());
        QCOMPARE(f.topSnackBars(), QStringList{"Clocked In | You have successfully clocked in."});
        // The local flip is visible while the refresh is still held.
        QVERIFY(screen->isClockedIn); // before the refresh answers
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isToggling && !screen->isLoading, 10000);
        // Once released, the server's false replaces the flipped state.
        QCOMPARE(shown(f).pill, QStringLiteral("Currently Clocked Out")); // the server's state again
    }

    // A reply that does not name the new state answers the request as it went out, also when it
    // arrives after the screen was left.
    void anAcceptedReplyWithoutDataNamesTheOppositeOfTheStateItLeftIn_data()
    {
        QTest::addColumn<bool>("clockedIn");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("notice");
        const QString in = QStringLiteral("Clocked In | You have successfully clocked in.");
        const QString out = QStringLiteral("Clocked Out | You have successfully clocked out.");
        QTest::newRow("clocked out, screen shown") << false << false << in;
        QTest::newRow("clocked in, screen shown") << true << false << out;
        QTest::newRow("clocked out, screen left") << false << true << in;
        QTest::newRow("clocked in, screen left") << true << true << out;
    }
    // The reply is held by a gate, so the screen can be left while the request is in flight.
    void anAcceptedReplyWithoutDataNamesTheOppositeOfTheStateItLeftIn()
    {
        QFETCH(bool, clockedIn);
        QFETCH(bool, leave);
        QFETCH(QString, notice);
        Fixture f;
        // Scripted for every GET, so the row decides the starting state.
        f.world.server.script("attendance/status",
                              replyTo("GET", 200, status(clockedIn ? R"({"is_clocked_in": true})"
                                                                   : R"({"is_clocked_in": false})")));
        // QPointer turns null once the screen is deleted, which is how leaving is detected.
        QPointer<AttendanceScreen> screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        QCOMPARE(screen->isClockedIn, clockedIn);
        auto held = replyTo("POST", 200, R"({"success": true})");
        const auto gate = std::make_shared<devserver::ReplyGate>();
        held.gate = gate;
        f.world.server.script("attendance/log_time", held);
        QTest::mouseClick(f.find<QAbstractButton>("clockButton"), Qt::LeftButton);
        // Waits until the request has reached the server before leaving.
        QTRY_COMPARE(f.sent("attendance/log_time").size(), size_t(1));
        if (leave) {
            // offAll replaces the whole stack, so the attendance screen is destroyed.
            tk::nav().offAll(RouteHelper::dashboardScreen);
            QTRY_VERIFY(!screen);
        }
        gate->open();
        // The notice names the opposite of the state at send time, even with no screen left.
        QTRY_COMPARE_WITH_TIMEOUT(f.topSnackBars(), QStringList{notice}, 5000);
        // The screen can only be waited on while it still exists.
        if (!leave)
            QTRY_VERIFY_WITH_TIMEOUT(!screen->isToggling && !screen->isLoading, 10000);
    }

    // A failed refresh after a successful clock shows only the banner, and the pill keeps the
    // state from the clock reply.
    void aFailedStatusAfterAClockShowsOnlyTheBanner()
    {
        Fixture f;
        AttendanceScreen *screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        // Scoped to GET, so the clock POST still reaches the real server.
        f.world.server.script("attendance/status", replyTo("GET", 500, "{}"));
        QVERIFY(clock(screen));
        QCOMPARE(shown(f).banner, QStringLiteral("Attendance status error (HTTP 500): Server Error"));
        QCOMPARE(f.topSnackBars(), QStringList{"Clocked In | Clocked in successfully."});
        QCOMPARE(shown(f).pill, QStringLiteral("Currently Clocked In")); // from the clock reply
    }

    // A clock failure answered after the screen closed still shows its error notice.
    void aResultAfterTheScreenClosedStillShowsItsNotice()
    {
        Fixture f;
        QPointer<AttendanceScreen> screen = f.openLoaded<AttendanceScreen>(RouteHelper::attendanceScreen);
        QVERIFY(screen);
        auto slow = replyTo("POST", 200, R"({"success": false, "message": "Too late"})");
        // The 300 ms delay keeps the reply pending while the test navigates away.
        slow.delayMs = 300;
        f.world.server.script("attendance/log_time", slow);
        QTest::mouseClick(f.find<QAbstractButton>("clockButton"), Qt::LeftButton);
        tk::nav().offAll(RouteHelper::dashboardScreen);
        QTRY_VERIFY(!screen);
        QTRY_COMPARE_WITH_TIMEOUT(f.topSnackBars(), QStringList{"Attendance Error | Too late"}, 5000);
    }
};

// QTEST_MAIN creates the application and runs every private slot of the class.
QTEST_MAIN(AttendanceScreenTest)
#include "test_attendance_screen.moc"
