#pragma once

#include "data/services/api_client.h"

class ProfileRepo : public QObject {
    Q_OBJECT
public:
    explicit ProfileRepo(ApiClient *apiClient, QObject *parent = nullptr) : QObject(parent), apiClient(apiClient) {}
    ApiClient *apiClient;

    QCoro::Task<ResponseModel> getProfileData();
};
