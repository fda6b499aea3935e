// Sheets, dialogs (the date picker among them), the back guard and the snack bars.

#include "core/helper/app_exit.h"
#include "core/theme/app_theme.h"
#include "norvex/app_host.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/dialog/date_picker_dialog.h"
#include "view/components/dialog/exit_dialog.h"
#include "view/components/dialog/warning_alert_dialog.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/components/snackbar/top_snack_bar.h"
#include "view/components/will_pop_widget.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <memory>
#include <optional>

namespace {

// An AppHost whose hooks do nothing, except exit, which records its code. A test can then check
// whether the app asked to quit, and with which code, without the process ending.
class FakeHost : public norvex::AppHost {
public:
    // The codes passed to exit, in call order. Empty means no exit was requested.
    QList<int> exits;
    QStringList entryArguments() const override { return {}; }
    QString assetsPath() const override { return {}; }
    void runApp(QWidget *) override {}
    void invokeMethod(const QString &, const QString &, const QByteArray &,
                      std::function<void(const norvex::MethodResult &)>) override
    {
    }
    void exit(int code) override { exits << code; }
};

// "/guarded" is a page behind WillPopWidget with the next route of the test.
void guardedRoutes(const QString &nextRoute)
{
    // Both plain pages are built anew on each push. Each label's object name is set to its route
    // so a test can tell which page is on top.
    tk::RouteTable table;
    for (const QString &name : {QStringLiteral("/dashboard_screen"), QStringLiteral("/login_screen")})
        table.insert(name, [name](const QVariant &) {
            auto *page = new QLabel(name);
            page->setObjectName(name);
            return page;
        });
    table.insert(QStringLiteral("/guarded"),
                 [nextRoute](const QVariant &) { return new WillPopWidget(new QLabel(QStringLiteral("form")), nextRoute); });
    tk::nav().setRoutes(table);
    // The view is sized and shown so that pages and overlays get real geometry and the key clicks
    // reach a visible widget.
    tk::nav().view()->resize(800, 600);
    tk::nav().view()->show();
}

// Searches only the topmost overlay for a button with this object name. It returns null when no
// overlay is open or no button of that name exists.
QAbstractButton *dialogButton(const char *name)
{
    QWidget *dialog = tk::nav().topOverlay();
    return dialog ? dialog->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

class OverlaysTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. It clears any host a test installed, because the host in
    // aGuardWithoutANextRouteAsksToExit lives on that test's stack and would be left behind
    // pointing at a dead object.
    void init() { AppExit::setHost(nullptr); }

    void warningDialogWithoutSubtitleShowsTitleAndButtonsOnly()
    {
        testing::World world;
        guardedRoutes(QString());
        tk::nav().offAll("/dashboard_screen");
        int yes = 0;
        // The arguments are the callback, the subtitle (empty here) and the title. The returned id
        // lets the test ask later whether this very overlay is still open.
        const int id = WarningAlertDialog::warningAlertDialog([&] { ++yes; }, QString(), "Log out");
        QVERIFY(tk::nav().isDialogOpen());
        QWidget *dialog = tk::nav().topOverlay();
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Log out"));
        // With an empty subtitle there is no subtitle label at all, rather than an empty one. The
        // image is still present.
        QVERIFY(!dialog->findChild<QLabel *>("dialogSubtitle"));
        QVERIFY(dialog->findChild<QWidget *>("dialogImage"));

        // "Yes" runs the callback; closing is the callback's business.
        QTest::mouseClick(dialogButton("dialogYesButton"), Qt::LeftButton);
        QCOMPARE(yes, 1);
        // Yes only counted, so the dialog is still open after it.
        QVERIFY(tk::nav().isOverlayOpen(id));
        // No closes the dialog without calling the callback, so the count stays at 1.
        QTest::mouseClick(dialogButton("dialogNoButton"), Qt::LeftButton);
        QVERIFY(!tk::nav().isOverlayOpen(id));
        QCOMPARE(yes, 1);
    }

    void warningDialogShowsItsSubtitle()
    {
        testing::World world;
        // Calling it without a surrounding route table still opens the dialog as the top overlay.
        WarningAlertDialog::warningAlertDialog([] {}, "Are you sure you want to log out from your account?", "Log out");
        auto *subtitle = tk::nav().topOverlay()->findChild<QLabel *>("dialogSubtitle");
        QVERIFY(subtitle);
        QCOMPARE(subtitle->text(), QStringLiteral("Are you sure you want to log out from your account?"));
    }

    void aGuardWithANextRouteReplacesThePage()
    {
        testing::World world;
        guardedRoutes("/login_screen");
        tk::nav().offAll("/dashboard_screen");
        // The stack is now dashboard, then guarded. Escape on the guard goes to its next route
        // instead of back.
        tk::nav().push("/guarded");
        QTest::keyClick(tk::nav().currentPage(), Qt::Key_Escape);
        // The guarded page is replaced rather than popped: dashboard stays underneath, login takes
        // the guard's place, and no dialog appears.
        QCOMPARE(tk::nav().stack(), (QStringList{"/dashboard_screen", "/login_screen"}));
        QVERIFY(!tk::nav().isDialogOpen());
    }

    void aGuardWithoutANextRouteAsksToExit()
    {
        testing::World world;
        FakeHost host;
        // The guard's exit path goes through AppExit to this host, so exits records whether
        // quitting was asked for.
        AppExit::setHost(&host);
        guardedRoutes(QString());
        // offAll leaves the guarded page alone on the stack, with nothing beneath it to go back
        // to.
        tk::nav().offAll("/guarded");
        QTest::keyClick(tk::nav().currentPage(), Qt::Key_Escape);
        // Escape leaves the page in place and opens the dialog named "exitDialog" over it.
        QCOMPARE(tk::nav().stack(), QStringList{"/guarded"});
        QVERIFY(tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().topOverlay()->objectName(), QStringLiteral("exitDialog"));
        QVERIFY(tk::nav().topOverlay()->findChild<QLabel *>("dialogSubtitle")->text().contains("exit the app"));

        // A second back request closes the dialog, not the page.
        QTest::keyClick(tk::nav().topOverlay(), Qt::Key_Escape);
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().stack(), QStringList{"/guarded"});
        // Dismissing with Escape never reaches the host.
        QVERIFY(host.exits.isEmpty());

        // showExitDialog opens the same dialog directly, without a back request. Yes on it makes
        // the host exit once, with code 0.
        showExitDialog();
        QTest::mouseClick(dialogButton("dialogYesButton"), Qt::LeftButton);
        QCOMPARE(host.exits, QList<int>{0});
    }

