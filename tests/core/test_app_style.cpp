// The look of Qt's own widgets, drawn by the application's style from the theme: the colours
// of what it draws (read from the pixels), the fonts of text styles, keyboard focus that shows
// on every control, states, right to left, and scroll areas through which the page shows.

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "support/paint_recorder.h"
#include "support/test_support.h"
#include "tk/widgets/html_view.h"
#include "tk/widgets/icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

// Declaring the factory type as a metatype lets a QTest data column hold it, so each row builds a
// fresh widget inside the test function rather than sharing one widget across rows.
Q_DECLARE_METATYPE(std::function<QWidget *()>)

namespace {

using Make = std::function<QWidget *()>;

// A shown window on a plain colour holding one widget at a fixed size.
struct Stage {
    // The shown top-level window. The layout reparents the widget into it, so the widget is
    // destroyed together with the Stage.
    QWidget window;
    // Points at a child of the window; the Stage does not delete it separately.
    QWidget *widget;

    // The default under colour is the one other tests compare against where nothing is drawn, as
    // the check box test does inside its empty indicator.
    explicit Stage(QWidget *w, QSize size = {240, 60}, const QColor &under = QColor(0x10, 0x20, 0x30))
        : widget(w)
    {
        // Filling with the Window role makes every pixel the widget leaves unpainted show the
        // under colour rather than the theme's window colour.
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, under);
        window.setPalette(p);
        auto *layout = new QVBoxLayout(&window);
        // The 10 px margins keep a band of the plain colour round the widget, which whole-window
        // grabs can compare against.
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addWidget(w);
        window.resize(size);
        window.show();
        // An active window receives the Tab key clicks sent to it and draws focus as it would for
        // a user.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window gives its first control the focus: every picture starts without it.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }

