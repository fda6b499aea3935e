/*
 * Builds the strict schema of the registration reply: a boolean success, and a message that
 * becomes the word null when missing.
 */
#include "data/model/registration/registration_response_model.h"

using namespace tk::json;

const Schema<RegistrationResponseModel> &RegistrationResponseModel::schema()
{
    static const Schema<RegistrationResponseModel> s{
        Discipline::Strict,
        {flag("success", &RegistrationResponseModel::success),
         textOrNullWord("message", &RegistrationResponseModel::message)}};
    return s;
}
