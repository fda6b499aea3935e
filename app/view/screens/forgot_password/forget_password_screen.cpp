/*
 * Shows the password-reset page: one e-mail field and a Submit button on an auth-style backdrop.
 * The constructor registers an API client, a repo and a controller. It builds the page and keeps
 * the button's busy state in step with the controller through refresh. submit lets the controller
 * send the request only when no request is running and the form validates. The controller's
 * initial data and the field's focus wait until after the first frame.
 */
#include "view/screens/forgot_password/forget_password_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/forgot_password/forget_password_controller.h"
#include "data/repo/forgot_password/forgot_password_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/auth_page.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"
#include "view/components/look.h"
#include "view/components/submit_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

ForgetPasswordScreen::ForgetPasswordScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("forgetPasswordScreen"));
    auto &r = tk::registry();
    // Registration order matters: the client is built from the settings store, the repo from the
    // client, and the controller from the repo.
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    r.put(new ForgotPasswordRepo(r.find<ApiClient>()));
    m_controller = r.put(new ForgetPasswordController(r.find<ForgotPasswordRepo>()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new AuthBackdrop(AppTheme::current().scaffold, AuthBackdrop::Fit::FitWidth);
    outer->addWidget(backdrop);
    const authpage::Page page = authpage::buildPage(backdrop, QStringLiteral("forgetPassword"), 440, {24, 28, 24, 24});
    tk::IconButton *back = page.back;
    const authpage::Header &header = page.header;
    // Closes the screen; a request still running shows its result all the same.
    connect(back, &QAbstractButton::clicked, this, [] { tk::nav().back(); });
    // The form is tied to formKey, which submit validates.
    auto *form = new Form(&formKey);
    page.panel->addWidget(form);
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    // The field edits the controller's emailController, which is how the controller reads the
    // typed address.
    m_email = new CustomTextField({.labelText = QStringLiteral("Email Address"),
                                   .hintText = QStringLiteral("Enter email address"),
                                   .controller = m_controller->emailController,
                                   // Only an empty text is refused; blanks go to the server as typed.
                                   .validator = [](const QString &v) { return v.isEmpty() ? tk::tr("Enter email") : QString(); },
                                   .textInputType = TextInputType::EmailAddress,
                                   .inputAction = InputAction::Done});
    m_email->setObjectName(QStringLiteral("resetEmailField"));
    formColumn->addWidget(m_email);
    formColumn->addSpacing(25);
    m_submit = new SubmitButton(QStringLiteral("Submit"), [this] { submit(); });
    m_submit->setNames(QStringLiteral("resetSubmit"));
    m_button = m_submit->button();
    formColumn->addWidget(m_submit);

    page.column->addStretch(1);

    // The tab order runs from back to the e-mail field to the submit button.
    setTabOrder(back, m_email->lineEdit());
    setTabOrder(m_email->lineEdit(), m_button);

    AppTheme::follow(this, [=, this] {
        header.title->setText(tk::tr("Forgot Password"));
        header.subtitle->setText(tk::tr("Enter your email below to receive a password reset verification link"));
        m_button->setAccessibleName(tk::tr("Submit"));
    });
    // Each controller change calls refresh, and the direct call below sets the button's initial
    // state.
    tk::bind(this, m_controller.data(), [this] { refresh(); });
    refresh();

    tk::afterFirstFrame(this, [this] {
        // The controller is held through a QPointer and may be gone by the time the deferred call
        // runs.
        if (!m_controller)
            return;
        m_controller->initData();
        m_email->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

void ForgetPasswordScreen::refresh()
{
    if (!m_controller)
        return;
    m_submit->setBusy(m_controller->isSubmitLoading);
}

void ForgetPasswordScreen::submit()
{
    // A second press while a request is running is ignored.
    if (!m_controller || m_controller->isSubmitLoading)
        return;
    if (formKey.validate())
        m_controller->submitForgetPassword();
}
