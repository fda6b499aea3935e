#include "view/screens/hub/command_hub_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/flow_layout.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/picture.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_loader.h"
#include "view/components/dialog/warning_alert_dialog.h"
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
const QColor kBarColor(0x11, 0x11, 0x11);
const QColor kHairline(0x26, 0x26, 0x26);
const QColor kRoleGreen(0x10, 0xB9, 0x81);
const QColor kLogoutRed(0xFF, 0x52, 0x52);
const QString kDefaultBrand = QStringLiteral("NORVEX Workspace");

// A flat surface with a hairline along one edge (the rail, the top bar).
class Surface : public QWidget {
public:
    Surface(const QColor &color, Qt::Edge hairline) : m_color(color), m_edge(hairline) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        Qt::Edge edge = m_edge;
        if (layoutDirection() == Qt::RightToLeft && (edge == Qt::LeftEdge || edge == Qt::RightEdge))
            edge = edge == Qt::LeftEdge ? Qt::RightEdge : Qt::LeftEdge;
        switch (edge) {
        case Qt::RightEdge: p.fillRect(QRect(width() - 1, 0, 1, height()), kHairline); break;
        case Qt::LeftEdge: p.fillRect(QRect(0, 0, 1, height()), kHairline); break;
        case Qt::BottomEdge: p.fillRect(QRect(0, height() - 1, width(), 1), kHairline); break;
        case Qt::TopEdge: p.fillRect(QRect(0, 0, width(), 1), kHairline); break;
        }
    }

private:
    QColor m_color;
    Qt::Edge m_edge;
};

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

// A tappable row that only paints its hover wash and focus ring (rail footer, profile area).
class PlainButton : public QAbstractButton {
public:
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
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, isDown() ? 22 : 12));
            p.drawRoundedRect(box, m_radius, m_radius);
        }
        if (hasFocus()) {
            p.setPen(QPen(look::withAlpha(kGold, 0.7), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, m_radius, m_radius);
        }
    }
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
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The drawer's header: a faint gold light falling from its top.
class DrawerHeader : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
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
        tk::icons::paint(p, QRectF(12, 12, 28, 28), QStringLiteral("auto_awesome"), kGold);
    }
};

// The scrolling content: paints the banner's glow and the cards' shadows into the space around
// them, so neither needs to give up any of its own size for it.
class HubContent : public QWidget {
public:
    QPointer<QWidget> banner;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setClipRegion(event->region());
        if (banner)
            MyUtils::paintShadow(p, QRectF(banner->geometry()), 14, {look::withAlpha(kGold, 0.16), 0, 14, {0, 2}});
        const BoxShadow shadow{QColor(0, 0, 0, 150), 0, 10, {0, 4}};
        for (const hub::ModuleCard *card : findChildren<hub::ModuleCard *>()) {
            if (!card->isVisible())
                continue;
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
    tk::registry().put(new DashboardRepo(apiClient));
    auto *repo = tk::registry().find<DashboardRepo>();
    m_controller = tk::registry().put(new DashboardController(repo));
    m_controller->isLoading = true;
    tk::afterFirstFrame(this, [controller = m_controller] {
        if (controller)
            controller->initialData(true);
    });

    m_stack = new QStackedLayout(child());
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);

    m_frame = new QWidget;
    m_frame->setObjectName(QStringLiteral("hubFrame"));
    auto *row = new QHBoxLayout(m_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_buildCollapsibleNavigationRail());
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildExecutiveTopbar());
    column->addWidget(_buildContent(), 1);
    row->addLayout(column, 1);
    m_stack->addWidget(m_frame);

    _buildMobileDrawer();

    tk::bind(this, m_controller.data(), [this] { refresh(); });
    // A new theme, language or direction: the rows are made again (their arrows and labels
    // follow the direction and the translations), the rest refreshed.
    AppTheme::follow(this, [this] {
        m_railKey.clear();
        m_drawerKey.clear();
        m_pillarsBuilt = false;
        refresh();
        _applyRailState(false);
        update();
    });
}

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
    static const std::optional<ClientData> none;
    if (!m_controller || !m_controller->dashboardModel.data)
        return none;
    return m_controller->dashboardModel.data->client;
}

