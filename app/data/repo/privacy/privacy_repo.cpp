/*
 * Fetches the knowledge base's privacy-policy page from under the base URL.
 */
#include "data/repo/privacy/privacy_repo.h"

#include "core/utils/url_container.h"

QCoro::Task<ResponseModel> PrivacyRepo::loadPrivacyData()
{
    // A GET, so the empty body is never encoded or sent.
    co_return co_await apiClient->request(UrlContainer::baseUrl() + QStringLiteral("knowledge_base/privacy-policy"),
                                          QStringLiteral("get"), {}, {.passHeader = false});
}
