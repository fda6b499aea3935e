// The registration and password reset screens, driven the way a person drives them: typed
// fields, the keyboard's focus order, the tiles and the agreement box, and the local server's
// request log as the witness of what was sent.

#include "account_fixture.h"
#include "core/route/route_helper.h"
#include "data/controller/forgot_password/forget_password_controller.h"
#include "data/controller/registration/registration_controller.h"
#include "data/data_test_support.h"
#include "tk/text_controller.h"
#include "view/components/custom_loader.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"
#include "view/screens/forgot_password/forget_password_screen.h"
#include "view/screens/registration/registration_screen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

using namespace testing;
using accounttest::find;

namespace {

// Returns the text of the field's "fieldError" label only while that label is visible, so a field
// that passes its check reads as the empty string, which is how the validators table writes "no
// error".
QString errorOf(const QString &field)
{
    auto *label = find<CustomTextField>(field)->findChild<QLabel *>(QStringLiteral("fieldError"));
    return label && label->isVisible() ? label->text() : QString();
}

// The line edit inside the named CustomTextField; focus, typing and key presses in these tests all
// go to it rather than to the wrapper around it.
QLineEdit *edit(const QString &field)
{
    return find<CustomTextField>(field)->lineEdit();
}

// The fields of the form in their focus order.
const QStringList kFields{"companyNameField", "firstNameField", "lastNameField",       "emailField",
                          "phoneField",       "passwordField",  "confirmPasswordField"};

} // namespace

// Each test starts from a fresh DataWorld with a signed-in session and a shown, active window, and
// cleanup drains the snack bars, hides the window and drops the world, so no request log, scripted
// reply, snack or open page carries over into the next test.
class AccountFormsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // The sign-in screen below the registration screen, as the sign-in link leaves them.
    RegistrationScreen *openRegistration()
    {
        // offAll leaves registration as the only page. The screen shows a CustomLoader first, and
        // the fields can only be driven once it hides, hence the wait of up to 2000 ms below.
        tk::nav().offAll(RouteHelper::registrationScreen);
        auto *screen = qobject_cast<RegistrationScreen *>(tk::nav().currentPage());
        // A null return, when the current page is not a RegistrationScreen or the loader stays up,
        // lets each caller fail at once with QVERIFY.
        if (!screen || !QTest::qWaitFor([screen] { return screen->findChild<CustomLoader *>()->isHidden(); }, 2000))
            return nullptr;
        return screen;
    }
    void type(const QString &field, const QString &text)
    {
        // Focus goes to the edit before the key clicks, so the keystrokes reach it as a person's
        // would and add to whatever text is already there.
        QLineEdit *e = edit(field);
        e->setFocus();
        QTest::keyClicks(e, text);
    }
    void fillValid()
    {
        // Only company, email, password and confirmation are filled; the names and phone stay
        // empty and the form still sends. The agreement box is left unticked, so callers that mean
        // to send tick it themselves.
        type("companyNameField", "Faisal Weaving Mills");
        type("emailField", "accounts@faisalmills.example");
        type("passwordField", "Loom@2026");
        type("confirmPasswordField", "Loom@2026");
    }
    // Only clicks the button; whether anything is sent depends on the validators and the agreement
    // box.
    void signUp() { QTest::mouseClick(find<RoundedButton>("signUpButton"), Qt::LeftButton); }

    // Sends a valid registration (`route` the registration screen) or a reset request, answered
    // by `answer`, and waits for the snack bar it brings.
    bool sendAnswered(const QString &route, devserver::ScriptedReply answer)
    {
        // Any route other than the registration screen is taken as the reset flow, both for the
        // endpoint scripted and for the way the form is driven.
        const bool registration = route == RouteHelper::registrationScreen;
        // The reply is scripted before the request goes out, so the server answers with `answer`
        // instead of its own default.
        world->server.script(registration ? "register" : "forget-password", std::move(answer));
        if (registration) {
            if (!openRegistration())
                return false;
            fillValid();
            // Without the tick, registration stops at its own error snack and the wait below would
            // end on that snack rather than on the server's answer.
            QTest::mouseClick(find<QAbstractButton>("agreeCheckBox"), Qt::LeftButton);
            signUp();
        } else {
            // The reset screen is pushed over the sign-in screen, so a successful reset has a page
            // to return to.
            tk::nav().offAll(RouteHelper::loginScreen);
            tk::nav().push(RouteHelper::forgotPasswordScreen);
            type("resetEmailField", "staff@norvex.example");
            QTest::mouseClick(find<RoundedButton>("resetSubmitButton"), Qt::LeftButton);
        }
        // A refusal and a success both bring a snack bar, so any snack bar within 5000 ms marks
        // the answer as handled; false means none came.
        return QTest::qWaitFor([] { return tk::nav().currentSnackBar() != nullptr; }, 5000);
    }

