/*
 * Builds the lenient JSON schemas of the signed-in user's record. ClientData lists its keys in
 * reading order, and ProfileModel wraps one ClientData under "data" beside "success" and
 * "message". Each schema is a function-local static, so it is built on the first call and the same
 * object is returned on every later call.
 */
#include "data/model/profile/profile_model.h"

using namespace tk::json;

const Schema<ClientData> &ClientData::schema()
{
    // The pieces are joined in key order: three texts, then the two admin flags, then the rest as
    // texts. The flags go through trueOrOne into bools rather than being kept as texts, and they
    // start false from their member initializers.
    static const Schema<ClientData> s{
        Discipline::Lenient,
        texts<ClientData>({{"id", &ClientData::id},
                           {"user_type", &ClientData::userType},
                           {"role_title", &ClientData::roleTitle}}) +
            std::vector<Field<ClientData>>{trueOrOne("is_admin", &ClientData::isAdmin),
                                           trueOrOne("is_super_admin", &ClientData::isSuperAdmin)} +
            texts<ClientData>({{"company_name", &ClientData::companyName},
                               {"first_name", &ClientData::firstName},
                               {"last_name", &ClientData::lastName},
                               {"type", &ClientData::type},
                               {"address", &ClientData::address},
                               {"email", &ClientData::email},
                               {"phone", &ClientData::phone},
                               {"job_title", &ClientData::jobTitle},
                               {"gender", &ClientData::gender},
                               {"note", &ClientData::note},
                               {"alternative_phone", &ClientData::alternativePhone},
                               {"dob", &ClientData::dob},
                               {"avatar", &ClientData::avatar}})};
    return s;
}

const Schema<ProfileModel> &ProfileModel::schema()
{
    // success is read with trueOnly rather than the flag used by other envelopes, and data is read
    // as a nested ClientData record into the optional.
    static const Schema<ProfileModel> s{Discipline::Lenient,
                                        {trueOnly("success", &ProfileModel::success),
                                         text("message", &ProfileModel::message), record("data", &ProfileModel::data)}};
    return s;
}
