#pragma once
// The state behind the password reset screen.

#include "data/repo/forgot_password/forgot_password_repo.h"
#include "tk/controller.h"
#include "tk/text_controller.h"

// The text controller's header uses QWidget without declaring it in full.
#include <QWidget>

#include <qcoro/qcorotask.h>

class ForgetPasswordController : public tk::Controller {
    Q_OBJECT
public:
    explicit ForgetPasswordController(ForgotPasswordRepo *forgotPasswordRepo, QObject *parent = nullptr);

    ForgotPasswordRepo *forgotPasswordRepo;
    bool isSubmitLoading = false;
    tk::TextController *emailController;

    void initData();
    QCoro::Task<> submitForgetPassword();
};
