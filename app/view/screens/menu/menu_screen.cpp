/*
 * Builds the settings menu from the kRows table and keeps it in step with the dashboard and theme
 * controllers. rebuildEntries turns the rows whose gates pass into widgets, but only when the set
 * of visible labels or the logout state has changed. refresh runs it and then syncs the Dark Mode
 * switch; it is called when either controller notifies and when the application theme changes,
 * which also forces a full rebuild so labels are translated again. DarkModeRow is a checkable
 * entry whose switch only shows the state, exposed as one check box. "What's New" fetches the
 * changelog in a coroutine and opens ChangelogSheet for the newest request only.
 */
#include "view/screens/menu/menu_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/accessible.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/picture.h"
#include "tk/widgets/spinners.h"
#include "tk/widgets/switch.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_divider.h"
#include "view/components/dialog/logout_dialog.h"
#include "view/components/look.h"
#include "view/components/my_utils.h"
#include "view/screens/language/language_bottom_sheet_screen.h"
#include "view/screens/menu/changelog_sheet.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Row geometry shared by painting and sizing: each row is kIconBox + 2 * kPadY = 45 pixels high,
// and kPadX is the gap kept at both ends.
constexpr int kIconBox = 35;
constexpr int kIconSize = 18; // 17.5, drawn at a whole pixel size
constexpr int kPadX = 10;
constexpr int kPadY = 5;
constexpr int kArrow = 15;

// The card of entries: the theme's card colour, radius 8, the shared card shadow around it.
class MenuCard : public QWidget {
public:
protected:
    // The card is inset by the shared shadow room so its shadow paints inside the widget;
    // MenuScreen widens the card's layout margins by the same room.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect().marginsRemoved(MyUtils::cardShadowRoom()));
        MyUtils::paintShadow(p, box, 8, MyUtils::getCardShadow(this));
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::current().card);
        p.drawRoundedRect(box, 8, 8);
    }
};

// One menu row as data: shown while `gate` holds (always without one), and what a tap does.
enum class Action { Push, Language, DarkMode, Changelog, Logout };
// `route` is dereferenced for Push rows only. `gate` is a member pointer read on the registered
// DashboardController, so a gated row is hidden while that flag is false or while no controller is
// registered.
struct Row {
    const char *label;
    const char *icon;
    Action action;
    const QString *route = nullptr;
    bool DashboardController::*gate = nullptr;
};

// The order here is the order on screen. A label also serves as the row's identity in the rebuild
// key, in the focus restore and in the "menuItem:" object name.
const Row kRows[] = {
    {"VYN AI Copilot", "assets/images/theme.png", Action::Push, &RouteHelper::vynChatScreen, &DashboardController::vynEnabled},
    {"POS Retail Counter", "assets/images/company.png", Action::Push, &RouteHelper::posScreen, &DashboardController::posEnabled},
    {"Party Khata (Ledger)", "assets/images/personal.png", Action::Push, &RouteHelper::khataScreen,
     &DashboardController::khataEnabled},
    {"Store & Orders", "assets/images/user.png", Action::Push, &RouteHelper::ordersScreen, &DashboardController::ordersEnabled},
    {"Staff Attendance (Clock In)", "assets/images/phone.png", Action::Push, &RouteHelper::attendanceScreen,
     &DashboardController::attendanceEnabled},
    {"Business Expenses", "assets/images/address.png", Action::Push, &RouteHelper::expenseScreen,
     &DashboardController::expensesEnabled},
    {"Procurement & Warehouse", "assets/images/company.png", Action::Push, &RouteHelper::procurementScreen,
     &DashboardController::procurementEnabled},
    {"Profile", "assets/images/user.svg", Action::Push, &RouteHelper::profileScreen},
    {"Language", "assets/images/language.svg", Action::Language},
    {"Dark Mode", "assets/images/night.svg", Action::DarkMode},
    {"What's New (v2.0.0)", "assets/images/theme.png", Action::Changelog},
    {"API Diagnostics & Logs", "assets/images/company.png", Action::Push, &RouteHelper::apiLogsScreen},
    {"Privacy & Policy", "assets/images/policy.svg", Action::Push, &RouteHelper::privacyScreen},
    {"Logout", "assets/images/logout.svg", Action::Logout},
};

} // namespace

