#include "data/repo/profile/profile_repo.h"

#include "core/utils/url_container.h"

QCoro::Task<ResponseModel> ProfileRepo::getProfileData()
{
    co_return co_await apiClient->request(UrlContainer::baseUrl() + QStringLiteral("profile"), QStringLiteral("get"), {},
                                          {.passHeader = true});
}
