#pragma once

#include "data/services/api_client.h"

class PrivacyRepo : public QObject {
    Q_OBJECT
public:
    explicit PrivacyRepo(ApiClient *apiClient, QObject *parent = nullptr) : QObject(parent), apiClient(apiClient) {}
    ApiClient *apiClient;

    // The public privacy page, requested without the access token.
    QCoro::Task<ResponseModel> loadPrivacyData();
};
