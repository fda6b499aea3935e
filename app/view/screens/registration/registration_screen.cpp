/*
 * Builds the sign-up screen. A stack shows a loader while the RegistrationController loads, over a
 * page with the account-type tiles, the fields, the agreement box and the submit button. The
 * screen puts ApiClient, RegistrationRepo and the controller into tk::registry, and the form's
 * widgets read and write their state through that controller. Controller notifies reach
 * RegistrationScreen::refresh through tk::bind. It refreshes the form and moves focus to the first
 * field when loading ends. Leaving for sign-in closes the controller's controllers and replaces
 * the route with the login screen.
 */
#include "view/screens/registration/registration_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/controller/registration/registration_controller.h"
#include "data/repo/registration/registration_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/auth_page.h"
#include "view/components/circle_shape_image.h"
#include "view/components/custom_loader.h"
#include "view/components/custom_text_field.h"
#include "view/components/look.h"
#include "view/components/rounded_button.h"
#include "view/components/submit_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Border colour of an unselected tile.
const QColor kTileBorder(0x55, 0x55, 0x55);
const QColor kUnselectedIcon(0, 0, 0, 77); // black at 30 %

QColor muted()
{
    // Read from the current theme at each call, so it follows theme changes: body text at half
    // alpha.
    return look::withAlpha(AppTheme::current().bodyText, 0.5);
}

} // namespace

// --- Account type tiles ------------------------------------------------------------------------

AccountTypeTile::AccountTypeTile(const QString &label, const QString &icon, QWidget *parent)
    : TapButton(parent), m_label(label)
{
    // The expanding width lets the two tiles share their row, while the height stays at the size
    // hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    m_icon = new CircleShapeImage(icon, kUnselectedIcon);
    // The icon and the label let mouse events through, so a press anywhere on the tile reaches the
    // button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon);
    m_text = new QLabel;
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    look::setTextStyle(m_text, AppTheme::current().bodyText, 14, QFont::Medium);
    row->addWidget(m_text, 1);
    // Sets the first texts; the selection widget calls this again whenever the theme or language
    // changes.
    retranslate();
}

void AccountTypeTile::retranslate()
{
    const QString text = tk::tr(m_label);
    // The translated label goes to the button's text, its accessible name and the visible label
    // alike. The label's colour is then set again from the current body text.
    setText(text);
    setAccessibleName(text);
    m_text->setText(text);
    look::setTextColor(m_text, AppTheme::current().bodyText);
}

void AccountTypeTile::setSelected(bool selected)
{
    // m_selected drives paintEvent, and the checked state mirrors it for the button itself.
    m_selected = selected;
    setChecked(selected);
    m_icon->setImageColor(selected ? ColorResources::gold : kUnselectedIcon);
    update();
}

QSize AccountTypeTile::sizeHint() const
{
    return {150, 57};
}

void AccountTypeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 1.5 px selected pen, so the border is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(m_selected ? look::withAlpha(ColorResources::gold, 0.08) : AppTheme::current().card);
    p.setPen(QPen(m_selected ? ColorResources::gold : kTileBorder, m_selected ? 1.5 : 1));
    p.drawRoundedRect(box, 10, 10);
    // A dashed inner ring marks keyboard focus, and only on an unselected tile.
    if (hasFocus() && !m_selected) {
        p.setPen(QPen(look::withAlpha(ColorResources::gold, 0.6), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 8, 8);
    }
}

