#include "data/repo/splash/splash_repo.h"


QCoro::Task<ResponseModel> SplashRepo::getOverviewData()
{
    return get(QStringLiteral("overview"));
}