private slots:
    void init()
    {
        // A new DataWorld per test starts with an empty request log and no scripted replies.
        world = std::make_unique<DataWorld>();
        // A stored session never travels with these public requests.
        world->signIn("admin@norvex.example", "Admin@2026");
        // The sign-in and privacy routes become plain named pages, because these tests only land
        // on them and check the route names.
        tk::nav().setRoutes(accounttest::routesWith({RouteHelper::loginScreen, RouteHelper::privacyScreen}));
        // The window must be active for key clicks and focus changes to reach the form.
        QVERIFY(accounttest::showWindow({900, 1000}));
    }
    void cleanup()
    {
        // Snacks left by a test are drained so the next starts with none; the window is hidden
        // before the world it was built in is dropped.
        takeSnacks();
        tk::nav().view()->hide();
        world.reset();
    }

    void theLoaderGivesWayToTheFormAfterTheFirstFrame()
    {
        // Checked right after offAll with no wait: the controller is still loading and the loader
        // shows within the page. QTRY then waits for loading to end, the company field to appear
        // and to take focus.
        tk::nav().offAll(RouteHelper::registrationScreen);
        auto *c = tk::registry().find<RegistrationController>();
        QVERIFY(c && c->isLoading);
        // An empty name matches any CustomLoader child, whatever it is called.
        QVERIFY(find<CustomLoader>(QString())->isVisibleTo(tk::nav().currentPage()));
        QTRY_VERIFY(!c->isLoading);
        QVERIFY(find<CustomTextField>("companyNameField")->isVisible());
        QTRY_VERIFY(edit("companyNameField")->hasFocus());
    }

    void validators_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QStringList>("errors"); // company, email, password, confirmation
        // One expected error per field in the order company, email, password, confirmation. With
        // everything empty the confirmation equals the password, so its entry stays empty.
        QTest::newRow("all empty") << "" << "" << "" << ""
                                   << QStringList{"Enter Company Name", "Enter email", "Enter your password", ""};
        // "faisal@" and "@mills.example" fail the email pattern; a one-letter password "x" passes,
        // so no row here expects a length error.
        QTest::newRow("no domain") << "Mills" << "faisal@" << "x" << "x" << QStringList{"", "Enter valid email", "", ""};
        QTest::newRow("no user part") << "Mills" << "@mills.example" << "x" << "x"
                                      << QStringList{"", "Enter valid email", "", ""};
        // The confirmation is compared exactly: "secret1" against "Secret1" and the prefix
        // "Secret" both fail.
        QTest::newRow("letter case counts in the confirmation")
            << "Mills" << "a@mills.example" << "Secret1" << "secret1" << QStringList{"", "", "", "Password doesn't match"};
        QTest::newRow("a shorter confirmation") << "Mills" << "a@mills.example" << "Secret1" << "Secret"
                                                << QStringList{"", "", "", "Password doesn't match"};
    }
    void validators()
    {
        QFETCH(QString, company);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QStringList, errors);
        // The agreement is ticked so only the validators can stop the send; the test then expects
        // no register request and no snack at all.
        QVERIFY(openRegistration());
        type("companyNameField", company);
        type("emailField", email);
        type("passwordField", password);
        type("confirmPasswordField", confirm);
        QTest::mouseClick(find<QAbstractButton>("agreeCheckBox"), Qt::LeftButton);
        signUp();
        const QStringList shown{errorOf("companyNameField"), errorOf("emailField"), errorOf("passwordField"),
                                errorOf("confirmPasswordField")};
        QCOMPARE(shown, errors);
        QVERIFY(world->server.requestsTo("register").empty());
        QVERIFY(takeSnacks().isEmpty());
    }

    // Nothing is trimmed: blanks pass the company check, and the pattern is not anchored at the
    // end, so a blank after a valid address passes it too.
    void fieldsAreTakenAsTyped()
    {
        QVERIFY(openRegistration());
        type("companyNameField", "  ");
        type("emailField", "a@mills.example ");
        type("passwordField", "Loom@2026");
        type("confirmPasswordField", "Loom@2026");
        QTest::mouseClick(find<QAbstractButton>("agreeCheckBox"), Qt::LeftButton);
        signUp();
        QCOMPARE(errorOf("companyNameField"), QString());
        QCOMPARE(errorOf("emailField"), QString());
        // QTRY because the request arrives asynchronously; the body keeps the blanks exactly as
        // typed.
        QTRY_COMPARE(world->server.requestsTo("register").size(), size_t(1));
        const auto sent = world->server.requestsTo("register").front();
        QCOMPARE(sent.field("company_name"), std::string("  "));
        QCOMPARE(sent.field("email"), std::string("a@mills.example "));
    }

    void withTheAgreementUntickedNothingIsSent()
    {
        // With every field valid but the box unticked, the error snack is the only outcome:
        // nothing is sent and the page stays.
        QVERIFY(openRegistration());
        fillValid();
        signUp();
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"error: You must agree with our privacy & policies"});
        QVERIFY(world->server.requestsTo("register").empty());
        QCOMPARE(tk::nav().current(), RouteHelper::registrationScreen);
    }

    // A screen reader ticks the box by its toggle action, which changes the state without a
    // click: the agreement counts all the same, and untoggled it counts no more.
    void theAgreementTickedByAssistiveTechnology()
    {
        QVERIFY(openRegistration());
        fillValid();
        auto *box = find<QAbstractButton>("agreeCheckBox");
        auto *c = tk::registry().find<RegistrationController>();
        // toggleAccessibly returns false when the box offers no toggle action. After three toggles
        // the box ends ticked, so the click below sends exactly one request; the controller's
        // agreeTC follows the box on every toggle, not just on clicks.
        QVERIFY(accounttest::toggleAccessibly(box));
        QVERIFY(c->agreeTC && box->isChecked());
        QVERIFY(accounttest::toggleAccessibly(box));
        QVERIFY(!c->agreeTC && !box->isChecked());
        QVERIFY(accounttest::toggleAccessibly(box));
        signUp();
        QTRY_COMPARE(world->server.requestsTo("register").size(), size_t(1));
    }

    // A personal account by keyboard alone: the tile, every field in its order, the box, the
    // button; the new account is sent without the stored session and the sign-in screen opens.
    void aPersonalAccountByKeyboard()
    {
        QVERIFY(openRegistration());
        auto *personal = find<AccountTypeTile>("personalTile");
        // Focus arrives with the tab reason, as the keyboard would bring it, before Space selects
        // the personal tile.
        personal->setFocus(Qt::TabFocusReason);
        QTest::keyClick(personal, Qt::Key_Space);
        auto *c = tk::registry().find<RegistrationController>();
        QVERIFY(!c->isOrganization);
        QVERIFY(personal->isSelected() && !find<AccountTypeTile>("organizationTile")->isSelected());
        QCOMPARE(c->accountTypeController->text(), QStringLiteral("individual"));

        // Tab from the tile reaches companyNameField, the first of kFields.
        QTest::keyClick(personal, Qt::Key_Tab);
        const QStringList texts{"Faisal Textiles", "Faisal", "Qureshi", "faisal@mills.example", "03001234567",
                                "Loom@2026", "Loom@2026"};
        for (int i = 0; i < kFields.size(); ++i) {
            QVERIFY2(edit(kFields[i])->hasFocus(), qPrintable(kFields[i]));
            QTest::keyClicks(edit(kFields[i]), texts[i]);
            // Return moves focus to the next field; the last field leaves by Tab, which reaches
            // the agreement box.
            QTest::keyClick(edit(kFields[i]), i + 1 < kFields.size() ? Qt::Key_Return : Qt::Key_Tab);
        }
        auto *box = find<QAbstractButton>("agreeCheckBox");
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(c->agreeTC && box->isChecked());
        QTest::keyClick(box, Qt::Key_Tab);
        // After the box the focus order passes the policies link before it reaches the sign-up
        // button.
        QVERIFY(find<QPushButton>("policiesLink")->hasFocus());
        QTest::keyClick(find<QPushButton>("policiesLink"), Qt::Key_Tab);
        auto *button = find<RoundedButton>("signUpButton");
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);

        // Success replaces the whole stack with the sign-in screen alone. The body carries
        // "individual" from the tile and every typed field, and no authorization header even
        // though init stored a session.
        QTRY_COMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        const auto sent = world->server.requestsTo("register");
        QCOMPARE(sent.size(), size_t(1));
        QVERIFY(!sent.front().hasHeader("authorization"));
        const devserver::Fields body{{"company_name", "Faisal Textiles"}, {"first_name", "Faisal"},
                                     {"last_name", "Qureshi"},            {"account_type", "individual"},
                                     {"email", "faisal@mills.example"},   {"phone", "03001234567"},
                                     {"password", "Loom@2026"}};
        QCOMPARE(sent.front().form, body);
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Your account has been created. Please sign in."});
    }

    void tappingTheSelectedTileChangesNothing()
    {
        QVERIFY(openRegistration());
        auto *c = tk::registry().find<RegistrationController>();
        // notified counts the controller's changed signals; scope owns the connection, so it ends
        // with the test. The organization tile starts selected: clicking it emits nothing, the
        // first click on personal emits once and the second nothing, giving 1.
        int notified = 0;
        QObject scope;
        connect(c, &tk::Controller::changed, &scope, [&] { ++notified; });
        QTest::mouseClick(find<AccountTypeTile>("organizationTile"), Qt::LeftButton);
        QCOMPARE(notified, 0);
        QTest::mouseClick(find<AccountTypeTile>("personalTile"), Qt::LeftButton);
        QTest::mouseClick(find<AccountTypeTile>("personalTile"), Qt::LeftButton);
        QCOMPARE(notified, 1);
        QTest::mouseClick(find<AccountTypeTile>("organizationTile"), Qt::LeftButton);
        QVERIFY(c->isOrganization);
        QCOMPARE(c->accountTypeController->text(), QStringLiteral("organization"));
    }

    void theSubmitButtonIsBusyWhileTheRequestRuns()
    {
        // The 400 ms delay keeps the request in flight long enough to see the busy button, and a
        // click on that button must not send again, hence one request. A 200 with success false
        // shows as an error snack carrying the server's message.
        devserver::ScriptedReply slow = reply(200, R"({"success": false, "message": "Registrations are paused."})");
        slow.delayMs = 400;
        world->server.script("register", slow);
        QVERIFY(openRegistration());
        fillValid();
        QTest::mouseClick(find<QAbstractButton>("agreeCheckBox"), Qt::LeftButton);
        signUp();
        auto *control = find<QStackedWidget>("signUpControl");
        QTRY_COMPARE(control->currentWidget()->objectName(), QStringLiteral("signUpBusyButton"));
        QTest::mouseClick(control->currentWidget(), Qt::LeftButton); // sends nothing again
        QTRY_COMPARE(control->currentWidget()->objectName(), QStringLiteral("signUpButton"));
        QCOMPARE(world->server.requestsTo("register").size(), size_t(1));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"error: Registrations are paused."});
        // A refusal keeps the form as it was.
        QCOMPARE(edit("emailField")->text(), QStringLiteral("accounts@faisalmills.example"));
        QCOMPARE(tk::nav().current(), RouteHelper::registrationScreen);
    }

    // "Sign In" and the arrow empty the fields but the company name before the sign-in screen
    // replaces the page; the back key leaves them as they are.
    void leaving_data()
    {
        // `how` is the object name of the control to click; the empty name stands for the back
        // key, sent as Escape to the email field.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("Sign In") << "signInLink" << true;
        QTest::newRow("back arrow") << "backArrow" << true;
        QTest::newRow("back key") << "" << false;
    }
    void leaving()
    {
        QFETCH(QString, how);
        QFETCH(bool, emptied);
        QVERIFY(openRegistration());
        fillValid();
        type("firstNameField", "Faisal");
        auto *c = tk::registry().find<RegistrationController>();
        QStringList atLeaving;
        QObject scope;
        // Only the first routeChanged records the controller's fields, so later route changes
        // cannot overwrite what they held when the page was left.
        connect(&tk::nav(), &tk::Navigator::routeChanged, &scope, [&] {
            if (atLeaving.isEmpty())
                atLeaving << c->companyNameController->text() << c->emailController->text()
                          << c->firstNameController->text() << c->passwordController->text()
                          << c->confirmPasswordController->text();
        });
        if (how.isEmpty())
            QTest::keyClick(edit("emailField"), Qt::Key_Escape);
        else
            QTest::mouseClick(find<QAbstractButton>(how), Qt::LeftButton);
        // Checked without waiting: the switch to sign-in is expected to have happened by the time
        // the click or key returns.
        QCOMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        const QStringList expected = emptied ? QStringList{"Faisal Weaving Mills", "", "", "", ""}
                                             : QStringList{"Faisal Weaving Mills", "accounts@faisalmills.example",
                                                           "Faisal", "Loom@2026", "Loom@2026"};
        QCOMPARE(atLeaving, expected);
    }

    // "Already have an account?" and "Sign In" stand a word's space apart, in either direction.
    void theSignInLinkStandsAWordApartFromItsQuestion_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void theSignInLinkStandsAWordApartFromItsQuestion()
    {
        QFETCH(bool, rightToLeft);
        if (rightToLeft)
            qApp->setLayoutDirection(Qt::RightToLeft);
        // The layout direction is application-wide, so the guard puts it back to left to right
        // even when a check fails and the test returns early.
        const auto restore = qScopeGuard([] { qApp->setLayoutDirection(Qt::LeftToRight); });
        RegistrationScreen *screen = openRegistration();
        QVERIFY(screen);
        auto *question = find<QLabel>("signInQuestion");
        auto *link = find<QPushButton>("signInLink");
        QTRY_VERIFY(link->isVisible());
        const QRect q(question->mapTo(screen, QPoint(0, 0)), question->size());
        const QRect l(link->mapTo(screen, QPoint(0, 0)), link->size());
        // The free pixels between the facing edges, both mapped into the screen's coordinates;
        // right to left puts the question to the right of the link. QRect::right() is left plus
        // width minus 1, hence the extra 1: a question ending at x 199 and a link starting at 205
        // leave a gap of 5.
        const int gap = rightToLeft ? q.left() - l.right() - 1 : l.left() - q.right() - 1;
        // The gap needed is one space's advance in the question's font.
        const int blank = QFontMetrics(question->font()).horizontalAdvance(QLatin1Char(' '));
        QVERIFY2(gap >= blank, qPrintable(QStringLiteral("%1 < %2").arg(gap).arg(blank)));
    }

    void thePoliciesLinkOpensThePrivacyPage()
    {
        QVERIFY(openRegistration());
        auto *link = find<QPushButton>("policiesLink");
        QCOMPARE(link->text(), QStringLiteral("policies"));
        QTest::mouseClick(link, Qt::LeftButton);
        // The link pushes the privacy page over registration rather than replacing it.
        QCOMPARE(tk::nav().stack(), (QStringList{RouteHelper::registrationScreen, RouteHelper::privacyScreen}));
    }

    // A refusal without a message never shows the word "null": the usual error text instead.
    void aRefusalWithoutAMessage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // The 422 row covers a refusal that is not a 200; the other rows are 200 with success
        // false. A missing and a null message both fall back to "Something went wrong", and the
        // page stays.
        QTest::newRow("registration, no message") << RouteHelper::registrationScreen << 422 << R"({"success": false})";
        QTest::newRow("registration, null message")
            << RouteHelper::registrationScreen << 200 << R"({"success": false, "message": null})";
        QTest::newRow("reset, no message") << RouteHelper::forgotPasswordScreen << 200 << R"({"success": false})";
        QTest::newRow("reset, null message")
            << RouteHelper::forgotPasswordScreen << 200 << R"({"success": false, "message": null})";
    }
    void aRefusalWithoutAMessage()
    {
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(QString, body);
        QVERIFY(sendAnswered(route, reply(status, body.toStdString())));
        const QList<Snack> shown = takeSnacks();
        QCOMPARE(snackTexts(shown), QStringList{"error: Something went wrong"});
        QCOMPARE(tk::nav().current(), route);
    }

    // A success without a message shows the green bar alone, never the word "null".
    void aSuccessWithoutAMessage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("body");
        QTest::newRow("registration, no message") << RouteHelper::registrationScreen << R"({"success": true})";
        QTest::newRow("registration, null message")
            << RouteHelper::registrationScreen << R"({"success": true, "message": null})";
        QTest::newRow("reset, no message") << RouteHelper::forgotPasswordScreen << R"({"success": true})";
    }
    void aSuccessWithoutAMessage()
    {
        QFETCH(QString, route);
        QFETCH(QString, body);
        QVERIFY(sendAnswered(route, reply(200, body.toStdString())));
        // The bar has no snackBarText label at all, and the recorded text is "success: " with
        // nothing after the colon. Both flows end on the sign-in screen.
        QVERIFY(!tk::nav().currentSnackBar()->findChild<QLabel *>(QStringLiteral("snackBarText")));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: "});
        QCOMPARE(tk::nav().current(), RouteHelper::loginScreen);
    }

    void anEmptyResetAddressShowsItsMessageAndSendsNothing()
    {
        tk::nav().offAll(RouteHelper::loginScreen);
        tk::nav().push(RouteHelper::forgotPasswordScreen);
        QTRY_VERIFY(edit("resetEmailField")->hasFocus());
        // Tab from the empty field lands on the submit button, and Space there submits.
        QTest::keyClick(edit("resetEmailField"), Qt::Key_Tab);
        QTest::keyClick(find<RoundedButton>("resetSubmitButton"), Qt::Key_Space);
        QCOMPARE(errorOf("resetEmailField"), QStringLiteral("Enter email"));
        QVERIFY(world->server.requestsTo("forget-password").empty());
        QVERIFY(takeSnacks().isEmpty());
    }

    void resetOutcomes_data()
    {
        // A status of 0 scripts nothing, so the server's own answer is used; the "accepted" row
        // expects it to be a success with the emailed-link message.
        QTest::addColumn<int>("status"); // 0: the server's own answer
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<QStringList>("stack");
        const QStringList reset{RouteHelper::loginScreen, RouteHelper::forgotPasswordScreen};
        // Accepted: the field is emptied and sign-in is pushed on top, three pages deep. Refused
        // with 200: the field is emptied but the page stays. Failed with 500: the address stays in
        // the field and "Server Error" shows.
        QTest::newRow("accepted") << 0 << "" << "success: We have emailed your password reset link." << ""
                                  << (reset + QStringList{RouteHelper::loginScreen});
        QTest::newRow("refused with 200") << 200 << R"({"success": false, "message": "Too many requests."})"
                                          << "error: Too many requests." << "" << reset;
        QTest::newRow("failed request") << 500 << "" << "error: Server Error" << "staff@norvex.example" << reset;
    }
    void resetOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, shown);
        QFETCH(QString, fieldAfter);
        QFETCH(QStringList, stack);
        if (status)
            world->server.script("forget-password", reply(status, body.toStdString()));
        tk::nav().offAll(RouteHelper::loginScreen);
        tk::nav().push(RouteHelper::forgotPasswordScreen);
        // The screen is taken before submitting, because after a success another page is current
        // while the field is still read from this one.
        auto *screen = qobject_cast<ForgetPasswordScreen *>(tk::nav().currentPage());
        type("resetEmailField", "staff@norvex.example");
        QTest::keyClick(edit("resetEmailField"), Qt::Key_Return); // the "done" key submits nothing
        // Return in the field must not send anything, so the log is checked empty before the real
        // click.
        QVERIFY(world->server.requestsTo("forget-password").empty());
        QTest::mouseClick(find<RoundedButton>("resetSubmitButton"), Qt::LeftButton);
        QTRY_VERIFY(tk::nav().currentSnackBar());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{shown});
        QCOMPARE(screen->emailField()->text(), fieldAfter);
        QCOMPARE(tk::nav().stack(), stack);
        // Reset requests go without the stored session as well.
        QVERIFY(!world->server.requestsTo("forget-password").front().hasHeader("authorization"));
    }

    void theBackArrowWhileTheResetRunsStillShowsItsResult()
    {
        devserver::ScriptedReply slow = reply(200, R"({"success": true, "message": "Link sent."})");
        // The 300 ms delay keeps the reset in flight while the back arrow pops to sign-in at once;
        // the answer arriving afterwards still shows its snack.
        slow.delayMs = 300;
        world->server.script("forget-password", slow);
        tk::nav().offAll(RouteHelper::loginScreen);
        tk::nav().push(RouteHelper::forgotPasswordScreen);
        type("resetEmailField", "staff@norvex.example");
        QTest::mouseClick(find<RoundedButton>("resetSubmitButton"), Qt::LeftButton);
        QTRY_COMPARE(find<QStackedWidget>("resetSubmitControl")->currentWidget()->objectName(),
                     QStringLiteral("resetSubmitBusyButton"));
        QTest::mouseClick(find<QAbstractButton>("backArrow"), Qt::LeftButton);
        QCOMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
        QTRY_VERIFY(tk::nav().currentSnackBar());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"success: Link sent."});
        // Already on the sign-in screen: pushing it again opens nothing.
        QCOMPARE(tk::nav().stack(), QStringList{RouteHelper::loginScreen});
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init before and
// cleanup after every one.
QTEST_MAIN(AccountFormsTest)
#include "test_account_forms.moc"