QString CommandHubScreen::avatarLetter(const std::optional<ClientData> &client)
{
    if (!client || !client->firstName || client->firstName->isEmpty())
        return QStringLiteral("U");
    return client->firstName->left(1).toUpper();
}

QString CommandHubScreen::fullName(const std::optional<ClientData> &client)
{
    const QString first = client && client->firstName ? *client->firstName : QStringLiteral("User");
    const QString last = client && client->lastName ? *client->lastName : QString();
    return (first + QLatin1Char(' ') + last).trimmed();
}

// --- What exists: entries, tiles and pillars by the module flags -------------------------------

QList<CommandHubScreen::NavEntry> CommandHubScreen::_railEntries() const
{
    if (!m_controller)
        return {};
    const DashboardController &c = *m_controller;
    QList<NavEntry> e;
    e << NavEntry{QStringLiteral("Overview Hub"), QStringLiteral("grid_view_rounded"), RouteHelper::dashboardScreen, true};
    e << NavEntry{};
    if (c.invoicesEnabled)
        e << NavEntry{QStringLiteral("Invoices & Billing"), QStringLiteral("receipt_long"), RouteHelper::invoiceScreen};
    if (c.posEnabled)
        e << NavEntry{QStringLiteral("POS Terminal"), QStringLiteral("point_of_sale"), RouteHelper::posScreen};
    if (c.khataEnabled)
        e << NavEntry{QStringLiteral("Party Khata"), QStringLiteral("account_balance_wallet"), RouteHelper::khataScreen};
    if (c.projectsEnabled) {
        e << NavEntry{QStringLiteral("Projects"), QStringLiteral("folder_special_outlined"), RouteHelper::projectScreen};
        e << NavEntry{QStringLiteral("Tasks"), QStringLiteral("task_alt"), RouteHelper::tasksScreen};
    }
    if (c.procurementEnabled)
        e << NavEntry{QStringLiteral("Procurement & POs"), QStringLiteral("shopping_cart"), RouteHelper::procurementScreen};
    if (c.attendanceEnabled)
        e << NavEntry{QStringLiteral("Shift Attendance"), QStringLiteral("badge"), RouteHelper::attendanceScreen};
    if (c.expensesEnabled)
        e << NavEntry{QStringLiteral("Business Expenses"), QStringLiteral("payments_outlined"), RouteHelper::expenseScreen};
    if (c.ordersEnabled)
        e << NavEntry{QStringLiteral("Store Orders"), QStringLiteral("shopping_bag_outlined"), RouteHelper::ordersScreen};
    if (c.estimatesEnabled)
        e << NavEntry{QStringLiteral("Estimates"), QStringLiteral("request_quote"), RouteHelper::estimateScreen};
    if (c.proposalsEnabled)
        e << NavEntry{QStringLiteral("Proposals"), QStringLiteral("document_scanner_outlined"), RouteHelper::proposalScreen};
    if (c.contractsEnabled)
        e << NavEntry{QStringLiteral("Contracts"), QStringLiteral("article"), RouteHelper::contractScreen};
    if (c.ticketsEnabled)
        e << NavEntry{QStringLiteral("Support Tickets"), QStringLiteral("support_agent_outlined"), RouteHelper::ticketScreen};
    if (c.vynEnabled)
        e << NavEntry{QStringLiteral("VYN Copilot AI"), QStringLiteral("psychology"), RouteHelper::vynChatScreen};
    e << NavEntry{};
    e << NavEntry{QStringLiteral("API Logs"), QStringLiteral("bug_report_outlined"), RouteHelper::apiLogsScreen};
    e << NavEntry{tk::tr("Settings"), QStringLiteral("settings_outlined"), RouteHelper::settingsScreen};
    return e;
}

