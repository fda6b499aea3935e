/*
 * Builds the command hub. The wide layout has a collapsible rail, a top bar (brand chip, search,
 * shortcut buttons, profile) and scrolling content: a banner over pillar sections of module cards.
 * The narrow layout hides the rail, the search and the name, and offers a drawer instead. Which
 * rows, tiles and cards exist comes from static tables gated by the controller's bool members.
 * Controller notifications are gathered by _refreshSoon into one queued refresh(), which shows the
 * loader or runs _refreshFrame: texts, rail, drawer tiles, then pillars. Each list is rebuilt only
 * when a string key of its content changes. Theme changes clear the keys, and _applyWidth switches
 * layouts on resize.
 */
#include "view/screens/hub/command_hub_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/flow_layout.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/picture.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_loader.h"
#include "view/components/dialog/logout_dialog.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"
#include "view/screens/hub/hub_drawer.h"
#include "view/screens/hub/hub_widgets.h"
#include "view/screens/hub/module_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QColor kGold = ColorResources::gold;
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kHairline(0x26, 0x26, 0x26);
const QColor kRoleGreen(0x10, 0xB9, 0x81);
const QColor kLogoutRed(0xFF, 0x52, 0x52);
const QString kDefaultBrand = QStringLiteral("NORVEX Workspace");

// A flat surface in the theme's app-bar colour with a hairline along one edge (the rail, the
// top bar).
class Surface : public QWidget {
public:
    // `hairline` picks the edge that gets the one-pixel line, given for left-to-right.
    explicit Surface(Qt::Edge hairline) : m_edge(hairline) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::current().appBarBackground);
        Qt::Edge edge = m_edge;
        // In right-to-left the rail sits on the other side, so the left and right edges swap and
        // the line still faces the content. Top and bottom stay as they are.
        if (layoutDirection() == Qt::RightToLeft && (edge == Qt::LeftEdge || edge == Qt::RightEdge))
            edge = edge == Qt::LeftEdge ? Qt::RightEdge : Qt::LeftEdge;
        switch (edge) {
        // Each case fills a strip one pixel thick along the chosen edge.
        case Qt::RightEdge: p.fillRect(QRect(width() - 1, 0, 1, height()), kHairline); break;
        case Qt::LeftEdge: p.fillRect(QRect(0, 0, 1, height()), kHairline); break;
        case Qt::BottomEdge: p.fillRect(QRect(0, height() - 1, width(), 1), kHairline); break;
        case Qt::TopEdge: p.fillRect(QRect(0, 0, width(), 1), kHairline); break;
        }
    }

private:
    Qt::Edge m_edge;
};

// A line one pixel high. The inset shortens the filled part at both ends, so an inset of 16 in a
// 300-wide row leaves a 268-pixel line.
QWidget *hairline(int inset = 0)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(inset, 0, inset, 0);
    auto *fill = new QWidget;
    fill->setAutoFillBackground(true);
    QPalette p = fill->palette();
    p.setColor(QPalette::Window, kHairline);
    fill->setPalette(p);
    layout->addWidget(fill);
    return line;
}

// A scrolling column of rows (rail entries, drawer tiles) that ends in a stretch; `host` is the
// widget the rows go into.
QScrollArea *rowList(const QString &name, const QMargins &margins, int spacing, QWidget **host)
{
    // The host's layout starts with only a stretch. Rows inserted before it stay at the top, and
    // _refillEntries relies on that stretch being the last item.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    new hub::OverlayScrollBar(scroll);
    *host = new QWidget;
    auto *rows = new QVBoxLayout(*host);
    rows->setContentsMargins(margins);
    rows->setSpacing(spacing);
    rows->addStretch(1);
    scroll->setWidget(*host);
    return scroll;
}

// A tappable row that only paints its hover wash and focus ring (rail footer, profile area).
class PlainButton : public QAbstractButton {
public:
    // TabFocus means the row takes focus from the keyboard only, so a mouse click leaves focus
    // where it was.
    explicit PlainButton(qreal radius) : m_radius(radius)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by one pixel so the wash and the focus ring stay inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            // A white wash at alpha 22 while pressed and 12 on hover.
            p.setBrush(QColor(255, 255, 255, isDown() ? 22 : 12));
            p.drawRoundedRect(box, m_radius, m_radius);
        }
        if (tk::showsFocusRing(this))
            tk::paintFocusRing(p, box, m_radius);
    }
    // paintEvent reads underMouse(), so entering and leaving must repaint, or the wash would
    // change only at the next unrelated repaint.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    qreal m_radius;
};

// The brand chip's frame: a faint gold tint and border.
class Chip : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(look::withAlpha(kGold, 0.22), 1));
        p.setBrush(look::withAlpha(kGold, 0.06));
        // The half-pixel inset puts the one-pixel pen on pixel centres, so the border is crisp and
        // fully inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The drawer's header: a faint gold light falling from its top.
class DrawerHeader : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A vertical gradient from faint gold at the top to fully transparent at the bottom.
        QLinearGradient light(0, 0, 0, height());
        light.setColorAt(0, look::withAlpha(kGold, 0.10));
        light.setColorAt(1, look::withAlpha(kGold, 0.0));
        p.fillRect(rect(), light);
    }
};

// The banner: dark, with a gold border and a soft gold light from its start corner.
class BannerPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A diagonal fill from the top-left corner to the bottom-right one.
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor(0x24, 0x20, 0x14));
        fill.setColorAt(0.45, QColor(0x1A, 0x1A, 0x1A));
        fill.setColorAt(1, QColor(0x15, 0x15, 0x15));
        p.setBrush(fill);
        p.setPen(QPen(look::withAlpha(kGold, 0.55), 1));
        p.drawRoundedRect(box, 14, 14);
    }
};

// The banner's icon on a gold tint.
class GlowTile : public QWidget {
public:
    GlowTile() { setFixedSize(52, 52); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(look::withAlpha(kGold, 0.4), 1));
        p.setBrush(look::withAlpha(kGold, 0.14));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        // The 28×28 icon at offset 12 is centred in the 52×52 tile, since 12 + 28 + 12 = 52.
        tk::icons::paint(p, QRectF(12, 12, 28, 28), QStringLiteral("auto_awesome"), kGold);
    }
};

// The scrolling content: paints the banner's glow and the cards' shadows into the space around
// them, so neither needs to give up any of its own size for it. What Qt repaints when a widget
// moves, changes size or goes is that widget's own rectangle, not the glow or the shadow around
// it, so any such change of a widget it paints around repaints the whole content.
class HubContent : public QWidget {
public:
    // Guarded, so painting skips the glow if the banner is deleted.
    QPointer<QWidget> banner;