    // Every form's date picker is this one dialog: it opens on the given day kept within its
    // bounds, and like the toolkit's own controls it speaks English whatever the language.
    void theDatePickerOpensWithinItsBoundsInEnglish_data()
    {
        // Each row gives the language to set, the day the picker is opened on, and the day it must
        // show selected.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        const QDate first(2020, 1, 1), last(2030, 1, 1); // the bounds the test opens it with
        QTest::newRow("a day inside") << "en" << QDate(2026, 12, 16) << QDate(2026, 12, 16);
        // The bounds are 2020-01-01 and 2030-01-01. A start of 2031-05-02 lies past the last day,
        // so the picker shows 2030-01-01; 2019-12-31 lies before the first, so it shows
        // 2020-01-01.
        QTest::newRow("after the last day") << "en" << QDate(2031, 5, 2) << last;
        QTest::newRow("before the first day") << "en" << QDate(2019, 12, 31) << first;
        // The same day inside the bounds, but with Arabic set: the calendar locale and the button
        // texts are still expected in English.
        QTest::newRow("in Arabic") << "ar" << QDate(2026, 12, 16) << QDate(2026, 12, 16);
    }
    void theDatePickerOpensWithinItsBoundsInEnglish()
    {
        QFETCH(QString, language);
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        auto &t = tk::Translations::instance();
        // Arabic texts for the two button labels are registered under "ar_SA" while the language
        // is set to "ar". The final checks still expect "Cancel" and "OK".
        t.addTable(QStringLiteral("ar_SA"), {{QStringLiteral("Cancel"), QStringLiteral("إلغاء")},
                                            {QStringLiteral("OK"), QStringLiteral("موافق")}});
        t.setLanguage(language);
        // The guard runs on every exit from the test, including an early return from a failed
        // QVERIFY. It closes the overlays, drops the table and restores English for the next row.
        const auto restore = qScopeGuard([&t] {
            tk::nav().reset();
            t.clear();
            t.setLanguage(QStringLiteral("en"));
        });
        // The wait owns what it writes to: it may end after this test when a check fails.
        const auto picked = std::make_shared<std::optional<QDate>>();
        // The lambda captures nothing, and the result pointer is passed by value. The coroutine
        // frame therefore holds its own copy and does not depend on the lambda object or the
        // test's stack.
        auto pick = [](std::shared_ptr<std::optional<QDate>> out, QDate from) -> QCoro::Task<> {
            *out = co_await CalendarDialog::pick(from, QDate(2020, 1, 1), QDate(2030, 1, 1));
        };
        // In the program's own look: its fonts and style sheet set the calendar's row heights.
        AppTheme::registerFonts();
        AppTheme::apply(true);
        tk::nav().view()->resize(700, 900);
        tk::nav().view()->show();
        // The call runs the coroutine up to its co_await, which leaves the picker open as the top
        // overlay. The returned task is not kept.
        pick(picked, initial);
        auto *picker = qobject_cast<CalendarDialog *>(tk::nav().topOverlay());
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->selectedDate(), shown);
        QCOMPARE(picker->calendar()->locale().language(), QLocale::English);
        // All of the month shows: the day names and six weeks, none scrolled out of sight.
        auto *days = picker->calendar()->findChild<QTableView *>();
        QVERIFY(days);
        // QTRY_VERIFY is used because the table becomes visible only once the shown view has
        // processed its events.
        QTRY_VERIFY(days->isVisible());
        // The header's length is the summed height of all rows. When it is no taller than the
        // viewport, every week fits without scrolling; on failure the message prints both numbers.
        QVERIFY2(days->verticalHeader()->length() <= days->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(days->verticalHeader()->length()).arg(days->viewport()->height())));
        QCOMPARE(days->verticalScrollBar()->value(), 0);
        QCOMPARE(dialogButton("datePickerCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialogButton("datePickerOk")->text(), QStringLiteral("OK"));
        // OK ends the wait, but the coroutine writes the result only when it resumes, so
        // QTRY_COMPARE polls until picked holds the shown date.
        dialogButton("datePickerOk")->click();
        QTRY_COMPARE(picked->value_or(QDate()), shown);
    }

    // The month button's drop-down arrow stands at its bottom end corner, beside the name: no
    // stroke of the name reaches over the arrow's column, in either direction.
    void theMonthArrowStandsClearOfTheMonthName_data()
    {
        // The month to open on, and whether the application is laid out right to left. In English,
        // September is the longest of these names and May the shortest.
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("December") << 12 << false;
        QTest::newRow("December, right to left") << 12 << true;
        QTest::newRow("September") << 9 << false;
        QTest::newRow("May") << 5 << false;
    }
    void theMonthArrowStandsClearOfTheMonthName()
    {
        QFETCH(int, month);
        QFETCH(bool, rightToLeft);
        testing::World world;
        // The direction is set before the picker is built. The scope guard puts it back to left to
        // right together with resetting the navigator.
        if (rightToLeft)
            qApp->setLayoutDirection(Qt::RightToLeft);
        const auto restore = qScopeGuard([] {
            tk::nav().reset();
            qApp->setLayoutDirection(Qt::LeftToRight);
        });
        AppTheme::registerFonts();
        AppTheme::apply(true);
        tk::nav().view()->resize(700, 900);
        tk::nav().view()->show();
        const auto picked = std::make_shared<std::optional<QDate>>();
        auto pick = [](std::shared_ptr<std::optional<QDate>> out, QDate from) -> QCoro::Task<> {
            *out = co_await CalendarDialog::pick(from, QDate(2020, 1, 1), QDate(2030, 1, 1));
        };
        // The test opens the picker on the tenth of the chosen month of 2026, which lies within
        // the bounds, so that month is shown.
        pick(picked, QDate(2026, month, 10));
        auto *picker = qobject_cast<CalendarDialog *>(tk::nav().topOverlay());
        QVERIFY(picker);
        auto *button = picker->calendar()->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        // The month button shows the English standalone name whatever the layout direction.
        QCOMPARE(button->text(), QLocale(QLocale::English).standaloneMonthName(month));
        const QImage shown = button->grab().toImage();
        // The pixel at (1, 1) is taken as the button's background, against which the name's
        // strokes are measured.
        const QColor bar = shown.pixelColor(1, 1);
        // The arrow's column: its 13 pixels at the end; the name's strokes above the arrow.
        const int arrowTop = shown.height() - 13;
        // reach starts outside every column so that any stroke found moves it. It starts at -1
        // when searching for the rightmost stroke and at the width when searching for the
        // leftmost.
        int reach = rightToLeft ? shown.width() : -1;
        // Only rows above the arrow are scanned. A pixel counts as part of the name when its
        // lightness differs from the background by more than 40.
        for (int y = 0; y < arrowTop; ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (std::abs(shown.pixelColor(x, y).lightness() - bar.lightness()) > 40)
                    reach = rightToLeft ? std::min(reach, x) : std::max(reach, x);
        // Right to left, the arrow sits in the first 13 columns, so the leftmost stroke must lie
        // beyond them. Left to right, in a 120-pixel button, the rightmost stroke must lie below
        // column 107.
        if (rightToLeft)
            QVERIFY2(reach > 13, qPrintable(QString::number(reach)));
        else
            QVERIFY2(reach < shown.width() - 13, qPrintable(QStringLiteral("%1 of %2").arg(reach).arg(shown.width())));
    }

    void aBottomSheetShowsItsChildAndCloses()
    {
        testing::World world;
        guardedRoutes(QString());
        tk::nav().offAll("/dashboard_screen");
        auto *content = new QWidget;
        // The header is parented to the content before the sheet is built, so it travels inside
        // the sheet. The test keeps the pointer to read its text.
        auto *header = new BottomSheetHeaderRow("Create New Ticket", 12, content);
        // customBottomSheet opens the sheet and returns its overlay id, which is checked after the
        // close click.
        const int id = (new CustomBottomSheet(content))->customBottomSheet();
        QVERIFY(tk::nav().isBottomSheetOpen());
        QCOMPARE(header->headerText()->text(), QStringLiteral("Create New Ticket"));
        auto *close = tk::nav().topOverlay()->findChild<BottomSheetCloseButton *>();
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!tk::nav().isOverlayOpen(id));
        // Closing the sheet leaves the route that was under it unchanged.
        QCOMPARE(tk::nav().current(), QStringLiteral("/dashboard_screen"));
    }

    void snackBarsQueueAndCarryTheirText()
    {
        testing::World world;
        tk::nav().view()->resize(800, 600);
        tk::nav().view()->show();
        // The success bar is shown first. The error, called with no messages, waits in the queue,
        // which is why one bar is pending.
        CustomSnackBar::success({"Ticket created"});
        CustomSnackBar::error({});
        QWidget *bar = tk::nav().currentSnackBar();
        QCOMPARE(bar->objectName(), QStringLiteral("successSnackBar"));
        QCOMPARE(bar->property("message").toString(), QStringLiteral("Ticket created"));
        QCOMPARE(tk::nav().pendingSnackBars(), 1);
    }

    // A success without any message is the green bar alone: the failure text would contradict it.
    void aSuccessWithoutAMessageIsTheBarAlone_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none") << QStringList();
        // Strings holding only a space, or nothing at all, count as no message, just like an empty
        // list.
        QTest::newRow("only blanks") << QStringList{" ", ""};
    }
    void aSuccessWithoutAMessageIsTheBarAlone()
    {
        QFETCH(QStringList, messages);
        testing::World world;
        tk::nav().view()->resize(800, 600);
        tk::nav().view()->show();
        CustomSnackBar::success(messages);
        // The error gets the same empty messages. It waits behind the success bar and, with
        // nothing to say, falls back to "Something went wrong".
        CustomSnackBar::error(messages);
        QWidget *bar = tk::nav().currentSnackBar();
        QCOMPARE(bar->objectName(), QStringLiteral("successSnackBar"));
        QCOMPARE(bar->property("message").toString(), QString());
        // The bare success bar has no label child at all.
        QVERIFY(!bar->findChild<QLabel *>());
        // Dismissing the shown bar brings the next queued bar forward.
        tk::nav().dismissSnackBar(bar);
        bar = tk::nav().currentSnackBar();
        QCOMPARE(bar->objectName(), QStringLiteral("errorSnackBar"));
        QCOMPARE(bar->property("message").toString(), QStringLiteral("Something went wrong"));
    }

    void aSidewaysSwipeDismissesTheBar()
    {
        testing::World world;
        tk::nav().view()->resize(800, 600);
        tk::nav().view()->show();
        CustomSnackBar::error({"first"});
        CustomSnackBar::error({"second"});
        QWidget *bar = tk::nav().currentSnackBar();
        // Drags start from the middle of the bar, so both the 40-pixel and the 400-pixel moves
        // begin well inside it.
        const QPoint start(bar->width() / 2, bar->height() / 2);
        // A short drag springs back and leaves the bar in place.
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, start + QPoint(40, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(40, 0));
        // The animation that returns the bar after a short drag. The checks wait for it to stop,
        // then expect a drag offset of 0 and the same bar still current.
        auto *settle = bar->findChild<QVariantAnimation *>();
        QVERIFY(settle);
        QTRY_COMPARE(settle->state(), QAbstractAnimation::Stopped);
        QCOMPARE(bar->property("dragOffset").toInt(), 0);
        QCOMPARE(tk::nav().currentSnackBar(), bar);
        // A long one throws it away; the next in the queue follows.
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        // These events are built by hand so the move carries the left button in its held-buttons
        // state, and the release names the left button with none held afterwards.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(400, 0)), bar->mapToGlobal(QPointF(start + QPoint(400, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(start + QPoint(400, 0)),
                            bar->mapToGlobal(QPointF(start + QPoint(400, 0))), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
        // QTRY_VERIFY is used because the thrown bar leaves only after the event loop runs. The
        // queued "second" then becomes current.
        QTRY_VERIFY(tk::nav().currentSnackBar() != bar);
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(), QStringLiteral("second"));
    }

    void theTitledBarStandsAtTheTop()
    {
        testing::World world;
        tk::nav().view()->resize(800, 600);
        tk::nav().view()->show();
        // The arguments are the title, the message and a colour. This bar is tracked apart from
        // the bottom queue, which stays empty.
        TopSnackBar::show("Copied", "API logs copied to clipboard.", QColor(0x16, 0xA3, 0x4A));
        QWidget *bar = tk::nav().currentTopSnackBar();
        QVERIFY(bar);
        QCOMPARE(bar->property("title").toString(), QStringLiteral("Copied"));
        QCOMPARE(bar->property("message").toString(), QStringLiteral("API logs copied to clipboard."));
        QVERIFY(!tk::nav().currentSnackBar());
        // QTRY_VERIFY is used because the bar's position settles only after the event loop runs.
        // It must end up within the top 50 pixels of the view.
        QTRY_VERIFY(bar->y() >= 0 && bar->y() < 50);
    }
};

QTEST_MAIN(OverlaysTest)
#include "test_overlays.moc"
