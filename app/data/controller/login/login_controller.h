#pragma once
// The state behind the sign-in screen: the form, the remember-me box, the workspace server and
// tenant shown, and the sign-in itself with the storing of the session.

#include "data/model/login/login_model.h"
#include "tk/controller.h"
#include "tk/text_controller.h"

#include <qcoro/qcorotask.h>

class LoginRepo;

class LoginController : public tk::Controller {
    Q_OBJECT
public:
    explicit LoginController(LoginRepo *loginRepo, QObject *parent = nullptr);

    LoginRepo *loginRepo;
    tk::FocusNode *emailFocusNode;
    tk::FocusNode *passwordFocusNode;
    tk::TextController *emailController;
    tk::TextController *passwordController;
    bool rememberMe = false;
    QString serverUrl;
    QString tenantSlug;
    bool isSubmitLoading = false;
    // The sign-in is waiting for the system's credential storage, which has shown a prompt of
    // its own (a keyring to create or unlock): set once the token's write has taken longer than
    // kCredentialPromptMs, cleared when it ends either way.
    bool isWaitingForCredentials = false;
    static constexpr int kCredentialPromptMs = 1500;

    void initData();
    QCoro::Task<> loginUser();
    QCoro::Task<> checkAndGotoNextStep(LoginModel model);
    QCoro::Task<> updateWorkspaceServer(QString url, QString slug);
    void clearTextField();
    void changeRememberMe();
};