    // `w` and every widget between it and the content: their changes move what is painted
    // around `w`.
    void paintsAround(QWidget *w)
    {
        // Walks from `w` up to the content, installing the filter on each widget. A move of a
        // section or grid that holds a card also repaints the card's shadow.
        for (; w && w != this; w = w->parentWidget())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        // Any move, resize, show or hide of a watched widget repaints the whole content, because
        // the glow and shadows lie outside the watched rectangles.
        case QEvent::Hide: update(); break;
        default: break;
        }
        // Passes the base result on, so the watched widgets still get their events.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        // Painting is limited to the region Qt asked for. The shadow loop below also skips cards
        // far from it.
        p.setClipRegion(event->region());
        if (banner)
            MyUtils::paintShadow(p, QRectF(banner->geometry()), 14, {look::withAlpha(kGold, 0.16), 0, 14, {0, 2}});
        const BoxShadow shadow{QColor(0, 0, 0, 150), 0, 10, {0, 4}};
        for (const hub::ModuleCard *card : findChildren<hub::ModuleCard *>()) {
            // Hidden cards cast no shadow.
            if (!card->isVisible())
                continue;
            // The card's rectangle in content coordinates. Its shadow is painted only if the
            // region meets the card grown by 16 on every side. For example, a card at (20,300)
            // sized 200×120 is tested against (4,284) sized 232×152.
            const QRect box(card->mapTo(this, QPoint(0, 0)), card->size());
            if (event->region().intersects(box.adjusted(-16, -16, 16, 16)))
                MyUtils::paintShadow(p, QRectF(box), 12, shadow);
        }
    }
};

} // namespace

CommandHubScreen::CommandHubScreen(QWidget *parent) : WillPopWidget(new QWidget, QString(), parent)
{
    setObjectName(QStringLiteral("commandHubScreen"));

    // Entry: the chain is registered on every entry; the registry keeps what is already there,
    // and the loader hides whatever a kept controller held until the reload replaces it.
    auto *apiClient = tk::registry().find<ApiClient>();
    // The repo wraps the client already in the registry. The find after the put returns whatever
    // repo the registry holds.
    tk::registry().put(new DashboardRepo(apiClient));
    auto *repo = tk::registry().find<DashboardRepo>();
    m_controller = tk::registry().put(new DashboardController(repo));
    // Set before the first paint, so the first refresh shows the loader.
    m_controller->isLoading = true;
    // Captures only the guarded controller. The initial load is skipped if the controller is gone
    // by the time the first frame has passed.
    tk::afterFirstFrame(this, [controller = m_controller] {
        if (controller)
            controller->initialData(true);
    });

    // The loader and the frame are the stack's two pages. refresh() picks one with
    // setCurrentWidget.
    m_stack = new QStackedLayout(child());
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);

    m_frame = new QWidget;
    m_frame->setObjectName(QStringLiteral("hubFrame"));
    auto *row = new QHBoxLayout(m_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The rail sits at the row's start, and the top bar and content share the remaining column.
    row->addWidget(_buildCollapsibleNavigationRail());
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildExecutiveTopbar());
    column->addWidget(_buildContent(), 1);
    row->addLayout(column, 1);
    m_stack->addWidget(m_frame);

    // The drawer overlays the screen and is built last, on top of the frame.
    _buildMobileDrawer();

    // Notifications only queue a refresh. Several in a row give one refresh() with the newest
    // state.
    tk::bind(this, m_controller.data(), [this] { _refreshSoon(); });
    // A new theme, language or direction: the rows are made again (their arrows and labels
    // follow the direction and the translations), the rest refreshed.
    AppTheme::follow(this, [this] {
        m_railKey.clear();
        m_drawerKey.clear();
        // Forces _refreshPillars to rebuild even when its key is unchanged, so the cards are made
        // again in the new theme.
        m_pillarsBuilt = false;
        _refreshSoon();
        // Applied at once, without animation, so the toggle's arrow follows a new direction right
        // away.
        _applyRailState(false);
        update();
    });
}

// A route factory. The route argument is ignored, and each call gives a fresh screen.
QWidget *CommandHubScreen::build(const QVariant &)
{
    return new CommandHubScreen;
}

DashboardController *CommandHubScreen::controller() const
{
    return m_controller;
}

const std::optional<ClientData> &CommandHubScreen::client() const
{
    // A shared empty optional, so callers always get a valid reference even with no controller or
    // no record.
    static const std::optional<ClientData> none;
    if (!m_controller || !m_controller->dashboardModel.data)
        return none;
    return m_controller->dashboardModel.data->client;
}

QString CommandHubScreen::avatarLetter(const std::optional<ClientData> &client)
{
    // Falls back to "U" with no client, no first name or an empty one. Otherwise it gives the
    // first character upper-cased, so "jo" gives "J".
    if (!client || !client->firstName || client->firstName->isEmpty())
        return QStringLiteral("U");
    return client->firstName->left(1).toUpper();
}

QString CommandHubScreen::fullName(const std::optional<ClientData> &client)
{
    // The first name defaults to "User" and the last name to empty. The trim drops the space when
    // there is no last name, so no client gives "User".
    const QString first = client && client->firstName ? *client->firstName : QStringLiteral("User");
    const QString last = client && client->lastName ? *client->lastName : QString();
    return (first + QLatin1Char(' ') + last).trimmed();
}

// --- What exists: entries, tiles and pillars by the module flags -------------------------------

namespace hub {

// A row of the rail or the drawer: no route is a divider, no gate is always there.
struct NavRow {
    const char *label;
    const char *icon;
    const QString *route;
    // A pointer to one of the controller's flags. The row shows only while that flag is true.
    bool DashboardController::*gate;
    // Only flagged labels go through the translator. The rest are shown exactly as written.
    bool translated = false;
};

} // namespace hub

