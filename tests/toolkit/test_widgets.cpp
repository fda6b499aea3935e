// The toolkit's widgets: icons by name, wrapping, the pager, pull-to-refresh, the width helper,
// the elided label and a widget's own accessibility interface.

#include "support/test_support.h"
#include "tk/widgets/accessible.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/flow_layout.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/layout_builder.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/page_view.h"
#include "tk/widgets/refresh_area.h"
#include "tk/widgets/swipe_tabs.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <qcoro/qcorosignal.h>

using testing::drag;

namespace {

// Fires when told: a refresh that lasts exactly as long as the test wants.
class Gate : public QObject {
    Q_OBJECT
public:
    // Emitting opened resumes the refresh callback that awaits it, which ends the refresh.
    void open() { emit opened(); }
signals:
    void opened();
};

// The object name matches the text, so a page can be found by name.
QWidget *page(const QString &text)
{
    auto *p = new QLabel(text);
    p->setObjectName(text);
    return p;
}

// A widget with an interface of its own that announces a change while it is built, as a combo
// box clearing itself does.
class Announcing : public QWidget {
public:
    Announcing();
};

class AnnouncingAccessible : public QAccessibleWidget {
public:
    // Reports the Button role; the test tells this interface apart from the default one by its
    // type alone.
    explicit AnnouncingAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}
};

// Gives an interface only for Announcing objects; for any other object it returns nullptr, so Qt
// tries its other factories.
QAccessibleInterface *announcingFactory(const QString &, QObject *object)
{
    auto *widget = dynamic_cast<Announcing *>(object);
    return widget ? new AnnouncingAccessible(widget) : nullptr;
}