SelectAccountTypeWidget::SelectAccountTypeWidget(RegistrationController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("selectAccountType"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_organization = new AccountTypeTile(QStringLiteral("Organization"), QStringLiteral("assets/images/company.png"));
    m_organization->setObjectName(QStringLiteral("organizationTile"));
    m_personal = new AccountTypeTile(QStringLiteral("Personal"), QStringLiteral("assets/images/personal.png"));
    m_personal->setObjectName(QStringLiteral("personalTile"));
    row->addWidget(m_organization);
    row->addWidget(m_personal);

    // A tap on the tile already selected changes nothing.
    connect(m_organization, &QAbstractButton::clicked, this, [this] {
        if (!m_controller || m_controller->isOrganization)
            return;
        // The account type's text becomes "organization" or "individual", and changeState gets
        // true for organization and false for personal.
        m_controller->accountTypeController->setText(QStringLiteral("organization"));
        m_controller->changeState(true);
    });
    connect(m_personal, &QAbstractButton::clicked, this, [this] {
        if (!m_controller || !m_controller->isOrganization)
            return;
        m_controller->accountTypeController->setText(QStringLiteral("individual"));
        m_controller->changeState(false);
    });
    AppTheme::follow(this, [this] {
        m_organization->retranslate();
        m_personal->retranslate();
    });
    refresh();
}

void SelectAccountTypeWidget::refresh()
{
    // Exactly one tile is selected at a time; with no controller the organization tile shows as
    // selected.
    const bool organization = !m_controller || m_controller->isOrganization;
    m_organization->setSelected(organization);
    m_personal->setSelected(!organization);
}

// --- Agreement box -----------------------------------------------------------------------------

AgreeCheckBox::AgreeCheckBox(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("agreeCheckBox"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A fixed 25 px square; paintEvent draws the box inset within it.
    setFixedSize(25, 25);
}

void AgreeCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 px inset leaves room for half of the widest pen, the 2.2 px one used with focus.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool on = isChecked();
    p.setPen(QPen(on ? ColorResources::gold : QColor(0x3A, 0x3A, 0x3A), hasFocus() ? 2.2 : 1.5));
    p.setBrush(on ? ColorResources::gold : Qt::transparent);
    p.drawRoundedRect(box, 4, 4);
    // Unchecked with focus: a gold stroke over the grey border marks the focus.
    if (hasFocus() && !on) {
        p.setPen(QPen(look::withAlpha(ColorResources::gold, 0.7), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 4, 4);
    }
    if (on) {
        QPainterPath tick;
        // The tick's points are fractions of the box, so it scales with it. In the 22 px box the
        // first point sits about 5.3 px in and 11.4 px down from its corner.
        tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
        tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.32);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

// --- The form ----------------------------------------------------------------------------------

AccountForm::AccountForm(RegistrationController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("accountForm"));
    RegistrationController *c = controller;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The form is given formKey's address; submit later validates all the fields through formKey.
    auto *form = new Form(&formKey);
    outer->addWidget(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_types = new SelectAccountTypeWidget(c);
    column->addWidget(m_types);
    column->addSpacing(18);

    // Makes a validator that returns the translated message for empty input, and otherwise an
    // empty string, which means valid.
    const auto required = [](const QString &message) {
        return [message](const QString &v) { return v.isEmpty() ? tk::tr(message) : QString(); };
    };
    const Validator email = [](const QString &v) {
        if (v.isEmpty())
            return tk::tr("Enter email");
        // The pattern is anchored at the start only, as the server's own form has it.
        if (!UrlContainer::emailValidatorRegExp.match(v).hasMatch())
            return tk::tr("Enter valid email");
        return QString();
    };
    // validatePassword returns an optional message; no message means the password is valid.
    const Validator password = [c](const QString &v) { return c->validatePassword(v).value_or(QString()); };
    // The confirmation is compared exactly as typed: letter case counts.
    const Validator confirm = [c](const QString &v) {
        // The password is read from passwordController when validation runs, so the check is
        // against the password as it is at that moment.
        return v != c->passwordController->text() ? tk::tr("Password doesn't match") : QString();
    };

    struct FieldSetup {
        const char *name;
        CustomTextField::Options options;
    };
    // Listed in the order of the column and of the tab order. Each field but the last names the
    // next one's focus node, so the keyboard moves down the list. First name, last name and phone
    // have no validator, and the confirmation field ends with the Done action.
    const FieldSetup fieldSetups[] = {
        {"companyNameField",
         {.labelText = QStringLiteral("Company Name"),
          .controller = c->companyNameController,
          .focusNode = c->companyNameFocusNode,
          .nextFocus = c->firstNameFocusNode,
          .validator = required(QStringLiteral("Enter Company Name"))}},
        {"firstNameField",
         {.labelText = QStringLiteral("First Name"),
          .hintText = QStringLiteral("Enter first name"),
          .controller = c->firstNameController,
          .focusNode = c->firstNameFocusNode,
          .nextFocus = c->lastNameFocusNode}},
        {"lastNameField",
         {.labelText = QStringLiteral("Last Name"),
          .hintText = QStringLiteral("Enter last name"),
          .controller = c->lastNameController,
          .focusNode = c->lastNameFocusNode,
          .nextFocus = c->emailFocusNode}},
        {"emailField",
         {.labelText = QStringLiteral("Email"),
          .controller = c->emailController,
          .focusNode = c->emailFocusNode,
          .nextFocus = c->phoneFocusNode,
          .validator = email,
          .textInputType = TextInputType::EmailAddress}},
        {"phoneField",
         {.labelText = QStringLiteral("Mobile Number"),
          .controller = c->phoneController,
          .focusNode = c->phoneFocusNode,
          .nextFocus = c->passwordFocusNode,
          .textInputType = TextInputType::Number}},
        {"passwordField",
         {.labelText = QStringLiteral("Password"),
          .controller = c->passwordController,
          .focusNode = c->passwordFocusNode,
          .nextFocus = c->confirmPasswordFocusNode,
          .validator = password,
          .isPassword = true,
          .isShowSuffixIcon = true}},
        {"confirmPasswordField",
         {.labelText = QStringLiteral("Confirm Password"),
          .controller = c->confirmPasswordController,
          .focusNode = c->confirmPasswordFocusNode,
          .validator = confirm,
          .isPassword = true,
          .isShowSuffixIcon = true,
          .inputAction = InputAction::Done}},
    };
    for (const FieldSetup &setup : fieldSetups) {
        auto *field = new CustomTextField(setup.options);
        field->setObjectName(QString::fromLatin1(setup.name));
        // Spacing goes only between fields, never before the first one.
        if (!m_fields.isEmpty())
            column->addSpacing(12);
        column->addWidget(field);
        m_fields << field;
    }
    // The controller is told whenever the password field gains or loses focus.
    connect(c->passwordFocusNode, &tk::FocusNode::focusChanged, this, [this](bool has) {
        if (m_controller)
            m_controller->changePasswordFocus(has);
    });
    column->addSpacing(16);

    auto *agreement = new QHBoxLayout;
    agreement->setSpacing(8);
    m_agree = new AgreeCheckBox;
    // Followed by its state rather than by its clicks: assistive technology ticks a box
    // without clicking it.
    connect(m_agree, &QAbstractButton::toggled, this, [this](bool on) {
        // The check against agreeTC stops a repeat call. When the setChecked in refresh emits
        // toggled again, it does not call updateAgreeTC while the flag already matches the box.
        if (m_controller && m_controller->agreeTC != on)
            m_controller->updateAgreeTC();
        refresh();
    });
    agreement->addWidget(m_agree);
    m_agreeText = new QLabel;
    m_agreeText->setObjectName(QStringLiteral("agreeText"));
    m_agreeText->setTextFormat(Qt::PlainText);
    agreement->addWidget(m_agreeText);
    m_policies = authpage::linkButton(QStringLiteral("policiesLink"), true);
    // The policies link pushes the privacy screen over this one.
    connect(m_policies, &QPushButton::clicked, this, [] { tk::nav().push(RouteHelper::privacyScreen); });
    agreement->addWidget(m_policies);
    agreement->addStretch(1);
    column->addLayout(agreement);
    column->addSpacing(22);

    // SubmitButton runs submit on a click. m_signUp is its inner button, used for the tab order
    // and the accessible name.
    m_submit = new SubmitButton(QStringLiteral("Sign Up"), [this] { submit(); });
    m_submit->setNames(QStringLiteral("signUp"));
    m_signUp = m_submit->button();
    column->addWidget(m_submit);

    // Tab order: the two tiles, the fields top to bottom, the agreement box, the policies link,
    // then Sign Up.
    setTabOrder(m_types->organizationTile(), m_types->personalTile());
    setTabOrder(m_types->personalTile(), m_fields.first()->lineEdit());
    for (int i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields[i - 1]->lineEdit(), m_fields[i]->lineEdit());
    setTabOrder(m_fields.last()->lineEdit(), m_agree);
    setTabOrder(m_agree, m_policies);
    setTabOrder(m_policies, m_signUp);

    AppTheme::follow(this, [this] {
        const QString agreeText = tk::tr("I agree with the");
        // The translated word is lowercased so it runs on inside the sentence, so "Policies"
        // becomes "policies".
        const QString policies = tk::tr("Policies").toLower();
        m_agreeText->setText(agreeText);
        look::setTextStyle(m_agreeText, muted(), 13);
        m_policies->setText(policies);
        m_policies->setAccessibleName(policies);
        // The box's accessible name is the whole sentence, because the label and link beside it
        // are separate widgets.
        m_agree->setAccessibleName(agreeText + QLatin1Char(' ') + policies);
        m_signUp->setAccessibleName(tk::tr("Sign Up"));
        refresh();
    });
    refresh();
}

QWidget *AccountForm::firstFocusable() const
{
    // The form's first and last tab stops; the screen links them to its back button and sign-in
    // link.
    return m_types->organizationTile();
}

QWidget *AccountForm::lastFocusable() const
{
    return m_signUp;
}

void AccountForm::refresh()
{
    if (!m_controller)
        return;
    m_types->refresh();
    m_agree->setChecked(m_controller->agreeTC);
    // The button's busy state follows isSubmitLoading.
    m_submit->setBusy(m_controller->isSubmitLoading);
}

void AccountForm::submit()
{
    // A submit while one is still running is ignored. Sign-up runs only when formKey.validate()
    // returns true.
    if (!m_controller || m_controller->isSubmitLoading)
        return;
    if (formKey.validate())
        m_controller->signUpUser();
}

// --- The screen --------------------------------------------------------------------------------

RegistrationScreen::RegistrationScreen(QWidget *parent)
    : WillPopWidget(new AuthBackdrop(QColor(0x11, 0x11, 0x11), AuthBackdrop::Fit::FitWidth), RouteHelper::loginScreen,
                    parent)
{
    setObjectName(QStringLiteral("registrationScreen"));
    auto &r = tk::registry();
    // Registered in dependency order, so each find gets what the line before put in. The
    // controller comes back from put.
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    r.put(new RegistrationRepo(r.find<ApiClient>()));
    m_controller = r.put(new RegistrationController(r.find<RegistrationRepo>()));

    // The stack lives on the backdrop's child: index 0 is the loader and index 1 the page added
    // below.
    m_stack = new QStackedLayout(child());
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(new CustomLoader);

    auto *pageHost = new QWidget;
    // The page is built at width 480 with the given margins. It returns the back button, header,
    // column and panel used below.
    const authpage::Page page = authpage::buildPage(pageHost, QStringLiteral("registration"), 480, {24, 26, 24, 22});
    tk::IconButton *back = page.back;
    const authpage::Header &header = page.header;
    QVBoxLayout *column = page.column;
    connect(back, &QAbstractButton::clicked, this, &RegistrationScreen::leaveToSignIn);
    m_form = new AccountForm(m_controller);
    page.panel->addWidget(m_form);
    column->addSpacing(10);

    auto *signInRow = new QHBoxLayout;
    // The link's button has no side padding: the row keeps the question and the link a word's
    // space apart, as the sign-in screen's row does.
    signInRow->setSpacing(6);
    signInRow->addStretch(1);
    auto *question = new QLabel;
    question->setObjectName(QStringLiteral("signInQuestion"));
    question->setTextFormat(Qt::PlainText);
    signInRow->addWidget(question);
    QPushButton *signIn = authpage::linkButton(QStringLiteral("signInLink"));
    connect(signIn, &QPushButton::clicked, this, &RegistrationScreen::leaveToSignIn);
    signInRow->addWidget(signIn);
    signInRow->addStretch(1);
    column->addLayout(signInRow);
    column->addStretch(1);

    m_stack->addWidget(pageHost);

    // The screen's tab order runs from the back button into the form, and from the form's last
    // stop to the sign-in link.
    setTabOrder(back, m_form->firstFocusable());
    setTabOrder(m_form->lastFocusable(), signIn);

    AppTheme::follow(this, [=, this] {
        header.title->setText(tk::tr("Sign Up"));
        header.subtitle->setText(tk::tr("Sign Up Now"));
        question->setText(tk::tr("Already have an account?"));
        look::setTextStyle(question, muted(), 13);
        signIn->setText(tk::tr("Sign In"));
    });
    // Each notify from the controller runs refresh.
    tk::bind(this, m_controller.data(), [this] { refresh(); });
    refresh();

    // The initial data loads only after the first frame has been shown.
    tk::afterFirstFrame(this, [this] {
        if (m_controller)
            m_controller->initData();
    });
}

void RegistrationScreen::refresh()
{
    if (!m_controller)
        return;
    // Index 0 is the loader, so checking it before the switch tells whether loading has just
    // ended.
    const bool wasLoading = m_stack->currentIndex() == 0;
    m_stack->setCurrentIndex(m_controller->isLoading ? 0 : 1);
    m_form->refresh();
    // Focus moves to the company name field only when loading has just ended and the screen is
    // visible, so later notifies do not pull focus back.
    if (wasLoading && !m_controller->isLoading && isVisible())
        m_form->field(0)->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void RegistrationScreen::leaveToSignIn()
{
    // The controller's controllers are closed first; then the route is replaced with the login
    // screen rather than pushed.
    if (m_controller)
        m_controller->closeAllController();
    tk::nav().replace(RouteHelper::loginScreen);
}
