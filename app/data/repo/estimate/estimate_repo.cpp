#include "data/repo/estimate/estimate_repo.h"

EstimateRepo::EstimateRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> EstimateRepo::getAllEstimates()
{
    return get(QStringLiteral("estimates"));
}

QCoro::Task<ResponseModel> EstimateRepo::getEstimateDetails(const QString &estimateId)
{
    return get(recordPath(QStringLiteral("estimates"), estimateId));
}
