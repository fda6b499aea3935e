/*
 * Issues the estimate list GET and the estimate details GET through RecordRepo.
 */
#include "data/repo/estimate/estimate_repo.h"

#include "data/model/estimate/estimates_model.h"

EstimateRepo::EstimateRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> EstimateRepo::getAllEstimates()
{
    return get(QStringLiteral("estimates"), readerOf<EstimatesModel>());
}

QCoro::Task<ResponseModel> EstimateRepo::getEstimateDetails(const QString &estimateId)
{
    // Unlike the list, which is read as an EstimatesModel, the details request passes the default
    // empty reader.
    return get(recordPath(QStringLiteral("estimates"), estimateId));
}
