#pragma once
// Creating an account (POST "register"), a public request.

#include "data/model/registration/registration_response_model.h"
#include "data/model/registration/sign_up_model.h"
#include "data/services/api_client.h"

#include <QObject>

class RegistrationRepo : public QObject {
    Q_OBJECT
public:
    explicit RegistrationRepo(ApiClient *apiClient, QObject *parent = nullptr);

    ApiClient *apiClient;

    // The reply read whatever its status (a refusal carries "success" false and its message);
    // nothing when the reply cannot be read as a registration reply.
    QCoro::Task<std::optional<RegistrationResponseModel>> registerUser(SignUpModel model);
    static FormBody modelToMap(const SignUpModel &model);
};
