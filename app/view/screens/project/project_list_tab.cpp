/*
 * Runs the shared life of a project list tab. The constructor puts the loader on a stack. start
 * adds the page and the no-data view and asks the controller to load. refresh then picks which of
 * the three shows, each time the controller notifies. The loader is the first widget on the stack,
 * so it shows until refresh chooses otherwise. A pull on the refresh area goes through reload,
 * which awaits the same load.
 */
#include "view/screens/project/project_list_tab.h"

#include "core/utils/color_resources.h"
#include "data/controller/project/project_controller.h"
#include "tk/navigator.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"
#include "view/screens/project/project_details_screen.h"

#include <QStackedLayout>
#include <QVBoxLayout>

ProjectListTab::ProjectListTab(QString id, Load load, QAbstractScrollArea *list, QWidget *parent)
    : QWidget(parent), projectId(std::move(id)), m_load(load), m_scroll(list)
{
    m_controller = ProjectDetailsScreen::registerChain();
    m_stack = new QStackedLayout(this);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);
}

void ProjectListTab::start(Fill fill, const QMargins &margins)
{
    m_fill = std::move(fill);
    m_page = new QWidget;
    auto *pad = new QVBoxLayout(m_page);
    pad->setContentsMargins(margins);
    auto *area = new tk::RefreshArea(m_scroll, [this] { return reload(); });
    area->setColor(ColorResources::gold);
    pad->addWidget(area);
    m_stack->addWidget(m_page);
    m_empty = new NoDataWidget;
    m_stack->addWidget(m_empty);

    if (m_controller) {
        // Raised here with no notify, so the refresh at the end of start shows the loader rather
        // than data left from an earlier load.
        m_controller->isLoading = true;
        connect(m_controller, &tk::Controller::changed, this, &ProjectListTab::refresh);
        // The lambda captures copies and a guarded pointer, so it runs the load only if the
        // controller still exists once the first frame is done.
        tk::afterFirstFrame(this, [controller = m_controller, load = m_load, id = projectId] {
            if (controller)
                (controller.data()->*load)(id);
        });
    }
    refresh();
}

QCoro::Task<> ProjectListTab::reload()
{
    // Kept in locals of the coroutine frame, so the awaited call uses copies rather than reading
    // the tab's members.
    const QPointer<ProjectController> controller = m_controller;
    const Load load = m_load;
    const QString id = projectId;
    if (controller)
        co_await (controller.data()->*load)(id);
}

void ProjectListTab::refresh()
{
    // A missing controller counts as loading, so the loader stays up. Otherwise the tab's fill
    // decides: true shows the page, false shows the no-data view.
    if (!m_controller || m_controller->isLoading)
        m_stack->setCurrentWidget(m_loader);
    else
        m_stack->setCurrentWidget(m_fill(*m_controller) ? m_page : static_cast<QWidget *>(m_empty));
}