    // The widget as the window shows it, over what lies under it.
    QImage picture()
    {
        // The widget's origin is mapped into window coordinates, so the image covers exactly the
        // widget's rect with whatever shows through it. RGB32 drops alpha, so compared pixels are
        // solid.
        return window.grab(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// A QColor built from a QRgb is fully opaque, so comparisons with theme colours depend on red,
// green and blue only.
QColor at(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Keeps the three channels and makes the colour solid, so a colour with any alpha compares equal
// to its solid version.
QColor opaque(const QColor &c)
{
    return QColor(c.red(), c.green(), c.blue());
}

using testing::markPixels;

// A pixel of the gold accent, as a glyph or text in it is drawn.
bool goldish(const QColor &c)
{
    const QColor g = ColorResources::gold;
    // The summed channel distance must stay under 60. A pixel 20 away in each channel sums to 60
    // and is not counted, so edges blended well toward the background drop out.
    return std::abs(c.red() - g.red()) + std::abs(c.green() - g.green()) + std::abs(c.blue() - g.blue()) < 60;
}

// QRect's right and bottom are inclusive, so every pixel of the rect is visited; the rect must lie
// inside the image, and an empty rect counts 0.
int goldPixels(const QImage &image, const QRect &within)
{
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += goldish(at(image, x, y));
    return n;
}

} // namespace

class AppStyleTest : public QObject {
    Q_OBJECT
private slots:
    // The light theme is in force before the first test, and cleanup restores it after each one.
    void initTestCase() { AppTheme::apply(false); }
    void cleanup()
    {
        AppTheme::apply(false);
        // Resetting the direction keeps a right-to-left test from mirroring the widgets of the
        // tests after it.
        qApp->setLayoutDirection(Qt::LeftToRight);
    }

    void theApplicationCarriesNoStyleSheet()
    {
        QVERIFY(qApp->styleSheet().isEmpty());
        // The look must come from the AppStyle installed on the application, not from a style
        // sheet.
        QVERIFY(qobject_cast<AppStyle *>(QApplication::style()));
    }

    void textStylesBecomeFontsAndColours_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");
        // A pixel size of 0 skips the size check, so the hint row compares only weight and colour.
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QColor>("color");
        const AppTheme::Data &l = AppTheme::light();
        const AppTheme::Data &d = AppTheme::dark();
        // Most expected colours are read from the theme's own data, so these rows follow changes
        // to the theme.
        QTest::newRow("displaySmall light") << "displaySmall" << false << 16 << int(QFont::DemiBold) << l.displaySmall.color;
        QTest::newRow("bodyLarge light (gold)") << "bodyLarge" << false << 15 << int(QFont::DemiBold) << l.bodyLarge.color;
        QTest::newRow("bodySmall light") << "bodySmall" << false << 12 << int(QFont::Normal) << QColor(0xCC, 0xCC, 0xCC);
        QTest::newRow("displaySmall dark") << "displaySmall" << true << 36 << int(QFont::Normal) << d.bodyText;
        QTest::newRow("bodyMedium dark") << "bodyMedium" << true << 14 << int(QFont::Normal) << d.bodyText;
        QTest::newRow("hint dark (colour only)") << "hint" << true << 0 << int(QFont::Normal) << d.hint;
    }

    // A label that takes a style before it is shown has the style's font and colour, and the
    // other theme's as soon as the theme changes.
    void textStylesBecomeFontsAndColours()
    {
        QFETCH(QString, style);
        QFETCH(bool, dark);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(QColor, color);
        auto *label = new QLabel(QStringLiteral("Text"));
        label->setProperty("textStyle", style);
        Stage stage(label);
        // The theme is applied after the label is shown, so a dark row checks that a theme change
        // reaches a label that already exists. In light rows the theme already in force is applied
        // again.
        AppTheme::apply(dark);
        if (pixelSize > 0)
            QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(int(label->font().weight()), weight);
        QCOMPARE(label->palette().color(QPalette::WindowText), color);
    }

    // Each control shows that the keyboard brought the focus to it.
    void keyboardFocusShowsOnEveryControl_data()
    {
        // Each row's factory is only called inside the test, after the previous row's Stage has
        // been destroyed.
        QTest::addColumn<Make>("make");
        QTest::newRow("line edit") << Make([] { return new QLineEdit(QStringLiteral("text")); });
        QTest::newRow("combo box") << Make([] {
            auto *c = new QComboBox;
            c->addItems({QStringLiteral("One"), QStringLiteral("Two")});
            return c;
        });
        QTest::newRow("check box") << Make([] { return new QCheckBox(QStringLiteral("Remember Me")); });
        QTest::newRow("radio button") << Make([] { return new QRadioButton(QStringLiteral("Cash")); });
        QTest::newRow("push button") << Make([] { return new QPushButton(QStringLiteral("Save")); });
        QTest::newRow("flat push button") << Make([] {
            auto *b = new QPushButton(QStringLiteral("Cancel"));
            b->setFlat(true);
            return b;
        });
        // These rows give the style different focus cues to draw: a focus text colour, a focus
        // fill and radius, or no focus look of its own, as the chip row does.
        QTest::newRow("text button with a focus colour") << Make([] {
            auto *b = new QPushButton(QStringLiteral("View all"));
            AppStyle::setLook(b, {.text = ColorResources::gold, .focusText = ColorResources::secondaryHeader});
            return b;
        });
        QTest::newRow("text button with a focus fill") << Make([] {
            auto *b = new QPushButton(QStringLiteral("Logs"));
            AppStyle::setLook(b, {.text = ColorResources::gold,
                                  .box = {.padding = QMargins(10, 6, 10, 6)},
                                  .focusFill = QColor(212, 175, 55, 40),
                                  .focusRadius = 6});
            return b;
        });
        QTest::newRow("chip without a focus look of its own") << Make([] {
            auto *b = new QPushButton(QStringLiteral("Local Dev"));
            AppStyle::setLook(b, {.text = ColorResources::gold,
                                  .box = {.border = ColorResources::gold, .borderWidth = 1, .radius = 14}});
            return b;
        });
        QTest::newRow("tab bar") << Make([] {
            auto *t = new QTabBar;
            t->addTab(QStringLiteral("Overview"));
            t->addTab(QStringLiteral("Tasks"));
            return t;
        });
        QTest::newRow("plain text edit") << Make([] { return new QPlainTextEdit(QStringLiteral("note")); });
        // Dark text on a gold fill checks that the focus mark also stands out against gold.
        QTest::newRow("gold button with dark text") << Make([] {
            auto *b = new QPushButton(QStringLiteral("Save Server"));
            AppStyle::setLook(b, {.text = QColor(0x11, 0x11, 0x11),
                                  .box = {.fill = ColorResources::gold, .radius = 8, .padding = QMargins(20, 9, 20, 9)}});
            return b;
        });
        QTest::newRow("link without room of its own") << Make([] {
            auto *b = new QPushButton(QStringLiteral("Sign In"));
            b->setFlat(true);
            AppStyle::setLook(b, {.text = ColorResources::gold,
                                  .box = {.padding = QMargins(0, 2, 0, 2)},
                                  .focusText = ColorResources::secondaryHeader});
            return b;
        });
        QTest::newRow("check box that is set") << Make([] {
            auto *c = new QCheckBox(QStringLiteral("Remember Me"));
            c->setChecked(true);
            return c;
        });
        QTest::newRow("icon button") << Make([] { return new tk::IconButton(QStringLiteral("arrow_back"), ColorResources::gold, 20); });
        QTest::newRow("text the keyboard selects in") << Make([] {
            auto *l = new QLabel(QStringLiteral("https://example.com/customersapi/tickets"));
            l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            return l;
        });
        QTest::newRow("text of the HTML view") << Make([] {
            auto *v = new tk::HtmlView;
            v->setHtml(QStringLiteral("<p>Terms of the contract</p>"));
            return v;
        });
        // Twelve lines do not fit in the 90 px stage, so the area has something to scroll.
        QTest::newRow("scroll area that is the one way to scroll") << Make([] {
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            auto *text = new QLabel(QStringLiteral("A long text\n").repeated(12));
            scroll->setWidget(text);
            return scroll;
        });
    }

    void keyboardFocusShowsOnEveryControl()
    {
        QFETCH(Make, make);
        QWidget *w = make();
        // A scroll area or HTML view keeps its own focus policy, because whether it takes Tab is
        // part of what is checked. Every other widget gets StrongFocus so that Tab reaches it.
        if (!qobject_cast<QScrollArea *>(w) && !qobject_cast<tk::HtmlView *>(w))
            w->setFocusPolicy(Qt::StrongFocus);
        Stage stage(w, {260, 90});
        // The unfocused picture is the reference the focus mark is measured against.
        const QImage before = stage.picture();
        QTest::keyClick(&stage.window, Qt::Key_Tab);
        // Focus may arrive through the event loop, and for a scroll area or HTML view it may land
        // on a child, hence the retry and the ancestor check.
        QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        // A mark that stands 3:1 against what was there, not a shade of it.
        QVERIFY2(markPixels(stage.picture(), before) >= 12,
                 qPrintable(QString::number(markPixels(stage.picture(), before)) + QStringLiteral(" px of 3:1")));
    }

    // The input box: its fill, its border at rest and, focused, gold; in the dark theme the
    // dark fill.
    void theInputBoxTakesTheThemeAndTheFocus()
    {
        auto *edit = new QLineEdit;
        Stage stage(edit, {260, 60});
        // At mid-height, x 0 lies on the border and the centre lies on the fill.
        const int middle = edit->height() / 2;
        QImage picture = stage.picture();
        QCOMPARE(at(picture, edit->width() / 2, middle), AppTheme::light().inputFill);
        QCOMPARE(at(picture, 0, middle), AppTheme::light().inputBorder);
        QTest::keyClick(&stage.window, Qt::Key_Tab);
        // The retry waits for the focus repaint. Requiring gold at x 0 and x 1 makes the focused
        // border at least 2 px wide, while at rest only x 0 is checked.
        QTRY_COMPARE(at(stage.picture(), 0, middle), ColorResources::gold);
        QCOMPARE(at(stage.picture(), 1, middle), ColorResources::gold);
        // Focus is cleared first, so the dark fill is compared at rest rather than in the focused
        // state.
        edit->clearFocus();
        AppTheme::apply(true);
        QTRY_COMPARE(at(stage.picture(), edit->width() / 2, middle), AppTheme::dark().inputFill);
    }

    // A line edit without a frame is bare text on whatever is under it.
    void aFramelessLineEditIsBareText()
    {
        auto *edit = new QLineEdit;
        edit->setFrame(false);
        // A page colour unlike the Stage default shows that the edit's pixels at both ends come
        // from under it.
        Stage stage(edit, {260, 60}, QColor(0x40, 0x10, 0x10));
        const QImage picture = stage.picture();
        QCOMPARE(at(picture, 0, edit->height() / 2), QColor(0x40, 0x10, 0x10));
        QCOMPARE(at(picture, edit->width() - 1, edit->height() / 2), QColor(0x40, 0x10, 0x10));
    }

    // Push buttons under the pointer, pressed and disabled; a text button's own hover fill.
    void buttonsShowTheirStates()
    {
        auto *b = new QPushButton(QStringLiteral("Save"));
        Stage stage(b, {200, 60});
        // The edge point lies on the border and (4, 4) lies on the fill inside it.
        const QPoint edge(0, b->height() / 2), inside(4, 4);
        QCOMPARE(at(stage.picture(), edge.x(), edge.y()), AppTheme::light().inputBorder);
        QCOMPARE(at(stage.picture(), inside.x(), inside.y()), AppTheme::light().card);
        // Setting WA_UnderMouse stands in for hover without moving the pointer. Hover turns the
        // border gold.
        b->setAttribute(Qt::WA_UnderMouse, true);
        b->update();
        QCOMPARE(at(stage.picture(), edge.x(), edge.y()), ColorResources::gold);
        b->setAttribute(Qt::WA_UnderMouse, false);
        // A pressed button's fill takes the input border colour.
        b->setDown(true);
        QCOMPARE(at(stage.picture(), inside.x(), inside.y()), AppTheme::light().inputBorder);
        // The button is released before the second stage, so its first window stays in its rest
        // state.
        b->setDown(false);

        auto *chip = new QPushButton(QStringLiteral("Production"));
        // With a hoverFill, the chip's fill at (2, 2), inside its padding, changes under the
        // pointer from 0x303030 to 0x606060.
        AppStyle::setLook(chip, {.text = ColorResources::gold,
                                 .box = {.fill = QColor(0x30, 0x30, 0x30), .padding = QMargins(14, 5, 14, 5)},
                                 .hoverFill = QColor(0x60, 0x60, 0x60)});
        Stage chipStage(chip, {200, 60});
        QCOMPARE(at(chipStage.picture(), 2, 2), QColor(0x30, 0x30, 0x30));
        chip->setAttribute(Qt::WA_UnderMouse, true);
        chip->update();
        QCOMPARE(at(chipStage.picture(), 2, 2), QColor(0x60, 0x60, 0x60));
    }

    void checkBoxesAreGoldWhenSet()
    {
        auto *box = new QCheckBox(QStringLiteral("Remember Me"));
        Stage stage(box, {240, 60});
        // The checks sample 7 px above the indicator's vertical centre.
        const int y = box->height() / 2;
        // The indicator's inside, beside its left border, where the check mark does not reach.
        QCOMPARE(opaque(at(stage.picture(), 3, y - 7)), QColor(0x10, 0x20, 0x30));
        // Grabbing paints the widget at once, so the picture shows the new checked state.
        box->setChecked(true);
        QCOMPARE(at(stage.picture(), 3, y - 7), ColorResources::gold);
    }

    void rightToLeftMirrorsTheControls()
    {
        // The direction is set before the widgets are made. Cleanup restores left to right.
        qApp->setLayoutDirection(Qt::RightToLeft);
        auto *box = new QCheckBox(QStringLiteral("Remember Me"));
        box->setChecked(true);
        Stage stage(box, {240, 60});
        // width − 4 mirrors x 3 of the left-to-right check (width − 1 − 3), the inside of the
        // indicator.
        QCOMPARE(at(stage.picture(), box->width() - 4, box->height() / 2 - 7), ColorResources::gold);

        // A horizontal bar at its start has its handle at the right end.
        auto *bar = new QScrollBar(Qt::Horizontal);
        bar->setRange(0, 100);
        // With range 0–100 and page 50, the handle covers 50 / 150, a third of the groove. Value 0
        // is the start, which right to left is the right end.
        bar->setPageStep(50);
        Stage barStage(bar, {240, 40});
        const QImage picture = barStage.picture();
        const int y = bar->height() / 2;
        QCOMPARE(at(picture, bar->width() - 12, y), AppTheme::light().inputBorder);
        // Near the left end, at x 12, lies the groove and not the handle.
        QVERIFY(at(picture, 12, y) != AppTheme::light().inputBorder);
    }

    // A menu's shortcuts stand in a column at its end, well apart from the longest label, in
    // either direction.
    void aMenusShortcutsStandAtItsEndApartFromTheLabels_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void aMenusShortcutsStandAtItsEndApartFromTheLabels()
    {
        QFETCH(Qt::LayoutDirection, direction);
        qApp->setLayoutDirection(direction);
        QMenu menu;
        // Labels and shortcuts are parallel lists. The tab character separates an action's
        // shortcut text from its label.
        const QStringList labels{"Redo", "Delete", "Select All"}, shortcuts{"Ctrl+Shift+Z", "Del", "Ctrl+A"};
        for (qsizetype i = 0; i < labels.size(); ++i)
            menu.addAction(labels[i] + QLatin1Char('\t') + shortcuts[i]);
        // The menu lays itself out and paints without popping up on screen.
        menu.setAttribute(Qt::WA_DontShowOnScreen);
        menu.show();
        const bool rtl = direction == Qt::RightToLeft;
        // Distances from the menu's start edge (the left one left to right).
        const auto fromStart = [&](const QRectF &box) {
            // Right to left, a box from 150 to 170 in a 200 px menu becomes (30, 50), so one set
            // of checks serves both directions.
            return rtl ? std::pair{menu.width() - box.right(), menu.width() - box.left()} : std::pair{box.left(), box.right()};
        };
        // The bounds start at the opposite extremes, so the first label and the first shortcut
        // each replace them.
        qreal labelsEnd = 0, shortcutsStart = menu.width();
        QList<qreal> shortcutEnds;
        // Each recorded piece of text with its box: labels push the furthest label end, and
        // shortcuts pull the nearest shortcut start and add their end.
        for (const testing::Mark &mark : testing::recordMarks(&menu)) {
            const auto [start, end] = fromStart(mark.box);
            if (labels.contains(mark.text))
                labelsEnd = std::max(labelsEnd, end);
            if (shortcuts.contains(mark.text)) {
                shortcutsStart = std::min(shortcutsStart, start);
                shortcutEnds << end;
            }
        }
        // One end per shortcut; a shortcut drawn twice or not at all changes the count.
        QCOMPARE(shortcutEnds.size(), shortcuts.size());
        for (qreal end : shortcutEnds)
            QVERIFY2(std::abs(end - shortcutEnds.first()) < 1, "the shortcuts end in one column");
        QVERIFY2(shortcutEnds.first() > menu.width() - 30, "the column stands at the menu's end");
        // The gap runs from the end of the longest label to the start of the earliest shortcut.
        QVERIFY2(shortcutsStart - labelsEnd >= 24, qPrintable(QStringLiteral("a gap of %1").arg(shortcutsStart - labelsEnd)));
    }

    // The chosen tab's underline runs under it and stops where the next tab starts.
    void theChosenTabIsUnderlinedUnderItself()
    {
        auto *tabs = new QTabBar;
        tabs->setExpanding(true);
        // Checks are made on the bottom row of the first tab's rect.
        tabs->setDrawBase(false);
        for (const char *text : {"Overview", "Tasks", "Invoices"})
            tabs->addTab(QString::fromLatin1(text));
        Stage stage(tabs, {500, 70});
        const QImage picture = stage.picture();
        const QRect first = tabs->tabRect(0);
        const int y = first.bottom();
        QCOMPARE(at(picture, first.left(), y), ColorResources::gold);
        QCOMPARE(at(picture, first.right(), y), ColorResources::gold);
        // right + 1 is the first column past the first tab, where the underline must already have
        // stopped.
        QVERIFY(at(picture, first.right() + 1, y) != ColorResources::gold);
    }

    // What a scroll area or a list holds shows the page under it, also when it is put in after
    // the area was first shown, and when it fills its own background.
    void scrollAreasAndListsShowThePageThrough()
    {
        const QColor page(0x40, 0x10, 0x10);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        Stage stage(scroll, {200, 120}, page);
        // The content is added after the area is shown, fills its own background, and is polished
        // before it is inserted. All three must still let the page show through.
        auto *content = new QWidget;
        content->setAutoFillBackground(true);
        content->ensurePolished();
        scroll->setWidget(content);
        // The retry allows for the area to repaint after the content is inserted.
        QTRY_COMPARE(at(stage.picture(), scroll->width() / 2, scroll->height() / 2), page);

        auto *list = new QListView;
        // An empty model leaves the list's whole middle without rows.
        list->setModel(new QStringListModel(list));
        Stage listStage(list, {200, 120}, page);
        QCOMPARE(at(listStage.picture(), list->width() / 2, list->height() / 2), page);
    }

    // A label on a box draws the box and keeps its text inside the box's border and room.
    void aLabelOnABoxKeepsItsTextInside()
    {
        auto *label = new QLabel(QStringLiteral("Pending"));
        AppStyle::setLook(label, AppStyle::Box{.fill = QColor(0xEF, 0xF6, 0xFF),
                                               .border = QColor(0xBF, 0xDB, 0xFE),
                                               .borderWidth = 1,
                                               .radius = 4,
                                               .padding = QMargins(8, 2, 8, 2)});
        auto *host = new QWidget;
        auto *row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label);
        row->addStretch(1);
        Stage stage(host, {200, 60});
        // A frame width of 9 is the 1 px border plus the 8 px side padding.
        QCOMPARE(label->frameWidth(), 9);
        // 18 is 9 on each side, so the text fits between the borders and the padding.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()) + 18);
        const QImage picture =
            stage.window.grab(QRect(label->mapTo(&stage.window, QPoint(0, 0)), label->size())).toImage();
        // x 4 lies past the 1 px border, on the fill; x 0 lies on the border.
        QCOMPARE(at(picture, 4, label->height() / 2), QColor(0xEF, 0xF6, 0xFF));
        QCOMPARE(at(picture, 0, label->height() / 2), QColor(0xBF, 0xDB, 0xFE));
    }

    // The open list of a drop-down: the entry the arrow keys are on stands out plainly from the
    // list, and the chosen one carries a gold mark, in both themes and both directions.
    void anOpenListShowsItsHighlightedAndChosenEntries_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("light, right to left") << false << true;
        QTest::newRow("dark, right to left") << true << true;
    }
    void anOpenListShowsItsHighlightedAndChosenEntries()
    {
        QFETCH(bool, dark);
        QFETCH(bool, rightToLeft);
        AppTheme::apply(dark);
        qApp->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        auto *box = new QComboBox;
        box->addItems({QStringLiteral("Minor"), QStringLiteral("Major"), QStringLiteral("Critical")});
        // Row 1, "Major", becomes the chosen entry.
        box->setCurrentIndex(1);
        Stage stage(box, {260, 60});
        box->showPopup();
        QAbstractItemView *list = box->view();
        // The popup may show through the event loop, so its visibility is retried.
        QTRY_VERIFY(list->isVisible());
        // Down moves the current row from the chosen one to row 2. The chosen entry stays "Major"
        // while the popup is open.
        QTest::keyClick(list, Qt::Key_Down); // onto "Critical"
        QTRY_COMPARE(list->currentIndex().row(), 2);
        // visualRect gives viewport coordinates, so the viewport itself is grabbed.
        const QImage picture = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect plain = list->visualRect(list->model()->index(0, 0));
        const QRect chosen = list->visualRect(list->model()->index(1, 0));
        const QRect highlighted = list->visualRect(list->model()->index(2, 0));
        // Samples are taken 6 px in from the start edge; right to left, width − 7 mirrors x 6
        // (width − 1 − 6).
        const int side = rightToLeft ? picture.width() - 7 : 6;
        // The plain row 0 gives the list's own fill, the reference for the highlight's contrast.
        const QColor listFill = at(picture, side, plain.center().y());
        const double highlight = testing::contrastRatio(at(picture, side, highlighted.center().y()), listFill);
        QVERIFY2(highlight >= 3.0, qPrintable(QStringLiteral("highlight at %1:1").arg(highlight, 0, 'f', 2)));
        QVERIFY(goldPixels(picture, chosen) > 20);
        // No gold on a plain row shows the gold mark belongs only to the chosen entry.
        QCOMPARE(goldPixels(picture, plain), 0);
        // The popup is closed before the Stage destroys the combo box.
        box->hidePopup();
    }

