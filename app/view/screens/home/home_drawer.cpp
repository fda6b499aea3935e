/*
 * Fills the side drawer of the home screen. At the top is a header with a gold-ringed avatar, the
 * user's name and a View Profile link. Below it is a scrolling list of entries gated by
 * DashboardController flags, and a logout button sits at the bottom. refresh reads the dashboard
 * model into the header and calls rebuildEntries. rebuildEntries rebuilds the buttons only when
 * the list of visible titles has changed, and chains the tab order from View Profile through the
 * entries to logout. Choosing an entry closes the drawer and then pushes the entry's route.
 */
#include "view/screens/home/home_drawer.h"

#include "core/route/route_helper.h"
#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "tk/bidi.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/icons.h"
#include "view/components/circle_image_widget.h"
#include "view/components/dialog/logout_dialog.h"
#include "view/components/look.h"
#include "view/components/tap_button.h"
#include "view/screens/hub/hub_drawer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kLogoutRed(0xEF, 0x44, 0x44);

// An entry names a flag in the controller that must be true for it to show. The route points to a
// RouteHelper string. translated chooses between tk::tr and the raw title.
struct Entry {
    const char *title;
    bool DashboardController::*gate; // none: always shown
    const char *icon;
    const QString *route;
    bool translated;
};

// The table's order is the order the drawer shows. Settings has no gate, so it shows even without
// a controller.
const Entry kEntries[] = {
    {"POS Retail Counter", &DashboardController::posEnabled, "point_of_sale", &RouteHelper::posScreen, false},
    {"Projects", &DashboardController::projectsEnabled, "task", &RouteHelper::projectScreen, true},
    {"Contracts", &DashboardController::contractsEnabled, "article", &RouteHelper::contractScreen, true},
    {"Proposals", &DashboardController::proposalsEnabled, "document_scanner", &RouteHelper::proposalScreen, true},
    {"Estimates", &DashboardController::estimatesEnabled, "addchart", &RouteHelper::estimateScreen, true},
    {"Invoices", &DashboardController::invoicesEnabled, "assignment", &RouteHelper::invoiceScreen, true},
    {"Payments", &DashboardController::paymentsEnabled, "money", &RouteHelper::paymentScreen, true},
    {"Party Khata", &DashboardController::khataEnabled, "wallet", &RouteHelper::khataScreen, false},
    {"Store Orders", &DashboardController::ordersEnabled, "shopping_bag", &RouteHelper::ordersScreen, false},
    {"Procurement & POs", &DashboardController::procurementEnabled, "local_shipping", &RouteHelper::procurementScreen,
     false},
    {"Shift Attendance", &DashboardController::attendanceEnabled, "schedule", &RouteHelper::attendanceScreen, false},
    {"Business Expenses", &DashboardController::expensesEnabled, "payments", &RouteHelper::expenseScreen, false},
    {"Tickets", &DashboardController::ticketsEnabled, "confirmation_number", &RouteHelper::ticketScreen, true},
    {"VYN Copilot AI", &DashboardController::vynEnabled, "psychology", &RouteHelper::vynChatScreen, false},
    {"Settings", nullptr, "settings", &RouteHelper::settingsScreen, true},
};