namespace {

using Gate = bool DashboardController::*;
using hub::NavRow;

// Rows of four nulls are dividers. The first divider has no gate, so it always shows. With every
// module off, the rail is Overview Hub, divider, divider, API Logs, Settings.
const NavRow kRailRows[] = {
    {"Overview Hub", "grid_view_rounded", &RouteHelper::dashboardScreen, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"Invoices & Billing", "receipt_long", &RouteHelper::invoiceScreen, &DashboardController::invoicesEnabled},
    {"POS Terminal", "point_of_sale", &RouteHelper::posScreen, &DashboardController::posEnabled},
    {"Party Khata", "account_balance_wallet", &RouteHelper::khataScreen, &DashboardController::khataEnabled},
    {"Projects", "folder_special_outlined", &RouteHelper::projectScreen, &DashboardController::projectsEnabled},
    {"Tasks", "task_alt", &RouteHelper::tasksScreen, &DashboardController::projectsEnabled},
    {"Procurement & POs", "shopping_cart", &RouteHelper::procurementScreen, &DashboardController::procurementEnabled},
    {"Shift Attendance", "badge", &RouteHelper::attendanceScreen, &DashboardController::attendanceEnabled},
    {"Business Expenses", "payments_outlined", &RouteHelper::expenseScreen, &DashboardController::expensesEnabled},
    {"Store Orders", "shopping_bag_outlined", &RouteHelper::ordersScreen, &DashboardController::ordersEnabled},
    {"Estimates", "request_quote", &RouteHelper::estimateScreen, &DashboardController::estimatesEnabled},
    {"Proposals", "document_scanner_outlined", &RouteHelper::proposalScreen, &DashboardController::proposalsEnabled},
    {"Contracts", "article", &RouteHelper::contractScreen, &DashboardController::contractsEnabled},
    {"Support Tickets", "support_agent_outlined", &RouteHelper::ticketScreen, &DashboardController::ticketsEnabled},
    {"VYN Copilot AI", "psychology", &RouteHelper::vynChatScreen, &DashboardController::vynEnabled},
    {nullptr, nullptr, nullptr, nullptr},
    {"API Logs", "bug_report_outlined", &RouteHelper::apiLogsScreen, nullptr},
    {"Settings", "settings_outlined", &RouteHelper::settingsScreen, nullptr, true},
};

// The drawer has no hub row and no API Logs row, and one divider before Settings.
const NavRow kDrawerRows[] = {
    {"POS Terminal", "point_of_sale", &RouteHelper::posScreen, &DashboardController::posEnabled},
    {"Invoices & Billing", "receipt_long", &RouteHelper::invoiceScreen, &DashboardController::invoicesEnabled},
    {"Party Khata Ledger", "account_balance_wallet", &RouteHelper::khataScreen, &DashboardController::khataEnabled},
    {"Projects & Tasks", "task_alt", &RouteHelper::projectScreen, &DashboardController::projectsEnabled},
    {"Procurement & POs", "local_shipping", &RouteHelper::procurementScreen, &DashboardController::procurementEnabled},
    {"Shift Attendance", "badge", &RouteHelper::attendanceScreen, &DashboardController::attendanceEnabled},
    {"Business Expenses", "payments_outlined", &RouteHelper::expenseScreen, &DashboardController::expensesEnabled},
    {"Store Orders", "shopping_bag_outlined", &RouteHelper::ordersScreen, &DashboardController::ordersEnabled},
    {"Support Tickets", "support_agent_outlined", &RouteHelper::ticketScreen, &DashboardController::ticketsEnabled},
    {"VYN Copilot AI", "psychology", &RouteHelper::vynChatScreen, &DashboardController::vynEnabled},
    {nullptr, nullptr, nullptr, nullptr},
    {"Settings", "settings_outlined", &RouteHelper::settingsScreen, nullptr, true},
};

// The figure a badge shows after its fixed text (or before it, for the project count).
enum class Figure { None, Due, Payments, ProjectCount };

// `color` holds alpha as well and is read with QColor::fromRgba.
struct PillarRow {
    const char *title;
    const char *subtitle;
    const char *icon;
    QRgb color;
};

// Pillar 5 takes its second heading when the point of sale is off.
const PillarRow kPillarRows[] = {
    {"Commercial CRM & Billing", "Invoicing, Quotes, Contracts, Proposals & Customer Orders", "receipt_long", 0xFFD4AF37},
    {"Projects & Execution", "Compound task hierarchies, sprint milestones, and support", "task_alt", 0xFF3B82F6},
    {"Supply Chain & Procurement", "Vendor RFQs, purchase orders, and warehouse receipts", "local_shipping_outlined",
     0xFFF59E0B},
    {"Workforce, HR & Rosters", "Shift rosters, clock-in attendance, and leave management", "badge_outlined", 0xFF10B981},
    {"Retail Counter & Point of Sale", "High-speed barcode checkout, 80mm ESC/POS thermal printing",
     "point_of_sale_outlined", 0xFFD4AF37},
    {"VYN Brain AI Copilot", "Autonomous natural language workspace operative and tools", "psychology_outlined",
     0xFFFFD700},
};
// Replaces pillar kCounterPillar's heading when the point of sale is off. The pillar then still
// holds the ledger card if its module is on.
const PillarRow kLedgerPillar = {"Party Account Statement", "Dual debit/credit running balances and account ledger",
                                 "point_of_sale_outlined", 0xFFD4AF37};
// Must match the position of the point-of-sale pillar in kPillarRows and the `pillar` value of its
// cards.
constexpr int kCounterPillar = 4;

struct CardRow {
    // Must be below the size of kPillarRows, because _pillarDefinitions indexes its list with this
    // value directly.
    int pillar; // index into kPillarRows
    const char *title;
    const char *description;
    const char *icon;
    const QString *route;
    // The badge's fixed text. It is ignored for Figure::Payments, which replaces it.
    const char *badge;
    Figure figure;
    QRgb color;
    // Every card row needs a gate, because _pillarDefinitions applies it without a null test.
    Gate gate;
};

// A card's place within its pillar follows this table's order. Each route appears once, so m_cards
// can be keyed by route.
const CardRow kCardRows[] = {
    {0, "Invoices & Billing", "Customer billings, payment logs, and receivables aging", "description_outlined",
     &RouteHelper::invoiceScreen, "Due: ", Figure::Due, 0xFF3B82F6, &DashboardController::invoicesEnabled},
    {0, "Payments History", "Completed invoice payments and transaction receipts", "payments_outlined",
     &RouteHelper::paymentScreen, "", Figure::Payments, 0xFF10B981, &DashboardController::paymentsEnabled},
    {0, "Estimates & Quotes", "Formal estimates, price proposals, and conversion tracking", "request_quote_outlined",
     &RouteHelper::estimateScreen, "Quotes", Figure::None, 0xFFF59E0B, &DashboardController::estimatesEnabled},
    {0, "Commercial Proposals", "Interactive client proposals, revisions, and acceptances", "document_scanner_outlined",
     &RouteHelper::proposalScreen, "Proposals", Figure::None, 0xFF8B5CF6, &DashboardController::proposalsEnabled},
    {0, "Legal Contracts", "Master service agreements, SLAs, and digital signoffs", "article_outlined",
     &RouteHelper::contractScreen, "Signed SLAs", Figure::None, 0xFF10B981, &DashboardController::contractsEnabled},
    {0, "Store Orders", "E-commerce client orders and fulfillment status", "shopping_bag_outlined",
     &RouteHelper::ordersScreen, "Fulfillment", Figure::None, 0xFF94A3B8, &DashboardController::ordersEnabled},
    {1, "Project Portfolios", "Active client deliverables, progress %, and deadlines", "folder_special_outlined",
     &RouteHelper::projectScreen, " Active", Figure::ProjectCount, 0xFF3B82F6, &DashboardController::projectsEnabled},
    {1, "Tasks & Deliverables", "Assigned tasks, deadlines, priorities, and team status", "task_alt",
     &RouteHelper::tasksScreen, "Tasks", Figure::None, 0xFF60A5FA, &DashboardController::projectsEnabled},
    {1, "Operational Expenses", "Direct project expense tracking and category auditing", "payments_outlined",
     &RouteHelper::expenseScreen, "Expenses", Figure::None, 0xFFEF4444, &DashboardController::expensesEnabled},
    {1, "Support Tickets", "Customer issue escalation, SLA replies, and resolutions", "support_agent_outlined",
     &RouteHelper::ticketScreen, "Support", Figure::None, 0xFF10B981, &DashboardController::ticketsEnabled},
    {2, "Purchase Orders", "Direct vendor purchase commitments and PO tracking", "inventory_2_outlined",
     &RouteHelper::procurementScreen, "Active POs", Figure::None, 0xFFF59E0B, &DashboardController::procurementEnabled},
    {3, "Shift Attendance", "Daily clock-in/out records, work logs, and team shifts", "access_time_outlined",
     &RouteHelper::attendanceScreen, "Attendance", Figure::None, 0xFF10B981, &DashboardController::attendanceEnabled},
    {4, "POS Counter Terminal", "Fast cashier barcode checkout and 80mm slip generation", "point_of_sale",
     &RouteHelper::posScreen, "Fast Billing", Figure::None, 0xFFD4AF37, &DashboardController::posEnabled},
    {4, "Party Khata Ledger", "Dual debit/credit running balances and ledger exports", "menu_book_outlined",
     &RouteHelper::khataScreen, "Running Khata", Figure::None, 0xFF8B5CF6, &DashboardController::khataEnabled},
    {5, "VYN Brain Chat", "Ask questions, query stock, view rosters, or draft tasks", "smart_toy_outlined",
     &RouteHelper::vynChatScreen, "AI Operative", Figure::None, 0xFFFFD700, &DashboardController::vynEnabled},
};

} // namespace

