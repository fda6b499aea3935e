/*
 * Loads the privacy text through the repository, keeps it in document, then clears the loading
 * flag and notifies listeners. documentOf picks the text out of the reply that was already parsed.
 */
#include "data/controller/privacy/privacy_controller.h"

#include "data/repo/privacy/privacy_repo.h"
#include "tk/json.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <boost/json/object.hpp>

QString PrivacyController::documentOf(const boost::json::value &v)
{
    // A reply that is not an object, or that has no "data" key, leaves the document empty.
    const auto *data = v.is_object() ? v.get_object().if_contains("data") : nullptr;
    if (!data)
        return QString();
    if (data->is_string())
        return tk::json::toQString(data->get_string());
    // For a "data" object, "content" is tried before "description", so
    // {"data":{"description":"x"}} gives "x" and a non-text "content" is skipped.
    if (data->is_object())
        for (const char *key : {"content", "description"})
            if (const auto *text = data->get_object().if_contains(key); text && text->is_string())
                return tk::json::toQString(text->get_string());
    return QString();
}

QCoro::Task<> PrivacyController::loadData()
{
    tk::Guard alive = tk::guard(this);
    const ResponseModel result = co_await privacyRepo->loadPrivacyData();
    // Once the guard reports the controller gone, nothing is touched.
    if (!alive)
        co_return;
    if (result.statusCode == 200)
        // The JSON the request parsed (on a worker when the reply is large), not its text again.
        document = result.json ? documentOf(*result.json) : QString();
    else
        CustomSnackBar::error({result.message});
    isLoading = false;
    notify();
}
