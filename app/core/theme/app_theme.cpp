#include "core/theme/app_theme.h"

#include "core/theme/app_style.h"
#include "core/utils/color_resources.h"
#include "tk/assets.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPalette>
#include <QRegularExpression>
#include <QToolTip>
#include <optional>

namespace {

bool g_dark = false;

// While start-up waits for its first frame, the text faces other than the ones it draws are left
// for later. The splash screen draws the body face and the semi-bold one of its brand line.
bool g_firstFrameOnly = false;
const QList<int> kFirstFrameWeights{QFont::Normal, QFont::DemiBold};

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
        // Placeholders are the text colour at half strength.
        p.setColor(group, QPalette::PlaceholderText, QColor(t.bodyText.red(), t.bodyText.green(), t.bodyText.blue(), 128));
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

// Tables and their cells are on the card, with a faint gold selection.
QPalette tablePaletteOf(const AppTheme::Data &t)
{
    QPalette p = paletteOf(t);
    const QColor row = t.tableRow.isValid() ? t.tableRow : t.card;
    const QColor selection(t.primary.red(), t.primary.green(), t.primary.blue(), 40);
    for (auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button})
        p.setColor(role, row);
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, t.bodyText);
    return p;
}

// Tool tips: the card with the body text, the window under their rounded corners in the card
// colour too.
QPalette tipPaletteOf(const AppTheme::Data &t)
{
    QPalette p = paletteOf(t);
    for (auto role : {QPalette::Window, QPalette::ToolTipBase})
        p.setColor(role, t.card);
    p.setColor(QPalette::ToolTipText, t.bodyText);
    return p;
}

// Dialogs stand on the card colour.
QPalette dialogPaletteOf(const AppTheme::Data &t)
{
    QPalette p = paletteOf(t);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, t.card);
    return p;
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
    // Registering a font empties Qt's cache of matched fonts: the icon font comes with the other
    // faces, before the next page is built, or the first icon drawn would have every text font
    // of that page matched again while it paints.
    tk::icons::family();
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

void AppTheme::apply(bool dark)
{
    g_dark = dark;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // One style on every platform, so the look is the same everywhere.
        static AppStyle *style = nullptr;
        const bool switching = style != nullptr;
        if (!style) {
            style = new AppStyle;
            QApplication::setStyle(style);
        }
        const Data &t = current();
        QApplication::setFont(font(t.bodyMedium.pixelSize));
        // The application's palette first: setting it drops the palettes of single classes.
        QApplication::setPalette(paletteOf(t));
        QApplication::setPalette(tablePaletteOf(t), "QTableView");
        QApplication::setPalette(dialogPaletteOf(t), "QDialog");
        QToolTip::setPalette(tipPaletteOf(t));
        QToolTip::setFont(font(12));
        if (switching)
            AppStyle::themeChanged();
        // The pages are transparent: the navigator's view paints the scaffold colour under them.
        tk::nav().view()->setAutoFillBackground(true);
    }
    emit instance().changed();
}
