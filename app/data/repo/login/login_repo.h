/*
 * A repository that keeps the ApiClient it is given as a public pointer and offers one sign-in
 * request.
 */
#pragma once

#include "data/services/api_client.h"

class LoginRepo : public QObject {
    Q_OBJECT
public:
    explicit LoginRepo(ApiClient *apiClient, QObject *parent = nullptr) : QObject(parent), apiClient(apiClient) {}
    // Read by loginUser for each request; the repository does not delete it.
    ApiClient *apiClient;

    // POST "login" without the access token.
    QCoro::Task<ResponseModel> loginUser(QString email, QString password);
};
