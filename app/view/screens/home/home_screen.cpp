/*
 * Builds the overview screen. It registers an API client, a repo and a DashboardController in the
 * registry, then shows a loader until the first load ends. After that it shows a scrolling page
 * inside a refresh area: a header, four counter cards in two rows and the project list, with the
 * drawer laid over the screen. refresh() pulls every shown value from the controller and pushes it
 * into the header, the cards, the project list and the HomeDrawer. It runs on each controller
 * notification and on each theme change. refreshProjects() rebuilds the project cards only when a
 * key made of their content changes.
 */
#include "view/screens/home/home_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/picture.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/action_button_icon_widget.h"
#include "view/components/circle_image_widget.h"
#include "view/components/custom_loader.h"
#include "view/components/look.h"
#include "view/components/no_data_widget.h"
#include "view/screens/home/home_drawer.h"
#include "view/screens/home/overview_card.h"
#include "view/screens/hub/hub_drawer.h"
#include "view/screens/project/project_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Reads the theme's app-bar colour at every paint, so a theme change needs only a repaint, not a
// new palette.
class Bar : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::current().appBarBackground);
    }
};

// The section's short gold bar.
QWidget *goldBar()
{
    // A fixed 4×18 block. It is coloured through the palette's Window role, which
    // autoFillBackground paints.
    auto *w = new QWidget;
    w->setFixedSize(4, 18);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorResources::gold);
    w->setPalette(p);
    return w;
}

// Puts the controller's currency symbol in front of an already formatted figure, or nothing when
// there is no symbol. For example, "$" and "120.00" give "$120.00". No number formatting happens
// here.
QString money(const DashboardController *c, const QString &figure)
{
    return c->currencySymbol.value_or(QString()) + figure;
}

} // namespace

