#include "view/screens/project/project_tasks.h"

#include "core/utils/color_resources.h"
#include "data/controller/project/project_controller.h"
#include "tk/navigator.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"
#include "view/screens/project/project_details_screen.h"
#include "view/screens/task/task_list.h"

#include <QStackedLayout>
#include <QVBoxLayout>

ProjectTasks::ProjectTasks(QString id, QWidget *parent) : QWidget(parent), projectId(std::move(id))
{
    setObjectName(QStringLiteral("projectTasks"));
    m_controller = ProjectDetailsScreen::registerChain();
    m_stack = new QStackedLayout(this);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);
    m_list = new TaskList(5);
    connect(m_list, &TaskList::tapped, this, [this](int row) { m_list->cardAt(row).tap(); });
    auto *padded = new QWidget;
    auto *pad = new QVBoxLayout(padded);
    pad->setContentsMargins(15, 15, 15, 0);
    m_refresh = new tk::RefreshArea(m_list, [this] { return reload(); });
    m_refresh->setColor(ColorResources::gold);
    pad->addWidget(m_refresh);
    m_stack->addWidget(padded);
    m_empty = new NoDataWidget;
    m_stack->addWidget(m_empty);

    if (m_controller) {
        // The shared flag goes up without a notify: the screen keeps its tabs, this page shows
        // the loader until the load ends.
        m_controller->isLoading = true;
        connect(m_controller, &tk::Controller::changed, this, &ProjectTasks::refresh);
        tk::afterFirstFrame(this, [controller = m_controller, id = projectId] {
            if (controller)
                controller->loadProjectTasks(id);
        });
    }
    refresh();
}

QCoro::Task<> ProjectTasks::reload()
{
    const QPointer<ProjectController> controller = m_controller;
    const QString id = projectId;
    if (controller)
        co_await controller->loadProjectTasks(id);
}

void ProjectTasks::refresh()
{
    if (!m_controller || m_controller->isLoading) {
        m_stack->setCurrentWidget(m_loader);
        return;
    }
    const TasksModel &model = m_controller->tasksModel;
    // Tasks held for another project are never shown under this one.
    const bool ours = m_controller->tasksProjectId == projectId;
    if (!ours || model.success != true || !model.data || model.data->isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    if (model.data->constData() != m_shown.constData()) {
        m_shown = *model.data;
        QList<TaskRef> tasks;
        tasks.reserve(m_shown.size());
        for (const Task &task : m_shown)
            tasks << std::make_shared<const Task>(task);
        m_list->setTasks(std::move(tasks));
    }
    m_stack->setCurrentIndex(1);
}
