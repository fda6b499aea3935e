/*
 * Drives the registration form; its text controllers and focus nodes are children of this object.
 * signUpUser checks the policy box, raises the submit flag, sends the typed fields and routes to
 * login on success. The other methods toggle flags, clear fields or validate, and notify listeners
 * where the screen must redraw.
 */
#include "data/controller/registration/registration_controller.h"

#include "core/helper/converter.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/snackbar/custom_snackbar.h"

// The account type starts as "organization", which matches isOrganization's initial true.
RegistrationController::RegistrationController(RegistrationRepo *registrationRepo, QObject *parent)
    : tk::Controller(parent),
      registrationRepo(registrationRepo),
      emailFocusNode(new tk::FocusNode(this)),
      phoneFocusNode(new tk::FocusNode(this)),
      passwordFocusNode(new tk::FocusNode(this)),
      confirmPasswordFocusNode(new tk::FocusNode(this)),
      firstNameFocusNode(new tk::FocusNode(this)),
      lastNameFocusNode(new tk::FocusNode(this)),
      companyNameFocusNode(new tk::FocusNode(this)),
      emailController(new tk::TextController(this)),
      phoneController(new tk::TextController(this)),
      accountTypeController(new tk::TextController(this, QStringLiteral("organization"))),
      passwordController(new tk::TextController(this)),
      confirmPasswordController(new tk::TextController(this)),
      firstNameController(new tk::TextController(this)),
      lastNameController(new tk::TextController(this)),
      companyNameController(new tk::TextController(this))
{
}

void RegistrationController::initData()
{
    // Notifies twice in one call, so listeners see the loader flag raised and dropped with no
    // awaited work in between.
    isLoading = true;
    notify();
    isLoading = false;
    notify();
}

QCoro::Task<> RegistrationController::signUpUser()
{
    if (!agreeTC) {
        CustomSnackBar::error({tk::tr("You must agree with our privacy & policies")});
        co_return;
    }
    const tk::Guard alive(this);
    isSubmitLoading = true;
    notify();
    const std::optional<RegistrationResponseModel> reply = co_await registrationRepo->registerUser(getUserData());
    if (!alive)
        co_return;
    if (reply && reply->success == true) {
        // A success without a message shows the bar alone, never the word "null".
        CustomSnackBar::success(Converter::replyMessages(reply->message));
        // The registration route, and this controller with it, goes later in this event.
        tk::nav().replace(QStringLiteral("/login_screen"));
        // Checked again because the navigation can destroy this controller; in that case the
        // submit flag is left untouched.
        if (!alive)
            co_return;
    } else if (reply && reply->success == false) {
        // A refusal without a message reads as the word "null"; the user gets the usual text.
        CustomSnackBar::error(Converter::replyMessages(reply->message));
    } else {
        // Not a registration reply at all (a transport failure, a page of HTML ...).
        CustomSnackBar::error({});
    }
    isSubmitLoading = false;
    notify();
}

SignUpModel RegistrationController::getUserData() const
{
    // The field order must match SignUpModel's: first name, last name, email, phone, account type,
    // company name, password. The confirmation text is not sent.
    return {firstNameController->text(), lastNameController->text(),    emailController->text(),
            phoneController->text(),     accountTypeController->text(), companyNameController->text(),
            passwordController->text()};
}

void RegistrationController::closeAllController()
{
    // The account type and company name texts are not cleared, and the focus nodes are untouched.
    isLoading = false;
    emailController->clear();
    phoneController->clear();
    passwordController->clear();
    confirmPasswordController->clear();
    firstNameController->clear();
    lastNameController->clear();
}

void RegistrationController::updateAgreeTC()
{
    // Each call flips the box, so two calls return it to its previous state.
    agreeTC = !agreeTC;
    notify();
}

// The focus value is ignored; the call only asks for a redraw.
void RegistrationController::changePasswordFocus(bool)
{
    notify();
}

std::optional<QString> RegistrationController::validatePassword(const QString &text) const
{
    // Only emptiness is checked, so a single space passes.
    if (text.isEmpty())
        return tk::tr("Enter your password");
    return std::nullopt;
}

void RegistrationController::changeState(bool organization)
{
    isOrganization = organization;
    notify();
}
