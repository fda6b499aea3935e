#pragma once
// The password reset page: one e-mail field and "Submit"; the server mails a reset link. The
// back key and the back arrow return to the screen below (the sign-in screen).

#include "view/components/form.h"

#include <QPointer>
#include <QWidget>

class CustomTextField;
class ForgetPasswordController;
class SubmitButton;
class RoundedButton;

class ForgetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    explicit ForgetPasswordScreen(QWidget *parent = nullptr);

    FormKey formKey;
    CustomTextField *emailField() const { return m_email; }
    // "Submit": validates the field and, when it passes, sends the reset request.
    void submit();

private:
    void refresh();

    QPointer<ForgetPasswordController> m_controller;
    CustomTextField *m_email;
    SubmitButton *m_submit;
    RoundedButton *m_button;
};
