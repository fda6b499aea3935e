#pragma once
// The four project requests: the list, one project, and its invoices and tasks.

#include "data/repo/common/record_repo.h"

class ProjectRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit ProjectRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllProjects();
    QCoro::Task<ResponseModel> getProjectDetails(const QString &projectId);
    QCoro::Task<ResponseModel> getProjectInvoices(const QString &projectId);
    QCoro::Task<ResponseModel> getProjectTasks(const QString &projectId);
};
