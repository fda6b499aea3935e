/*
 * Sends the password reset request as a public form POST.
 */
#include "data/repo/forgot_password/forgot_password_repo.h"

#include "core/utils/url_container.h"

ForgotPasswordRepo::ForgotPasswordRepo(ApiClient *apiClient, QObject *parent) : QObject(parent), apiClient(apiClient)
{
}

QCoro::Task<ResponseModel> ForgotPasswordRepo::forgetPassword(const QString &email)
{
    // passHeader false leaves out the access token. The address travels as the form field email,
    // and no reader is given.
    return apiClient->request(UrlContainer::baseUrl() + QStringLiteral("forget-password"), QStringLiteral("post"),
                              FormBody{{QStringLiteral("email"), email}}, {.passHeader = false});
}
