#pragma once
// The look of Qt's own widgets in the two themes: a proxy over Fusion that draws the boxes,
// indicators, tabs and bars of the dark look from the current theme and the palette. No widget
// carries a style sheet for it, so none pays for style-sheet polish or selector matching.
//
// What a widget takes by default (the theme's colours):
//   line edits, spin and date boxes: an input box (fill, 1 px border, radius 10, room of 7 by
//     10), its border 2 px gold while focused; a frameless line edit is bare text; a text edit
//     with a frame has the fill alone, and the gold border while focused
//   combo boxes: the input box with a drop-down arrow, its open menu on the card; check boxes
//     and radio buttons: a gold indicator when set; push buttons: a card-coloured button (a
//     flat one: gold text only)
//   tab bars: gold text and underline on the chosen tab; scroll bars: slim, no arrows
//   scroll areas, lists and text browsers: no frame, the page shows through; tables: a card
//     with a bordered, rounded frame and a gold-headed header; calendars, progress bars,
//     splitters, menus, dialogs and tool tips in the card colours
// Widgets of one screen that look otherwise take one of the looks below (setLook), which the
// style reads when it draws them.

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QMetaType>
#include <QProxyStyle>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    // A box: fill (none when invalid), border (none when invalid or 0 wide), corner radius and
    // the room between the border and what the box holds.
    struct Box {
        QColor fill{};
        QColor border{};
        int borderWidth = 0;
        int radius = 0;
        QMargins padding{};
    };

    // A push button drawn as its text, on an optional box: links, text actions, chips. A state
    // colour that is invalid keeps the colour at rest.
    struct ButtonLook {
        QColor text{};
        Box box{};
        QColor hoverText{}, hoverFill{};
        QColor focusText{}, focusFill{};
        int focusRadius = 0; // of the focus fill
        bool alignStart = false;
    };

    // The tabs of one tab bar.
    struct TabLook {
        QColor text{}, selectedText{};
        QColor hoverText{}, focusText{}; // invalid: as at rest
        QColor barFill{}, tabFill{}, focusFill{}; // invalid: none
        QMargins padding{};
        int pixelSize = 0; // 0: the bar's own font size
    };

    // A framed line edit of its own shape (the chat's pill).
    struct InputLook {
        Box box{};
        QColor focusBorder{};
    };

    // A calendar's colours: its navigation bar, its days (the row of day names on `header`)
    // and the chosen day; days of other months in `otherMonth`.
    struct CalendarLook {
        QColor bar{}, days{}, header{}, text{}, otherMonth{}, chosen{}, chosenText{};
        QMargins buttonPadding{}; // of the month and year buttons
    };

    AppStyle();

    static void setLook(QPushButton *button, const ButtonLook &look);
    static void setLook(QTabBar *bar, const TabLook &look);
    static void setLook(QLineEdit *edit, const InputLook &look);
    static void setLook(QCalendarWidget *calendar, const CalendarLook &look);
    // A label on a box (a badge, a status chip): the box's border and room are the label's
    // frame.
    static void setLook(QLabel *label, const Box &box);
    // The slimmer, fainter bar that lies over a list's margin: 8 wide, a faint handle that
    // turns gold under the pointer.
    static void setSlim(QScrollBar *bar);
    // A larger indicator than the theme's 18 px.
    static void setIndicatorSize(QCheckBox *box, int size);
    // The fill of a combo box's open menu (the card colour unless set).
    static void setMenuFill(QComboBox *box, const QColor &fill);

    // Draws `box` over `rect`, the fill under the border's middle, as the shared widgets do.
    static void paintBox(QPainter *painter, const QRect &rect, const Box &box);

    // The theme changed: the widgets that took its fonts and colours when they were polished
    // (text styles, roles, calendars, menus) take the new ones.
    static void themeChanged();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    // Every text an item shows (a label's, a button's, a tab's) reads in its own direction; a
    // plain label's text stands on the side its alignment names in the label's direction.
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

Q_DECLARE_METATYPE(AppStyle::ButtonLook)
Q_DECLARE_METATYPE(AppStyle::TabLook)
Q_DECLARE_METATYPE(AppStyle::InputLook)
Q_DECLARE_METATYPE(AppStyle::CalendarLook)
Q_DECLARE_METATYPE(AppStyle::Box)
