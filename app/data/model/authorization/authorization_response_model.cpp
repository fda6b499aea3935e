/*
 * Defines how the small result record and its data part are read from JSON and written back to it,
 * both under the strict discipline.
 */
#include "data/model/authorization/authorization_response_model.h"

using namespace tk::json;

const Schema<AuthorizationData> &AuthorizationData::schema()
{
    static const Schema<AuthorizationData> s{
        Discipline::Strict,
        {custom<AuthorizationData>(
            "action_id",
            [](AuthorizationData &r, const bj::value *v, Discipline) {
                // An absent or null "action_id" gives an empty id; any other value goes through
                // textForm.
                r.actionId = (!v || v->is_null()) ? QString() : textForm(*v);
            },
            [](const AuthorizationData &r, bj::object &o) { o["action_id"] = fromQString(r.actionId); })}};
    return s;
}

const Schema<AuthorizationResponseModel> &AuthorizationResponseModel::schema()
{
    static const Schema<AuthorizationResponseModel> s{
        Discipline::Strict,
        {flag("success", &AuthorizationResponseModel::success),
         textOrNullWord("message", &AuthorizationResponseModel::message),
         record("data", &AuthorizationResponseModel::data)}};
    return s;
}