HomeScreen::HomeScreen(QWidget *parent) : WillPopWidget(new QWidget, QString(), parent)
{
    setObjectName(QStringLiteral("homeScreen"));
    // Each registration takes what the previous one found, so the client, repo and controller form
    // one chain. m_controller keeps the controller that put() hands back.
    auto &r = tk::registry();
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    r.put(new DashboardRepo(r.find<ApiClient>()));
    m_controller = r.put(new DashboardController(r.find<DashboardRepo>()));
    // Set before the first paint so that refresh() picks the loader page (index 0) until
    // initialData reports the end of the load.
    m_controller->isLoading = true;
    // The lambda captures the guarded pointer, not the screen, so nothing runs if the controller
    // is gone by the time the first frame has passed.
    tk::afterFirstFrame(this, [controller = m_controller] {
        if (controller)
            controller->initialData(true);
    });

    // The screen's own content is built into child(), the widget handed to WillPopWidget above.
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: the drawer's button, the logo, the settings button.
    auto *bar = new Bar;
    bar->setObjectName(QStringLiteral("homeAppBar"));
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(tk::bidi::alongRow(bar, 6, 0, 4, 0));
    m_menuButton = new tk::IconButton(QStringLiteral("menu"), ColorResources::gold, 24);
    m_menuButton->setObjectName(QStringLiteral("openDrawerButton"));
    m_menuButton->setExtent(44);
    barRow->addWidget(m_menuButton);
    barRow->addStretch(1);
    barRow->addWidget(new tk::Picture(QStringLiteral("assets/images/app_logo.png"), QSize(32, 32)));
    barRow->addStretch(1);
    auto *settings = new ActionButtonIconWidget([] { tk::nav().push(RouteHelper::settingsScreen); });
    settings->setObjectName(QStringLiteral("homeSettingsButton"));
    barRow->addWidget(settings);
    column->addWidget(bar);

    auto *body = new QWidget;
    // Page order matters: index 0 is the loader and index 1 is the refresh area added further
    // down. refresh() switches between them by index.
    m_stack = new QStackedLayout(body);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(new CustomLoader);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A scroll bar that is always shown keeps the content width fixed, so the cards do not reflow
    // when the project list grows past the viewport.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(0);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // Starts with the bare base URL. refresh() appends the client's avatar file once the record is
    // there.
    m_avatar = new CircleImageWidget(60, 60, UrlContainer::profileImgUrl());
    m_avatar->setObjectName(QStringLiteral("homeAvatar"));
    header->addWidget(m_avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addStretch(1);
    m_welcome = new QLabel;
    m_welcome->setObjectName(QStringLiteral("homeWelcome"));
    // Names come from the server, so the label shows them literally and never parses them as rich
    // text.
    m_welcome->setTextFormat(Qt::PlainText);
    names->addWidget(m_welcome);
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("homeSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    names->addWidget(m_subtitle);
    names->addStretch(1);
    header->addLayout(names, 1);
    page->addLayout(header);
    page->addSpacing(14);

    // The counter cards, two rows of up to two.
    const auto open = [](const QString &route) { return [route] { tk::nav().push(route); }; };
    // Every card starts with an empty value that refresh() fills. "Amount Due" opens the invoice
    // screen, the same as "Total Invoiced".
    m_projects = new OverviewCard(QStringLiteral("Projects"), QStringLiteral("grid_view"), ColorResources::statusBlue,
                                  QString(), ColorResources::statusBlue, open(RouteHelper::projectScreen));
    m_invoiced = new OverviewCard(QStringLiteral("Total Invoiced"), QStringLiteral("article"), ColorResources::statusRed,
                                  QString(), ColorResources::statusRed, open(RouteHelper::invoiceScreen));
    m_payments = new OverviewCard(QStringLiteral("Payments"), QStringLiteral("check_box_outlined"),
                                  ColorResources::statusAmber, QString(), ColorResources::statusAmber,
                                  open(RouteHelper::paymentScreen));
    m_due = new OverviewCard(QStringLiteral("Amount Due"), QStringLiteral("auto_mode"), ColorResources::statusGreen,
                             QString(), ColorResources::statusGreen, open(RouteHelper::invoiceScreen));
    m_projects->setObjectName(QStringLiteral("overviewCard:projects"));
    m_invoiced->setObjectName(QStringLiteral("overviewCard:totalInvoiced"));
    m_payments->setObjectName(QStringLiteral("overviewCard:payments"));
    m_due->setObjectName(QStringLiteral("overviewCard:due"));
    // The 2×2 grid fixes which cards share a row. cardRows() reads the same grouping back through
    // m_rows.
    OverviewCard *pairs[2][2] = {{m_projects, m_invoiced}, {m_payments, m_due}};
    for (int i = 0; i < 2; ++i) {
        m_rows[i] = new QWidget;
        auto *row = new QHBoxLayout(m_rows[i]);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // Equal stretch gives both cards half the row. When refresh() hides one, the other takes
        // the full width.
        row->addWidget(pairs[i][0], 1);
        row->addWidget(pairs[i][1], 1);
        page->addWidget(m_rows[i]);
        page->addSpacing(10);
    }

    // The projects.
    m_projectSection = new QWidget;
    m_projectSection->setObjectName(QStringLiteral("homeProjects"));
    auto *section = new QVBoxLayout(m_projectSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(goldBar());
    m_projectHeading = new QLabel;
    m_projectHeading->setObjectName(QStringLiteral("homeProjectsHeading"));
    m_projectHeading->setTextFormat(Qt::PlainText);
    heading->addWidget(m_projectHeading);
    heading->addStretch(1);
    auto *viewAll = new QPushButton;
    viewAll->setObjectName(QStringLiteral("homeViewAllButton"));
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    QFont linkFont;
    linkFont.setPixelSize(12);
    viewAll->setFont(linkFont);
    AppStyle::setLook(viewAll, {.text = ColorResources::gold,
                                .box = {.padding = QMargins(4, 2, 4, 2)},
                                .focusText = ColorResources::secondaryHeader});
    // Opens the full project list, the same route as the "Projects" counter card.
    connect(viewAll, &QPushButton::clicked, this, [] { tk::nav().push(RouteHelper::projectScreen); });
    m_viewAll = viewAll;
    heading->addWidget(viewAll);
    section->addLayout(heading);
    auto *list = new QWidget;
    m_projectList = new QVBoxLayout(list);
    m_projectList->setContentsMargins(0, 0, 0, 0);
    m_projectList->setSpacing(10);
    section->addWidget(list);
    page->addWidget(m_projectSection);
    // Keeps the page pinned to the top when its content is shorter than the viewport.
    page->addStretch(1);
    scroll->setWidget(content);

    // The pull-to-refresh area wraps the scroll area and gets reload()'s task for each pull.
    m_refreshArea = new tk::RefreshArea(scroll, [this]() -> QCoro::Task<> { return reload(); });
    m_refreshArea->setObjectName(QStringLiteral("homeRefreshArea"));
    m_refreshArea->setColor(ColorResources::gold);
    m_stack->addWidget(m_refreshArea);
    column->addWidget(body, 1);

    m_drawer = new hub::Drawer(this);
    // The drawer's contents share this screen's controller and are refreshed from refresh() below.
    m_homeDrawer = new HomeDrawer(m_drawer, m_controller);
    connect(m_menuButton, &QAbstractButton::clicked, m_drawer, &hub::Drawer::open);

    // Every controller notification reruns refresh(), bound to this screen's lifetime.
    tk::bind(this, m_controller.data(), [this] { refresh(); });
    AppTheme::follow(this, [this, content] {
        QPalette p = content->palette();
        p.setColor(QPalette::Window, AppTheme::current().scaffold);
        content->setPalette(p);
        const QString tip = tk::tr("Open navigation menu");
        m_menuButton->setToolTip(tip);
        m_menuButton->setAccessibleName(tip);
        look::setTextStyle(m_welcome, AppTheme::current().bodyText, 16, QFont::DemiBold);
        look::setTextStyle(m_subtitle, look::withAlpha(AppTheme::current().bodyText, 0.6), 12);
        look::setTextStyle(m_projectHeading, AppTheme::current().bodyText, 15, QFont::DemiBold);
        // Clearing the key gets refreshProjects() past both of its early returns. The first return
        // needs a non-empty key, and the new key always differs from an empty one. So the cards
        // are made again in the new theme and language.
        m_projectsKey.clear();
        refresh();
    });
}

DashboardController *HomeScreen::controller() const
{
    return m_controller;
}

QCoro::Task<> HomeScreen::reload()
{
    // The guard lives in the coroutine frame, and nothing after the await reads the screen's
    // members. The screen can go while the load runs without the rest of the task touching it.
    QPointer<DashboardController> controller = m_controller;
    if (controller)
        co_await controller->initialData(false);
}

QString HomeScreen::welcomeText() const
{
    // Each missing part gives an empty string, with no trimming. A first name alone gives "Welcome
    // <first> " with a trailing space. No client gives "Welcome" followed by two spaces.
    const DashboardModel &model = m_controller->dashboardModel;
    const ClientData *client = model.data && model.data->client ? &*model.data->client : nullptr;
    return tk::tr("Welcome") + QLatin1Char(' ') + (client ? client->firstName.value_or(QString()) : QString()) +
           QLatin1Char(' ') + (client ? client->lastName.value_or(QString()) : QString());
}

QString HomeScreen::subtitleText() const
{
    const DashboardModel &model = m_controller->dashboardModel;
    const ClientData *client = model.data && model.data->client ? &*model.data->client : nullptr;
    // With no client, or no job title and no company, the line is just " - ".
    return (client ? client->jobTitle.value_or(QString()) : QString()) + QStringLiteral(" - ") +
           (client ? client->companyName.value_or(QString()) : QString());
}

void HomeScreen::refresh()
{
    if (!m_controller)
        return;
    const DashboardController *c = m_controller;
    // Loader while loading, otherwise the refresh area with the page.
    m_stack->setCurrentIndex(c->isLoading ? 0 : 1);

    const DashboardModel &model = c->dashboardModel;
    const ClientData *client = model.data && model.data->client ? &*model.data->client : nullptr;
    // The base profile URL plus the client's avatar path, or the base alone when there is none.
    m_avatar->setImagePath(UrlContainer::profileImgUrl() + (client ? client->avatar.value_or(QString()) : QString()));
    m_welcome->setText(welcomeText());
    m_welcome->setAccessibleName(m_welcome->text());
    m_subtitle->setText(subtitleText());
    m_subtitle->setAccessibleName(m_subtitle->text());

    // A missing record or widgets part falls back to a default WidgetsData. The money cards then
    // show the currency symbol with whatever that default figure holds.
    const std::optional<WidgetsData> &widgets = model.data ? model.data->widgets : std::nullopt;
    const WidgetsData figures = widgets.value_or(WidgetsData{});
    m_projects->setValue(figures.projectCount);
    m_invoiced->setValue(money(c, figures.totalInvoiced));
    m_payments->setValue(money(c, figures.payments));
    m_due->setValue(money(c, figures.due));
    // Each card follows its module flag. The due card follows the invoices flag, so it is shown
    // and hidden together with "Total Invoiced".
    m_projects->setVisible(c->projectsEnabled);
    m_invoiced->setVisible(c->invoicesEnabled);
    m_payments->setVisible(c->paymentsEnabled);
    m_due->setVisible(c->invoicesEnabled);

    m_projectSection->setVisible(c->projectsEnabled);
    const QString heading = tk::tr("Projects");
    m_projectHeading->setText(heading);
    m_projectHeading->setAccessibleName(heading);
    m_viewAll->setText(tk::tr("View All"));
    m_viewAll->setAccessibleName(m_viewAll->text());
    refreshProjects();
    // Refreshes the drawer's contents in the same pass.
    m_homeDrawer->refresh();
}

void HomeScreen::refreshProjects()
{
    const DashboardModel &model = m_controller->dashboardModel;
    const tk::json::RecordList<Project> projects = model.data ? model.data->projects : tk::json::RecordList<Project>();
    // The cards are made again only when what they show has changed; the rows already shown
    // show the same, so only other rows are compared card by card.
    if (!m_projectsKey.isEmpty() && projects.identity() == m_shownProjects.identity())
        return;
    m_shownProjects = projects;
    QStringList key;
    for (const Project &p : projects) {
        const RecordCard card = ProjectCard::contentOf(p);
        // One key line per card: id, edge colour name and accessible text, joined by '|'. A change
        // to any of these in any card, or in the count or order of cards, rebuilds the list.
        key << card.id + QLatin1Char('|') + card.edge.name() + QLatin1Char('|') + card.accessibleText();
    }
    // The placeholder keeps an empty list's key distinct from the cleared key. The empty state is
    // then built once, and built again after a theme change.
    if (key.isEmpty())
        key << QStringLiteral("(none)");
    if (key == m_projectsKey)
        return;
    m_projectsKey = key;
    // Drops the cards shown before, so the list is rebuilt from nothing.
    look::emptyLayout(m_projectList);
    if (projects.isEmpty()) {
        m_projectList->addWidget(new NoDataWidget(QStringLiteral("Sorry! there are no data to show")));
        return;
    }
    for (const Project &project : projects)
        m_projectList->addWidget(new ProjectCard(project));
}

QList<QStringList> HomeScreen::cardRows() const
{
    QList<QStringList> rows;
    // A title counts when its card is visible relative to its row, which is false once refresh()
    // hides it. The screen itself need not be shown. The titles are the untranslated `title`
    // fields.
    for (QWidget *row : m_rows) {
        QStringList titles;
        for (OverviewCard *card : row->findChildren<OverviewCard *>())
            if (card->isVisibleTo(row))
                titles << card->title;
        rows << titles;
    }
    return rows;
}

bool HomeScreen::onBackRequested()
{
    // An open drawer takes the back request: it closes and the request is consumed. Only with the
    // drawer shut does the base exit handling run.
    if (m_drawer->isOpen()) {
        m_drawer->close();
        return true;
    }
    return WillPopWidget::onBackRequested();
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    WillPopWidget::resizeEvent(event);
    // The drawer covers the whole screen, so it is placed again at every size change.
    m_drawer->place(rect());
}