// Applies each row's gate, turns dividers into empty NavEntry values and labels the rest. With no
// controller the list is empty.
QList<CommandHubScreen::NavEntry> CommandHubScreen::_navEntries(std::span<const hub::NavRow> rows) const
{
    QList<NavEntry> entries;
    if (!m_controller)
        return entries;
    for (const hub::NavRow &row : rows) {
        if (row.gate && !(m_controller->*row.gate))
            continue;
        if (!row.route) {
            entries << NavEntry{};
            continue;
        }
        // Untranslated labels are decoded as UTF-8, the same as the table's literals.
        const QString label = row.translated ? tk::tr(row.label) : QString::fromUtf8(row.label);
        // The rail's first entry is the hub itself.
        entries << NavEntry{label, QString::fromLatin1(row.icon), *row.route, *row.route == RouteHelper::dashboardScreen};
    }
    return entries;
}

QList<CommandHubScreen::NavEntry> CommandHubScreen::_railEntries() const
{
    return _navEntries(kRailRows);
}

QList<CommandHubScreen::NavEntry> CommandHubScreen::_drawerEntries() const
{
    return _navEntries(kDrawerRows);
}

// Gives all six pillars in table order, each with the cards whose gates are on, so some may be
// empty. With no controller it gives nothing.
QList<CommandHubScreen::PillarDefinition> CommandHubScreen::_pillarDefinitions() const
{
    QList<PillarDefinition> pillars;
    if (!m_controller)
        return pillars;
    const DashboardController &c = *m_controller;
    for (int i = 0; i < int(std::size(kPillarRows)); ++i) {
        // Swaps in the ledger heading for the counter pillar when the point of sale is off.
        const PillarRow &row = i == kCounterPillar && !c.posEnabled ? kLedgerPillar : kPillarRows[i];
        pillars << PillarDefinition{QString::fromUtf8(row.title), QString::fromUtf8(row.subtitle),
                                    QString::fromLatin1(row.icon), QColor::fromRgba(row.color), {}};
    }
    // A figure counts 0 when the record, its widgets part or the figure is absent.
    const WidgetsData counts =
        c.dashboardModel.data && c.dashboardModel.data->widgets ? *c.dashboardModel.data->widgets : WidgetsData{};
    for (const CardRow &row : kCardRows) {
        if (!(c.*row.gate))
            continue;
        QString badge = QString::fromUtf8(row.badge);
        switch (row.figure) {
        // The figures are strings from the record. A due of "250.00" gives "Due: 250.00", without
        // a currency symbol.
        case Figure::Due: badge += counts.due; break;
        // The fixed text is dropped: the symbol plus the payments figure, such as "$90.00".
        case Figure::Payments: badge = c.currencySymbol.value_or(QString()) + counts.payments; break;
        // The count goes before " Active", so "3" gives "3 Active".
        case Figure::ProjectCount: badge.prepend(counts.projectCount); break;
        case Figure::None: break;
        }
        pillars[row.pillar].modules << ModuleItem{QString::fromUtf8(row.title), QString::fromUtf8(row.description),
                                                  QString::fromLatin1(row.icon), *row.route, badge,
                                                  QColor::fromRgba(row.color)};
    }
    return pillars;
}

// Applies the search and then drops every pillar left without cards. With no search, that removes
// pillars whose modules are all off. A pillar whose title matches keeps all its cards. Otherwise a
// card stays when its title or description matches. With projects on, "tasks" keeps only "Tasks &
// Deliverables" in "Projects & Execution".
QList<CommandHubScreen::PillarDefinition> CommandHubScreen::_filteredPillars() const
{
    QList<PillarDefinition> out;
    // Taken by copy so its module list can be replaced by the filtered one.
    for (PillarDefinition pillar : _pillarDefinitions()) {
        if (!searchQuery.isEmpty()) {
            // The query is already lower-cased and trimmed by _onSearchChanged, so both sides
            // compare in lower case. Pillar subtitles are not searched.
            const bool pillarMatches = pillar.title.toLower().contains(searchQuery);
            QList<ModuleItem> kept;
            for (const ModuleItem &item : pillar.modules)
                if (item.title.toLower().contains(searchQuery) || item.description.toLower().contains(searchQuery) ||
                    pillarMatches)
                    kept << item;
            pillar.modules = kept;
        }
        if (!pillar.modules.isEmpty())
            out << pillar;
    }
    return out;
}

// --- Navigation rail ---------------------------------------------------------------------------

