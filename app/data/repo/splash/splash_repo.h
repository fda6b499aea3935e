#pragma once

#include "data/repo/common/record_repo.h"
#include "data/services/api_client.h"

class SplashRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit SplashRepo(ApiClient *apiClient, QObject *parent = nullptr) : RecordRepo(apiClient, parent) {}

    // GET "overview", the server's public settings (the stored token goes along when there is one).
    QCoro::Task<ResponseModel> getOverviewData();
};
