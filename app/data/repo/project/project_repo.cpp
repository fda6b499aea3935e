#include "data/repo/project/project_repo.h"

ProjectRepo::ProjectRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> ProjectRepo::getAllProjects()
{
    return get(QStringLiteral("projects"));
}

QCoro::Task<ResponseModel> ProjectRepo::getProjectDetails(const QString &projectId)
{
    return get(recordPath(QStringLiteral("projects"), projectId));
}

QCoro::Task<ResponseModel> ProjectRepo::getProjectInvoices(const QString &projectId)
{
    return get(recordPath(QStringLiteral("projects"), projectId, QStringLiteral("invoices")));
}

QCoro::Task<ResponseModel> ProjectRepo::getProjectTasks(const QString &projectId)
{
    return get(recordPath(QStringLiteral("projects"), projectId, QStringLiteral("tasks")));
}