QWidget *CommandHubScreen::_buildCollapsibleNavigationRail()
{
    auto *rail = new Surface(Qt::RightEdge);
    rail->setObjectName(QStringLiteral("navigationRail"));
    // The rail starts expanded. Each animation step sets a fixed width, so the layout follows
    // every frame.
    rail->setFixedWidth(railExpandedWidth);
    m_rail = rail;
    m_railAnimation = new QVariantAnimation(this);
    m_railAnimation->setDuration(railAnimationMs);
    connect(m_railAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_rail->setFixedWidth(v.toInt()); });

    auto *column = new QVBoxLayout(rail);
    column->setContentsMargins(tk::bidi::alongRow(rail, 0, 0, 1, 0));
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("railHeader"));
    header->setFixedHeight(64);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 0, 8, 0);
    headerRow->setSpacing(10);
    headerRow->addStretch(1);
    headerRow->addWidget(new tk::IconLabel(QStringLiteral("hub"), kGold, 24));
    auto *title = new tk::ElidedLabel(QStringLiteral("COMMAND HUB"));
    title->setObjectName(QStringLiteral("railTitle"));
    QFont titleFont = AppTheme::font(14, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    title->setFont(titleFont);
    look::setTextColor(title, kGold);
    m_railTitle = title;
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    column->addWidget(header);
    column->addWidget(hairline());

    // The rows take all the height between the header and the toggle. _refreshRail fills
    // m_railEntriesHost.
    column->addWidget(rowList(QStringLiteral("railScroll"), QMargins(10, 12, 10, 12), 4, &m_railEntriesHost), 1);

    column->addWidget(hairline());
    auto *toggle = new PlainButton(0);
    toggle->setObjectName(QStringLiteral("railToggle"));
    toggle->setFixedHeight(48);
    auto *toggleRow = new QHBoxLayout(toggle);
    // The arrow stays where the collapsed rail centres it.
    toggleRow->setContentsMargins(tk::bidi::alongRow(toggle, (railCollapsedWidth - 1 - 20) / 2, 0, 12, 0));
    toggleRow->setSpacing(12);
    m_railToggleIcon = new tk::IconLabel(QStringLiteral("keyboard_double_arrow_left"), kGold, 20);
    toggleRow->addWidget(m_railToggleIcon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_railToggleLabel = new QLabel(QStringLiteral("Collapse Navigation"));
    m_railToggleLabel->setObjectName(QStringLiteral("railToggleLabel"));
    m_railToggleLabel->setMinimumWidth(0);
    // With an ignored width, the label can shrink to nothing while the rail narrows, instead of
    // holding the rail's minimum width.
    m_railToggleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    look::setTextStyle(m_railToggleLabel, kGrey, 12, QFont::Medium);
    toggleRow->addWidget(m_railToggleLabel, 1);
    connect(toggle, &QAbstractButton::clicked, this, [this] {
        // Flips the state, then animates the rail and its items into it.
        isRailExpanded = !isRailExpanded;
        _applyRailState(true);
    });
    m_railToggle = toggle;
    column->addWidget(toggle);
    return rail;
}

hub::RailItem *CommandHubScreen::_buildRailItem(const QString &icon, const QString &label, const QString &route,
                                                bool isSelected)
{
    // Items built during a refresh take the current collapsed state. Later toggles reach them
    // through _applyRailState.
    auto *item = new hub::RailItem(icon, label, isSelected);
    item->setObjectName(QStringLiteral("railItem:") + route);
    item->setExpanded(isRailExpanded);
    // The selected item has no handler, so tapping the hub's own entry does not push the hub
    // again.
    if (!isSelected)
        connect(item, &QAbstractButton::clicked, this, [route] { tk::nav().push(route); });
    return item;
}

void CommandHubScreen::_refreshRail()
{
    // Rail dividers are inset 6 on each side.
    _refillEntries(m_railEntriesHost, m_railKey, _railEntries(), 6, [this](const NavEntry &e) -> QWidget * {
        return _buildRailItem(e.icon, e.label, e.route, e.isSelected);
    });
}

void CommandHubScreen::_refillEntries(QWidget *host, QStringList &key, const QList<NavEntry> &entries,
                                      int dividerInset, const std::function<QWidget *(const NavEntry &)> &make)
{
    // One key line per entry, route then label. Every divider gives "|", so adding, removing or
    // reordering rows changes the key.
    QStringList now;
    for (const NavEntry &e : entries)
        now << e.route + QLatin1Char('|') + e.label;
    if (now == key)
        return;
    key = now;
    // Every row but the closing stretch goes; the new ones show at once, not with the next
    // turn of the event loop.
    auto *layout = static_cast<QVBoxLayout *>(host->layout());
    // Everything but the last item goes. The last one is the stretch that rowList added, which
    // keeps the rows at the top.
    while (layout->count() > 1) {
        QLayoutItem *old = layout->takeAt(0);
        // The widget is deleted at once, so the old rows are gone before the new ones are laid
        // out.
        delete old->widget();
        delete old;
    }
    int at = 0;
    for (const NavEntry &e : entries) {
        QWidget *row = nullptr;
        // An empty route marks a divider: a hairline with 6 pixels above and below.
        if (e.route.isEmpty()) {
            row = new QWidget;
            auto *gap = new QVBoxLayout(row);
            gap->setContentsMargins(0, 6, 0, 6);
            gap->addWidget(hairline(dividerInset));
        } else {
            row = make(e);
        }
        // Inserted at rising indices, so the rows keep the entries' order ahead of the stretch.
        layout->insertWidget(at++, row);
        row->show();
    }
}

void CommandHubScreen::_applyRailState(bool animate)
{
    // Only existing items need this. Items made later read isRailExpanded in _buildRailItem.
    for (hub::RailItem *item : m_railEntriesHost->findChildren<hub::RailItem *>())
        item->setExpanded(isRailExpanded);
    m_railTitle->setVisible(isRailExpanded);
    m_railToggleLabel->setVisible(isRailExpanded);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The arrow points the way the rail would move. Expanded left-to-right points left, and
    // expanded right-to-left gives false here, so it points right.
    const bool pointsLeft = isRailExpanded != rtl;
    m_railToggleIcon->setIcon(pointsLeft ? QStringLiteral("keyboard_double_arrow_left")
                                         : QStringLiteral("keyboard_double_arrow_right"));
    m_railToggle->setAccessibleName(isRailExpanded ? QStringLiteral("Collapse Navigation")
                                                   : QStringLiteral("Expand Navigation"));
    const int target = isRailExpanded ? railExpandedWidth : railCollapsedWidth;
    // Stopped first, so a new toggle does not race a running animation.
    m_railAnimation->stop();
    if (animate) {
        // setFixedWidth also sets the maximum, so this is the current width. A toggle partway
        // through reverses from where the rail is.
        m_railAnimation->setStartValue(m_rail->maximumWidth());
        m_railAnimation->setEndValue(target);
        m_railAnimation->start();
    } else {
        // Without animation, for direction, theme and width changes.
        m_rail->setFixedWidth(target);
    }
}

// --- Top bar -----------------------------------------------------------------------------------

QWidget *CommandHubScreen::_buildExecutiveTopbar()
{
    auto *bar = new Surface(Qt::BottomEdge);
    bar->setObjectName(QStringLiteral("executiveTopbar"));
    bar->setFixedHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(tk::bidi::alongRow(bar, 12, 0, 14, 1));
    row->setSpacing(0);
    m_topbarRow = row;

    m_menuButton = new tk::IconButton(QStringLiteral("menu"), kGold, 24);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setAccessibleName(QStringLiteral("Menu"));
    // The menu button is visible only in the narrow layout, where the drawer replaces the rail.
    connect(m_menuButton, &QAbstractButton::clicked, this, [this] { m_drawer->open(); });
    row->addWidget(m_menuButton);
    row->addSpacing(4);

    auto *chip = new Chip;
    chip->setObjectName(QStringLiteral("brandChip"));
    // The cap holds in the wide layout. _applyWidth lifts it when narrow, where the search is
    // gone.
    chip->setMaximumWidth(320);
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(tk::bidi::alongRow(chip, 8, 6, 12, 6));
    chipRow->setSpacing(8);
    chipRow->addWidget(new tk::Picture(QStringLiteral("assets/images/app_logo.png"), QSize(22, 22)));
    m_brandName = new tk::ElidedLabel;
    m_brandName->setObjectName(QStringLiteral("brandName"));
    look::setTextStyle(m_brandName, kGold, 14, QFont::Bold);
    chipRow->addWidget(m_brandName, 1);
    m_brandChip = chip;
    row->addWidget(chip);

    m_searchWrap = new QWidget;
    auto *searchRow = new QHBoxLayout(m_searchWrap);
    searchRow->setContentsMargins(tk::bidi::alongRow(m_searchWrap, 16, 0, 12, 0));
    m_search = new hub::SearchBox;
    QLineEdit *field = m_search->field();
    field->setPlaceholderText(QStringLiteral("Search modules, invoices, tasks, or POS..."));
    field->setAccessibleName(field->placeholderText());
    // Each edit filters the pillars at once.
    connect(field, &QLineEdit::textChanged, this, &CommandHubScreen::_onSearchChanged);
    searchRow->addWidget(m_search);
    row->addWidget(m_searchWrap, 1);
    // The gap stands in for the search in the narrow layout. It has the same stretch, so the
    // buttons stay at the bar's end.
    m_narrowGap = new QWidget;
    m_narrowGap->setMinimumWidth(6);
    m_narrowGap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_narrowGap, 1);

    // Captures the row layout by reference. It is used only while this function runs.
    auto addButton = [&](const QString &icon, const QString &tip, const QString &route) {
        auto *button = new tk::IconButton(icon, kGold, 22);
        button->setObjectName(QStringLiteral("topbarButton:") + route);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connect(button, &QAbstractButton::clicked, this, [route] { tk::nav().push(route); });
        row->addWidget(button);
        return button;
    };
    m_vynButton = addButton(QStringLiteral("psychology"), QStringLiteral("VYN Brain AI Copilot"), RouteHelper::vynChatScreen);
    m_posButton = addButton(QStringLiteral("point_of_sale"), QStringLiteral("Launch POS Counter"), RouteHelper::posScreen);
    addButton(QStringLiteral("bug_report_outlined"), QStringLiteral("API Diagnostics & Logs"), RouteHelper::apiLogsScreen);
    // _refreshTexts translates the tooltip again on each refresh.
    m_settingsButton = addButton(QStringLiteral("settings_outlined"), tk::tr("Settings"), RouteHelper::settingsScreen);
    row->addSpacing(4);

    auto *profile = new PlainButton(10);
    profile->setObjectName(QStringLiteral("profileArea"));
    // In a tight bar the search gives up its room first; only then is the name cut.
    profile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *profileRow = new QHBoxLayout(profile);
    profileRow->setContentsMargins(tk::bidi::alongRow(profile, 6, 5, 8, 5));
    profileRow->setSpacing(10);
    m_avatar = new hub::Avatar(34);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    profileRow->addWidget(m_avatar);
    m_nameColumn = new QWidget;
    m_nameColumn->setObjectName(QStringLiteral("profileNameColumn"));
    // The name column lets the mouse through, so clicks anywhere on the profile reach the button.
    m_nameColumn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameColumn->setMaximumWidth(190);
    auto *names = new QVBoxLayout(m_nameColumn);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(1);
    m_profileName = new tk::ElidedLabel;
    m_profileName->setObjectName(QStringLiteral("profileName"));
    look::setTextStyle(m_profileName, Qt::white, 13, QFont::DemiBold);
    m_profileRole = new tk::ElidedLabel;
    m_profileRole->setObjectName(QStringLiteral("profileRole"));
    look::setTextStyle(m_profileRole, kGold, 11, QFont::Medium);
    names->addWidget(m_profileName);
    names->addWidget(m_profileRole);
    profileRow->addWidget(m_nameColumn);
    connect(profile, &QAbstractButton::clicked, this, [] { tk::nav().push(RouteHelper::profileScreen); });
    m_profileArea = profile;
    row->addWidget(profile);
    return bar;
}

