#pragma once

#include "data/services/api_client.h"

class SplashRepo : public QObject {
    Q_OBJECT
public:
    explicit SplashRepo(ApiClient *apiClient, QObject *parent = nullptr) : QObject(parent), apiClient(apiClient) {}
    ApiClient *apiClient;

    // GET "overview", the server's public settings (the stored token goes along when there is one).
    QCoro::Task<ResponseModel> getOverviewData();
};
