/*
 * Builds the sign-in page and ties it to a LoginController, which it registers together with a new
 * ApiClient and LoginRepo. The widgets mirror the controller. Each controller notification, and
 * each theme or language change, runs refresh(), which copies in the remember-me flag, the busy
 * state, the credential-wait notice, the registration row and the server line. Actions flow the
 * other way: the check box flips the controller's flag, Sign In validates the form before calling
 * loginUser(), and the server line opens WorkspaceServerDialog on the same controller. After the
 * first frame the controller's initData() runs, and the remember-me flag is forced back to false.
 */
#include "view/screens/login/login_screen.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "data/controller/login/login_controller.h"
#include "data/repo/login/login_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/picture.h"
#include "view/components/auth_page.h"
#include "view/components/custom_divider.h"
#include "view/components/custom_text_field.h"
#include "view/components/look.h"
#include "view/components/rounded_button.h"
#include "view/components/submit_button.h"
#include "view/components/will_pop_widget.h"
#include "view/screens/login/workspace_server_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The whole server line is one button: a tap, Space or Enter opens the server dialog.
class ServerLine : public QAbstractButton {
public:
    // The line has no text of its own, and its labels sit in a layout set on it later. Strong
    // focus lets Tab reach it like any other control.
    explicit ServerLine(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Sizes come from that layout, and the line is empty before one is set.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Only the focus ring is painted here; the row's icon and labels paint themselves.
        if (!tk::showsFocusRing(this))
            return;
        QPainter p(this);
        tk::paintFocusRing(p, rect(), 6);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // Return and Enter click the line, and auto-repeat is ignored so a held key opens one
        // dialog only. Other keys, Space among them, keep QAbstractButton's handling.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat())
            click();
        else
            QAbstractButton::keyPressEvent(e);
    }
};

