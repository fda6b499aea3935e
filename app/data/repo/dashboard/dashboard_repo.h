#pragma once

#include "data/services/api_client.h"

class DashboardRepo : public QObject {
    Q_OBJECT
public:
    explicit DashboardRepo(ApiClient *apiClient, QObject *parent = nullptr) : QObject(parent), apiClient(apiClient) {}
    ApiClient *apiClient;

    QCoro::Task<ResponseModel> getDashboardData();
    // Ends the stored session (no request); false when a write failed.
    QCoro::Task<bool> clearSharedPrefData();
};