// A drawer entry: the icon, the title and, unless it is the logout, a small forward arrow.
class EntryButton : public TapButton {
public:
    EntryButton(const QString &icon, const QString &title, const QColor &color, bool arrow)
        : m_icon(icon), m_color(color), m_arrow(arrow)
    {
        setText(title);
        setAccessibleName(title);
        setFixedHeight(46);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // The layout is laid out left to right and mirrored by visualRect for right-to-left. On a
    // 300-wide button with an arrow, the icon sits at x 18 to 40 and the text at x 58 to 256 (300
    // - 58 - 44 wide). The arrow starts at x 266 and sits 16 down ((46 - 14) / 2).
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintHoverAndFocus(p, QRectF(rect()).adjusted(6.5, 1.5, -6.5, -1.5), 10);
        const Qt::LayoutDirection dir = layoutDirection();
        // Entries with an arrow use a gold icon and body-coloured text; the logout entry uses its
        // own colour for both.
        const QColor iconColor = m_arrow ? ColorResources::gold : m_color;
        tk::icons::paint(p, QStyle::visualRect(dir, rect(), QRect(18, 12, 22, 22)), m_icon, iconColor);
        const QRect textRect = QStyle::visualRect(dir, rect(), QRect(58, 0, width() - 58 - (m_arrow ? 44 : 16), height()));
        p.setFont(AppTheme::font(14, QFont::Medium));
        p.setPen(m_arrow ? AppTheme::current().bodyText : m_color);
        tk::bidi::drawText(p, textRect, Qt::AlignVCenter | Qt::AlignLeading,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
        if (m_arrow)
            tk::icons::paint(p, QStyle::visualRect(dir, rect(), QRect(width() - 34, (height() - 14) / 2, 14, 14)),
                             dir == Qt::RightToLeft ? QStringLiteral("arrow_back_ios_new")
                                                    : QStringLiteral("arrow_forward_ios"),
                             look::withAlpha(AppTheme::current().bodyText, 0.5));
    }

private:
    QString m_icon;
    QColor m_color;
    bool m_arrow;
};

// The gold ring around the header's avatar.
class AvatarRing : public QWidget {
public:
    // A 70-pixel ring with 3-pixel margins leaves exactly 64 pixels for the avatar, so a 3-pixel
    // gold band shows around it.
    explicit AvatarRing(int size) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorResources::gold);
        p.drawEllipse(QRectF(rect()));
    }
};

// Returns a one-pixel dark divider.
QWidget *line()
{
    auto *w = new QWidget;
    w->setFixedHeight(1);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(0x2E, 0x2E, 0x2E));
    w->setPalette(p);
    return w;
}

} // namespace