void CommandHubScreen::_onSearchChanged(const QString &text)
{
    // Stored lower-cased and trimmed, so "  POS " filters as "pos".
    searchQuery = text.toLower().trimmed();
    _refreshPillars();
}

// --- Drawer ------------------------------------------------------------------------------------

QWidget *CommandHubScreen::_buildMobileDrawer()
{
    // The drawer's panel gets a header, a scrolling list of tiles and a logout tile at the foot.
    m_drawer = new hub::Drawer(this);
    auto *column = new QVBoxLayout(m_drawer->panel());
    column->setContentsMargins(tk::bidi::alongRow(m_drawer->panel(), 0, 0, 1, 8));
    column->setSpacing(0);

    auto *header = new DrawerHeader;
    header->setObjectName(QStringLiteral("drawerHeader"));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 28, 20, 20);
    headerColumn->setSpacing(0);
    m_drawerAvatar = new hub::Avatar(64);
    m_drawerAvatar->setObjectName(QStringLiteral("drawerAvatar"));
    headerColumn->addWidget(m_drawerAvatar);
    headerColumn->addSpacing(14);
    m_drawerName = new tk::ElidedLabel;
    m_drawerName->setObjectName(QStringLiteral("drawerName"));
    look::setTextStyle(m_drawerName, Qt::white, 16, QFont::DemiBold);
    headerColumn->addWidget(m_drawerName);
    headerColumn->addSpacing(3);
    m_drawerRole = new tk::ElidedLabel;
    m_drawerRole->setObjectName(QStringLiteral("drawerRole"));
    look::setTextStyle(m_drawerRole, kGold, 13, QFont::Medium);
    headerColumn->addWidget(m_drawerRole);
    column->addWidget(header);
    column->addWidget(hairline());

    column->addWidget(rowList(QStringLiteral("drawerScroll"), QMargins(0, 8, 0, 8), 2, &m_drawerTilesHost), 1);

    column->addWidget(hairline());
    column->addSpacing(6);
    // Made once, and found again by its object name in _refreshDrawer to take the current
    // translation.
    auto *logout = new hub::DrawerTile(QStringLiteral("logout"), tk::tr("Logout"), kLogoutRed, kLogoutRed);
    logout->setObjectName(QStringLiteral("logoutTile"));
    connect(logout, &QAbstractButton::clicked, this, &CommandHubScreen::_confirmLogout);
    column->addWidget(logout);
    return m_drawer;
}

QWidget *CommandHubScreen::_drawerNavTile(const QString &icon, const QString &label, const QString &route)
{
    auto *tile = new hub::DrawerTile(icon, label, kGold, Qt::white);
    tile->setObjectName(QStringLiteral("drawerTile:") + route);
    connect(tile, &QAbstractButton::clicked, this, [this, route] {
        // The drawer closes before the push, so it is shut when the user comes back.
        m_drawer->close();
        tk::nav().push(route);
    });
    return tile;
}

void CommandHubScreen::_refreshDrawer()
{
    // Relies on the object name set in _buildMobileDrawer. The button text, accessible name and
    // visible label are all updated.
    auto *logout = m_drawer->panel()->findChild<hub::DrawerTile *>(QStringLiteral("logoutTile"));
    const QString logoutText = tk::tr("Logout");
    logout->setText(logoutText);
    logout->setAccessibleName(logoutText);
    logout->label()->setText(logoutText);
    // Drawer dividers are inset 16, wider than the rail's 6.
    _refillEntries(m_drawerTilesHost, m_drawerKey, _drawerEntries(), 16,
                   [this](const NavEntry &e) { return _drawerNavTile(e.icon, e.label, e.route); });
}

