#pragma once
// The project list, the open project with its tasks and invoices, and which tabs of the
// details screen the user may see. The list, the details screen and both tabs share one
// instance, one loading flag and one set of models.

#include "data/controller/common/record_controller.h"
#include "data/model/invoice/invoices_model.h"
#include "data/model/project/project_details_model.h"
#include "data/model/project/projects_model.h"
#include "data/model/task/tasks_model.h"
#include "data/repo/project/project_repo.h"

class ProjectController : public PricedRecordController {
    Q_OBJECT
public:
    explicit ProjectController(ProjectRepo *projectRepo, QObject *parent = nullptr);

    ProjectRepo *projectRepo;
    ProjectsModel projectsModel;
    ProjectDetailsModel projectDetailsModel;
    TasksModel tasksModel;
    InvoicesModel invoicesModel;
    bool canViewTasks = false;
    bool canViewOverview = false;
    // The project whose tasks, and whose invoices, the tab models hold (null until one was
    // read), so a tab opened for another project can tell that they are an earlier project's.
    std::optional<QString> tasksProjectId;
    std::optional<QString> invoicesProjectId;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadProjects();
    QCoro::Task<> loadProjectDetails(QString projectId);
    QCoro::Task<> loadProjectTasks(QString projectId);
    QCoro::Task<> loadProjectInvoices(QString projectId);

    // Staff ("staff" or "superadmin" in any letter case) see every tab.
    static bool isStaffType(const QString &userType);

private:
    void updateRights();
};
