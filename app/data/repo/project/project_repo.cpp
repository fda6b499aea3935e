/*
 * Project requests built on RecordRepo's get: the list and a project's invoices and tasks each
 * pass a reader for their own model, while one project's details are fetched without one.
 */
#include "data/repo/project/project_repo.h"

#include "data/model/invoice/invoices_model.h"
#include "data/model/project/projects_model.h"
#include "data/model/task/tasks_model.h"

ProjectRepo::ProjectRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> ProjectRepo::getAllProjects()
{
    return get(QStringLiteral("projects"), readerOf<ProjectsModel>());
}

QCoro::Task<ResponseModel> ProjectRepo::getProjectDetails(const QString &projectId)
{
    // recordPath joins the resource and the id; no reader is passed.
    return get(recordPath(QStringLiteral("projects"), projectId));
}

QCoro::Task<ResponseModel> ProjectRepo::getProjectInvoices(const QString &projectId)
{
    // The third part names the sub-resource; its reply is read as InvoicesModel, not as a project
    // model.
    return get(recordPath(QStringLiteral("projects"), projectId, QStringLiteral("invoices")), readerOf<InvoicesModel>());
}

QCoro::Task<ResponseModel> ProjectRepo::getProjectTasks(const QString &projectId)
{
    // Same shape as the invoices request, read as TasksModel.
    return get(recordPath(QStringLiteral("projects"), projectId, QStringLiteral("tasks")), readerOf<TasksModel>());
}
