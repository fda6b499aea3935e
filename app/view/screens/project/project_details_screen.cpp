/*
 * Shows one project's details in a three-page stack: the loader, a Retry page and the tab view.
 * refresh() picks the page on each controller change. The tab list comes from the controller's
 * rights and is rebuilt only when it changes. Each tab has a host widget holding at most one page:
 * the page is made when its tab is shown and deleted when another tab is shown. fillPage pushes
 * the loaded details into the Overview and Comments pages only; Tasks and Invoices get just the
 * project id.
 */
#include "view/screens/project/project_details_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/project/project_controller.h"
#include "data/repo/project/project_repo.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/page_view.h"
#include "tk/widgets/refresh_area.h"
#include "tk/widgets/swipe_tabs.h"
#include "view/components/crm_screens.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_loader.h"
#include "view/screens/project/project_comments.h"
#include "view/screens/project/project_invoices.h"
#include "view/screens/project/project_overview.h"
#include "view/screens/project/project_tasks.h"
#include "view/screens/task/task_widgets.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The tab bar: labels 13 px, the chosen one underlined 2 px in the secondary header colour,
// the others in a muted blue; the focused tab's label white.
AppStyle::TabLook tabBarLook()
{
    AppStyle::TabLook look;
    // The chosen and focused colours come from the look's fields; unchosen labels use this muted
    // blue.
    look.text = QColor(0x92, 0xA5, 0xC6);
    look.selectedText = ColorResources::secondaryHeader;
    look.focusText = Qt::white;
    look.padding = QMargins(10, 12, 10, 12);
    look.pixelSize = 13;
    return look;
}

} // namespace

ProjectDetailsScreen::ProjectDetailsScreen(QString id, QWidget *parent) : QWidget(parent), projectId(std::move(id))
{
    setObjectName(QStringLiteral("projectDetailsScreen"));
    m_controller = registerChain();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("Project Details")));
    auto *body = new QWidget;
    column->addWidget(body, 1);
    m_stack = new QStackedLayout(body);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);

    m_retryPage = new QWidget;
    auto *centre = new QGridLayout(m_retryPage);
    auto *retry = new GoldButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("projectRetryButton"));
    retry->setMinimumWidth(120);
    m_retry = retry;
    connect(retry, &QAbstractButton::clicked, this, [this] { this->retry(); });
    centre->addWidget(retry, 0, 0, Qt::AlignCenter);
    m_stack->addWidget(m_retryPage);

    m_tabs = new tk::SwipeTabs;
    m_tabs->setObjectName(QStringLiteral("projectTabs"));
    AppStyle::setLook(m_tabs->tabBar(), tabBarLook());
    m_tabs->tabBar()->setExpanding(true);
    connect(m_tabs, &tk::SwipeTabs::currentChanged, this, [this](int index) { showPage(index); });
    m_stack->addWidget(m_tabs);

    if (m_controller) {
        // Marking the controller as loading before the first refresh() keeps the loader on screen
        // until the deferred load starts, instead of briefly showing Retry.
        m_controller->isLoading = true;
        connect(m_controller, &tk::Controller::changed, this, &ProjectDetailsScreen::refresh);
        // The lambda copies the QPointer and the id, so the deferred load skips a controller that
        // is gone and does not touch this.
        tk::afterFirstFrame(this, [controller = m_controller, id = projectId] {
            if (controller)
                controller->loadProjectDetails(id);
        });
    }
    refresh();
    AppTheme::follow(this, [this] { retranslate(); });
}

void ProjectDetailsScreen::retranslate()
{
    // Only the tabs shown are relabelled; the labels are stored as keys and translated again each
    // time.
    for (int i = 0; i < m_shownTabs.size(); ++i)
        m_tabs->setTabText(i, tk::tr(labelOf(m_shownTabs[i])));
    // The page shown holds texts of the current language too (the status label).
    if (QWidget *page = currentPage())
        fillPage(page, m_shownTabs.value(m_pageIndex));
}

QWidget *ProjectDetailsScreen::build(const QVariant &argument)
{
    return new ProjectDetailsScreen(RouteHelper::idArgument(argument));
}

ProjectController *ProjectDetailsScreen::registerChain()
{
    return crm::registerChain<ProjectRepo, ProjectController>();
}

QCoro::Task<> ProjectDetailsScreen::retry()
{
    auto *button = static_cast<GoldButton *>(m_retry);
    // The busy check stops a second tap from starting another load while one is running.
    if (!m_controller || button->isBusy())
        co_return;
    // The screen may be destroyed during the await; the button belongs to the screen, so it is
    // only touched afterwards if self is still set.
    const QPointer<ProjectDetailsScreen> self(this);
    // No loader covers the screen meanwhile; the button shows that it is at work.
    button->setBusy(true);
    co_await m_controller->loadProjectDetails(projectId);
    if (self)
        button->setBusy(false);
}

// A static method that takes its own copies, so the refresh area's callback never depends on this
// screen still being alive.
QCoro::Task<> ProjectDetailsScreen::reloadDetails(QPointer<ProjectController> controller, QString id)
{
    if (controller)
        co_await controller->loadProjectDetails(id);
}

ProjectController *ProjectDetailsScreen::controller() const
{
    return m_controller;
}

