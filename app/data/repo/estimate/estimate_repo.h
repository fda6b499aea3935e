/*
 * Declares the estimate repository, whose list and details requests are both GETs made through the
 * shared RecordRepo.
 */
#pragma once
// The two estimate requests.

#include "data/repo/common/record_repo.h"

class EstimateRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit EstimateRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllEstimates();
    QCoro::Task<ResponseModel> getEstimateDetails(const QString &estimateId);
};
