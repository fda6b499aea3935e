#pragma once

#include "data/repo/common/record_repo.h"
#include "data/services/api_client.h"

class DashboardRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit DashboardRepo(ApiClient *apiClient, QObject *parent = nullptr) : RecordRepo(apiClient, parent) {}

    QCoro::Task<ResponseModel> getDashboardData();
    // Ends the stored session (no request); false when a write failed.
    QCoro::Task<bool> clearSharedPrefData();
};