QList<CommandHubScreen::NavEntry> CommandHubScreen::_drawerEntries() const
{
    if (!m_controller)
        return {};
    const DashboardController &c = *m_controller;
    QList<NavEntry> e;
    if (c.posEnabled)
        e << NavEntry{QStringLiteral("POS Terminal"), QStringLiteral("point_of_sale"), RouteHelper::posScreen};
    if (c.invoicesEnabled)
        e << NavEntry{QStringLiteral("Invoices & Billing"), QStringLiteral("receipt_long"), RouteHelper::invoiceScreen};
    if (c.khataEnabled)
        e << NavEntry{QStringLiteral("Party Khata Ledger"), QStringLiteral("account_balance_wallet"), RouteHelper::khataScreen};
    if (c.projectsEnabled)
        e << NavEntry{QStringLiteral("Projects & Tasks"), QStringLiteral("task_alt"), RouteHelper::projectScreen};
    if (c.procurementEnabled)
        e << NavEntry{QStringLiteral("Procurement & POs"), QStringLiteral("local_shipping"), RouteHelper::procurementScreen};
    if (c.attendanceEnabled)
        e << NavEntry{QStringLiteral("Shift Attendance"), QStringLiteral("badge"), RouteHelper::attendanceScreen};
    if (c.expensesEnabled)
        e << NavEntry{QStringLiteral("Business Expenses"), QStringLiteral("payments_outlined"), RouteHelper::expenseScreen};
    if (c.ordersEnabled)
        e << NavEntry{QStringLiteral("Store Orders"), QStringLiteral("shopping_bag_outlined"), RouteHelper::ordersScreen};
    if (c.ticketsEnabled)
        e << NavEntry{QStringLiteral("Support Tickets"), QStringLiteral("support_agent_outlined"), RouteHelper::ticketScreen};
    if (c.vynEnabled)
        e << NavEntry{QStringLiteral("VYN Copilot AI"), QStringLiteral("psychology"), RouteHelper::vynChatScreen};
    e << NavEntry{};
    e << NavEntry{tk::tr("Settings"), QStringLiteral("settings_outlined"), RouteHelper::settingsScreen};
    return e;
}