HomeDrawer::HomeDrawer(hub::Drawer *drawer, DashboardController *controller)
    : QWidget(drawer->panel()), m_drawer(drawer), m_controller(controller)
{
    setObjectName(QStringLiteral("homeDrawer"));
    auto *panelLayout = new QVBoxLayout(drawer->panel());
    panelLayout->setContentsMargins(tk::bidi::alongRow(drawer->panel(), 0, 0, 1, 0));
    panelLayout->addWidget(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("homeDrawerHeader"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 24, 16, 18);
    headerRow->setSpacing(12);
    auto *ring = new AvatarRing(70);
    auto *ringLayout = new QHBoxLayout(ring);
    ringLayout->setContentsMargins(3, 3, 3, 3);
    m_avatar = new CircleImageWidget(64, 64, UrlContainer::profileImgUrl());
    m_avatar->setObjectName(QStringLiteral("homeDrawerAvatar"));
    ringLayout->addWidget(m_avatar);
    headerRow->addWidget(ring);
    auto *nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    nameColumn->addStretch(1);
    m_name = new tk::ElidedLabel;
    m_name->setObjectName(QStringLiteral("homeDrawerName"));
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    look::setTextStyle(m_name, Qt::white, 15, QFont::DemiBold);
    nameColumn->addWidget(m_name);
    m_viewProfile = new QPushButton;
    m_viewProfile->setObjectName(QStringLiteral("viewProfileButton"));
    m_viewProfile->setFlat(true);
    m_viewProfile->setCursor(Qt::PointingHandCursor);
    QFont linkFont;
    linkFont.setPixelSize(12);
    linkFont.setUnderline(true);
    m_viewProfile->setFont(linkFont);
    AppStyle::setLook(m_viewProfile, {.text = ColorResources::gold,
                                      .focusText = ColorResources::secondaryHeader,
                                      .alignStart = true});
    connect(m_viewProfile, &QPushButton::clicked, this, [this] { openRoute(RouteHelper::profileScreen); });
    nameColumn->addWidget(m_viewProfile, 0, Qt::AlignLeading);
    nameColumn->addStretch(1);
    headerRow->addLayout(nameColumn, 1);
    column->addWidget(header);
    column->addWidget(line());

    QScrollArea *scroll = look::transparentScrollArea(QStringLiteral("homeDrawerScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *entries = new QWidget;
    m_entries = new QVBoxLayout(entries);
    m_entries->setContentsMargins(0, 8, 0, 8);
    m_entries->setSpacing(2);
    // The stretch is added first, and entries are inserted before it from index 0, so the entries
    // stay at the top of the scroll area.
    m_entries->addStretch(1);
    scroll->setWidget(entries);
    column->addWidget(scroll, 1);

    column->addWidget(line());
    column->addSpacing(6);
    // The logout text is left empty here and set by refresh.
    auto *logout = new EntryButton(QStringLiteral("logout"), QString(), kLogoutRed, false);
    logout->setObjectName(QStringLiteral("homeDrawerLogout"));
    connect(logout, &QAbstractButton::clicked, this, &HomeDrawer::confirmLogout);
    m_logout = logout;
    column->addWidget(logout);

    refresh();
}

const DashboardModel *HomeDrawer::dashboardModel() const
{
    // The controller is a QPointer, so the model is null once the controller has gone.
    return m_controller ? &m_controller->dashboardModel : nullptr;
}

void HomeDrawer::refresh()
{
    const DashboardModel *model = dashboardModel();
    const std::optional<ClientData> none;
    // The empty optional gives the reference something to bind to when there is no model or no
    // data.
    const std::optional<ClientData> &client = model && model->data ? model->data->client : none;
    const QString first = client ? client->firstName.value_or(QString()) : QString();
    const QString last = client ? client->lastName.value_or(QString()) : QString();
    // Missing names become empty strings, so a user with neither name shows a single space.
    const QString name = first + QLatin1Char(' ') + last;
    m_name->setText(name);
    m_name->setAccessibleName(name);
    // With no avatar, the path is the profile-image base URL alone.
    m_avatar->setImagePath(UrlContainer::profileImgUrl() + (client ? client->avatar.value_or(QString()) : QString()));
    const QString viewProfile = tk::tr("View Profile");
    m_viewProfile->setText(viewProfile);
    m_viewProfile->setAccessibleName(viewProfile);
    auto *logout = static_cast<QAbstractButton *>(m_logout);
    logout->setText(tk::tr("Logout"));
    logout->setAccessibleName(logout->text());
    rebuildEntries();
}

void HomeDrawer::rebuildEntries()
{
    QStringList key;
    for (const Entry &e : kEntries)
        if (!e.gate || (m_controller && m_controller.data()->*e.gate))
            key << (e.translated ? tk::tr(e.title) : QString::fromUtf8(e.title));
    // An unchanged title list leaves the existing buttons untouched.
    if (key == m_entriesKey)
        return;
    m_entriesKey = key;
    look::emptyLayout(m_entries, 1);
    // The tab chain starts after View Profile, follows the entries in table order, and ends at
    // logout.
    QWidget *previous = m_viewProfile;
    int at = 0;
    for (const Entry &e : kEntries) {
        if (e.gate && !(m_controller && m_controller.data()->*e.gate))
            continue;
        const QString title = e.translated ? tk::tr(e.title) : QString::fromUtf8(e.title);
        auto *button = new EntryButton(QString::fromLatin1(e.icon), title, ColorResources::gold, true);
        button->setObjectName(QStringLiteral("homeDrawerEntry:") + *e.route);
        const QString route = *e.route;
        connect(button, &QAbstractButton::clicked, this, [this, route] { openRoute(route); });
        m_entries->insertWidget(at++, button);
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, m_logout);
}

QStringList HomeDrawer::entryTitles() const
{
    // Returns the visible entries' titles, in drawer order, as of the last rebuild.
    return m_entriesKey;
}

void HomeDrawer::openRoute(const QString &route)
{
    // The drawer closes before the new page opens.
    m_drawer->close();
    tk::nav().push(route);
}

void HomeDrawer::confirmLogout()
{
    // The logout dialog receives the controller pointer, which may be null.
    showLogoutDialog(m_controller);
}