    // A scroll area is a Tab stop only while it is the keyboard's one way to scroll what it
    // holds: while that holds no control and is larger than the area. Then its focus shows.
    void aScrollAreaTakesTabOnlyAsTheWayToScroll_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("withButton");
        QTest::addColumn<bool>("stop");
        // Twenty lines are taller than the area left under the Back button in a 160 px host, and
        // one line fits. A button inside gives the keyboard another way in.
        QTest::newRow("long text alone") << 20 << false << true;
        QTest::newRow("short text alone") << 1 << false << false;
        QTest::newRow("long text with a button") << 20 << true << false;
    }
    void aScrollAreaTakesTabOnlyAsTheWayToScroll()
    {
        QFETCH(int, lines);
        QFETCH(bool, withButton);
        QFETCH(bool, stop);
        auto *host = new QWidget;
        auto *row = new QVBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        auto *before = new QPushButton(QStringLiteral("Back"));
        row->addWidget(before);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // trimmed drops the last newline, so 20 repeats give 20 lines and 1 repeat gives just
        // "Line".
        column->addWidget(new QLabel(QStringLiteral("Line\n").repeated(lines).trimmed()));
        QPushButton *inside = withButton ? new QPushButton(QStringLiteral("Open")) : nullptr;
        if (inside)
            column->addWidget(inside);
        scroll->setWidget(content);
        row->addWidget(scroll, 1);
        Stage stage(host, {260, 160});
        // Focus starts on Back, so the Tab goes to whatever comes after it in the focus chain.
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        // The area must be the next stop exactly when the row expects a stop; with a button
        // inside, the button must be.
        QCOMPARE(next == scroll, stop);
        if (inside)
            QCOMPARE(next, inside);
        if (stop) {
            // The ring over the area's edge, where the page showed before.
            const QImage focused = stage.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            scroll->clearFocus();
            // The retry grabs again until the cleared focus is repainted; at least 100 pixels must
            // then differ from the focused picture.
            QTRY_VERIFY(markPixels(focused, stage.window.grab().toImage().convertToFormat(QImage::Format_RGB32)) >= 100);
        }
    }
};

QTEST_MAIN(AppStyleTest)
#include "test_app_style.moc"