QList<CommandHubScreen::PillarDefinition> CommandHubScreen::_pillarDefinitions() const
{
    if (!m_controller)
        return {};
    const DashboardController &c = *m_controller;
    std::optional<WidgetsData> figures;
    if (c.dashboardModel.data)
        figures = c.dashboardModel.data->widgets;
    const WidgetsData counts = figures.value_or(WidgetsData{});
    const QString currency = c.currencySymbol.value_or(QString());

    PillarDefinition crm{QStringLiteral("Commercial CRM & Billing"),
                         QStringLiteral("Invoicing, Quotes, Contracts, Proposals & Customer Orders"),
                         QStringLiteral("receipt_long"), QColor(0xD4, 0xAF, 0x37), {}};
    if (c.invoicesEnabled)
        crm.modules << ModuleItem{QStringLiteral("Invoices & Billing"),
                                  QStringLiteral("Customer billings, payment logs, and receivables aging"),
                                  QStringLiteral("description_outlined"), RouteHelper::invoiceScreen,
                                  QStringLiteral("Due: ") + QString::number(counts.due), QColor(0x3B, 0x82, 0xF6)};
    if (c.paymentsEnabled)
        crm.modules << ModuleItem{QStringLiteral("Payments History"),
                                  QStringLiteral("Completed invoice payments and transaction receipts"),
                                  QStringLiteral("payments_outlined"), RouteHelper::paymentScreen,
                                  currency + QString::number(counts.payments), QColor(0x10, 0xB9, 0x81)};
    if (c.estimatesEnabled)
        crm.modules << ModuleItem{QStringLiteral("Estimates & Quotes"),
                                  QStringLiteral("Formal estimates, price proposals, and conversion tracking"),
                                  QStringLiteral("request_quote_outlined"), RouteHelper::estimateScreen,
                                  QStringLiteral("Quotes"), QColor(0xF5, 0x9E, 0x0B)};
    if (c.proposalsEnabled)
        crm.modules << ModuleItem{QStringLiteral("Commercial Proposals"),
                                  QStringLiteral("Interactive client proposals, revisions, and acceptances"),
                                  QStringLiteral("document_scanner_outlined"), RouteHelper::proposalScreen,
                                  QStringLiteral("Proposals"), QColor(0x8B, 0x5C, 0xF6)};
    if (c.contractsEnabled)
        crm.modules << ModuleItem{QStringLiteral("Legal Contracts"),
                                  QStringLiteral("Master service agreements, SLAs, and digital signoffs"),
                                  QStringLiteral("article_outlined"), RouteHelper::contractScreen,
                                  QStringLiteral("Signed SLAs"), QColor(0x10, 0xB9, 0x81)};
    if (c.ordersEnabled)
        crm.modules << ModuleItem{QStringLiteral("Store Orders"),
                                  QStringLiteral("E-commerce client orders and fulfillment status"),
                                  QStringLiteral("shopping_bag_outlined"), RouteHelper::ordersScreen,
                                  QStringLiteral("Fulfillment"), QColor(0x94, 0xA3, 0xB8)};

    PillarDefinition projects{QStringLiteral("Projects & Execution"),
                              QStringLiteral("Compound task hierarchies, sprint milestones, and support"),
                              QStringLiteral("task_alt"), QColor(0x3B, 0x82, 0xF6), {}};
    if (c.projectsEnabled) {
        projects.modules << ModuleItem{QStringLiteral("Project Portfolios"),
                                       QStringLiteral("Active client deliverables, progress %, and deadlines"),
                                       QStringLiteral("folder_special_outlined"), RouteHelper::projectScreen,
                                       QString::number(counts.projectCount) + QStringLiteral(" Active"),
                                       QColor(0x3B, 0x82, 0xF6)};
        projects.modules << ModuleItem{QStringLiteral("Tasks & Deliverables"),
                                       QStringLiteral("Assigned tasks, deadlines, priorities, and team status"),
                                       QStringLiteral("task_alt"), RouteHelper::tasksScreen, QStringLiteral("Tasks"),
                                       QColor(0x60, 0xA5, 0xFA)};
    }
    if (c.expensesEnabled)
        projects.modules << ModuleItem{QStringLiteral("Operational Expenses"),
                                       QStringLiteral("Direct project expense tracking and category auditing"),
                                       QStringLiteral("payments_outlined"), RouteHelper::expenseScreen,
                                       QStringLiteral("Expenses"), QColor(0xEF, 0x44, 0x44)};
    if (c.ticketsEnabled)
        projects.modules << ModuleItem{QStringLiteral("Support Tickets"),
                                       QStringLiteral("Customer issue escalation, SLA replies, and resolutions"),
                                       QStringLiteral("support_agent_outlined"), RouteHelper::ticketScreen,
                                       QStringLiteral("Support"), QColor(0x10, 0xB9, 0x81)};

    PillarDefinition supply{QStringLiteral("Supply Chain & Procurement"),
                            QStringLiteral("Vendor RFQs, purchase orders, and warehouse receipts"),
                            QStringLiteral("local_shipping_outlined"), QColor(0xF5, 0x9E, 0x0B), {}};
    if (c.procurementEnabled)
        supply.modules << ModuleItem{QStringLiteral("Purchase Orders"),
                                     QStringLiteral("Direct vendor purchase commitments and PO tracking"),
                                     QStringLiteral("inventory_2_outlined"), RouteHelper::procurementScreen,
                                     QStringLiteral("Active POs"), QColor(0xF5, 0x9E, 0x0B)};

    PillarDefinition workforce{QStringLiteral("Workforce, HR & Rosters"),
                               QStringLiteral("Shift rosters, clock-in attendance, and leave management"),
                               QStringLiteral("badge_outlined"), QColor(0x10, 0xB9, 0x81), {}};
    if (c.attendanceEnabled)
        workforce.modules << ModuleItem{QStringLiteral("Shift Attendance"),
                                        QStringLiteral("Daily clock-in/out records, work logs, and team shifts"),
                                        QStringLiteral("access_time_outlined"), RouteHelper::attendanceScreen,
                                        QStringLiteral("Attendance"), QColor(0x10, 0xB9, 0x81)};

    PillarDefinition counter{c.posEnabled ? QStringLiteral("Retail Counter & Point of Sale")
                                          : QStringLiteral("Party Account Statement"),
                             c.posEnabled ? QStringLiteral("High-speed barcode checkout, 80mm ESC/POS thermal printing")
                                          : QStringLiteral("Dual debit/credit running balances and account ledger"),
                             QStringLiteral("point_of_sale_outlined"), QColor(0xD4, 0xAF, 0x37), {}};
    if (c.posEnabled)
        counter.modules << ModuleItem{QStringLiteral("POS Counter Terminal"),
                                      QStringLiteral("Fast cashier barcode checkout and 80mm slip generation"),
                                      QStringLiteral("point_of_sale"), RouteHelper::posScreen,
                                      QStringLiteral("Fast Billing"), QColor(0xD4, 0xAF, 0x37)};
    if (c.khataEnabled)
        counter.modules << ModuleItem{QStringLiteral("Party Khata Ledger"),
                                      QStringLiteral("Dual debit/credit running balances and ledger exports"),
                                      QStringLiteral("menu_book_outlined"), RouteHelper::khataScreen,
                                      QStringLiteral("Running Khata"), QColor(0x8B, 0x5C, 0xF6)};

    PillarDefinition copilot{QStringLiteral("VYN Brain AI Copilot"),
                             QStringLiteral("Autonomous natural language workspace operative and tools"),
                             QStringLiteral("psychology_outlined"), QColor(0xFF, 0xD7, 0x00), {}};
    if (c.vynEnabled)
        copilot.modules << ModuleItem{QStringLiteral("VYN Brain Chat"),
                                      QStringLiteral("Ask questions, query stock, view rosters, or draft tasks"),
                                      QStringLiteral("smart_toy_outlined"), RouteHelper::vynChatScreen,
                                      QStringLiteral("AI Operative"), QColor(0xFF, 0xD7, 0x00)};

    return {crm, projects, supply, workforce, counter, copilot};
}

