/*
 * Loads the projects, one project's details, and its tasks and invoices through the base
 * controller's shared loaders. After a details reply that reads, it works out from stored settings
 * which tabs a client may see. Tasks and invoices record which project they belong to.
 */
#include "data/controller/project/project_controller.h"

#include "core/utils/settings_keys.h"
#include "tk/settings_store.h"

// A null repository hands the base a null API client.
ProjectController::ProjectController(ProjectRepo *projectRepo, QObject *parent)
    : PricedRecordController(projectRepo ? projectRepo->apiClient : nullptr, parent), projectRepo(projectRepo)
{
}

QCoro::Task<> ProjectController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadProjects(); });
}

QCoro::Task<> ProjectController::loadProjects()
{
    return loadList(projectRepo->getAllProjects(), projectsModel);
}

QCoro::Task<> ProjectController::loadProjectDetails(QString projectId)
{
    return loadDetails(projectId, projectRepo->getProjectDetails(projectId), projectDetailsModel,
                       {.failurePrefix = QStringLiteral("Failed to load project details: ")}, [this](bool read) {
                           if (read)
                               updateRights();
                       });
}

QCoro::Task<> ProjectController::loadProjectTasks(QString projectId)
{
    // The callback stores the project id, so tasksProjectId names the project whose tasks the
    // model holds.
    return loadList(projectRepo->getProjectTasks(projectId), tasksModel, [this, projectId] { tasksProjectId = projectId; });
}

QCoro::Task<> ProjectController::loadProjectInvoices(QString projectId)
{
    return loadList(projectRepo->getProjectInvoices(projectId), invoicesModel,
                    [this, projectId] { invoicesProjectId = projectId; });
}

bool ProjectController::isStaffType(const QString &userType)
{
    const QString type = userType.toLower();
    return type == QLatin1String("staff") || type == QLatin1String("superadmin");
}

void ProjectController::updateRights()
{
    const tk::SettingsStore *store = settings();
    auto stored = [store](const QString &key) { return store ? store->getString(key) : std::nullopt; };
    // With no store, every key reads as unset: the default user type applies, and the client flags
    // stay false unless that type is staff. For example, "SuperAdmin" lowers to "superadmin" and
    // opens both tabs.
    const bool staff = isStaffType(stored(SettingsKeys::userType).value_or(SettingsKeys::defaultUserType));
    // Only the text "1" opens a tab for a client; "true" or "yes" do not.
    canViewTasks = staff || stored(SettingsKeys::clientCanViewTasks) == QStringLiteral("1");
    canViewOverview = staff || stored(SettingsKeys::clientCanViewOverview) == QStringLiteral("1");
}