void CommandHubScreen::_confirmLogout()
{
    showLogoutDialog(m_controller);
}

// --- Content: banner and pillars ---------------------------------------------------------------

QWidget *CommandHubScreen::_buildContent()
{
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("hubScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    new hub::OverlayScrollBar(m_scroll);

    // The content paints the banner's glow and the cards' shadows. The banner is registered for
    // both.
    auto *content = new HubContent;
    content->setObjectName(QStringLiteral("hubContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 15, 20, 15);
    column->setSpacing(0);
    QWidget *banner = _buildHeroPulseBanner();
    content->banner = banner;
    content->paintsAround(banner);
    column->addWidget(banner);
    column->addSpacing(20);
    auto *pillars = new QWidget;
    pillars->setObjectName(QStringLiteral("hubPillars"));
    m_pillarsLayout = new QVBoxLayout(pillars);
    m_pillarsLayout->setContentsMargins(0, 0, 0, 0);
    m_pillarsLayout->setSpacing(24);
    column->addWidget(pillars);
    column->addSpacing(40);
    column->addStretch(1);
    m_scroll->setWidget(content);

    // The refresh area wraps the scroll area and is what this function returns into the frame's
    // column.
    m_refreshArea = new tk::RefreshArea(m_scroll, [this]() -> QCoro::Task<> { return _reload(); });
    m_refreshArea->setObjectName(QStringLiteral("hubRefreshArea"));
    m_refreshArea->setColor(kGold);
    return m_refreshArea;
}

QCoro::Task<> CommandHubScreen::_reload()
{
    // The guard is copied into the coroutine frame, and nothing after the await reads the screen's
    // members.
    QPointer<DashboardController> controller = m_controller;
    if (controller)
        co_await controller->initialData(false);
}

QWidget *CommandHubScreen::_buildHeroPulseBanner()
{
    auto *banner = new BannerPanel;
    banner->setObjectName(QStringLiteral("heroBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(22, 20, 22, 20);
    row->setSpacing(18);
    row->addWidget(new GlowTile, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    auto *line = new QWidget;
    // The headline and the role chip share a flowing line, so the chip moves below the headline
    // when the banner narrows.
    auto *flow = new tk::FlowLayout(line, 12, 8);
    m_bannerHeadline = new tk::ElidedLabel;
    m_bannerHeadline->setObjectName(QStringLiteral("bannerHeadline"));
    QFont headlineFont = AppTheme::font(17, QFont::DemiBold);
    headlineFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    m_bannerHeadline->setFont(headlineFont);
    look::setTextColor(m_bannerHeadline, kGold);
    flow->addWidget(m_bannerHeadline);
    // The chip is centred on the headline's line height, wherever the line wraps.
    auto *chipHolder = new QWidget;
    // Measured after the headline's font is set, so the height matches that font.
    chipHolder->setFixedHeight(m_bannerHeadline->sizeHint().height());
    auto *chipLayout = new QVBoxLayout(chipHolder);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    m_roleChip = new hub::Badge(QString(), kRoleGreen, 10, 0.12, 0.6);
    m_roleChip->setObjectName(QStringLiteral("bannerRoleChip"));
    chipLayout->addWidget(m_roleChip, 0, Qt::AlignVCenter);
    flow->addWidget(chipHolder);
    column->addWidget(line);
    m_bannerSubtitle = new QLabel;
    m_bannerSubtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    // The subtitle wraps instead of widening the banner.
    m_bannerSubtitle->setWordWrap(true);
    look::setTextStyle(m_bannerSubtitle, QColor(0xC8, 0xC8, 0xC8), 13);
    column->addWidget(m_bannerSubtitle);
    row->addLayout(column, 1);
    return banner;
}

void CommandHubScreen::_buildPillarsGrid(const QList<PillarDefinition> &pillars)
{
    // m_scroll's widget is the HubContent set in _buildContent.
    auto *content = static_cast<HubContent *>(m_scroll->widget());
    // The shadows of the cards that go are painted outside the sections' own rectangles.
    content->update();
    // Takes every item until none is left, deleting each section with its cards. So m_cards, which
    // points at those cards, is cleared next.
    while (QLayoutItem *old = m_pillarsLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    m_cards.clear();
    if (pillars.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No matching modules assigned to your role."));
        empty->setObjectName(QStringLiteral("noMatchingModules"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setContentsMargins(0, 48, 0, 48);
        look::setTextStyle(empty, kGrey, 14);
        m_pillarsLayout->addWidget(empty);
        // Shown explicitly because its parent is already visible.
        empty->show();
        return;
    }
    for (const PillarDefinition &pillar : pillars) {
        auto *section = new QWidget;
        section->setObjectName(QStringLiteral("pillarSection"));
        section->setAccessibleName(pillar.title);
        auto *column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        auto *heading = new QHBoxLayout;
        heading->setSpacing(10);
        heading->addWidget(new tk::IconLabel(pillar.icon, kGold, 20));
        auto *headingText = new hub::PillarHeading(pillar.title, pillar.subtitle);
        headingText->setObjectName(QStringLiteral("pillarHeading"));
        heading->addWidget(headingText, 1);
        column->addLayout(heading);
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("moduleGrid"));
        auto *cells = new hub::CardGridLayout(grid);
        for (const ModuleItem &item : pillar.modules) {
            hub::ModuleCard *card = _buildModularWorkspaceCard(item);
            cells->addWidget(card);
            // Keyed by route for _refreshPillars, which updates badges in place. Each route is
            // unique in kCardRows.
            m_cards.insert(item.route, card);
        }
        column->addWidget(grid);
        m_pillarsLayout->addWidget(section);
        for (hub::ModuleCard *card : grid->findChildren<hub::ModuleCard *>())
            content->paintsAround(card);
        section->show();
    }
}

hub::ModuleCard *CommandHubScreen::_buildModularWorkspaceCard(const ModuleItem &item)
{
    auto *card = new hub::ModuleCard(item.icon, item.title, item.description, item.badge, item.color);
    card->setObjectName(QStringLiteral("moduleCard:") + item.route);
    // A tap pushes the card's route. The route is captured by value, so the item need not outlive
    // the card.
    connect(card, &QAbstractButton::clicked, this, [route = item.route] { tk::nav().push(route); });
    return card;
}

void CommandHubScreen::_refreshPillars()
{
    const QList<PillarDefinition> pillars = _filteredPillars();
    QStringList key;
    // The key holds pillar titles and card routes in order, not badge text. A change of figures
    // alone skips the rebuild. The heading swap when the point of sale toggles changes a title,
    // which forces one.
    for (const PillarDefinition &pillar : pillars) {
        key << pillar.title;
        for (const ModuleItem &item : pillar.modules)
            key << item.route;
    }
    // m_pillarsBuilt makes the first call build even when the key is empty. With no pillars and no
    // flag, an empty key would equal the initial empty key, and the "no modules" message would
    // never appear.
    if (m_pillarsBuilt && key == m_pillarsKey) {
        // Same cards: only the figures in the badges may have changed.
        for (const PillarDefinition &pillar : pillars)
            for (const ModuleItem &item : pillar.modules)
                if (hub::ModuleCard *card = m_cards.value(item.route))
                    card->badge()->setText(item.badge);
        return;
    }
    m_pillarsBuilt = true;
    m_pillarsKey = key;
    _buildPillarsGrid(pillars);
}

// --- Refresh, width and keys -------------------------------------------------------------------

void CommandHubScreen::_refreshTexts()
{
    // Called only from _refreshFrame, after refresh() has checked the controller.
    const DashboardController &c = *m_controller;
    const std::optional<ClientData> &user = client();
    // The company name is used when it is not blank, otherwise the fixed default brand. The name
    // is shown untrimmed.
    const QString brand =
        user && user->companyName && !user->companyName->trimmed().isEmpty() ? *user->companyName : kDefaultBrand;
    const QString letter = avatarLetter(user);
    const QString name = fullName(user);

    m_brandName->setText(brand);
    m_brandChip->setAccessibleName(brand);
    m_avatar->setLetter(letter);
    m_profileName->setText(name);
    m_profileRole->setText(c.roleTitle);
    m_profileArea->setAccessibleName(name);
    m_drawerAvatar->setLetter(letter);
    m_drawerName->setText(name);
    m_drawerRole->setText(c.roleTitle);
    // The copilot and point-of-sale shortcuts follow their module flags. The API log button always
    // shows.
    m_vynButton->setVisible(c.vynEnabled);
    m_posButton->setVisible(c.posEnabled);
    m_settingsButton->setToolTip(tk::tr("Settings"));
    m_settingsButton->setAccessibleName(tk::tr("Settings"));

    // Clients get a customer-portal banner with their upper-cased first name, or "USER". Other
    // roles get their role title as a command-centre headline.
    if (c.isClient()) {
        const QString first = user && user->firstName ? *user->firstName : QStringLiteral("User");
        m_bannerHeadline->setText(QStringLiteral("CUSTOMER PORTAL — WELCOME, ") + first.toUpper());
        m_bannerSubtitle->setText(QStringLiteral("Access your active projects, invoices, estimates, contracts, order "
                                                 "shipments, and support tickets in one workspace."));
    } else {
        m_bannerHeadline->setText(c.roleTitle.toUpper() + QStringLiteral(" COMMAND CENTER"));
        m_bannerSubtitle->setText(QStringLiteral("Unified workspace hub across Commercial CRM, Project Delivery, Supply "
                                                 "Chain ERP, Workforce, and Retail POS."));
    }
    m_bannerHeadline->setAccessibleName(m_bannerHeadline->text());
    m_roleChip->setText(c.roleTitle.toUpper());
}

void CommandHubScreen::_refreshSoon()
{
    // A load notifies several times in one go (the loading flag, the stored modules, the reply,
    // the end): the hub refreshes once, with the newest state, when the event loop turns. That
    // is still before the next frame, whose repaint waits behind every event of normal priority.
    if (m_refreshQueued)
        return;
    // Cleared at the start of refresh(), so a notification during that refresh queues another one.
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &CommandHubScreen::refresh, Qt::QueuedConnection);
}

void CommandHubScreen::refresh()
{
    // Cleared first, so notifications from here on queue a fresh refresh.
    m_refreshQueued = false;
    if (!m_controller)
        return;
    ++m_refreshCount;
    const bool loading = m_controller->isLoading;
    m_stack->setCurrentWidget(loading ? static_cast<QWidget *>(m_loader) : m_frame);
    if (loading) {
        // The drawer closes while the loader covers the frame.
        m_drawer->dismiss();
        // Behind the loader the frame is made in a turn of its own, after the load's request
        // has set out: the server answers while the widgets are made, not after.
        if (!m_prepareQueued) {
            // Guards against queuing the frame build twice while loading. The lambda checks the
            // controller again because it runs a turn later.
            m_prepareQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_prepareQueued = false;
                    if (m_controller)
                        _refreshFrame();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // Loading is over. _refreshFrame runs again, and the unchanged keys keep it to text and badge
    // updates.
    _refreshFrame();
}

void CommandHubScreen::_refreshFrame()
{
    _refreshTexts();
    _refreshRail();
    // The drawer's tiles exist for narrow windows only: a wide one makes them when it narrows.
    if (!m_wide)
        _refreshDrawer();
    _refreshPillars();
}

void CommandHubScreen::_applyWidth(int width)
{
    // The first call always applies. Later calls act only when the width crosses wideFrom. With a
    // threshold of 900, going from 1000 to 950 does nothing, and 950 to 880 switches to narrow.
    const bool wide = width >= wideFrom;
    if (m_widthKnown && wide == m_wide)
        return;
    m_widthKnown = true;
    m_wide = wide;
    m_rail->setVisible(wide);
    m_searchWrap->setVisible(wide);
    m_narrowGap->setVisible(!wide);
    m_menuButton->setVisible(!wide);
    m_nameColumn->setVisible(wide);
    // The cap is lifted in the narrow layout, where the chip fills the room the search leaves.
    m_brandChip->setMaximumWidth(wide ? 320 : QWIDGETSIZE_MAX);
    if (wide) {
        m_drawer->dismiss();
    } else {
        // Narrow windows need the tiles, which _refreshFrame skipped while the window was wide.
        _refreshDrawer();
    }
    if (!wide && (!m_search->field()->text().isEmpty() || !searchQuery.isEmpty())) {
        // The field goes away with the wide layout: so does its filter, or cards would stay
        // hidden by a text nobody can see.
        const QSignalBlocker quiet(m_search->field());
        m_search->field()->clear();
        searchQuery.clear();
        _refreshPillars();
    }
    // Brings the rail items, the arrow and the width in line without animation.
    _applyRailState(false);
}

void CommandHubScreen::resizeEvent(QResizeEvent *event)
{
    WillPopWidget::resizeEvent(event);
    // The layout is switched first, then the drawer is placed over the new size.
    _applyWidth(width());
    m_drawer->place(rect());
}

void CommandHubScreen::keyPressEvent(QKeyEvent *event)
{
    // F5 reloads from anywhere on the hub, as a pull of the content would.
    if (event->key() == Qt::Key_F5 && !event->isAutoRepeat()) {
        // Ignored while a load runs. The key is still accepted, so it does not travel up.
        // Auto-repeats are skipped, so holding F5 reloads once.
        if (m_controller && !m_controller->isLoading)
            m_refreshArea->refresh();
        event->accept();
        return;
    }
    WillPopWidget::keyPressEvent(event);
}

bool CommandHubScreen::onBackRequested()
{
    // An open drawer takes the back request: it closes and the request is consumed. Only with the
    // drawer shut does the base exit handling run.
    if (m_drawer->isOpen()) {
        m_drawer->close();
        return true;
    }
    return WillPopWidget::onBackRequested();
}
