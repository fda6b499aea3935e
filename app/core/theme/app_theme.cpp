#include "core/theme/app_theme.h"

#include "core/utils/color_resources.h"
#include "tk/assets.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool g_dark = false;

// While start-up waits for its first frame, what that frame does not draw is left for later:
// the text faces other than the ones it draws, and the style sheet's glyph pictures. The splash
// screen draws the body face and the semi-bold one of its brand line.
bool g_firstFrameOnly = false;
const QList<int> kFirstFrameWeights{QFont::Normal, QFont::DemiBold};

struct Glyph {
    QString icon;
    QColor color;
    int size;
    QString file;
};
QList<Glyph> g_pendingGlyphs;

void writeGlyph(const Glyph &g)
{
    tk::icons::pixmap(g.icon, g.color, g.size, 2.0).save(g.file);
}

// The weight a shipped face file names ("Montserrat_600SemiBold.ttf" 600), or none.
std::optional<int> weightOfFontFile(const QString &file)
{
    static const QRegularExpression weight(QStringLiteral("_([1-9]00)[A-Za-z]*\\.(ttf|otf)$"));
    const QRegularExpressionMatch m = weight.match(file);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

QString css(const QColor &c)
{
    if (!c.isValid())
        return QStringLiteral("transparent");
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString fontCss(const AppTheme::TextStyle &s)
{
    return QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
        .arg(css(s.color))
        .arg(s.pixelSize)
        .arg(int(s.weight));
}

AppTheme::Data makeLight()
{
    AppTheme::Data t;
    t.name = QStringLiteral("light");
    t.primary = ColorResources::gold;
    t.scaffold = rgb(0xFF1A1A1A);
    t.card = rgb(0xFF222222);
    t.cardBorder = rgb(0xFF2E2E2E);
    t.cardRadius = 12;
    t.cardElevation = 2;
    t.hint = rgb(0xFF888888);
    t.bodyText = Qt::white;
    t.appBarBackground = rgb(0xFF111111);
    t.appBarForeground = ColorResources::gold;
    t.appBarTitleSize = 20;
    t.inputFill = rgb(0xFF2A2A2A);
    t.inputHintText = rgb(0xFF666666);
    t.inputBorder = rgb(0xFF3A3A3A);
    t.inputFocusedBorder = ColorResources::gold;
    t.inputRadius = 10;
    t.fabBackground = ColorResources::gold;
    t.fabForeground = Qt::black;
    t.tableHeading = rgb(0xFF1A1A1A);
    t.tableHeadingText = ColorResources::gold;
    t.tableRow = rgb(0xFF222222);
    t.drawerBackground = rgb(0xFF1A1A1A);
    t.drawerSurfaceTint = rgb(0xFF111111);
    t.bottomNavBackground = rgb(0xFF111111);
    t.bottomNavElevation = 8;
    t.bottomNavSelected = ColorResources::gold;
    t.bottomNavUnselected = rgb(0xFF888888);
    t.displaySmall = {Qt::white, 16, QFont::DemiBold};
    t.bodyLarge = {ColorResources::gold, 15, QFont::DemiBold};
    t.bodyMedium = {Qt::white, 13, QFont::Normal};
    t.bodySmall = {rgb(0xFFCCCCCC), 12, QFont::Normal};
    return t;
}

AppTheme::Data makeDark()
{
    AppTheme::Data t = makeLight();
    t.name = QStringLiteral("dark");
    t.scaffold = rgb(0xFF121212);
    t.card = rgb(0xFF1E1E1E);
    t.cardBorder = rgb(0xFF262626);
    t.hint = rgb(0xFF666666);
    t.bodyText = rgb(0xFFE6E6E6);
    t.appBarForeground = QColor(); // no foreground of its own
    t.inputFill = rgb(0xFF222222);
    // No FAB, table or text styles of its own: the toolkit's defaults for a dark brightness.
    t.fabBackground = ColorResources::gold;
    t.fabForeground = Qt::black;
    t.tableHeading = QColor();
    t.tableHeadingText = QColor();
    t.tableRow = QColor();
    t.drawerBackground = rgb(0xFF121212);
    t.drawerSurfaceTint = rgb(0xFF121212);
    t.bottomNavBackground = Qt::black;
    t.displaySmall = {t.bodyText, 36, QFont::Normal};
    t.bodyLarge = {t.bodyText, 16, QFont::Normal};
    t.bodyMedium = {t.bodyText, 14, QFont::Normal};
    t.bodySmall = {rgb(0xFFBDBDBD), 12, QFont::Normal};
    return t;
}

QPalette paletteOf(const AppTheme::Data &t)
{
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? t.hint : t.bodyText;
        p.setColor(group, QPalette::Window, t.scaffold);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, t.inputFill);
        p.setColor(group, QPalette::AlternateBase, t.card);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, t.inputHintText);
        p.setColor(group, QPalette::Button, t.card);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, t.primary);
        p.setColor(group, QPalette::HighlightedText, Qt::black);
        p.setColor(group, QPalette::ToolTipBase, t.card);
        p.setColor(group, QPalette::ToolTipText, t.bodyText);
        p.setColor(group, QPalette::Link, t.primary);
        p.setColor(group, QPalette::LinkVisited, t.primary);
        p.setColor(group, QPalette::Light, t.cardBorder.lighter(140));
        p.setColor(group, QPalette::Midlight, t.cardBorder);
        p.setColor(group, QPalette::Mid, t.inputBorder);
        p.setColor(group, QPalette::Dark, t.appBarBackground);
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

