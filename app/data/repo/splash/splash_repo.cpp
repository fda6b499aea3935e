#include "data/repo/splash/splash_repo.h"

#include "core/utils/url_container.h"

QCoro::Task<ResponseModel> SplashRepo::getOverviewData()
{
    co_return co_await apiClient->request(UrlContainer::baseUrl() + QStringLiteral("overview"), QStringLiteral("get"), {},
                                          {.passHeader = true});
}
