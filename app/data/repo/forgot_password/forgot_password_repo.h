#pragma once
// Asking for a password reset link (POST "forget-password"), a public request.

#include "data/services/api_client.h"

#include <QObject>

class ForgotPasswordRepo : public QObject {
    Q_OBJECT
public:
    explicit ForgotPasswordRepo(ApiClient *apiClient, QObject *parent = nullptr);

    ApiClient *apiClient;

    QCoro::Task<ResponseModel> forgetPassword(const QString &email);
};