// Style sheets can only take pictures from files: the few glyphs they need (check marks and
// arrows) are drawn from the icon font into a folder of this run.
QString glyphFile(const QString &icon, const QColor &color, int size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString file = dir.filePath(QStringLiteral("%1_%2_%3.png").arg(icon, color.name().mid(1)).arg(size));
    if (!QFile::exists(file)) {
        const Glyph glyph{icon, color, size, file};
        if (!g_firstFrameOnly)
            writeGlyph(glyph);
        else if (std::none_of(g_pendingGlyphs.cbegin(), g_pendingGlyphs.cend(),
                              [&file](const Glyph &g) { return g.file == file; }))
            g_pendingGlyphs.push_back(glyph);
    }
    return QDir::fromNativeSeparators(file);
}

} // namespace

AppTheme &AppTheme::instance()
{
    static AppTheme *theme = new AppTheme;
    return *theme;
}

const AppTheme::Data &AppTheme::light()
{
    static const Data t = makeLight();
    return t;
}

const AppTheme::Data &AppTheme::dark()
{
    static const Data t = makeDark();
    return t;
}

const AppTheme::Data &AppTheme::current()
{
    return g_dark ? dark() : light();
}

bool AppTheme::isDark()
{
    return g_dark;
}

void AppTheme::registerFonts()
{
    // At start-up in two steps (the first frame's faces, then the rest), otherwise at once; every
    // font() asks, so each step lists the folder only once.
    static bool done = false;
    static bool firstFacesDone = false;
    static QStringList registered;
    if (done || (g_firstFrameOnly && firstFacesDone) || !qApp)
        return;
    const QDir fonts(tk::Assets::path(QStringLiteral("assets/fonts")));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        // The icon font is registered by the icons themselves, at their first use.
        if (registered.contains(file) || file.startsWith(QLatin1String("MaterialIcons")))
            continue;
        if (const auto weight = weightOfFontFile(file); g_firstFrameOnly && weight && !kFirstFrameWeights.contains(*weight))
            continue;
        QFontDatabase::addApplicationFont(fonts.filePath(file));
        registered << file;
    }
    (g_firstFrameOnly ? firstFacesDone : done) = true;
}

void AppTheme::drawFirstFrameFirst(QWidget *view)
{
    g_firstFrameOnly = true;
    tk::afterFirstPaint(view, [] { completeLook(); });
}

