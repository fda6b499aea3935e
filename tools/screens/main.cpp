// norvex-screens: photographs every built screen and the shared components offscreen, with the
// local workspace server's demo data, into PNG files (`make screens`).
//
//   norvex-screens [--out DIR] [--list] [--check] [--look LOOK]... [NAME...]
//
// --check (the run of `make test`): every shot is built and saved without waiting for its
// animations; the run fails when a shot crashes, builds nothing, holds a widget with a style
// sheet or cannot be saved.
//
// Every shot is taken in each look: "light" and "dark" (the two themes, in English) and
// "arabic-light" and "arabic-dark" (the same in Arabic, right to left); --look takes only the
// looks named. Screens: DIR/<look>/<name>-wide.png (1280x720) and DIR/<look>/<name>-narrow.png
// (700x900). Contact sheets: DIR/<look>/components/<name>.png.

#include "shots.h"

#include "core/di_service/get_di.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

struct Look {
    const char *name;
    bool dark;
    bool arabic;
};
constexpr Look kLooks[] = {
    {"light", false, false}, {"dark", true, false}, {"arabic-light", false, true}, {"arabic-dark", true, true}};

// The start-up of the application without its host: services, theme, locale, route table. An
// Arabic look is the language the user chose in the language sheet: stored, its table loaded
// as the splash loads it, and applied as the root view applies it.
void startUp(testing::World &world, const Look &look)
{
    if (look.arabic) {
        world.store->setString(SettingsKeys::languageCode, QStringLiteral("ar"));
        world.store->setString(SettingsKeys::countryCode, QStringLiteral("SA"));
    }
    testing::await(di::init());
    if (auto *theme = tk::registry().find<ThemeController>()) {
        if (theme->darkTheme != look.dark)
            theme->changeTheme();
        AppTheme::apply(theme->darkTheme);
    }
    if (auto *localization = tk::registry().find<LocalizationController>()) {
        const AppLocale &locale = localization->locale;
        if (auto table = LocalizationController::readTable(locale.languageCode))
            tk::Translations::instance().addTable(locale.languageCode + QLatin1Char('_') + locale.countryCode, *table);
        localization->applyToApplication();
    }
    tk::nav().setRoutes(RouteHelper().table());
}

// The look is drawn by the application's style: a style sheet on a widget would cost style-sheet
// polish and selector matching for it and everything under it, so no shot may hold one.
bool withoutStyleSheets(QWidget *root, const QString &shot)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (!w->styleSheet().isEmpty()) {
            std::fprintf(stderr, "norvex-screens: %s: %s \"%s\" carries a style sheet\n", qPrintable(shot),
                         w->metaObject()->className(), qPrintable(w->objectName()));
            return false;
        }
    }
    if (!qApp->styleSheet().isEmpty()) {
        std::fprintf(stderr, "norvex-screens: %s: the application carries a style sheet\n", qPrintable(shot));
        return false;
    }
    return true;
}