// --- Rows --------------------------------------------------------------------------------------

namespace {

// The Dark Mode row as one check box, named by its title and checked while the theme is dark:
// the switch drawn in it is the row's look, not a second control.
class DarkModeRowAccessible : public QAccessibleWidget {
public:
    explicit DarkModeRowAccessible(DarkModeRow *row) : QAccessibleWidget(row, QAccessible::CheckBox) {}

    DarkModeRow *row() const { return static_cast<DarkModeRow *>(object()); }

    // The checked state is read from the row on each query, so it follows setOn, taps and
    // accessible toggles alike.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = row()->isChecked();
        return s;
    }
    // Reporting no children hides the embedded switch from assistive technology, which sees a
    // single check box.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // The toggle action is listed first and only while the row is enabled; doAction repeats that
    // check, and the toggle reaches onSwitch through the row's toggled signal.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (row()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        if (name == toggleAction()) {
            if (row()->isEnabled())
                row()->toggle();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// Returning null for any other object leaves Qt to pick its usual interface.
QAccessibleInterface *darkModeRowFactory(const QString &, QObject *object)
{
    auto *row = qobject_cast<DarkModeRow *>(object);
    return row ? new DarkModeRowAccessible(row) : nullptr;
}

} // namespace

MenuItems::MenuItems(const QString &icon, const QString &label, std::function<void()> onTap, QWidget *parent)
    : TapButton(parent), m_label(label), m_icon(icon)
{
    // The object name keeps the untranslated label, so MenuScreen::entry finds rows by source
    // label in any language; the shown text and accessible name are the translation.
    setObjectName(QStringLiteral("menuItem:") + label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString text = tk::tr(label);
    setText(text);
    setAccessibleName(text);
    // A null onTap, which DarkModeRow passes, turns a click into nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize MenuItems::sizeHint() const
{
    return {240, kIconBox + 2 * kPadY};
}

void MenuItems::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintHoverAndFocus(p, QRectF(rect()).adjusted(1, 1, -1, -1), 6);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor body = AppTheme::current().bodyText;
    // In right-to-left layouts visualRect mirrors the icon box to the other end. The icon is
    // centred in it: QRect(10, 5, 35, 35) has centre (27, 22), so the 18-pixel icon starts at x =
    // 27 - 9 + 0.5 = 18.5.
    const QRect iconBox = QStyle::visualRect(layoutDirection(), rect(), QRect(kPadX, kPadY, kIconBox, kIconBox));
    const QRectF icon(iconBox.center().x() - kIconSize / 2.0 + 0.5, iconBox.center().y() - kIconSize / 2.0 + 0.5,
                      kIconSize, kIconSize);
    tk::paintAsset(p, icon, m_icon, tk::BoxFit::Contain, body);

    // Text starts 15 pixels after the icon box, at 60, and stops m_endRoom short of the far end. A
    // 240-wide row with the default room of 33 leaves 147 pixels, and longer labels are elided to
    // fit.
    const int textStart = kPadX + kIconBox + 15;
    const int arrowRoom = m_endRoom;
    QRect textRect(textStart, 0, width() - textStart - arrowRoom, height());
    textRect = QStyle::visualRect(layoutDirection(), rect(), textRect);
    p.setFont(AppTheme::font(14, QFont::Medium));
    p.setPen(body);
    // The rect is mirrored here, and so is the side its text starts at: the painter is told both.
    tk::bidi::drawText(p, textRect, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft),
                       p.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    // The arrow sits kPadX in from the far end, vertically centred: in a 45-high row its 15-pixel
    // box starts at y = 15. Its glyph points toward the far end in either direction.
    if (m_showArrow) {
        const QRect arrow = QStyle::visualRect(
            layoutDirection(), rect(), QRect(width() - kPadX - kArrow, (height() - kArrow) / 2, kArrow, kArrow));
        tk::icons::paint(p, arrow, rtl ? QStringLiteral("arrow_back_ios_new") : QStringLiteral("arrow_forward_ios"),
                         look::withAlpha(body, 0.6));
    }
}

DarkModeRow::DarkModeRow(std::function<void(bool)> onSwitch, QWidget *parent)
    : MenuItems(QStringLiteral("assets/images/night.svg"), QStringLiteral("Dark Mode"), {}, parent)
{
    // Checkable, so a click flips the checked state and emits toggled.
    setCheckable(true);
    // Followed by its state rather than by its clicks: assistive technology switches a row
    // without clicking it.
    connect(this, &QAbstractButton::toggled, this, [onSwitch = std::move(onSwitch)](bool on) {
        if (onSwitch)
            onSwitch(on);
    });
    // No arrow; the label instead stops short of the switch, by kPadX plus the switch width plus
    // 8.
    m_showArrow = false;
    m_switch = new tk::Switch(this);
    m_endRoom = kPadX + m_switch->sizeHint().width() + 8;
    m_switch->setObjectName(QStringLiteral("darkModeSwitch"));
    m_switch->setColors(ColorResources::gold, Qt::black, QColor(0x3A, 0x3A, 0x3A), QColor(0x88, 0x88, 0x88));
    // The row takes the taps and the keys; the switch shows the state.
    m_switch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_switch->setFocusPolicy(Qt::NoFocus);
    tk::adoptAccessible<DarkModeRowAccessible>(this, darkModeRowFactory);
}

// setChecked emits toggled only on a real change and the switch is set directly, so passing the
// current state changes nothing and never calls onSwitch.
void DarkModeRow::setOn(bool on)
{
    setChecked(on);
    m_switch->setChecked(on);
}

// Keeps the switch at the far end, vertically centred and kPadX from the edge, mirrored in
// right-to-left layouts, on every resize.
void DarkModeRow::resizeEvent(QResizeEvent *)
{
    const QSize s = m_switch->sizeHint();
    const QRect box(width() - kPadX - s.width(), (height() - s.height()) / 2, s.width(), s.height());
    m_switch->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
}

// --- The screen --------------------------------------------------------------------------------

MenuScreen::MenuScreen(QWidget *parent) : WillPopWidget(new QWidget, RouteHelper::dashboardScreen, parent)
{
    setObjectName(QStringLiteral("menuScreen"));
    m_theme = tk::registry().find<ThemeController>();

    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("Settings")));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("menuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("menuContent"));
    content->setAutoFillBackground(true);
    auto *contentColumn = new QVBoxLayout(content);
    const QMargins room = MyUtils::cardShadowRoom();
    // The shadow room is taken off the outer margins and added back inside the card, so the
    // visible card edge lies 15 pixels from the page sides and top while its shadow paints into
    // that space.
    contentColumn->setContentsMargins(15 - room.left(), 15 - room.top(), 15 - room.right(), 15);
    contentColumn->setSpacing(0);

    auto *card = new MenuCard;
    card->setObjectName(QStringLiteral("menuCard"));
    // Caps the visible card at 720 pixels; the room is added because the widget's rect includes
    // its shadow.
    card->setMaximumWidth(720 + room.left() + room.right());
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(room.left() + 15, room.top() + 15, room.right() + 15, room.bottom() + 15);
    cardLayout->setSpacing(0);
    // Kept so rebuildEntries can empty and refill the rows in place.
    m_entries = cardLayout;
    // As wide as the page, up to the width a menu reads well at on a desktop.
    contentColumn->addLayout(look::centeredRow(card));
    contentColumn->addSpacing(14);

    m_footer = new QLabel(QStringLiteral("NORVEX Workspace v2.0.0"));
    m_footer->setObjectName(QStringLiteral("menuFooter"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setAccessibleName(m_footer->text());
    contentColumn->addWidget(m_footer);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // A theme controller change refreshes the rows and the switch.
    if (m_theme)
        tk::bind(this, m_theme.data(), [this] { refresh(); });
    // The QPointer is captured by value, so a theme controller destroyed before the first frame
    // reads as null.
    tk::afterFirstFrame(this, [theme = m_theme] {
        // The switch follows the stored choice. Reloading it restyles the whole application,
        // so that happens only when the stored flag differs from the one in use.
        const auto *store = tk::registry().find<tk::SettingsStore>();
        if (theme && store && store->getBool(SettingsKeys::theme).value_or(false) != theme->darkTheme)
            theme->_loadCurrentTheme();
    });
    // A change in the dashboard's flags, its submit state included, can add or hide rows or swap
    // Logout for the spinner.
    if (auto *controller = dashboard())
        tk::bind(this, controller, [this] { refresh(); });
    // Runs again on each application theme change; clearing the key forces the next rebuild even
    // when the same rows are visible, so they are made again with translated labels.
    AppTheme::follow(this, [this, content] {
        QPalette p = content->palette();
        p.setColor(QPalette::Window, AppTheme::current().scaffold);
        content->setPalette(p);
        look::setTextStyle(m_footer, look::withAlpha(AppTheme::current().bodyText, 0.55), 12);
        // The rows are made again with the labels of the current language.
        m_entriesKey.clear();
        refresh();
    });
}

DashboardController *MenuScreen::dashboard() const
{
    // Null when no DashboardController is registered; find is called only when one is.
    return tk::registry().isRegistered<DashboardController>() ? tk::registry().find<DashboardController>() : nullptr;
}

void MenuScreen::refresh()
{
    // Rebuilding first matters: it can replace m_darkMode, and the state must be set on the row
    // now in the layout.
    rebuildEntries();
    if (m_darkMode)
        m_darkMode->setOn(m_theme && m_theme->darkTheme);
}

void MenuScreen::rebuildEntries()
{
    const DashboardController *c = dashboard();
    // While a submit is loading, the Logout row becomes a spinner.
    const bool loggingOut = c && c->isSubmitLoading;
    QStringList key;
    // The key lists the visible labels in table order and ends with "busy" or "idle". With only
    // posEnabled set and nothing loading it is "POS Retail Counter", "Profile", "Language", "Dark
    // Mode", "What's New (v2.0.0)", "API Diagnostics & Logs", "Privacy & Policy", "Logout",
    // "idle"; with no controller every gated row drops out. An unchanged key leaves the existing
    // widgets untouched.
    for (const Row &row : kRows)
        if (!row.gate || (c && c->*row.gate))
            key << QString::fromUtf8(row.label);
    key << (loggingOut ? QStringLiteral("busy") : QStringLiteral("idle"));
    if (key == m_entriesKey)
        return;
    m_entriesKey = key;

    // The focused entry keeps the focus across the rebuild.
    QString focused;
    // The focused row is about to be replaced, so only its source label is kept and matched
    // against the new rows below.
    if (auto *w = qobject_cast<MenuItems *>(QApplication::focusWidget()); w && isAncestorOf(w))
        focused = w->sourceLabel();
    look::emptyLayout(m_entries);
    // Both go with the emptied layout; each is set again only if its row is rebuilt, so
    // darkModeRow() and entryLabels() see null otherwise.
    m_darkMode = nullptr;
    m_logoutSpinner = nullptr;

    QWidget *previous = nullptr;
    bool first = true;
    for (const Row &row : kRows) {
        const QString label = QString::fromUtf8(row.label);
        if (!key.contains(label))
            continue;
        // A divider goes between entries, never before the first or after the last.
        if (!first)
            m_entries->addWidget(new CustomDivider(10));
        first = false;
        QWidget *entry = nullptr;
        switch (row.action) {
        case Action::Push: {
            // The route string is copied into the tap lambda, which then needs nothing from the
            // table entry.
            const QString route = *row.route;
            entry = new MenuItems(QString::fromLatin1(row.icon), label, [route] { tk::nav().push(route); });
            break;
        }
        case Action::Language:
            entry = new MenuItems(QString::fromLatin1(row.icon), label, [this] { _openLanguageSheet(); });
            break;
        case Action::DarkMode:
            // Calls changeTheme only when the new state differs from the theme in use, so the
            // setOn just below, which matches the theme, has no effect on it.
            m_darkMode = new DarkModeRow([this](bool on) {
                if (!m_theme || m_theme->darkTheme == on)
                    return;
                m_theme->changeTheme();
                MyUtils::allScreensUtils();
            });
            m_darkMode->setOn(m_theme && m_theme->darkTheme);
            entry = m_darkMode;
            break;
        case Action::Changelog:
            entry = new MenuItems(QString::fromLatin1(row.icon), label, [this] { _showChangelog(); });
            break;
        case Action::Logout:
            if (loggingOut) {
                auto *holder = new QWidget;
                holder->setObjectName(QStringLiteral("logoutSpinner"));
                holder->setAccessibleName(tk::tr("Logout"));
                holder->setFixedHeight(kIconBox + 2 * kPadY);
                auto *h = new QHBoxLayout(holder);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(new tk::RingSpinner(ColorResources::gold, 20, 2.0), 0, Qt::AlignCenter);
                m_logoutSpinner = holder;
                entry = holder;
            } else {
                entry = new MenuItems(QString::fromLatin1(row.icon), label, [this] { _confirmLogout(); });
            }
            break;
        }
        m_entries->addWidget(entry);
        // Only MenuItems join the tab chain and the focus restore; the spinner holder is skipped.
        if (auto *item = qobject_cast<MenuItems *>(entry)) {
            if (previous)
                setTabOrder(previous, item);
            previous = item;
            if (item->sourceLabel() == focused)
                item->setFocus(Qt::OtherFocusReason);
        }
    }
}

QStringList MenuScreen::entryLabels() const
{
    QStringList labels;
    // Dividers are not MenuItems and are skipped; the spinner holder is listed as "(logging out)".
    for (int i = 0; i < m_entries->count(); ++i)
        if (auto *item = qobject_cast<MenuItems *>(m_entries->itemAt(i)->widget()))
            labels << item->sourceLabel();
        else if (m_entries->itemAt(i)->widget() == m_logoutSpinner)
            labels << QStringLiteral("(logging out)");
    return labels;
}

MenuItems *MenuScreen::entry(const QString &label) const
{
    // Also finds the Dark Mode row, which its base constructor names "menuItem:Dark Mode".
    return findChild<MenuItems *>(QStringLiteral("menuItem:") + label);
}

void MenuScreen::_openLanguageSheet()
{
    (new CustomBottomSheet(new LanguageBottomSheetScreen))->customBottomSheet();
}

void MenuScreen::_confirmLogout()
{
    DashboardController *session = dashboard();
    if (!session) {
        // Opened where no hub registered the session's controller: one of the menu's own ends it.
        if (!m_ownSession)
            m_ownSession = new DashboardController(new DashboardRepo(tk::registry().find<ApiClient>(), this), this);
        session = m_ownSession;
    }
    showLogoutDialog(session);
}

QCoro::Task<> MenuScreen::_showChangelog()
{
    // The coroutine can resume after the screen is gone, so self is checked before any member is
    // read again.
    QPointer<MenuScreen> self = this;
    // Each call takes a new number. After two quick taps, requests 1 and 2 are pending; when the
    // reply for 1 arrives m_changelogRequest is already 2, so it is dropped.
    const int request = ++m_changelogRequest;
    ApiClient *api = tk::registry().find<ApiClient>();
    // With no ApiClient there is no request and no sheet.
    if (!api)
        co_return;
    // A failed request still yields a reply; Changelog::read turns it into the built-in release,
    // so the sheet opens anyway.
    const ResponseModel reply =
        co_await api->request(UrlContainer::baseUrl() + QStringLiteral("changelog"), QStringLiteral("get"), {},
                              {.passHeader = false});
    // Only the newest request opens a sheet, and only while the menu is the page on screen.
    if (!self || request != m_changelogRequest || tk::nav().currentPage() != this)
        co_return;
    (new ChangelogSheet(Changelog::read(reply)))->show();
}
