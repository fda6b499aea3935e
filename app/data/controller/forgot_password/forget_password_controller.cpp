#include "data/controller/forgot_password/forget_password_controller.h"

#include "core/helper/converter.h"
#include "data/model/authorization/authorization_response_model.h"
#include "data/services/reply_decoder.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/snackbar/custom_snackbar.h"

ForgetPasswordController::ForgetPasswordController(ForgotPasswordRepo *forgotPasswordRepo, QObject *parent)
    : tk::Controller(parent), forgotPasswordRepo(forgotPasswordRepo), emailController(new tk::TextController(this))
{
}

void ForgetPasswordController::initData()
{
    notify();
    notify();
}

QCoro::Task<> ForgetPasswordController::submitForgetPassword()
{
    // Sent as typed: only an empty text is refused, an address of blanks goes to the server.
    const QString email = emailController->text();
    if (email.isEmpty()) {
        CustomSnackBar::error({tk::tr("Enter email")});
        co_return;
    }
    const tk::Guard alive(this);
    isSubmitLoading = true;
    notify();
    const ResponseModel reply = co_await forgotPasswordRepo->forgetPassword(email);
    // The user may have closed the reset screen meanwhile (and this controller with it): the
    // result still shows its snack bar, and nothing else of this object is touched.
    if (alive && reply.statusCode == 200)
        emailController->clear();
    if (reply.statusCode == 200) {
        std::optional<AuthorizationResponseModel> answer;
        try {
            answer = readReply<AuthorizationResponseModel>(reply);
        } catch (const std::exception &) {
        }
        if (answer && answer->success == true) {
            // A success without a message shows the bar alone, never the word "null".
            CustomSnackBar::success(Converter::replyMessages(tk::tr(answer->message)));
            tk::nav().push(QStringLiteral("/login_screen"));
        } else if (answer && answer->success == false) {
            // A refusal without a message reads as the word "null"; the user gets the usual text.
            CustomSnackBar::error(Converter::replyMessages(tk::tr(answer->message)));
        } else {
            CustomSnackBar::error({});
        }
    } else {
        CustomSnackBar::error({tk::tr(reply.message)});
    }
    if (!alive)
        co_return;
    isSubmitLoading = false;
    notify();
}
