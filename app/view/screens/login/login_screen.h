#pragma once
// The sign-in screen: the form, the remember-me box, the links to password reset and
// registration, and the workspace server in use with the dialog that changes it. All its state
// lives in LoginController; the screen keeps only its form key.

#include "view/components/form.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class SubmitButton;
class CustomTextField;
namespace tk {
class ElidedLabel;
}
class LoginController;

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);

    FormKey formKey;

    // Opens the server dialog; returns its overlay id.
    int _showWorkspaceServerDialog();

private:
    void refresh();
    void signIn();

    QPointer<LoginController> m_controller;
    CustomTextField *m_email;
    CustomTextField *m_password;
    QCheckBox *m_remember;
    SubmitButton *m_submit;
    QLabel *m_credentialWait;
    QWidget *m_registration;
    tk::ElidedLabel *m_server;
};
