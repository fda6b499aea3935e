#pragma once
// The state behind the registration screen: the form's texts and focus, the policy box, the
// account type and the submit flag.

#include "data/model/registration/sign_up_model.h"
#include "data/repo/registration/registration_repo.h"
#include "tk/controller.h"
#include "tk/text_controller.h"

// The text controller's header uses QWidget without declaring it in full.
#include <QWidget>

#include <qcoro/qcorotask.h>

class RegistrationController : public tk::Controller {
    Q_OBJECT
public:
    explicit RegistrationController(RegistrationRepo *registrationRepo, QObject *parent = nullptr);

    RegistrationRepo *registrationRepo;
    bool isLoading = true;
    bool agreeTC = false;
    tk::FocusNode *emailFocusNode;
    tk::FocusNode *phoneFocusNode;
    tk::FocusNode *passwordFocusNode;
    tk::FocusNode *confirmPasswordFocusNode;
    tk::FocusNode *firstNameFocusNode;
    tk::FocusNode *lastNameFocusNode;
    tk::FocusNode *companyNameFocusNode;
    tk::TextController *emailController;
    tk::TextController *phoneController;
    tk::TextController *accountTypeController; // "organization" or "individual"
    tk::TextController *passwordController;
    tk::TextController *confirmPasswordController;
    tk::TextController *firstNameController;
    tk::TextController *lastNameController;
    tk::TextController *companyNameController;
    bool isSubmitLoading = false;
    bool isOrganization = true;

    void initData();
    // Runs once the form has passed its validation.
    QCoro::Task<> signUpUser();
    // The texts exactly as typed.
    SignUpModel getUserData() const;
    void closeAllController();
    void updateAgreeTC();
    void changePasswordFocus(bool hasFocus);
    // The message of an empty password, else nothing.
    std::optional<QString> validatePassword(const QString &text) const;
    void changeState(bool isOrganization);
};
