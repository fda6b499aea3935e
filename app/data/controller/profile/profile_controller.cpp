/*
 * Loads the profile record. A 200 reply replaces profileModel with the record read from it, and
 * any other status shows the server's message. In every case where the controller outlives the
 * request, it ends loading and notifies.
 */
#include "data/controller/profile/profile_controller.h"

#include "data/repo/profile/profile_repo.h"
#include "data/services/reply_decoder.h"
#include "view/components/snackbar/custom_snackbar.h"

QCoro::Task<> ProfileController::loadData()
{
    tk::Guard alive = tk::guard(this);
    const ResponseModel result = co_await profileRepo->getProfileData();
    if (!alive)
        co_return;
    if (result.statusCode == 200) {
        try {
            profileModel = readReply<ProfileModel>(result);
        } catch (const tk::json::ReadError &) {
            // The previous record stays.
        }
    } else {
        CustomSnackBar::error({result.message});
    }
    isLoading = false;
    notify();
}
