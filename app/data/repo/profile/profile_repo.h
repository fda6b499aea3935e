/*
 * A RecordRepo with an inline constructor and a single request, the profile, read without a typed
 * reader.
 */
#pragma once

#include "data/repo/common/record_repo.h"
#include "data/services/api_client.h"

class ProfileRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit ProfileRepo(ApiClient *apiClient, QObject *parent = nullptr) : RecordRepo(apiClient, parent) {}

    QCoro::Task<ResponseModel> getProfileData();
};