bool save(QWidget *widget, const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QPixmap picture = widget->grab();
    if (picture.isNull() || !picture.save(file)) {
        std::fprintf(stderr, "norvex-screens: cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

bool runScreen(const shots::Shot &shot, const Look &look, const QString &out)
{
    bool ok = true;
    const struct {
        const char *suffix;
        QSize size;
    } sizes[] = {{"wide", {1280, 720}}, {"narrow", {700, 900}}};
    for (const auto &s : sizes) {
        testing::World world;
        startUp(world, look);
        shots::Context ctx(world, s.size, look.dark, look.arabic);
        QWidget *target = shot.build(ctx);
        // A screen shot photographs the window: it built nothing when no page shows there.
        if (!target || (target == ctx.window() && !tk::nav().currentPage())) {
            std::fprintf(stderr, "norvex-screens: %s (%s) built nothing\n", qPrintable(shot.name), s.suffix);
            ok = false;
        } else {
            ctx.settle(100);
            ok = withoutStyleSheets(target, shot.name) && ok;
            ok = save(target, QStringLiteral("%1/%2/%3-%4.png").arg(out, QLatin1String(look.name), shot.name,
                                                                     QLatin1String(s.suffix))) &&
                 ok;
        }
        // The navigator's view outlives the shot's window: take it back before the window goes.
        tk::nav().reset();
        tk::nav().view()->setParent(nullptr);
        delete ctx.window();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ok;
}

bool runSheet(const shots::Shot &shot, const Look &look, const QString &out)
{
    testing::World world;
    startUp(world, look);
    shots::Context ctx(world, QSize(1280, 0), look.dark, look.arabic);
    QWidget *sheet = shot.build(ctx);
    if (!sheet) {
        std::fprintf(stderr, "norvex-screens: %s built nothing\n", qPrintable(shot.name));
        return false;
    }
    sheet->adjustSize();
    sheet->show();
    ctx.settle(300);
    bool ok = withoutStyleSheets(sheet, shot.name);
    ok = save(sheet, QStringLiteral("%1/%2/components/%3.png").arg(out, QLatin1String(look.name), shot.name)) && ok;
    delete sheet;
    tk::nav().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

// A default shot for every route no area file has claimed.
std::vector<shots::Shot> defaultShots()
{
    QStringList claimed;
    for (const auto &shot : shots::Registry::instance().shots())
        if (!shot.route.isEmpty())
            claimed << shot.route;
    std::vector<shots::Shot> out;
    for (const auto &[route, builder] : RouteHelper().routes) {
        if (claimed.contains(route))
            continue;
        const QString name = QString(route).remove(0, 1).remove(QStringLiteral("_screen"));
        out.push_back({name, shots::Kind::Screen,
                       [route = route](shots::Context &ctx) -> QWidget * {
                           ctx.signIn();
                           const QVariant argument = route.endsWith(QLatin1String("_details_screen"))
                                                         ? QVariant(QStringLiteral("1"))
                                                         : QVariant();
                           ctx.open(route, argument);
                           ctx.waitForContent();
                           return ctx.window();
                       },
                       route});
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The run's own settings file, never the user's.
    QTemporaryDir settingsDir;
    qputenv("NORVEX_SETTINGS_FILE", settingsDir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);

    QString out = QStringLiteral("build/screens");
    QStringList wanted;
    QList<Look> looks;
    bool list = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("--list"))
            list = true;
        else if (args[i] == QLatin1String("--check"))
            shots::setQuickSettling(true);
        else if (args[i] == QLatin1String("--look") && i + 1 < args.size()) {
            const QString name = args[++i];
            const auto look = std::find_if(std::begin(kLooks), std::end(kLooks),
                                           [&](const Look &l) { return name == QLatin1String(l.name); });
            if (look == std::end(kLooks)) {
                std::fprintf(stderr, "norvex-screens: no look \"%s\" (light, dark, arabic-light, arabic-dark)\n",
                             qPrintable(name));
                return 2;
            }
            looks << *look;
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: norvex-screens [--out DIR] [--list] [--check] [--look LOOK]... [NAME...]\n");
            return 2;
        } else
            wanted << args[i];
    }

    std::vector<shots::Shot> all = shots::Registry::instance().shots();
    for (auto &shot : defaultShots())
        all.push_back(std::move(shot));

    if (looks.isEmpty())
        looks = QList<Look>(std::begin(kLooks), std::end(kLooks));

    bool ok = true;
    for (const auto &shot : all) {
        if (!wanted.isEmpty() && !wanted.contains(shot.name))
            continue;
        if (list) {
            std::printf("%s%s\n", qPrintable(shot.name), shot.kind == shots::Kind::Sheet ? " (contact sheet)" : "");
            continue;
        }
        for (const Look &look : looks)
            ok = (shot.kind == shots::Kind::Screen ? runScreen(shot, look, out) : runSheet(shot, look, out)) && ok;
    }
    return ok ? 0 : 1;
}
