/*
 * Maps the status strings the server sends to colours, and picks the screen and divider greys by
 * the dark flag. Each status function builds its own small table inline and hands it to lookup.
 * Lookup compares each value exactly and returns status blue when nothing matches. The dark flag
 * comes from the registered ThemeController when there is one, else from the theme AppTheme
 * applied last.
 */
#include "core/utils/color_resources.h"

#include "core/theme/app_theme.h"
#include "data/controller/common/theme_controller.h"
#include "tk/registry.h"

#include <initializer_list>
#include <utility>

namespace {

using Row = std::pair<const char *, QColor>;

// Scans the rows in order and stops at the first match, so a value listed twice only ever gets its
// first colour. For example, "7" in the contract table matches no row and comes back status blue.
QColor lookup(const QString &status, std::initializer_list<Row> rows)
{
    for (const auto &[value, color] : rows)
        if (status == QLatin1String(value))
            return color;
    return ColorResources::statusBlue;
}

} // namespace

// A registered controller's flag wins even where it disagrees with the applied theme;
// AppTheme::isDark() is read only when no ThemeController is found.
bool ColorResources::darkFlag()
{
    if (auto *theme = tk::registry().find<ThemeController>())
        return theme->darkTheme;
    return AppTheme::isDark();
}

QColor ColorResources::getScreenBgColor()
{
    return darkFlag() ? QColor(0x1E, 0x1E, 0x1E) : QColor(0x22, 0x22, 0x22);
}

// The same two greys as getScreenBgColor, swapped, so a divider differs from the screen background
// under either flag.
QColor ColorResources::getDividerColor()
{
    return darkFlag() ? QColor(0x22, 0x22, 0x22) : QColor(0x1E, 0x1E, 0x1E);
}

QColor ColorResources::contractStatusColor(const QString &status)
{
    return lookup(status, {{"sent", statusBlue}, {"1", statusGreen}, {"2", statusRed}, {"3", statusAmber},
                           {"4", statusNearBlack}});
}

QColor ColorResources::estimateStatusColor(const QString &status)
{
    // "oo" is two small letters o, as the server sends it.
    return lookup(status, {{"oo", statusNearBlack}, {"2", statusBlue}, {"3", statusRed}, {"accepted", statusGreen},
                           {"5", statusRed}});
}

QColor ColorResources::invoiceStatusColor(const QString &status)
{
    return lookup(status, {{"1", statusRed}, {"2", statusGreen}, {"3", statusBlue}, {"4", statusRed}, {"5", statusRed},
                           {"6", statusNearBlack}});
}

QColor ColorResources::projectStatusColor(const QString &status)
{
    return lookup(status, {{"1", statusBlue}, {"2", statusGreen}, {"3", statusAmber}, {"4", statusGreyProject},
                           {"5", statusRed}});
}

QColor ColorResources::taskStatusColor(const QString &status)
{
    return lookup(status, {{"1", statusNearBlack}, {"2", statusBlue}, {"3", statusAmber}, {"4", statusRed},
                           {"5", statusGreen}});
}

QColor ColorResources::proposalStatusColor(const QString &status)
{
    return lookup(status, {{"sent", statusBlue}, {"2", statusRed}, {"3", statusGreen}, {"4", statusAmber},
                           {"5", statusBlue}, {"6", statusGreyProposal}});
}

// Word values and the number "4" share this table; each is matched as its own exact string.
QColor ColorResources::ticketStatusColor(const QString &status)
{
    return lookup(status, {{"open", statusBlue}, {"new", statusAmber}, {"client_replied", statusGreen},
                           {"4", statusRed}, {"closed", statusNearBlack}});
}