void AppTheme::completeLook()
{
    if (!g_firstFrameOnly)
        return;
    g_firstFrameOnly = false;
    registerFonts();
    const QList<Glyph> pending = std::exchange(g_pendingGlyphs, {});
    for (const Glyph &g : pending)
        writeGlyph(g);
    // The style sheet takes its pictures when it styles a widget: style everything again now
    // that they are there.
    if (!pending.isEmpty())
        apply(g_dark);
}

QStringList AppTheme::fontFamilies()
{
    registerFonts();
    // No package carries "Montserrat-Arabic": the Latin letters come from the Montserrat files
    // the build ships, Arabic script from Noto Sans Arabic.
    return {QStringLiteral("Montserrat-Arabic"), QStringLiteral("Montserrat"), QStringLiteral("Noto Sans Arabic"),
            QStringLiteral("Noto Sans")};
}

QFont AppTheme::font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(fontFamilies());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

void AppTheme::follow(QObject *context, std::function<void()> refresh)
{
    refresh();
    connect(&instance(), &AppTheme::changed, context, refresh);
    connect(&tk::nav(), &tk::Navigator::rebuildRequested, context, refresh);
    connect(&tk::Translations::instance(), &tk::Translations::changed, context, refresh);
}

QString AppTheme::styleSheet(const Data &t)
{
    const QString gold = css(t.primary);
    const QString check = glyphFile(QStringLiteral("check"), Qt::black, 16);
    const QString arrowDown = glyphFile(QStringLiteral("arrow_drop_down"), t.bodyText, 20);
    const QString arrowUp = glyphFile(QStringLiteral("arrow_drop_up"), t.bodyText, 20);
    const QString chevronLeft = glyphFile(QStringLiteral("chevron_left"), t.bodyText, 18);
    const QString chevronRight = glyphFile(QStringLiteral("chevron_right"), t.bodyText, 18);

    QString s;
    s += QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 4px 8px; "
                        "border-radius: 4px; font-size: 12px; }\n")
             .arg(css(t.card), css(t.bodyText), css(t.inputBorder));

    // Text styles.
    s += QStringLiteral("[textStyle=\"displaySmall\"] { %1 }\n").arg(fontCss(t.displaySmall));
    s += QStringLiteral("[textStyle=\"bodyLarge\"] { %1 }\n").arg(fontCss(t.bodyLarge));
    s += QStringLiteral("[textStyle=\"bodyMedium\"] { %1 }\n").arg(fontCss(t.bodyMedium));
    s += QStringLiteral("[textStyle=\"bodySmall\"] { %1 }\n").arg(fontCss(t.bodySmall));
    s += QStringLiteral("[textStyle=\"hint\"] { color: %1; }\n").arg(css(t.hint));

    // Roles.
    s += QStringLiteral("[nvxRole=\"page\"] { background: %1; }\n").arg(css(t.scaffold));
    s += QStringLiteral("QFrame[nvxRole=\"card\"] { background: %1; border: 1px solid %2; border-radius: %3px; }\n")
             .arg(css(t.card), css(t.cardBorder))
             .arg(t.cardRadius);
    s += QStringLiteral("[nvxRole=\"appBar\"] { background: %1; }\n").arg(css(t.appBarBackground));
    s += QStringLiteral("[nvxRole=\"appBarTitle\"] { color: %1; font-size: %2px; font-weight: 700; }\n")
             .arg(gold)
             .arg(t.appBarTitleSize);
    s += QStringLiteral("[nvxRole=\"drawer\"] { background: %1; }\n").arg(css(t.drawerBackground));
    s += QStringLiteral("[nvxRole=\"bottomNav\"] { background: %1; }\n").arg(css(t.bottomNavBackground));
    s += QStringLiteral("[nvxRole=\"bottomNav\"] QToolButton { color: %1; background: transparent; border: none; }\n"
                        "[nvxRole=\"bottomNav\"] QToolButton:checked { color: %2; }\n")
             .arg(css(t.bottomNavUnselected), css(t.bottomNavSelected));

    // Text input.
    const QString input = QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, "
                                         "QTimeEdit, QDateTimeEdit");
    s += QStringLiteral("%1 { background: %2; color: %3; border: 1px solid %4; border-radius: %5px; padding: 7px 10px; "
                        "selection-background-color: %6; selection-color: black; }\n")
             .arg(input, css(t.inputFill), css(t.bodyText), css(t.inputBorder))
             .arg(t.inputRadius)
             .arg(gold);
    // The focused border is thicker; the padding gives the extra pixel back so nothing moves.
    s += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, "
                        "QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus { border: 2px solid %1; padding: 6px 9px; }\n")
             .arg(css(t.inputFocusedBorder));
    s += QStringLiteral("QTextBrowser { background: transparent; border: none; padding: 0; }\n");
    s += QStringLiteral("QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button { width: 18px; border: none; }\n"
                        "QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button { width: 18px; border: none; }\n"
                        "QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateEdit::up-arrow { image: url(%1); width: 14px; height: 14px; }\n"
                        "QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateEdit::down-arrow { image: url(%2); width: 14px; height: 14px; }\n")
             .arg(arrowUp, arrowDown);
    s += QStringLiteral("QDateEdit::drop-down { border: none; width: 22px; }\n"
                        "QDateEdit::down-arrow { image: url(%1); }\n")
             .arg(arrowDown);

    // Drop-downs and menus.
    s += QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; "
                        "padding: 6px 10px; min-height: 22px; }\n"
                        "QComboBox:focus { border: 1px solid %5; }\n"
                        "QComboBox::drop-down { border: none; width: 26px; }\n"
                        "QComboBox::down-arrow { image: url(%6); width: 20px; height: 20px; }\n"
                        "QComboBox QAbstractItemView { background: %7; color: %2; border: 1px solid %3; "
                        "selection-background-color: %8; selection-color: %2; outline: 0; padding: 4px; }\n")
             .arg(css(t.inputFill), css(t.bodyText), css(t.inputBorder))
             .arg(t.inputRadius)
             .arg(gold, arrowDown, css(t.card), css(QColor(t.primary.red(), t.primary.green(), t.primary.blue(), 40)));
    s += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 4px; border-radius: 6px; }\n"
                        "QMenu::item { padding: 6px 18px; border-radius: 4px; }\n"
                        "QMenu::item:selected { background: %4; }\n"
                        "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }\n")
             .arg(css(t.card), css(t.bodyText), css(t.inputBorder),
                  css(QColor(t.primary.red(), t.primary.green(), t.primary.blue(), 40)));

    // Check boxes and radio buttons: gold when set.
    s += QStringLiteral("QCheckBox, QRadioButton { color: %1; spacing: 8px; }\n"
                        "QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid %2; border-radius: 4px; "
                        "background: transparent; }\n"
                        "QCheckBox::indicator:checked { background: %3; border-color: %3; image: url(%4); }\n"
                        "QRadioButton::indicator { width: 16px; height: 16px; border: 2px solid %2; border-radius: 10px; }\n"
                        "QRadioButton::indicator:checked { border-color: %3; background: qradialgradient(cx:0.5, cy:0.5, "
                        "radius:0.5, fx:0.5, fy:0.5, stop:0 %3, stop:0.55 %3, stop:0.6 transparent); }\n")
             .arg(css(t.bodyText), css(t.inputBorder), gold, check);

    // Plain push buttons (the shared components paint their own).
    s += QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 7px 16px; }\n"
                        "QPushButton:hover { border-color: %4; }\n"
                        "QPushButton:pressed { background: %3; }\n"
                        "QPushButton:disabled { color: %5; }\n"
                        "QPushButton[flat=\"true\"] { background: transparent; border: none; color: %4; }\n")
             .arg(css(t.card), css(t.bodyText), css(t.inputBorder), gold, css(t.hint));

    // Tabs: gold label and indicator on the chosen tab.
    s += QStringLiteral("QTabWidget::pane { border: none; }\n"
                        "QTabBar { background: transparent; }\n"
                        "QTabBar::tab { background: transparent; color: %1; padding: 10px 18px; border: none; "
                        "border-bottom: 2px solid transparent; font-weight: 600; }\n"
                        "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }\n"
                        "QTabBar::tab:hover { color: %3; }\n")
             .arg(css(t.hint), gold, css(t.bodyText));

    // Scrolling: slim bars, no frames.
    s += QStringLiteral("QScrollArea { background: transparent; border: none; }\n"
                        "QScrollArea > QWidget > QWidget { background: transparent; }\n"
                        "QAbstractScrollArea { border: none; }\n"
                        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
                        "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n"
                        "QScrollBar::handle { background: %1; border-radius: 3px; min-height: 24px; min-width: 24px; }\n"
                        "QScrollBar::handle:hover { background: %2; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(css(t.inputBorder), css(t.hint));

    // Lists and data tables.
    s += QStringLiteral("QListView, QTreeView { background: transparent; color: %1; border: none; outline: 0; }\n"
                        "QTableView { background: %2; alternate-background-color: %2; color: %1; gridline-color: %3; "
                        "border: 1px solid %3; border-radius: 6px; selection-background-color: %4; selection-color: %1; }\n"
                        "QHeaderView { background: transparent; }\n"
                        "QHeaderView::section { background: %5; color: %6; font-weight: 700; border: none; "
                        "border-bottom: 1px solid %3; padding: 8px; }\n"
                        "QTableCornerButton::section { background: %5; border: none; }\n")
             .arg(css(t.bodyText), css(t.tableRow.isValid() ? t.tableRow : t.card), css(t.cardBorder),
                  css(QColor(t.primary.red(), t.primary.green(), t.primary.blue(), 40)),
                  css(t.tableHeading.isValid() ? t.tableHeading : t.card),
                  css(t.tableHeadingText.isValid() ? t.tableHeadingText : t.bodyText));

    // Calendar of the date pickers.
    s += QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }\n"
                        "QCalendarWidget QToolButton { color: %2; background: transparent; border: none; padding: 4px 8px; "
                        "font-weight: 600; }\n"
                        "QCalendarWidget QToolButton#qt_calendar_prevmonth { qproperty-icon: url(%5); }\n"
                        "QCalendarWidget QToolButton#qt_calendar_nextmonth { qproperty-icon: url(%6); }\n"
                        "QCalendarWidget QAbstractItemView { background: %3; color: %4; selection-background-color: %2; "
                        "selection-color: black; }\n"
                        "QCalendarWidget QAbstractItemView:disabled { color: %7; }\n")
             .arg(css(t.appBarBackground), gold, css(t.card), css(t.bodyText), chevronLeft, chevronRight,
                  css(t.inputBorder));

    s += QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; color: transparent; max-height: 6px; }\n"
                        "QProgressBar::chunk { background: %2; border-radius: 3px; }\n")
             .arg(css(t.inputFill), gold);
    s += QStringLiteral("QSplitter::handle { background: %1; }\n").arg(css(t.cardBorder));
    s += QStringLiteral("QDialog, QMessageBox { background: %1; }\n").arg(css(t.card));
    return s;
}

void AppTheme::apply(bool dark)
{
    g_dark = dark;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        static bool styled = false;
        if (!styled) {
            // One style on every platform, so the palette and the sheet look the same everywhere.
            if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
                QApplication::setStyle(fusion);
            styled = true;
        }
        const Data &t = current();
        QApplication::setFont(font(t.bodyMedium.pixelSize));
        QApplication::setPalette(paletteOf(t));
        app->setStyleSheet(styleSheet(t));
        // The pages are transparent: the navigator's view paints the scaffold colour under them.
        tk::nav().view()->setAutoFillBackground(true);
    }
    emit instance().changed();
}