// Validator contract: an empty string means valid, and any other string is the message shown under
// the field.
QString notEmpty(const QString &value)
{
    return value.isEmpty() ? tk::tr("Please fill out this field") : QString();
}

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    auto &r = tk::registry();
    // Each sign-in screen registers its own client, repo and controller; the repo receives the
    // ApiClient looked up after the put.
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    auto *repo = r.put(new LoginRepo(r.find<ApiClient>()));
    m_controller = r.put(new LoginController(repo));
    // Never a stale tick, not even on the first build.
    m_controller->rememberMe = false;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new AuthBackdrop(QColor(0x1A, 0x1A, 0x1A), AuthBackdrop::Fit::Cover);
    auto *guard = new WillPopWidget(backdrop, QString());
    outer->addWidget(guard);

    auto *backdropLayout = new QVBoxLayout(backdrop);
    backdropLayout->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = look::transparentScrollArea(QStringLiteral("loginScroll"));
    backdropLayout->addWidget(scroll);

    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 36, 24, 36);
    column->setSpacing(0);
    // This stretch and the one after the panel centre the content vertically when it is shorter
    // than the viewport; taller content scrolls.
    column->addStretch(1);

    // Header.
    column->addWidget(new tk::Picture(QStringLiteral("assets/images/app_logo.png"), QSize(78, 78)), 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto *badge = new QLabel(QStringLiteral("NORVEX WORKSPACE"));
    badge->setObjectName(QStringLiteral("loginBadge"));
    QFont badgeFont = AppTheme::font(11, QFont::Bold);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    badge->setFont(badgeFont);
    look::setTextColor(badge, ColorResources::gold);
    // Alpha 30 and 89 of 255 give the badge a faint gold fill and a stronger gold border.
    AppStyle::setLook(badge, AppStyle::Box{.fill = QColor(212, 175, 55, 30),
                                           .border = QColor(212, 175, 55, 89),
                                           .borderWidth = 1,
                                           .radius = 11,
                                           .padding = QMargins(12, 4, 12, 4)});
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(22);

    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("loginTitle"));
    title->setAlignment(Qt::AlignCenter);
    look::setTextStyle(title, ColorResources::gold, 28, QFont::Bold);
    column->addWidget(title);
    column->addSpacing(6);
    auto *subtitle = new QLabel(QStringLiteral("Sign in with Admin, Staff, Cashier, or Customer credentials"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    look::setTextStyle(subtitle, QColor(0xB0, 0xB0, 0xB0), 13);
    column->addWidget(subtitle);
    column->addSpacing(24);

    // The form panel, as wide as a form reads well on a desktop.
    auto *panel = new FormPanel;
    panel->setObjectName(QStringLiteral("loginPanel"));
    panel->setMaximumWidth(440);
    auto *form = new Form(&formKey);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(24, 28, 24, 20);
    panelLayout->addWidget(form);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    LoginController *c = m_controller;
    // The email is trimmed before the check, so a field of spaces fails. Next moves focus to the
    // password field.
    m_email = new CustomTextField({.labelText = QStringLiteral("Email"),
                                   .hintText = QStringLiteral("name@company.com"),
                                   .controller = c->emailController,
                                   .focusNode = c->emailFocusNode,
                                   .nextFocus = c->passwordFocusNode,
                                   .validator = [](const QString &v) { return notEmpty(v.trimmed()); },
                                   .textInputType = TextInputType::EmailAddress,
                                   .inputAction = InputAction::Next});
    m_email->setObjectName(QStringLiteral("emailField"));
    formLayout->addWidget(m_email);
    formLayout->addSpacing(14);
    // The password is checked untrimmed, so spaces count as content.
    m_password = new CustomTextField({.labelText = QStringLiteral("Password"),
                                      .controller = c->passwordController,
                                      .focusNode = c->passwordFocusNode,
                                      .validator = notEmpty,
                                      .isPassword = true,
                                      .isShowSuffixIcon = true,
                                      .inputAction = InputAction::Done});
    m_password->setObjectName(QStringLiteral("passwordField"));
    formLayout->addWidget(m_password);
    formLayout->addSpacing(12);

    auto *options = new QHBoxLayout;
    m_remember = new QCheckBox;
    m_remember->setObjectName(QStringLiteral("rememberMeBox"));
    AppStyle::setIndicatorSize(m_remember, 21);
    // Every change of the box counts, by pointer, keyboard or assistive technology alike.
    connect(m_remember, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_controller && m_controller->rememberMe != checked)
            m_controller->changeRememberMe();
    });
    options->addWidget(m_remember);
    options->addStretch(1);
    auto *forgot = authpage::linkButton(QStringLiteral("forgotPasswordLink"));
    // The fields are cleared before the reset screen is pushed, so the typed credentials are not
    // kept behind it.
    connect(forgot, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->clearTextField();
        tk::nav().push(QStringLiteral("/forgot_password_screen"));
    });
    options->addWidget(forgot);
    formLayout->addLayout(options);
    formLayout->addSpacing(20);

    m_submit = new SubmitButton(QStringLiteral("Sign In"), [this] { this->signIn(); });
    m_submit->setNames(QStringLiteral("signIn"));
    RoundedButton *signIn = m_submit->button();
    formLayout->addWidget(m_submit);
    // Shown while the system's credential storage holds the sign-in at a prompt of its own.
    m_credentialWait = new QLabel;
    m_credentialWait->setObjectName(QStringLiteral("credentialStorageWait"));
    m_credentialWait->setAlignment(Qt::AlignCenter);
    m_credentialWait->setWordWrap(true);
    m_credentialWait->setContentsMargins(0, 10, 0, 0);
    look::setTextStyle(m_credentialWait, QColor(0xB0, 0xB0, 0xB0), 13);
    m_credentialWait->hide();
    formLayout->addWidget(m_credentialWait);

    m_registration = new QWidget;
    m_registration->setObjectName(QStringLiteral("registrationRow"));
    auto *registration = new QHBoxLayout(m_registration);
    registration->setContentsMargins(0, 16, 0, 0);
    registration->addStretch(1);
    auto *question = new QLabel;
    question->setObjectName(QStringLiteral("registrationQuestion"));
    look::setTextStyle(question, QColor(0xB0, 0xB0, 0xB0), 13);
    registration->addWidget(question);
    auto *create = authpage::linkButton(QStringLiteral("createAccountLink"));
    connect(create, &QPushButton::clicked, this, [] { tk::nav().replace(QStringLiteral("/registration_screen")); });
    registration->addWidget(create);
    registration->addStretch(1);
    formLayout->addWidget(m_registration);

    formLayout->addSpacing(14);
    formLayout->addWidget(new CustomDivider(6));
    auto *serverLine = new ServerLine;
    serverLine->setObjectName(QStringLiteral("serverLine"));
    serverLine->setAccessibleName(QStringLiteral("Change"));
    connect(serverLine, &QAbstractButton::clicked, this, [this] { _showWorkspaceServerDialog(); });
    auto *serverRow = new QHBoxLayout(serverLine);
    serverRow->setContentsMargins(4, 6, 4, 4);
    serverRow->addWidget(new tk::IconLabel(QStringLiteral("dns"), QColor(0x88, 0x88, 0x88), 16));
    serverRow->addSpacing(6);
    m_server = new tk::ElidedLabel;
    m_server->setObjectName(QStringLiteral("serverLabel"));
    // The Ignored horizontal policy lets the label shrink below its text width so a long server is
    // elided; the full text stays in the tooltip.
    m_server->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    look::setTextStyle(m_server, QColor(0x88, 0x88, 0x88), 11);
    serverRow->addWidget(m_server, 1);
    auto *change = new QLabel(QStringLiteral("Change"));
    look::setTextStyle(change, ColorResources::gold, 12, QFont::DemiBold);
    serverRow->addWidget(change);
    formLayout->addWidget(serverLine);

    column->addLayout(look::centeredRow(panel));
    column->addStretch(1);

    // The eye button right after its field, as a person reads the form.
    setTabOrder(m_password->setTabOrderAfter(m_email->lineEdit()), m_remember);
    // Tab then runs remember-me, reset link, Sign In, registration link, server line.
    setTabOrder(m_remember, forgot);
    setTabOrder(forgot, signIn);
    setTabOrder(signIn, create);
    setTabOrder(create, serverLine);

    // The texts that go through the translation lookup, and everything that follows the state.
    auto retranslate = [=, this] {
        title->setText(tk::tr("Login"));
        m_remember->setText(tk::tr("Remember Me"));
        forgot->setText(tk::tr("Forgot Password?"));
        question->setText(tk::tr("Don't have an account?"));
        create->setText(tk::tr("Create an Account"));
        signIn->setSourceText(QStringLiteral("Sign In"));
        signIn->setAccessibleName(tk::tr("Sign In"));
        m_email->lineEdit()->setAccessibleName(tk::tr("Email"));
        m_password->lineEdit()->setAccessibleName(tk::tr("Password"));
        m_credentialWait->setText(tk::tr("Waiting for the system's credential storage…"));
        refresh();
    };
    AppTheme::follow(this, retranslate);
    tk::bind(this, m_controller.data(), [this] { refresh(); });

    tk::afterFirstFrame(this, [this] {
        if (!m_controller)
            return;
        // Whatever initData() leaves in rememberMe, the flag is cleared again before the first
        // refresh shows it.
        m_controller->initData();
        m_controller->rememberMe = false;
        refresh();
        m_email->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

void LoginScreen::refresh()
{
    if (!m_controller)
        return;
    // The flag already matches here, so the toggled handler changes nothing.
    m_remember->setChecked(m_controller->rememberMe);
    m_submit->setBusy(m_controller->isSubmitLoading);
    // The notice shows only during a sign-in that is also waiting on credentials; loading alone
    // shows just the busy button.
    m_credentialWait->setVisible(m_controller->isSubmitLoading && m_controller->isWaitingForCredentials);
    const auto *store = m_controller->loginRepo->apiClient->sharedPreferences;
    // The registration row hides only when the stored value is exactly "1"; a missing key reads as
    // empty and keeps it shown.
    m_registration->setVisible(store->getString(SettingsKeys::disableRegistration).value_or(QString()) !=
                               QLatin1String("1"));
    // With the tenant slug "acme" the text is "Server: ", the URL, then " (acme)"; with an empty
    // slug the parentheses are left off.
    QString server = QStringLiteral("Server: ") + m_controller->serverUrl;
    if (!m_controller->tenantSlug.isEmpty())
        server += QStringLiteral(" (") + m_controller->tenantSlug + QLatin1Char(')');
    m_server->setToolTip(server);
    m_server->setText(server);
}

void LoginScreen::signIn()
{
    // A sign-in already running, or a destroyed controller, makes the call do nothing, so a second
    // Enter cannot start a second login.
    if (!m_controller || m_controller->isSubmitLoading)
        return;
    // loginUser() runs only when every field's validator returns an empty message.
    if (formKey.validate())
        m_controller->loginUser();
}

int LoginScreen::_showWorkspaceServerDialog()
{
    // Returns 0 and opens nothing once the controller is gone.
    if (!m_controller)
        return 0;
    return (new WorkspaceServerDialog(m_controller))->show();
}
