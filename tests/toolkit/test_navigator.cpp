#include "tk/navigator.h"
#include "tk/registry.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {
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
    explicit PaintLog(QStringList *log) : m_log(log) {}

protected:
    void paintEvent(QPaintEvent *) override { *m_log << QStringLiteral("paint"); }

private:
    QStringList *m_log;
};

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
} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        tk::nav().reset();
        tk::registry().reset();
        tk::nav().view()->resize(400, 300);
        tk::nav().setRoutes(table());
    }

    void pushReplaceOffAllAndBack()
    {
        auto &n = tk::nav();
        QVERIFY(n.push(QStringLiteral("/one")));
        QVERIFY(n.push(QStringLiteral("/two"), QStringLiteral("42")));
        QCOMPARE(n.current(), QStringLiteral("/two"));
        QCOMPARE(n.previous(), QStringLiteral("/one"));
        QCOMPARE(n.currentArgument().toString(), QStringLiteral("42"));
        QVERIFY(n.replace(QStringLiteral("/three")));
        QCOMPARE(n.stack(), (QStringList{"/one", "/three"}));
        QVERIFY(n.back());
        QCOMPARE(n.current(), QStringLiteral("/one"));
        QVERIFY(!n.back()); // nothing below the root
        QVERIFY(n.push(QStringLiteral("/two")));
        QVERIFY(n.offAll(QStringLiteral("/three")));
        QCOMPARE(n.stack(), QStringList{"/three"});
        QVERIFY(!n.canPop());
    }

    void pushingTheCurrentRouteDoesNothing()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        QWidget *page = tk::nav().currentPage();
        QVERIFY(!tk::nav().push(QStringLiteral("/one")));
        QCOMPARE(tk::nav().stack(), QStringList{"/one"});
        QCOMPARE(tk::nav().currentPage(), page);
    }

    void anUnknownRouteLeavesTheCurrentPage()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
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
        struct Chain : QObject {};
        tk::RouteTable routes = table();
        routes.insert(QStringLiteral("/chain"), [](const QVariant &) {
            auto *page = new QLabel;
            page->setProperty("chain", QVariant::fromValue<QObject *>(tk::registry().put(new Chain)));
            return page;
        });
        tk::nav().setRoutes(routes);
        QVERIFY(tk::nav().push(QStringLiteral("/chain")));
        QPointer<QObject> old = tk::registry().find<Chain>();
        QVERIFY(offAll ? tk::nav().offAll(QStringLiteral("/chain")) : tk::nav().replace(QStringLiteral("/chain")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<QObject> held = tk::nav().currentPage()->property("chain").value<QObject *>();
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
        const int id = tk::nav().showOverlay(tk::OverlayKind::BottomSheet, sheet);
        QVERIFY(tk::nav().isBottomSheetOpen());
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(tk::nav().overlayOf(sheet), id);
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
        const int below = n.showOverlay(tk::OverlayKind::Dialog, new QLabel(QStringLiteral("of one")));
        QVERIFY(n.push(QStringLiteral("/two")));
        const int above = n.showOverlay(tk::OverlayKind::BottomSheet, new QLabel(QStringLiteral("of two")));
        QPointer<QWidget> top = n.currentPage();
        QVERIFY(n.replaceRoute(QStringLiteral("/one"), QStringLiteral("/three"), QStringLiteral("x")));
        QCOMPARE(n.stack(), (QStringList{"/three", "/two"}));
        QCOMPARE(n.currentPage(), top.data()); // the top route is left as it was
        QVERIFY(!n.isOverlayOpen(below));      // the old route's dialog went with it
        QVERIFY(n.isOverlayOpen(above));
        n.closeOverlay(above);
        QVERIFY(n.back());
        QCOMPARE(n.current(), QStringLiteral("/three"));
        QCOMPARE(n.currentArgument().toString(), QStringLiteral("x"));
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
        QTest::keyClick(tk::nav().currentPage(), Qt::Key_Escape);
        QCOMPARE(guarded->asked, 1);
        QCOMPARE(tk::nav().current(), QStringLiteral("/guarded"));
    }

    void waitingForAnOverlayGivesItsResult()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        const int id = tk::nav().showOverlay(tk::OverlayKind::Dialog, new QLabel);
        QVariant result;
        bool done = false;
        auto wait = [&]() -> QCoro::Task<> {
            result = co_await tk::nav().waitForOverlay(id);
            done = true;
        };
        wait();
        QVERIFY(!done);
        tk::nav().closeOverlay(id, QStringLiteral("yes"));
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
        QCOMPARE(dialogEnds.count, 0); // later, not inside the code that closed it
        QTRY_VERIFY(sheetEnds.count && dialogEnds.count);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(sheetEnds.count, 1);
        QCOMPARE(dialogEnds.count, 1);
        QVERIFY(!sheetEnds.result.isValid());
        QCOMPARE(dialogEnds.result.toString(), dialogResult);
        QCOMPARE(dialogEnds.result.isValid(), !dialogResult.isEmpty());
    }

    void waitingForAClosedOverlayEndsAtOnce()
    {
        QVERIFY(tk::nav().push(QStringLiteral("/one")));
        const int id = tk::nav().showOverlay(tk::OverlayKind::Dialog, new QLabel);
        tk::nav().closeOverlay(id, QStringLiteral("late"));
        bool done = false;
        auto wait = [&]() -> QCoro::Task<> {
            const QVariant result = co_await tk::nav().waitForOverlay(id);
            done = !result.isValid();
        };
        wait();
        QVERIFY(done);
    }

    void snackBarsQueueInOrder()
    {
        auto *first = new QLabel(QStringLiteral("first"));
        auto *second = new QLabel(QStringLiteral("second"));
        tk::SnackBarOptions quick;
        quick.stayMs = 50;
        quick.entryMs = 10;
        tk::nav().showSnackBar(first, quick);
        tk::nav().showSnackBar(second, quick);
        QCOMPARE(tk::nav().currentSnackBar(), first);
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
        auto *widget = new PaintLog(&log);
        widget->resize(120, 80);
        tk::afterFirstPaint(widget, [&log] { log << QStringLiteral("after"); });
        if (pictureFirst) {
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
        auto witness = std::make_unique<PaintLog>(&witnessLog);
        witness->show();
        QTRY_VERIFY(!witnessLog.isEmpty());
        if (runs)
            QTRY_VERIFY(log.contains(QStringLiteral("after")));
        QCoreApplication::processEvents();
        QCOMPARE(log.count(QStringLiteral("after")), runs ? 1 : 0);
        if (runs)
            QVERIFY(log.indexOf(QStringLiteral("paint")) < log.indexOf(QStringLiteral("after")));
        if (widget) {
            widget->repaint();
            QCoreApplication::processEvents();
            QCOMPARE(log.count(QStringLiteral("after")), runs ? 1 : 0);
            delete widget;
        }
    }
};

QTEST_MAIN(NavigatorTest)
#include "test_navigator.moc"
