/*
 * Registers an account by posting the sign-up fields as a form, then reads the reply as a
 * registration reply.
 */
#include "data/repo/registration/registration_repo.h"
#include "data/services/reply_decoder.h"

#include "core/utils/url_container.h"

RegistrationRepo::RegistrationRepo(ApiClient *apiClient, QObject *parent) : QObject(parent), apiClient(apiClient) {}

QCoro::Task<std::optional<RegistrationResponseModel>> RegistrationRepo::registerUser(SignUpModel model)
{
    ApiClient *api = apiClient; // the repository may go with its route while this waits
    // passHeader makes the client reload the token and add the tenant slug, but isOnlyAcceptType
    // keeps the Authorization header off.
    const ResponseModel reply = co_await api->request(UrlContainer::baseUrl() + QStringLiteral("register"),
                                                      QStringLiteral("post"), modelToMap(model),
                                                      {.passHeader = true, .isOnlyAcceptType = true});
    // readReply throws when the reply cannot be read as this model; the catch turns that into
    // nullopt, so the caller's only failure case is an empty optional.
    try {
        co_return readReply<RegistrationResponseModel>(reply);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// Static, so it needs no repository; the keys are the form field names and the client URL-encodes
// each value.
FormBody RegistrationRepo::modelToMap(const SignUpModel &model)
{
    return {{QStringLiteral("company_name"), model.companyName},
            {QStringLiteral("first_name"), model.firstName},
            {QStringLiteral("last_name"), model.lastName},
            {QStringLiteral("account_type"), model.accountType},
            {QStringLiteral("email"), model.email},
            {QStringLiteral("phone"), model.phone},
            {QStringLiteral("password"), model.password}};
}
