/*
 * Fills the Tasks tab from the controller's tasks and builds the cards again only when hold
 * reports a different list.
 */
#include "view/screens/project/project_tasks.h"

#include "data/controller/project/project_controller.h"

ProjectTasks::ProjectTasks(QString id, QWidget *parent)
    : ProjectRecordsTab(std::move(id), &ProjectController::loadProjectTasks, new TaskList(5), parent)
{
    setObjectName(QStringLiteral("projectTasks"));
    // A tap on a row is handed to that row's own card.
    connect(m_list, &TaskList::tapped, this, [this](int row) { m_list->cardAt(row).tap(); });
    start(
        [this](const ProjectController &controller) {
            const TasksModel &model = controller.tasksModel;
            // Tasks held for another project are never shown under this one.
            if (controller.tasksProjectId != projectId || model.success != true || !model.data || model.data->isEmpty())
                return false;
            if (hold(*model.data)) {
                // Each held task is copied into its own shared const Task, because the list takes
                // TaskRef handles.
                QList<TaskRef> tasks;
                tasks.reserve(shown().size());
                for (const Task &task : shown())
                    tasks << std::make_shared<const Task>(task);
                m_list->setTasks(std::move(tasks));
            }
            return true;
        },
        QMargins(15, 15, 15, 0));
}
