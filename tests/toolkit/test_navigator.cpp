/*
 * Checks the tk navigator and registry singletons: route stack operations, overlays (dialogs and
 * bottom sheets) and coroutine waits on them, back requests with guards and open popups, keyboard
 * focus inside overlays and pages, snack-bar queueing, and afterFirstPaint. init resets both
 * singletons before every slot and installs the routes from table(), so no test sees another's
 * stack or registrations. Pages come from route factories that take the pushed argument. showPage
 * adds a "/page" route for tests that need the view shown and active with a given page on top.
 */
#include "tk/navigator.h"
#include "tk/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
// A BackGuard that counts back requests and answers true. aBackGuardKeepsTheRoute shows that a
// true answer leaves the route in place.
class GuardedPage : public tk::BackGuard {
public:
    int asked = 0;
    bool onBackRequested() override
    {
        ++asked;
        return true;
    }
};

// Notes each of its paints, so a test can tell what ran before and after the first one.
class PaintLog : public QWidget {
public:
    // The log belongs to the test and must outlive the widget, which only appends to it.
    explicit PaintLog(QStringList *log) : m_log(log) {}

protected:
    void paintEvent(QPaintEvent *) override { *m_log << QStringLiteral("paint"); }

private:
    QStringList *m_log;
};

// "/one", "/two" and "/three" build a QLabel that shows the route argument's string. "/guarded"
// builds a GuardedPage and, when a pointer is given, stores the page in it so the test can read
// its counter. The factory keeps that pointer, so the caller's variable must outlive the routes.
tk::RouteTable table(GuardedPage **guarded = nullptr)
{
    tk::RouteTable routes;
    for (const char *name : {"/one", "/two", "/three"})
        routes.insert(QString::fromLatin1(name), [](const QVariant &arg) {
            auto *page = new QLabel(arg.toString());
            return page;
        });
    routes.insert(QStringLiteral("/guarded"), [guarded](const QVariant &) {
        auto *page = new GuardedPage;
        if (guarded)
            *guarded = page;
        return page;
    });
    return routes;
}

