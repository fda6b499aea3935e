/*
 * Signs a user in by posting the email and password as a form to the base URL's "login" path.
 */
#include "data/repo/login/login_repo.h"

#include "core/utils/url_container.h"

QCoro::Task<ResponseModel> LoginRepo::loginUser(QString email, QString password)
{
    // The pairs keep their order, so the form is sent as email first, then password.
    const FormBody body{qMakePair(QStringLiteral("email"), email), qMakePair(QStringLiteral("password"), password)};
    // The client's ResponseModel, failures included, goes to the caller as it came.
    co_return co_await apiClient->request(UrlContainer::baseUrl() + QStringLiteral("login"), QStringLiteral("post"), body,
                                          {.passHeader = false});
}