// Comments and Invoices are always present; for example, no overview right but a tasks right gives
// Tasks, Comments, Invoices.
QList<ProjectDetailsScreen::Tab> ProjectDetailsScreen::tabsFor(bool canViewOverview, bool canViewTasks)
{
    QList<Tab> tabs;
    if (canViewOverview)
        tabs << Tab::Overview;
    if (canViewTasks)
        tabs << Tab::Tasks;
    return tabs << Tab::Comments << Tab::Invoices;
}

QString ProjectDetailsScreen::labelOf(Tab tab)
{
    switch (tab) {
    case Tab::Overview: return tk::trKey("Overview");
    case Tab::Tasks: return tk::trKey("Tasks");
    case Tab::Comments: return tk::trKey("Comments");
    case Tab::Invoices: return tk::trKey("Invoices");
    }
    // Reached only for a value outside the enum.
    return {};
}

QWidget *ProjectDetailsScreen::currentPage() const
{
    // value() gives null for index -1 or for a host with no page, so this returns null before any
    // page is shown.
    const QWidget *host = m_hosts.value(m_pageIndex);
    return host && host->layout() && host->layout()->count() ? host->layout()->itemAt(0)->widget() : nullptr;
}

void ProjectDetailsScreen::refresh()
{
    if (!m_controller || m_controller->isLoading) {
        m_stack->setCurrentWidget(m_loader);
        return;
    }
    // Only this project's details: after a failed load of another id the controller may still
    // hold an earlier project.
    if (!m_controller->projectDetailsModel.data || !m_controller->holdsDetailsOf(projectId)) {
        m_stack->setCurrentWidget(m_retryPage);
        return;
    }
    const QList<Tab> tabs = tabsFor(m_controller->canViewOverview, m_controller->canViewTasks);
    // With an unchanged tab list, only the current page is refilled; the other tabs have no page
    // to fill.
    if (tabs != m_shownTabs)
        rebuildTabs(tabs);
    else if (QWidget *page = currentPage())
        fillPage(page, m_shownTabs.value(m_pageIndex));
    m_stack->setCurrentWidget(m_tabs);
}

void ProjectDetailsScreen::rebuildTabs(const QList<Tab> &tabs)
{
    m_shownTabs = tabs;
    m_hosts.clear();
    // Resetting the index to -1 first means showPage(0) cannot return early. If the tab view's own
    // index change has already called showPage(0), the later call is a no-op.
    m_pageIndex = -1;
    m_tabs->clear();
    for (Tab tab : tabs) {
        auto *host = new QWidget;
        host->setObjectName(QStringLiteral("tabHost:") + labelOf(tab));
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        m_hosts << host;
        m_tabs->addTab(host, tk::tr(labelOf(tab)));
    }
    // Both the tab bar and the page view are moved to the first tab, so they agree with the page
    // made below.
    m_tabs->setCurrentIndex(0);
    m_tabs->pages()->jumpToPage(0);
    showPage(0);
}

void ProjectDetailsScreen::showPage(int index)
{
    // Repeating the current index, or an index outside the hosts, does nothing, so duplicate
    // signals do not rebuild the page.
    if (index == m_pageIndex || index < 0 || index >= m_hosts.size())
        return;
    // The page left is dropped: shown again it is made anew (and its list loaded again).
    if (QWidget *old = currentPage())
        old->deleteLater();
    m_pageIndex = index;
    QWidget *page = makePage(m_shownTabs[index]);
    m_hosts[index]->layout()->addWidget(page);
    // The page is filled only after it is placed in its host, so currentPage finds it at once.
    fillPage(page, m_shownTabs[index]);
}

QWidget *ProjectDetailsScreen::makePage(Tab tab)
{
    switch (tab) {
    case Tab::Overview: {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("projectOverviewScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(new ProjectOverview);
        // The pull-to-refresh callback calls the static reload with copies of the controller and
        // the id.
        auto *area = new tk::RefreshArea(scroll, [controller = m_controller, id = projectId] {
            return ProjectDetailsScreen::reloadDetails(controller, id);
        });
        area->setColor(ColorResources::gold);
        return area;
    }
    // The Tasks and Invoices pages receive only the id; fillPage never fills them.
    case Tab::Tasks: return new ProjectTasks(projectId);
    case Tab::Comments: return new ProjectComments;
    case Tab::Invoices: return new ProjectInvoices(projectId);
    }
    return new QWidget;
}

void ProjectDetailsScreen::fillPage(QWidget *page, Tab tab)
{
    // Without loaded details, the page stays as made.
    if (!m_controller || !m_controller->projectDetailsModel.data)
        return;
    const ProjectDetails &project = *m_controller->projectDetailsModel.data;
    if (tab == Tab::Overview) {
        // findChild is needed because the overview sits inside the scroll area inside the
        // RefreshArea.
        if (auto *overview = page->findChild<ProjectOverview *>())
            overview->setProject(project, m_controller->currencySymbol.value_or(QString()));
    } else if (tab == Tab::Comments) {
        // The Comments page is itself the ProjectComments widget, so a direct cast is enough.
        if (auto *comments = qobject_cast<ProjectComments *>(page))
            comments->setComments(project.comments);
    }
}
