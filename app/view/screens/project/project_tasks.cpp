#include "view/screens/project/project_tasks.h"

#include "data/controller/project/project_controller.h"
#include "view/screens/task/task_list.h"

ProjectTasks::ProjectTasks(QString id, QWidget *parent)
    : ProjectListTab(std::move(id), &ProjectController::loadProjectTasks, parent)
{
    setObjectName(QStringLiteral("projectTasks"));
    m_list = new TaskList(5);
    connect(m_list, &TaskList::tapped, this, [this](int row) { m_list->cardAt(row).tap(); });
    start(m_list, QMargins(15, 15, 15, 0));
}

bool ProjectTasks::fill(const ProjectController &controller)
{
    const TasksModel &model = controller.tasksModel;
    // Tasks held for another project are never shown under this one.
    if (controller.tasksProjectId != projectId || model.success != true || !model.data || model.data->isEmpty())
        return false;
    if (hold(m_shown, *model.data)) {
        QList<TaskRef> tasks;
        tasks.reserve(m_shown.size());
        for (const Task &task : m_shown)
            tasks << std::make_shared<const Task>(task);
        m_list->setTasks(std::move(tasks));
    }
    return true;
}