// The navigator's view shown, its window active, with the page that `build` makes on top.
bool showPage(const std::function<QWidget *()> &build)
{
    // Starts from the standard table, so the other routes stay reachable next to "/page".
    tk::RouteTable routes = table();
    routes.insert(QStringLiteral("/page"), [build](const QVariant &) { return build(); });
    tk::nav().setRoutes(routes);
    QWidget *view = tk::nav().view();
    view->show();
    QApplication::setActiveWindow(view);
    // Keyboard tests need the view exposed before the push. The result is false if either the wait
    // or the push fails.
    return QTest::qWaitForWindowExposed(view) && tk::nav().push(QStringLiteral("/page"));
}
} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        tk::nav().reset();
        tk::registry().reset();
        // A fixed size for the shared view, so pages and overlays lay out the same way in every
        // test.
        tk::nav().view()->resize(400, 300);
        tk::nav().setRoutes(table());
    }

    void pushReplaceOffAllAndBack()
    {
        auto &n = tk::nav();
        QVERIFY(n.push(QStringLiteral("/one")));
        // The second argument reaches the factory and stays readable through currentArgument.
        QVERIFY(n.push(QStringLiteral("/two"), QStringLiteral("42")));
        QCOMPARE(n.current(), QStringLiteral("/two"));
        QCOMPARE(n.previous(), QStringLiteral("/one"));
        QCOMPARE(n.currentArgument().toString(), QStringLiteral("42"));
        QVERIFY(n.replace(QStringLiteral("/three")));
        // The stack lists routes from the root up; replace swapped only the top entry.
        QCOMPARE(n.stack(), (QStringList{"/one", "/three"}));
        QVERIFY(n.back());
        QCOMPARE(n.current(), QStringLiteral("/one"));
        // back returns false and keeps the root when it is the only entry.
        QVERIFY(!n.back()); // nothing below the root
        QVERIFY(n.push(QStringLiteral("/two")));
        // offAll clears the stack and leaves the given route as its single entry.
        QVERIFY(n.offAll(QStringLiteral("/three")));
        QCOMPARE(n.stack(), QStringList{"/three"});
        QVERIFY(!n.canPop());
    }

    void pushingTheCurrentRouteDoesNothing()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        QWidget *page = tk::nav().currentPage();
        // Pushing the route already on top returns false and keeps the same page object.
        QVERIFY(!tk::nav().push(QStringLiteral("/one")));
        QCOMPARE(tk::nav().stack(), QStringList{"/one"});
        QCOMPARE(tk::nav().currentPage(), page);
    }

    void anUnknownRouteLeavesTheCurrentPage()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        // The warning is expected, so QTest does not fail on it; the push returns false.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not in the route table"));
        QVERIFY(!tk::nav().push(QStringLiteral("/nowhere")));
        QCOMPARE(tk::nav().current(), QStringLiteral("/one"));
    }

    void aPageThatReplacesTheStackKeepsWhatItRegisters_data()
    {
        QTest::addColumn<bool>("offAll");
        QTest::newRow("remove all and push") << true;
        QTest::newRow("replace") << false;
    }
    // A page that registers a type an old route registered as well: the old route's instance
    // goes with its route, and the new page holds one that stays.
    void aPageThatReplacesTheStackKeepsWhatItRegisters()
    {
        QFETCH(bool, offAll);
        // A local type that only the "/chain" page registers, so the registry holds at most the
        // instances made here.
        struct Chain : QObject {};
        tk::RouteTable routes = table();
        routes.insert(QStringLiteral("/chain"), [](const QVariant &) {
            auto *page = new QLabel;
            // put returns the registered object, stored on the page so the test can reach the new
            // page's instance later.
            page->setProperty("chain", QVariant::fromValue<QObject *>(tk::registry().put(new Chain)));
            return page;
        });
        tk::nav().setRoutes(routes);
        QVERIFY(tk::nav().push(QStringLiteral("/chain")));
        QPointer<QObject> old = tk::registry().find<Chain>();
        QVERIFY(offAll ? tk::nav().offAll(QStringLiteral("/chain")) : tk::nav().replace(QStringLiteral("/chain")));
        // Runs the deferred deletes, so the removed page and what went with it are destroyed
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<QObject> held = tk::nav().currentPage()->property("chain").value<QObject *>();
        // The old instance went with its route, although the new page had already registered its
        // own. The registry ends up holding the new one.
        QVERIFY(!old);
        QVERIFY(held);
        QCOMPARE(tk::registry().find<Chain>(), held.data());
        QCOMPARE(tk::nav().stack(), QStringList{"/chain"});
    }

    void overlaysAreClosedFirstAndAnswerStillShown()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        QVERIFY(tk::nav().push(QStringLiteral("/two")));
        auto *sheet = new QLabel(QStringLiteral("sheet"));
        // showOverlay returns an id, which overlayOf gives back for the same widget.
        const int id = tk::nav().showOverlay(tk::OverlayKind::BottomSheet, sheet);
        QVERIFY(tk::nav().isBottomSheetOpen());
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().overlayOf(sheet), id);
        // The first back request closes the top overlay and leaves the route; only the second pops
        // "/two".
        tk::nav().requestBack(); // closes the sheet, not the route
        QVERIFY(!tk::nav().isOverlayOpen(id));
        QCOMPARE(tk::nav().current(), QStringLiteral("/two"));
        tk::nav().requestBack();
        QCOMPARE(tk::nav().current(), QStringLiteral("/one"));
    }

    void aRouteIsReplacedWhereItStands()
    {
        auto &n = tk::nav();
        QVERIFY(n.push(QStringLiteral("/one")));
        // A dialog belongs to "/one", the route that is then covered by "/two" and its sheet.
        const int below = n.showOverlay(tk::OverlayKind::Dialog, new QLabel(QStringLiteral("of one")));
        QVERIFY(n.push(QStringLiteral("/two")));
        const int above = n.showOverlay(tk::OverlayKind::BottomSheet, new QLabel(QStringLiteral("of two")));
        QPointer<QWidget> top = n.currentPage();
        // replaceRoute swaps "/one" where it stands, below the top, with the argument "x".
        QVERIFY(n.replaceRoute(QStringLiteral("/one"), QStringLiteral("/three"), QStringLiteral("x")));
        QCOMPARE(n.stack(), (QStringList{"/three", "/two"}));
        QCOMPARE(n.currentPage(), top.data()); // the top route is left as it was
        QVERIFY(!n.isOverlayOpen(below));      // the old route's dialog went with it
        QVERIFY(n.isOverlayOpen(above));
        n.closeOverlay(above);
        QVERIFY(n.back());
        QCOMPARE(n.current(), QStringLiteral("/three"));
        QCOMPARE(n.currentArgument().toString(), QStringLiteral("x"));
        // The page that came in below is shown once it becomes the top.
        QVERIFY(!n.currentPage()->isHidden());
        QVERIFY(!n.replaceRoute(QStringLiteral("/one"), QStringLiteral("/two"))); // no such route
        QCOMPARE(n.stack(), QStringList{"/three"});
    }

    void aBackGuardKeepsTheRoute()
    {
        GuardedPage *guarded = nullptr;
        tk::nav().setRoutes(table(&guarded));
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        QVERIFY(tk::nav().push(QStringLiteral("/guarded")));
        // Escape on the page goes through the guard, which is asked once and keeps "/guarded".
        QTest::keyClick(tk::nav().currentPage(), Qt::Key_Escape);
        QCOMPARE(guarded->asked, 1);
        QCOMPARE(tk::nav().current(), QStringLiteral("/guarded"));
    }

    // A back request with a popup open over a sheet (a drop-down list, a text field's menu, a
    // completer): Escape, Alt+Left and the back button close the popup and nothing else; the
    // sheet, its text and the route stay. The next Escape closes the sheet.
    void aBackRequestClosesAnOpenPopupFirst_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("rightToLeft");
        // All nine combinations of popup and gesture, left to right, followed by two right-to-left
        // rows with Escape only.
        for (const char *popup : {"drop-down list", "menu", "completer"})
            for (const char *gesture : {"Escape", "Alt+Left", "back button"})
                QTest::addRow("%s, %s", popup, gesture) << popup << gesture << false;
        QTest::newRow("drop-down list, Escape, right to left") << "drop-down list" << "Escape" << true;
        QTest::newRow("menu, Escape, right to left") << "menu" << "Escape" << true;
    }
    void aBackRequestClosesAnOpenPopupFirst()
    {
        QFETCH(QString, popup);
        QFETCH(QString, gesture);
        QFETCH(bool, rightToLeft);
        QWidget *view = tk::nav().view();
        view->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        view->show();
        QApplication::setActiveWindow(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        QVERIFY(tk::nav().push(QStringLiteral("/two")));
        auto *sheet = new QWidget;
        auto *column = new QVBoxLayout(sheet);
        auto *notes = new QLineEdit(QStringLiteral("net 30 days"));
        auto *supplier = new QComboBox;
        supplier->addItems({QStringLiteral("Acme Traders"), QStringLiteral("Crescent Supply")});
        column->addWidget(notes);
        column->addWidget(supplier);
        auto *completer = new QCompleter(QStringList{QStringLiteral("net 30 days"), QStringLiteral("net 60 days")}, notes);
        notes->setCompleter(completer);
        const int id = tk::nav().showOverlay(tk::OverlayKind::BottomSheet, sheet);
        // The sheet's field has the focus before any popup opens.
        notes->setFocus(Qt::TabFocusReason);

        if (popup == QLatin1String("drop-down list")) {
            supplier->setFocus(Qt::TabFocusReason);
            supplier->showPopup();
        } else if (popup == QLatin1String("menu")) {
            // A keyboard context-menu event opens the line edit's own menu as a popup.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), notes->mapToGlobal(QPoint(4, 4)));
            QCoreApplication::sendEvent(notes, &menu);
        } else {
            completer->setCompletionPrefix(QStringLiteral("net"));
            completer->complete();
        }
        // Waits with QTRY until the popup is up before sending the gesture to it.
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget *open = QApplication::activePopupWidget();
        // The gesture goes to the popup widget itself, where it sits while the popup is open.
        if (gesture == QLatin1String("Escape"))
            QTest::keyClick(open, Qt::Key_Escape);
        else if (gesture == QLatin1String("Alt+Left"))
            QTest::keyClick(open, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(open, Qt::BackButton, {}, QPoint(2, 2));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(tk::nav().isOverlayOpen(id));
        QCOMPARE(tk::nav().current(), QStringLiteral("/two"));
        // The sheet stays, the route stays, and the field still holds its text.
        QCOMPARE(notes->text(), QStringLiteral("net 30 days"));

        // Activation and focus are set again, so the second Escape goes to the field inside the
        // sheet.
        QApplication::setActiveWindow(view);
        notes->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(notes, Qt::Key_Escape);
        QVERIFY(!tk::nav().isOverlayOpen(id));
        QCOMPARE(tk::nav().current(), QStringLiteral("/two"));
        // The view outlives this test, so the direction is set back to left to right.
        view->setLayoutDirection(Qt::LeftToRight);
    }

    // While a dialog or a sheet is shown, Tab and Shift+Tab go round its own controls and never
    // reach the page under it.
    void tabStaysInTheTopDialogOrSheet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("forward");
        QTest::newRow("dialog, Tab") << int(tk::OverlayKind::Dialog) << true;
        QTest::newRow("dialog, Shift+Tab") << int(tk::OverlayKind::Dialog) << false;
        QTest::newRow("sheet, Tab") << int(tk::OverlayKind::BottomSheet) << true;
        QTest::newRow("sheet, Shift+Tab") << int(tk::OverlayKind::BottomSheet) << false;
    }
    void tabStaysInTheTopDialogOrSheet()
    {
        QFETCH(int, kind);
        QFETCH(bool, forward);
        QVERIFY(showPage([] {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            // Two fields on the page behind, one of which is checked at the end to stay empty.
            for (const char *name : {"email", "password"}) {
                auto *edit = new QLineEdit;
                edit->setObjectName(QLatin1String(name));
                column->addWidget(edit);
            }
            return page;
        }));
        auto *dialog = new QWidget;
        auto *column = new QVBoxLayout(dialog);
        auto *url = new QLineEdit;
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        auto *save = new QPushButton(QStringLiteral("Save Server"));
        // The overlay has three focus stops: a field and two buttons.
        for (QWidget *w : {static_cast<QWidget *>(url), static_cast<QWidget *>(cancel), static_cast<QWidget *>(save)})
            column->addWidget(w);
        tk::nav().showOverlay(tk::OverlayKind(kind), dialog);
        url->setFocus(Qt::OtherFocusReason);
        QSet<QWidget *> met;
        // Seven presses over three stops wrap round at least twice, and every step must stay
        // inside the dialog.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(dialog->isAncestorOf(focus), qPrintable(focus ? focus->objectName() : QStringLiteral("nothing")));
            met << focus;
        }
        // Every stop of the dialog was met, and nothing else.
        QCOMPARE(met, (QSet<QWidget *>{url, cancel, save}));
        // Typing goes to the dialog's field, never to the form behind it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QVERIFY(tk::nav().currentPage()->findChild<QLineEdit *>(QStringLiteral("email"))->text().isEmpty());
    }

    // Tab and Shift+Tab meet the same stops in the order the page set, also where a field
    // hands its focus to an editor inside it.
    void tabAndShiftTabMeetTheSameStops()
    {
        QVERIFY(showPage([] {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            auto *back = new QPushButton(QStringLiteral("Back"));
            back->setObjectName(QStringLiteral("back"));
            auto *field = new QWidget;
            field->setObjectName(QStringLiteral("field"));
            auto *edit = new QLineEdit(field);
            edit->setObjectName(QStringLiteral("email"));
            (new QVBoxLayout(field))->addWidget(edit);
            // The field passes its focus to the edit inside it, so the tab order names the edit,
            // not the field.
            field->setFocusProxy(edit);
            auto *submit = new QPushButton(QStringLiteral("Submit"));
            submit->setObjectName(QStringLiteral("submit"));
            column->addWidget(field);
            column->addWidget(submit);
            column->addWidget(back);
            // The explicit order back, email, submit differs from the layout order, field, submit,
            // back.
            QWidget::setTabOrder(back, edit);
            QWidget::setTabOrder(edit, submit);
            return page;
        }));
        QWidget *page = tk::nav().currentPage();
        page->findChild<QWidget *>(QStringLiteral("back"))->setFocus(Qt::OtherFocusReason);
        auto walk = [](bool forward) {
            QStringList names;
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                forward ? Qt::NoModifier : Qt::ShiftModifier);
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };
        QCOMPARE(walk(true), (QStringList{"email", "submit", "back"}));
        // Shift+Tab from back walks the same cycle in reverse.
        QCOMPARE(walk(false), (QStringList{"submit", "email", "back"}));
    }

    // The keys of a window that the system has not made active (no window manager gave it the
    // focus) still reach its focused widget: Tab goes on from there, not from the page's start.
    void tabGoesOnFromTheFocusOfAWindowThatIsNotActive_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("next");
        QTest::newRow("Tab") << true << "submit";
        QTest::newRow("Shift+Tab") << false << "back";
    }
    void tabGoesOnFromTheFocusOfAWindowThatIsNotActive()
    {
        QFETCH(bool, forward);
        QFETCH(QString, next);
        QVERIFY(showPage([] {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            for (const char *name : {"back", "search", "submit"}) {
                auto *b = QLatin1String(name) == QLatin1String("search") ? static_cast<QWidget *>(new QLineEdit)
                                                                         : new QPushButton(QLatin1String(name));
                b->setObjectName(QLatin1String(name));
                column->addWidget(b);
            }
            return page;
        }));
        QWidget *view = tk::nav().view();
        auto *search = tk::nav().currentPage()->findChild<QWidget *>(QStringLiteral("search"));
        search->setFocus(Qt::OtherFocusReason);
        // With no active window, QApplication has no focus widget, but the view still remembers
        // search as its own.
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::focusWidget());
        QCOMPARE(view->focusWidget(), search);
        // The key is sent to search directly. With the layout order back, search, submit, Tab
        // lands on submit and Shift+Tab on back.
        QTest::keyClick(search, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(view->focusWidget());
        QCOMPARE(view->focusWidget()->objectName(), next);
    }

    void waitingForAnOverlayGivesItsResult()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        const int id = tk::nav().showOverlay(tk::OverlayKind::Dialog, new QLabel);
        QVariant result;
        bool done = false;
        // The coroutine runs up to the co_await and suspends there, so done stays false until the
        // overlay is closed.
        auto wait = [&]() -> QCoro::Task<> {
            result = co_await tk::nav().waitForOverlay(id);
            done = true;
        };
        wait();
        QVERIFY(!done);
        tk::nav().closeOverlay(id, QStringLiteral("yes"));
        // QTRY, because resuming is allowed to happen in a later event-loop turn.
        QTRY_VERIFY(done);
        QCOMPARE(result.toString(), QStringLiteral("yes"));
    }

    // However an overlay goes, each wait on it ends once: with the result it was closed with,
    // or with none when the user dismissed it or its route, the stack or the navigator went.
    // A sheet and the dialog over it closed in one go once crashed the dialog's waiter.
    void anOverlaysWaitEndsOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("dialogResult"); // "" for none
        QTest::newRow("closed with a result") << "result" << "yes";
        QTest::newRow("dismissed by the user") << "back request" << "";
        QTest::newRow("its route goes back") << "back" << "";
        QTest::newRow("its route is replaced") << "replace" << "";
        QTest::newRow("its route is replaced in place") << "replaceRoute" << "";
        QTest::newRow("the stack is replaced") << "offAll" << "";
        QTest::newRow("the navigator is reset") << "reset" << "";
    }
    void anOverlaysWaitEndsOnce()
    {
        QFETCH(QString, how);
        QFETCH(QString, dialogResult);
        auto &n = tk::nav();
        QVERIFY(n.push(QStringLiteral("/one")));
        QVERIFY(n.push(QStringLiteral("/two")));
        const int sheet = n.showOverlay(tk::OverlayKind::BottomSheet, new QLabel);
        const int dialog = n.showOverlay(tk::OverlayKind::Dialog, new QLabel);
        // Counts how often each wait resumed and keeps the value it resumed with.
        struct Ends {
            int count = 0;
            QVariant result;
        } sheetEnds, dialogEnds;
        auto wait = [](int id, Ends &ends) -> QCoro::Task<> {
            ends.result = co_await tk::nav().waitForOverlay(id);
            ++ends.count;
        };
        wait(sheet, sheetEnds);
        wait(dialog, dialogEnds);
        // Each branch closes both overlays in its own way. Two back requests close the dialog on
        // top first, then the sheet.
        if (how == QLatin1String("result")) {
            n.closeOverlay(dialog, dialogResult);
            n.closeOverlay(sheet);
        } else if (how == QLatin1String("back request")) {
            n.requestBack();
            n.requestBack();
        } else if (how == QLatin1String("back")) {
            QVERIFY(n.back());
        } else if (how == QLatin1String("replace")) {
            QVERIFY(n.replace(QStringLiteral("/three")));
        } else if (how == QLatin1String("replaceRoute")) {
            QVERIFY(n.replaceRoute(QStringLiteral("/two"), QStringLiteral("/three")));
        } else if (how == QLatin1String("offAll")) {
            QVERIFY(n.offAll(QStringLiteral("/three")));
        } else {
            n.reset();
        }
        QVERIFY(!n.isOverlayOpen(sheet) && !n.isOverlayOpen(dialog));
        // The dialog's waiter does not resume inside the call that closed it.
        QCOMPARE(dialogEnds.count, 0); // later, not inside the code that closed it
        QTRY_VERIFY(sheetEnds.count && dialogEnds.count);
        // Flushing posted events and processing once more gives a second resume the chance to show
        // up.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(sheetEnds.count, 1);
        QCOMPARE(dialogEnds.count, 1);
        // The sheet is never closed with a value, so its wait ends with an invalid QVariant.
        QVERIFY(!sheetEnds.result.isValid());
        QCOMPARE(dialogEnds.result.toString(), dialogResult);
        // The dialog's wait carries a value only when it was closed with one.
        QCOMPARE(dialogEnds.result.isValid(), !dialogResult.isEmpty());
    }

    void waitingForAClosedOverlayEndsAtOnce()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        const int id = tk::nav().showOverlay(tk::OverlayKind::Dialog, new QLabel);
        // The overlay is closed before anyone waits, so the value "late" is not kept for a later
        // waiter.
        tk::nav().closeOverlay(id, QStringLiteral("late"));
        bool done = false;
        auto wait = [&]() -> QCoro::Task<> {
            const QVariant result = co_await tk::nav().waitForOverlay(id);
            done = !result.isValid();
        };
        // The wait ends during this call with an invalid value, which is why done is checked with
        // no event loop in between.
        wait();
        QVERIFY(done);
    }

    void snackBarsQueueInOrder()
    {
        auto *first = new QLabel(QStringLiteral("first"));
        auto *second = new QLabel(QStringLiteral("second"));
        tk::SnackBarOptions quick;
        // Short stay and entry times, so the queue drains within QTRY's timeout.
        quick.stayMs = 50;
        quick.entryMs = 10;
        tk::nav().showSnackBar(first, quick);
        tk::nav().showSnackBar(second, quick);
        QCOMPARE(tk::nav().currentSnackBar(), first);
        // The second bar waits in the queue while the first is shown.
        QCOMPARE(tk::nav().pendingSnackBars(), 1);
        QTRY_COMPARE(tk::nav().currentSnackBar(), second);
        QTRY_VERIFY(!tk::nav().currentSnackBar());
    }

    // Work left for after a page's first frame runs once, in a turn of its own after the first
    // paint: not before it (the frame would wait for it), not while the page is never drawn, and
    // never once the page is gone.
    void workAfterTheFirstPaint_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("deletedBeforePainted");
        QTest::addColumn<bool>("pictureFirst");
        QTest::addColumn<bool>("runs");
        // Columns: whether the widget is shown, whether it is deleted before any paint, whether it
        // is first rendered into an image, and whether the work is expected to run.
        QTest::newRow("drawn") << true << false << false << true;
        QTest::newRow("never drawn") << false << false << false << false;
        QTest::newRow("gone before drawn") << true << true << false << false;
        // As the engine draws its first frame, before the window is shown.
        QTest::newRow("drawn into a picture, then on screen") << true << false << true << true;
        QTest::newRow("drawn into a picture only") << false << false << true << false;
    }

    void workAfterTheFirstPaint()
    {
        QFETCH(bool, shown);
        QFETCH(bool, deletedBeforePainted);
        QFETCH(bool, pictureFirst);
        QFETCH(bool, runs);
        QStringList log;
        // Not parented; the test deletes it itself, or the row deletes it early.
        auto *widget = new PaintLog(&log);
        widget->resize(120, 80);
        tk::afterFirstPaint(widget, [&log] { log << QStringLiteral("after"); });
        if (pictureFirst) {
            // Rendering into an image is a paint (the log has "paint"), but it does not run the
            // work, even after the events are processed.
            QImage picture(widget->size(), QImage::Format_ARGB32_Premultiplied);
            widget->render(&picture);
            QCoreApplication::processEvents();
            QCOMPARE(log, QStringList{QStringLiteral("paint")});
        }
        if (shown)
            widget->show();
        if (deletedBeforePainted) {
            delete widget;
            widget = nullptr;
        }
        // A window shown beside it and drawn, and the turn after: by then the event loop has
        // drawn what it would, and run what was left for after it.
        QStringList witnessLog;
        // A second window shown and painted marks a point by which the event loop has drawn what
        // it would.
        auto witness = std::make_unique<PaintLog>(&witnessLog);
        witness->show();
        QTRY_VERIFY(!witnessLog.isEmpty());
        // When the work runs, it may come a turn after the paint, hence QTRY.
        if (runs)
            QTRY_VERIFY(log.contains(QStringLiteral("after")));
        QCoreApplication::processEvents();
        // One more turn, then a count of exactly one or zero.
        QCOMPARE(log.count(QStringLiteral("after")), runs ? 1 : 0);
        if (runs)
            QVERIFY(log.indexOf(QStringLiteral("paint")) < log.indexOf(QStringLiteral("after")));
        if (widget) {
            // A later paint does not run the work again.
            widget->repaint();
            QCoreApplication::processEvents();
            QCOMPARE(log.count(QStringLiteral("after")), runs ? 1 : 0);
            delete widget;
        }
    }
};

QTEST_MAIN(NavigatorTest)
#include "test_navigator.moc"
