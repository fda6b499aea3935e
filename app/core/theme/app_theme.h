#pragma once
// The two themes of the application, `light` (dark flag off) and `dark` (dark flag on), both
// dark gold-on-charcoal. apply() installs one on the whole widget tree at once: palette, font
// families, and the application's style (core/theme/app_style.h), which draws Qt's own widgets
// and the roles below from the palette and the theme.
//
// Roles a widget can take with setProperty("nvxRole", ...) before it is first shown:
//   "card"        card colour, 1 px card border, radius 12
//   "appBar"      the app bar background;      "appBarTitle" its 20 px bold gold title
//   "drawer"      drawer background;           "bottomNav"  bottom navigation bar
//   "page"        scaffold background (for a page that is not the navigator's own child)
// Text styles with setProperty("textStyle", ...) before it is first shown: "displaySmall",
// "bodyLarge", "bodyMedium", "bodySmall", "hint" (a font and a colour).
// Data tables (QTableView/QTableWidget with QHeaderView) take the heading and row colours.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

class AppTheme : public QObject {
    Q_OBJECT
public:
    struct TextStyle {
        QColor color;
        int pixelSize;
        QFont::Weight weight;
    };

    struct Data {
        QString name; // "light" or "dark"
        QColor primary;
        QColor scaffold;
        QColor card;
        QColor cardBorder;
        int cardRadius;
        int cardElevation;
        QColor hint;
        QColor bodyText; // the body text colour (also cursors and the drop-down arrow)

        QColor appBarBackground;
        QColor appBarForeground; // invalid: no colour of its own (the title and icons stay gold)
        int appBarTitleSize;

        QColor inputFill;
        QColor inputHintText;
        QColor inputBorder;
        QColor inputFocusedBorder;
        int inputRadius;

        QColor fabBackground;
        QColor fabForeground;

        QColor tableHeading;     // invalid: the toolkit's default
        QColor tableHeadingText; // invalid: the toolkit's default
        QColor tableRow;         // invalid: the toolkit's default

        QColor drawerBackground;
        QColor drawerSurfaceTint;

        QColor bottomNavBackground;
        int bottomNavElevation;
        QColor bottomNavSelected;
        QColor bottomNavUnselected;

        TextStyle displaySmall;
        TextStyle bodyLarge;
        TextStyle bodyMedium;
        TextStyle bodySmall;
    };

    static AppTheme &instance();

    static const Data &light();
    static const Data &dark();
    // The theme applied last (`light` before the first apply()).
    static const Data &current();

    // Installs `dark` (dark flag true) or `light`, then emits changed().
    static void apply(bool dark);
    static bool isDark();

    // "Montserrat-Arabic" first, then the Montserrat files the build ships, then Noto Sans
    // Arabic for Arabic script. Registers the asset fonts on the first call.
    static QStringList fontFamilies();
    // The application font at a pixel size and weight (components that paint their own text).
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    // Registers the text font files under the assets' fonts/ folder with the font database,
    // once (the icon font registers itself at its first use).
    static void registerFonts();

    // Start-up: until `view` has drawn its first frame, registerFonts() leaves out the text faces
    // that frame does not draw; completeLook() registers them just after it.
    static void drawFirstFrameFirst(QWidget *view);
    // Makes at once what drawFirstFrameFirst() left for later; nothing when nothing waits.
    static void completeLook();

    // Runs `refresh` now and whenever the look changes: the theme is switched, the language
    // changes or every page is asked to rebuild. Stops with `context`.
    static void follow(QObject *context, std::function<void()> refresh);

signals:
    void changed();

private:
    AppTheme() = default;
};
