#pragma once
// The command hub: the signed-in user's home. Wide windows (800 and more) get a collapsible
// navigation rail and a module search in the top bar; narrow ones a drawer behind the top bar's
// menu button. Below the top bar the content scrolls: the welcome banner and the six pillars of
// module cards, all following the module flags of DashboardController.
//
// The widgets are made once; a notify of the controller refreshes their texts, and only the
// rail entries, drawer tiles and cards are made again, when the flags or the search change
// which of them exist. Focus, scroll position and typed text survive every reload.

#include "data/model/profile/profile_model.h"
#include "view/components/will_pop_widget.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <span>
#include <qcoro/qcorotask.h>

class CustomLoader;
class DashboardController;
class QBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace tk {
class ElidedLabel;
class IconButton;
class IconLabel;
class RefreshArea;
} // namespace tk

namespace hub {
class Avatar;
class Badge;
class Drawer;
class ModuleCard;
struct NavRow;
class RailItem;
class SearchBox;
} // namespace hub

class CommandHubScreen : public WillPopWidget {
    Q_OBJECT
public:
    explicit CommandHubScreen(QWidget *parent = nullptr);

    // The one builder of "/dashboard_screen" and "/hub_screen".
    static QWidget *build(const QVariant &argument);

    static constexpr int wideFrom = 800;
    static constexpr int railExpandedWidth = 240;
    static constexpr int railCollapsedWidth = 68;
    static constexpr int railAnimationMs = 200;

    // The screen's state: both start anew with every hub route and survive rebuilds, window
    // resizes and reloads. Changed only by the rail's footer and the search field.
    bool isRailExpanded = true;
    QString searchQuery; // the search text, lower-cased and trimmed

    DashboardController *controller() const;
    bool isWide() const { return m_wide; }
    hub::Drawer *drawer() const { return m_drawer; }
    tk::RefreshArea *refreshArea() const { return m_refreshArea; }

    // How often the widgets have been refreshed from the controller (at most once per turn of
    // the event loop, however often it notified).
    int refreshCount() const { return m_refreshCount; }

    // A back request closes an open drawer; otherwise the exit confirmation asks.
    bool onBackRequested() override;

    // The user's letter and name as the avatar, the top bar and the drawer show them.
    static QString avatarLetter(const std::optional<ClientData> &client);
    static QString fullName(const std::optional<ClientData> &client);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // One card of a pillar.
    struct ModuleItem {
        QString title;
        QString description;
        QString icon;
        QString route;
        QString badge;
        QColor color;
    };
    // One pillar: its heading and its cards in display order.
    struct PillarDefinition {
        QString title;
        QString subtitle;
        QString icon;
        QColor color;
        QList<ModuleItem> modules;
    };
    // A rail entry or drawer tile; a divider when `route` is empty.
    struct NavEntry {
        QString label;
        QString icon;
        QString route;
        bool isSelected = false;
    };

    const std::optional<ClientData> &client() const;
    QList<NavEntry> _navEntries(std::span<const hub::NavRow> rows) const;
    QList<PillarDefinition> _pillarDefinitions() const;
    QList<PillarDefinition> _filteredPillars() const;
    QList<NavEntry> _railEntries() const;
    QList<NavEntry> _drawerEntries() const;

    QWidget *_buildCollapsibleNavigationRail();
    hub::RailItem *_buildRailItem(const QString &icon, const QString &label, const QString &route,
                                  bool isSelected = false);
    QWidget *_buildExecutiveTopbar();
    QWidget *_buildMobileDrawer();
    QWidget *_drawerNavTile(const QString &icon, const QString &label, const QString &route);
    QWidget *_buildContent();
    QWidget *_buildHeroPulseBanner();
    void _buildPillarsGrid(const QList<PillarDefinition> &pillars);
    hub::ModuleCard *_buildModularWorkspaceCard(const ModuleItem &item);

    void refresh();
    void _refreshSoon();
    void _refreshFrame();
    void _refillEntries(QWidget *host, QStringList &key, const QList<NavEntry> &entries, int dividerInset,
                        const std::function<QWidget *(const NavEntry &)> &make);
    void _refreshRail();
    void _refreshDrawer();
    void _refreshPillars();
    void _refreshTexts();
    void _applyWidth(int width);
    void _applyRailState(bool animate);
    void _onSearchChanged(const QString &text);
    void _confirmLogout();
    QCoro::Task<> _reload();

    QPointer<DashboardController> m_controller;
    bool m_wide = true;
    bool m_widthKnown = false;
    bool m_refreshQueued = false;
    bool m_prepareQueued = false;
    int m_refreshCount = 0;

    QStackedLayout *m_stack = nullptr;
    CustomLoader *m_loader = nullptr;
    QWidget *m_frame = nullptr;

    QWidget *m_rail = nullptr;
    QVariantAnimation *m_railAnimation = nullptr;
    QWidget *m_railTitle = nullptr;
    QWidget *m_railEntriesHost = nullptr;
    QStringList m_railKey;
    QWidget *m_railToggle = nullptr;
    tk::IconLabel *m_railToggleIcon = nullptr;
    QLabel *m_railToggleLabel = nullptr;

    QBoxLayout *m_topbarRow = nullptr;
    tk::IconButton *m_menuButton = nullptr;
    QWidget *m_brandChip = nullptr;
    tk::ElidedLabel *m_brandName = nullptr;
    hub::SearchBox *m_search = nullptr;
    QWidget *m_searchWrap = nullptr;
    QWidget *m_narrowGap = nullptr;
    tk::IconButton *m_vynButton = nullptr;
    tk::IconButton *m_posButton = nullptr;
    tk::IconButton *m_settingsButton = nullptr;
    QWidget *m_profileArea = nullptr;
    hub::Avatar *m_avatar = nullptr;
    QWidget *m_nameColumn = nullptr;
    tk::ElidedLabel *m_profileName = nullptr;
    tk::ElidedLabel *m_profileRole = nullptr;

    tk::RefreshArea *m_refreshArea = nullptr;
    QScrollArea *m_scroll = nullptr;
    tk::ElidedLabel *m_bannerHeadline = nullptr;
    hub::Badge *m_roleChip = nullptr;
    QLabel *m_bannerSubtitle = nullptr;
    QVBoxLayout *m_pillarsLayout = nullptr;
    QStringList m_pillarsKey;
    bool m_pillarsBuilt = false;
    QHash<QString, hub::ModuleCard *> m_cards;

    hub::Drawer *m_drawer = nullptr;
    hub::Avatar *m_drawerAvatar = nullptr;
    tk::ElidedLabel *m_drawerName = nullptr;
    tk::ElidedLabel *m_drawerRole = nullptr;
    QWidget *m_drawerTilesHost = nullptr;
    QStringList m_drawerKey;
};
