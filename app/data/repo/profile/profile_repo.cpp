/*
 * Fetches the "profile" resource through RecordRepo's get, with no reader.
 */
#include "data/repo/profile/profile_repo.h"


QCoro::Task<ResponseModel> ProfileRepo::getProfileData()
{
    return get(QStringLiteral("profile"));
}