Announcing::Announcing()
{
    // The event is sent before adoptAccessible hands over the factory, so Qt may already have
    // built an interface for the widget at this point.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    tk::adoptAccessible<AnnouncingAccessible>(this, announcingFactory);
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void iconNamesResolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("a glyph of its own") << "receipt_long" << "receipt_long";
        // No outlined glyph exists, so the name without its suffix is drawn.
        QTest::newRow("outlined falls back") << "payments_outlined" << "payments";
        // Never the filled glyph where the font draws an outline of the icon.
        QTest::newRow("the font's outline") << "check_circle_outlined" << "check_circle_outline";
        QTest::newRow("the outlined check box") << "check_box_outlined" << "check_box_outline_blank";
        QTest::newRow("an outline of its own") << "check_box_outline_blank" << "check_box_outline_blank";
        QTest::newRow("rounded falls back") << "grid_view_rounded" << "grid_view";
        // Unknown names, including one with a known suffix, resolve to an empty string.
        QTest::newRow("unknown") << "no_such_icon_anywhere" << "";
        QTest::newRow("unknown base") << "no_such_icon_outlined" << "";
        QTest::newRow("empty") << "" << "";
    }

    void iconNamesResolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, drawn);
        QCOMPARE(tk::icons::resolve(name), drawn);
    }

    void anIconPaintsInItsColour()
    {
        // The settings icon in red, 24 px at a device pixel ratio of 1.0.
        const QImage image = tk::icons::pixmap("settings", Qt::red, 24, 1.0).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 200 && image.pixelColor(x, y).red() > 200)
                    ++red;
        // More than 40 of the 576 pixels of a 24 by 24 image must be solid red.
        QVERIFY(red > 40);
    }

    // Drawn at one size after another, each fills its own box (the shaped glyphs are kept per
    // size).
    void anIconDrawnAtTwoSizesFillsEach()
    {
        // Returns the width between the leftmost and rightmost pixel whose alpha is above 128.
        auto inkWidth = [](int size) {
            const QImage image = tk::icons::pixmap("settings", Qt::red, size, 1.0).toImage();
            int left = image.width(), right = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right - left + 1;
        };
        const int small = inkWidth(24);
        const int large = inkWidth(48);
        // Doubling the size must double the ink width within 2 px of rounding: a small width of 18
        // allows a large width of 34 to 38.
        QVERIFY2(small > 10 && large >= 2 * small - 2 && large <= 2 * small + 2,
                 qPrintable(QStringLiteral("%1 and %2").arg(small).arg(large)));
        // Drawing at 24 again after 48 must give the first width back, so the shapes kept for 48
        // do not replace those for 24.
        QCOMPARE(inkWidth(24), small);
    }

    void flowLayoutWrapsIntoRows()
    {
        QWidget host;
        // The positions below show 10 px between items in a row and 6 px between rows.
        auto *flow = new tk::FlowLayout(&host, 10, 6);
        QList<QWidget *> items;
        for (int i = 0; i < 3; ++i) {
            auto *w = new QWidget;
            w->setFixedSize(100, 20);
            flow->addWidget(w);
            items << w;
        }
        // At 400 px all three fit: 100 + 10 + 100 + 10 + 100 = 320.
        QCOMPARE(flow->heightForWidth(400), 20);
        // At 250 px the third item would end at 320, so it wraps onto a second row.
        QCOMPARE(flow->heightForWidth(250), 46); // two rows: 20 + 6 + 20
        flow->setGeometry(QRect(0, 0, 250, 46));
        // The second item starts after the first one and the 10 px gap.
        QCOMPARE(items[1]->geometry().topLeft(), QPoint(110, 0));
        // The third item starts the second row at 20 + 6.
        QCOMPARE(items[2]->geometry().topLeft(), QPoint(0, 26));
    }

    // The focus ring stands out from the fill it lies on: gold at the edge of a dark control,
    // dark on a gold one with a band of the gold left outside it, so that the control does not
    // only look smaller against a dark page.
    void theFocusRingStandsOutFromItsFill_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("edge");  // the outermost pixels of the box
        QTest::addColumn<QColor>("ring");  // 2 px further in
        const QColor gold(0xD4, 0xAF, 0x37), ink(0x11, 0x11, 0x11), dark(0x22, 0x22, 0x22);
        QTest::newRow("dark control") << dark << gold << dark;
        QTest::newRow("gold control") << gold << gold << ink;
    }
    void theFocusRingStandsOutFromItsFill()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, edge);
        QFETCH(QColor, ring);
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(fill);
        QPainter p(&image);
        // Paints the ring into a 60 by 30 box over the given fill.
        tk::paintFocusRing(p, QRectF(0, 0, 60, 30), 4, fill);
        p.end();
        // Samples the middle of the top edge at x 30: rows 0 and 1 are the outer band, rows 2 and
        // 3 the ring, and row 15 the untouched middle.
        for (const int y : {0, 1})
            QCOMPARE(image.pixelColor(30, y), edge);
        for (const int y : {2, 3})
            QCOMPARE(image.pixelColor(30, y), ring);
        QCOMPARE(image.pixelColor(30, 15), fill);
    }

    // An icon button the keyboard reached shows its ring again when its window comes back to the
    // front, as every other control does.
    void anIconButtonKeepsItsRingWhenItsWindowComesBack()
    {
        QWidget host; // on the dark page of the application
        QPalette page = host.palette();
        page.setColor(QPalette::Window, QColor(0x11, 0x11, 0x11));
        host.setPalette(page);
        host.setAutoFillBackground(true);
        auto *row = new QHBoxLayout(&host);
        auto *before = new QPushButton(QStringLiteral("before"));
        auto *button = new tk::IconButton(QStringLiteral("arrow_back"), QColor(0xD4, 0xAF, 0x37), 20);
        button->setFixedSize(40, 40);
        row->addWidget(before);
        row->addWidget(button);
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        // The button as it looks without focus, used as the reference for the ring.
        const QImage rest = button->grab().toImage();
        before->setFocus(Qt::OtherFocusReason);
        // Focus arrives through Tab, so the focus reason is a keyboard one.
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        // At least 12 pixels, counted by testing::markPixels, must differ from the unfocused grab.
        QVERIFY(testing::markPixels(button->grab().toImage(), rest) >= 12);
        // Deactivating the window takes focus away from the button.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!button->hasFocus());
        // Reactivating gives focus back with an activation reason rather than a keyboard one, and
        // the ring must still be drawn.
        QApplication::setActiveWindow(&host);
        QTRY_VERIFY(button->hasFocus());
        QVERIFY(testing::markPixels(button->grab().toImage(), rest) >= 12);
    }

    void pagerSwipesAndAnimates()
    {
        tk::PageView pager;
        // Page changes animate over 50 ms on a linear curve.
        pager.setAnimation(50, QEasingCurve::Linear);
        for (const char *p : {"one", "two", "three"})
            pager.addPage(page(QString::fromLatin1(p)));
        pager.resize(300, 200);
        pager.show();
        QSignalSpy changed(&pager, &tk::PageView::pageChanged);

        // Dragging 190 px left across a 300 px pager moves to the next page.
        drag(pager.page(0), QPoint(250, 100), QPoint(60, 100)); // a swipe to the left
        QTRY_COMPARE(pager.currentPage(), 1);
        // takeFirst removes the signal, so the count at 463 covers only later changes.
        QCOMPARE(changed.takeFirst().at(0).toInt(), 1);

        auto *animation = pager.findChild<QVariantAnimation *>();
        QVERIFY(animation);
        // The drag moves only 30 px to the right.
        drag(pager.page(1), QPoint(60, 100), QPoint(90, 100), 3, 60); // short and slow: springs back
        QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(pager.currentPage(), 1);
        // After springing back, page 1 sits again at the left edge of the pager.
        QCOMPARE(pager.page(1)->mapTo(&pager, QPoint(0, 0)).x(), 0);

        pager.nextPage();
        QTRY_COMPARE(pager.currentPage(), 2);
        pager.nextPage(); // past the last page: nothing
        QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(pager.currentPage(), 2);
        QCOMPARE(changed.size(), 1); // the one change to the third page
        // A long drag to the right goes back one page.
        drag(pager.page(2), QPoint(60, 100), QPoint(260, 100)); // back to the right
        QTRY_COMPARE(pager.currentPage(), 1);
    }

    // Tab reaches the controls of the page in sight only, not those of the pages beside it.
    void tabMeetsOnlyThePageInSight()
    {
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        auto *before = new QPushButton(QStringLiteral("before"));
        column->addWidget(before);
        auto *pager = new tk::PageView;
        pager->setAnimation(50, QEasingCurve::Linear);
        QList<QPushButton *> buttons;
        for (const char *p : {"one", "two", "three"}) {
            buttons << new QPushButton(QString::fromLatin1(p));
            pager->addPage(buttons.last());
        }
        column->addWidget(pager, 1);
        host.resize(300, 240);
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        // Focuses the first button and then presses Tab six times, gathering every widget focus
        // passes through; the tab chain wraps, so the set holds every reachable stop.
        auto stops = [&] {
            QSet<QWidget *> met;
            before->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 6; ++i) {
                met << QApplication::focusWidget();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return met;
        };
        // Only the button before the pager and the button of page 0 are reachable.
        QCOMPARE(stops(), (QSet<QWidget *>{before, buttons[0]}));
        pager->nextPage();
        QTRY_COMPARE(pager->currentPage(), 1);
        // Waits for the animation to stop as well, since pages beside the current one may still be
        // in sight while it runs.
        QTRY_COMPARE(pager->findChild<QVariantAnimation *>()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(stops(), (QSet<QWidget *>{before, buttons[1]}));
        // The check follows at once with no wait, so the jump must take effect without an
        // animation.
        pager->jumpToPage(2);
        QCOMPARE(stops(), (QSet<QWidget *>{before, buttons[2]}));
    }

    // Tabs made once the data is in, while the tabs stand hidden behind a loader.
    void tabsAddedWhileHiddenShowTheirBar()
    {
        QWidget host;
        auto *stack = new QStackedLayout(&host);
        auto *loader = new QLabel(QStringLiteral("loading"));
        auto *tabs = new tk::SwipeTabs;
        stack->addWidget(loader);
        stack->addWidget(tabs);
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The tabs are cleared and filled while the loader covers them.
        tabs->clear();
        tabs->addTab(new QLabel(QStringLiteral("one")), QStringLiteral("One"));
        tabs->addTab(new QLabel(QStringLiteral("two")), QStringLiteral("Two"));
        stack->setCurrentWidget(tabs);
        // Once shown, the bar must reach at least the height it asks for.
        QTRY_VERIFY(tabs->tabBar()->height() >= tabs->tabBar()->sizeHint().height());
        QVERIFY(tabs->tabBar()->height() > 0);
        QVERIFY(tabs->tabBar()->isVisible());
    }

    void tappingADotPicksItsPage()
    {
        tk::PageDots dots(3);
        dots.resize(100, 20);
        dots.show();
        QSignalSpy tapped(&dots, &tk::PageDots::dotTapped);
        // A click in the middle of the third dot's box.
        QTest::mouseClick(&dots, Qt::LeftButton, {}, dots.dotRect(2).center());
        QCOMPARE(tapped.size(), 1);
        // The signal carries the index of the tapped dot.
        QCOMPARE(tapped.first().at(0).toInt(), 2);
    }

    void tabsAndPagesMoveTogether()
    {
        tk::SwipeTabs tabs;
        tabs.addTab(page("Overview"), "Overview");
        tabs.addTab(page("Tasks"), "Tasks");
        tabs.resize(400, 300);
        tabs.show();
        // Changing the bar moves the pager to the matching page.
        tabs.tabBar()->setCurrentIndex(1);
        QTRY_COMPARE(tabs.pages()->currentPage(), 1);
        // Moving the pager moves the bar back.
        tabs.pages()->animateToPage(0);
        QTRY_COMPARE(tabs.currentIndex(), 0);
        tabs.clear();
        QCOMPARE(tabs.count(), 0);
    }

    void refreshShowsTheIndicatorUntilTheCallbackEnds()
    {
        Gate gate;
        int calls = 0;
        auto *list = new QListWidget;
        list->addItems({"a", "b", "c"});
        // The callback counts its calls, then waits on the gate, so the refresh stays running
        // until gate.open.
        tk::RefreshArea area(list, [&]() -> QCoro::Task<> {
            ++calls;
            co_await qCoro(&gate, &Gate::opened);
        });
        area.resize(300, 400);
        area.show();
        QWidget *indicator = area.findChild<QWidget *>("refreshIndicator");

        list->setFocus();
        // The task starts at once and runs until its first co_await, so the count is 1 with no
        // event loop turn.
        QTest::keyClick(list, Qt::Key_F5);
        QCOMPARE(calls, 1);
        QVERIFY(area.isRefreshing());
        QVERIFY(indicator->isVisible());
        QTest::keyClick(list, Qt::Key_F5); // one refresh at a time
        QCOMPARE(calls, 1);

        gate.open();
        // The task resumes when the gate opens; ending the refresh may take a turn of the loop,
        // hence QTRY.
        QTRY_VERIFY(!area.isRefreshing());
        QVERIFY(!indicator->isVisible());
    }

    void pullingDownAtTheTopRefreshes()
    {
        int calls = 0;
        auto *list = new QListWidget;
        list->addItems({"a", "b"});
        tk::RefreshArea area(list, [&]() -> QCoro::Task<> {
            ++calls;
            co_return;
        });
        area.resize(300, 400);
        area.show();
        // A 40 px pull from the top stays below the threshold.
        drag(list->viewport(), QPoint(150, 20), QPoint(150, 60)); // short of the threshold
        QCOMPARE(calls, 0);
        // The pull goes past 8 + threshold by a further 10 px.
        drag(list->viewport(), QPoint(150, 20), QPoint(150, 20 + 8 + tk::RefreshArea::threshold() + 10));
        // The refresh may start only after the release has been handled, hence QTRY.
        QTRY_COMPARE(calls, 1);
        QTRY_VERIFY(!area.isRefreshing());
    }

    void aPullBelowTheTopScrollsInstead()
    {
        int calls = 0;
        auto *list = new QListWidget;
        for (int i = 0; i < 200; ++i)
            list->addItem(QString::number(i));
        tk::RefreshArea area(list, [&]() -> QCoro::Task<> {
            ++calls;
            co_return;
        });
        area.resize(300, 300);
        area.show();
        // The list is scrolled down, so it is no longer at the top.
        list->verticalScrollBar()->setValue(50);
        // A downward drag here scrolls the list and starts no refresh.
        drag(list->viewport(), QPoint(150, 20), QPoint(150, 200));
        QCOMPARE(calls, 0);
    }

    void onlyWebPicturesAreFetched()
    {
        // The count is static and shared by every NetworkImage, so only the difference matters.
        const int before = tk::NetworkImage::networkRequestCount();
        tk::NetworkImage image(QSize(40, 40));
        image.setUrl(QStringLiteral("file:///etc/passwd"));
        // A file URL ends in the Failed state.
        QTRY_COMPARE(image.state(), tk::NetworkImage::State::Failed);
        // The request count has not changed, so no network request was made for the file URL.
        QCOMPARE(tk::NetworkImage::networkRequestCount(), before);
    }

    void widthTiers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tier");
        // With breakpoints 650 and 1100 the tier counts the breakpoints at or below the width: 600
        // gives 0, 650 and 1099 give 1, 1100 gives 2.
        QTest::newRow("narrow") << 600 << 0;
        QTest::newRow("at the first breakpoint") << 650 << 1;
        QTest::newRow("between") << 1099 << 1;
        QTest::newRow("at the second") << 1100 << 2;
    }

    void widthTiers()
    {
        QFETCH(int, width);
        QFETCH(int, tier);
        QCOMPARE(tk::LayoutBuilder::tierOf(width, {650, 1100}), tier);
    }

    void theBuilderReportsItsWidth()
    {
        QList<int> widths;
        // The callback receives the new width each time it is reported.
        tk::LayoutBuilder builder([&](int w) { widths << w; });
        builder.resize(500, 100);
        builder.show();
        builder.resize(820, 100);
        // Only the height changes, so the list stays at two widths.
        builder.resize(820, 300); // same width: no report
        QCOMPARE(widths, (QList<int>{500, 820}));
    }

    void anElidedLabelKeepsItsWholeText()
    {
        const QString text = QStringLiteral("A very long company name that cannot fit in the space it is given");
        // Allows at most one line.
        tk::ElidedLabel label(text, 1);
        label.resize(80, 20);
        label.show();
        // text returns the whole text, not the shortened one on screen.
        QCOMPARE(label.text(), text);
        QVERIFY(label.isElided());
        label.resize(2000, 20);
        QVERIFY(!label.isElided());
        // One line is the first line of the text.
        label.setText(QStringLiteral("first\nsecond"));
        QVERIFY(label.isElided());
        // layoutLines measures the text on its own, with the given font, width and line limit, and
        // returns the lines it would draw.
        QCOMPARE(tk::ElidedLabel::layoutLines(label.text(), label.font(), 2000, 1).texts, QStringList{"first"});
    }

    // Measured and drawn once, a label still follows every later change of its text, font and
    // width.
    void anElidedLabelFollowsItsTextAndFontAfterBeingMeasured()
    {
        // Allows at most two lines.
        tk::ElidedLabel label(QStringLiteral("Short"), 2);
        QFont font = label.font();
        font.setPixelSize(12);
        label.setFont(font);
        label.resize(160, 60);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        // Heights below are checked in lines of this 12 px font.
        const int line = QFontMetrics(font).lineSpacing();
        QCOMPARE(label.heightForWidth(160), line);
        const int shortWidth = label.sizeHint().width();

        label.setText(QStringLiteral("A description long enough to take a second line and more at this width"));
        // The long text would need more than two lines at 160 px, so it is capped at two and
        // elided.
        QCOMPARE(label.heightForWidth(160), 2 * line);
        QVERIFY(label.isElided());
        QVERIFY(label.sizeHint().width() > shortWidth);
        // At 4000 px the long text fits on one line.
        QCOMPARE(label.heightForWidth(4000), line);
        const int smallWidth = label.sizeHint().width();

        font.setPixelSize(24);
        label.setFont(font);
        // After the font changes, the height follows the new font's line spacing.
        QCOMPARE(label.heightForWidth(4000), QFontMetrics(font).lineSpacing());
        QVERIFY(label.sizeHint().width() > smallWidth);
        label.setText(QStringLiteral("Short"));
        // Short text in the larger font takes one line again and is not elided.
        QCOMPARE(label.heightForWidth(160), QFontMetrics(font).lineSpacing());
        QVERIFY(!label.isElided());
    }

    // Whether or not assistive technology listens: the first of its kind, built before its
    // factory was known, as well as the next.
    void aWidgetThatAnnouncesItselfWhileBuiltHasItsOwnInterface()
    {
        // No assistive technology is active, so nothing listens to the announcements.
        QVERIFY(!QAccessible::isActive());
        // The first instance is built before its factory has been handed over; the second is built
        // after.
        for (int i = 0; i < 2; ++i) {
            Announcing widget;
            // The interface Qt returns for the widget must be the widget's own type.
            QVERIFY2(dynamic_cast<AnnouncingAccessible *>(QAccessible::queryAccessibleInterface(&widget)),
                     i == 0 ? "the first" : "the next");
        }
    }
};

// Creates the application object and runs every slot of WidgetsTest.
QTEST_MAIN(WidgetsTest)
#include "test_widgets.moc"