QList<CommandHubScreen::PillarDefinition> CommandHubScreen::_filteredPillars() const
{
    QList<PillarDefinition> out;
    for (PillarDefinition pillar : _pillarDefinitions()) {
        if (!searchQuery.isEmpty()) {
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
    auto *rail = new Surface(kBarColor, Qt::RightEdge);
    rail->setObjectName(QStringLiteral("navigationRail"));
    rail->setFixedWidth(railExpandedWidth);
    m_rail = rail;
    m_railAnimation = new QVariantAnimation(this);
    m_railAnimation->setDuration(railAnimationMs);
    connect(m_railAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_rail->setFixedWidth(v.toInt()); });

    auto *column = new QVBoxLayout(rail);
    column->setContentsMargins(0, 0, 1, 0);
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

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("railScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    new hub::OverlayScrollBar(scroll);
    m_railEntriesHost = new QWidget;
    auto *entries = new QVBoxLayout(m_railEntriesHost);
    entries->setContentsMargins(10, 12, 10, 12);
    entries->setSpacing(4);
    entries->addStretch(1);
    scroll->setWidget(m_railEntriesHost);
    column->addWidget(scroll, 1);

    column->addWidget(hairline());
    auto *toggle = new PlainButton(0);
    toggle->setObjectName(QStringLiteral("railToggle"));
    toggle->setFixedHeight(48);
    auto *toggleRow = new QHBoxLayout(toggle);
    // The arrow stays where the collapsed rail centres it.
    toggleRow->setContentsMargins((railCollapsedWidth - 1 - 20) / 2, 0, 12, 0);
    toggleRow->setSpacing(12);
    m_railToggleIcon = new tk::IconLabel(QStringLiteral("keyboard_double_arrow_left"), kGold, 20);
    toggleRow->addWidget(m_railToggleIcon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_railToggleLabel = new QLabel(QStringLiteral("Collapse Navigation"));
    m_railToggleLabel->setObjectName(QStringLiteral("railToggleLabel"));
    m_railToggleLabel->setMinimumWidth(0);
    m_railToggleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    look::setTextStyle(m_railToggleLabel, kGrey, 12, QFont::Medium);
    toggleRow->addWidget(m_railToggleLabel, 1);
    connect(toggle, &QAbstractButton::clicked, this, [this] {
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
    auto *item = new hub::RailItem(icon, label, isSelected);
    item->setObjectName(QStringLiteral("railItem:") + route);
    item->setExpanded(isRailExpanded);
    if (!isSelected)
        connect(item, &QAbstractButton::clicked, this, [route] { tk::nav().push(route); });
    return item;
}

void CommandHubScreen::_refreshRail()
{
    _refillEntries(m_railEntriesHost, m_railKey, _railEntries(), 6, [this](const NavEntry &e) -> QWidget * {
        return _buildRailItem(e.icon, e.label, e.route, e.isSelected);
    });
}

void CommandHubScreen::_refillEntries(QWidget *host, QStringList &key, const QList<NavEntry> &entries,
                                      int dividerInset, const std::function<QWidget *(const NavEntry &)> &make)
{
    QStringList now;
    for (const NavEntry &e : entries)
        now << e.route + QLatin1Char('|') + e.label;
    if (now == key)
        return;
    key = now;
    // Every row but the closing stretch goes; the new ones show at once, not with the next
    // turn of the event loop.
    auto *layout = static_cast<QVBoxLayout *>(host->layout());
    while (layout->count() > 1) {
        QLayoutItem *old = layout->takeAt(0);
        delete old->widget();
        delete old;
    }
    int at = 0;
    for (const NavEntry &e : entries) {
        QWidget *row = nullptr;
        if (e.route.isEmpty()) {
            row = new QWidget;
            auto *gap = new QVBoxLayout(row);
            gap->setContentsMargins(0, 6, 0, 6);
            gap->addWidget(hairline(dividerInset));
        } else {
            row = make(e);
        }
        layout->insertWidget(at++, row);
        row->show();
    }
}

void CommandHubScreen::_applyRailState(bool animate)
{
    for (hub::RailItem *item : m_railEntriesHost->findChildren<hub::RailItem *>())
        item->setExpanded(isRailExpanded);
    m_railTitle->setVisible(isRailExpanded);
    m_railToggleLabel->setVisible(isRailExpanded);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const bool pointsLeft = isRailExpanded != rtl;
    m_railToggleIcon->setIcon(pointsLeft ? QStringLiteral("keyboard_double_arrow_left")
                                         : QStringLiteral("keyboard_double_arrow_right"));
    m_railToggle->setAccessibleName(isRailExpanded ? QStringLiteral("Collapse Navigation")
                                                   : QStringLiteral("Expand Navigation"));
    const int target = isRailExpanded ? railExpandedWidth : railCollapsedWidth;
    m_railAnimation->stop();
    if (animate) {
        m_railAnimation->setStartValue(m_rail->maximumWidth());
        m_railAnimation->setEndValue(target);
        m_railAnimation->start();
    } else {
        m_rail->setFixedWidth(target);
    }
}

// --- Top bar -----------------------------------------------------------------------------------

QWidget *CommandHubScreen::_buildExecutiveTopbar()
{
    auto *bar = new Surface(kBarColor, Qt::BottomEdge);
    bar->setObjectName(QStringLiteral("executiveTopbar"));
    bar->setFixedHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 14, 1);
    row->setSpacing(0);
    m_topbarRow = row;

    m_menuButton = new tk::IconButton(QStringLiteral("menu"), kGold, 24);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setAccessibleName(QStringLiteral("Menu"));
    connect(m_menuButton, &QAbstractButton::clicked, this, [this] { m_drawer->open(); });
    row->addWidget(m_menuButton);
    row->addSpacing(4);

    auto *chip = new Chip;
    chip->setObjectName(QStringLiteral("brandChip"));
    chip->setMaximumWidth(320);
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 6, 12, 6);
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
    searchRow->setContentsMargins(16, 0, 12, 0);
    m_search = new hub::SearchBox;
    QLineEdit *field = m_search->field();
    field->setPlaceholderText(QStringLiteral("Search modules, invoices, tasks, or POS..."));
    field->setAccessibleName(field->placeholderText());
    connect(field, &QLineEdit::textChanged, this, &CommandHubScreen::_onSearchChanged);
    searchRow->addWidget(m_search);
    row->addWidget(m_searchWrap, 1);
    m_narrowGap = new QWidget;
    m_narrowGap->setMinimumWidth(6);
    m_narrowGap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_narrowGap, 1);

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
    m_settingsButton = addButton(QStringLiteral("settings_outlined"), tk::tr("Settings"), RouteHelper::settingsScreen);
    row->addSpacing(4);

    auto *profile = new PlainButton(10);
    profile->setObjectName(QStringLiteral("profileArea"));
    // The name may shrink (and cut) when the bar is tight; the search keeps its room.
    profile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *profileRow = new QHBoxLayout(profile);
    profileRow->setContentsMargins(6, 5, 8, 5);
    profileRow->setSpacing(10);
    m_avatar = new hub::Avatar(34);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    profileRow->addWidget(m_avatar);
    m_nameColumn = new QWidget;
    m_nameColumn->setObjectName(QStringLiteral("profileNameColumn"));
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
    searchQuery = text.toLower().trimmed();
    _refreshPillars();
}

// --- Drawer ------------------------------------------------------------------------------------

QWidget *CommandHubScreen::_buildMobileDrawer()
{
    m_drawer = new hub::Drawer(this);
    auto *column = new QVBoxLayout(m_drawer->panel());
    column->setContentsMargins(0, 0, 1, 8);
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

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("drawerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    new hub::OverlayScrollBar(scroll);
    m_drawerTilesHost = new QWidget;
    auto *tiles = new QVBoxLayout(m_drawerTilesHost);
    tiles->setContentsMargins(0, 8, 0, 8);
    tiles->setSpacing(2);
    tiles->addStretch(1);
    scroll->setWidget(m_drawerTilesHost);
    column->addWidget(scroll, 1);

    column->addWidget(hairline());
    column->addSpacing(6);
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
        m_drawer->close();
        tk::nav().push(route);
    });
    return tile;
}

void CommandHubScreen::_refreshDrawer()
{
    auto *logout = m_drawer->panel()->findChild<hub::DrawerTile *>(QStringLiteral("logoutTile"));
    const QString logoutText = tk::tr("Logout");
    logout->setText(logoutText);
    logout->setAccessibleName(logoutText);
    logout->label()->setText(logoutText);
    _refillEntries(m_drawerTilesHost, m_drawerKey, _drawerEntries(), 16,
                   [this](const NavEntry &e) { return _drawerNavTile(e.icon, e.label, e.route); });
}

void CommandHubScreen::_confirmLogout()
{
    auto dialog = std::make_shared<int>(0);
    QPointer<DashboardController> controller = m_controller;
    *dialog = WarningAlertDialog::warningAlertDialog(
        [dialog, controller] {
            tk::nav().closeOverlay(*dialog);
            if (controller)
                controller->logout();
        },
        QStringLiteral("Are you sure you want to log out from your account?"), QStringLiteral("Log out"));
}

// --- Content: banner and pillars ---------------------------------------------------------------

QWidget *CommandHubScreen::_buildContent()
{
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("hubScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    new hub::OverlayScrollBar(m_scroll);

    auto *content = new HubContent;
    content->setObjectName(QStringLiteral("hubContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 15, 20, 15);
    column->setSpacing(0);
    QWidget *banner = _buildHeroPulseBanner();
    content->banner = banner;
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

    m_refreshArea = new tk::RefreshArea(m_scroll, [this]() -> QCoro::Task<> { return _reload(); });
    m_refreshArea->setObjectName(QStringLiteral("hubRefreshArea"));
    m_refreshArea->setColor(kGold);
    return m_refreshArea;
}

QCoro::Task<> CommandHubScreen::_reload()
{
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
    m_bannerSubtitle->setWordWrap(true);
    look::setTextStyle(m_bannerSubtitle, QColor(0xC8, 0xC8, 0xC8), 13);
    column->addWidget(m_bannerSubtitle);
    row->addLayout(column, 1);
    return banner;
}

void CommandHubScreen::_buildPillarsGrid(const QList<PillarDefinition> &pillars)
{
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
            m_cards.insert(item.route, card);
        }
        column->addWidget(grid);
        m_pillarsLayout->addWidget(section);
        section->show();
    }
}

hub::ModuleCard *CommandHubScreen::_buildModularWorkspaceCard(const ModuleItem &item)
{
    auto *card = new hub::ModuleCard(item.icon, item.title, item.description, item.badge, item.color);
    card->setObjectName(QStringLiteral("moduleCard:") + item.route);
    connect(card, &QAbstractButton::clicked, this, [route = item.route] { tk::nav().push(route); });
    return card;
}

void CommandHubScreen::_refreshPillars()
{
    const QList<PillarDefinition> pillars = _filteredPillars();
    QStringList key;
    for (const PillarDefinition &pillar : pillars) {
        key << pillar.title;
        for (const ModuleItem &item : pillar.modules)
            key << item.route;
    }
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
    const DashboardController &c = *m_controller;
    const std::optional<ClientData> &user = client();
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
    m_vynButton->setVisible(c.vynEnabled);
    m_posButton->setVisible(c.posEnabled);
    m_settingsButton->setToolTip(tk::tr("Settings"));
    m_settingsButton->setAccessibleName(tk::tr("Settings"));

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

void CommandHubScreen::refresh()
{
    if (!m_controller)
        return;
    const bool loading = m_controller->isLoading;
    m_stack->setCurrentWidget(loading ? static_cast<QWidget *>(m_loader) : m_frame);
    if (loading)
        m_drawer->dismiss();
    _refreshTexts();
    _refreshRail();
    _refreshDrawer();
    _refreshPillars();
}

void CommandHubScreen::_applyWidth(int width)
{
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
    m_brandChip->setMaximumWidth(wide ? 320 : QWIDGETSIZE_MAX);
    if (wide) {
        m_drawer->dismiss();
    } else if (!m_search->field()->text().isEmpty() || !searchQuery.isEmpty()) {
        // The field goes away with the wide layout: so does its filter, or cards would stay
        // hidden by a text nobody can see.
        const QSignalBlocker quiet(m_search->field());
        m_search->field()->clear();
        searchQuery.clear();
        _refreshPillars();
    }
    _applyRailState(false);
}

void CommandHubScreen::resizeEvent(QResizeEvent *event)
{
    WillPopWidget::resizeEvent(event);
    _applyWidth(width());
    m_drawer->place(rect());
}

void CommandHubScreen::keyPressEvent(QKeyEvent *event)
{
    // F5 reloads from anywhere on the hub, as a pull of the content would.
    if (event->key() == Qt::Key_F5 && !event->isAutoRepeat()) {
        if (m_controller && !m_controller->isLoading)
            m_refreshArea->refresh();
        event->accept();
        return;
    }
    WillPopWidget::keyPressEvent(event);
}

bool CommandHubScreen::onBackRequested()
{
    if (m_drawer->isOpen()) {
        m_drawer->close();
        return true;
    }
    return WillPopWidget::onBackRequested();
}
