// Creating an account and asking for a password reset link, against the local workspace
// server: what is sent, what the user is shown, and where the flows lead.

#include "data/controller/forgot_password/forget_password_controller.h"
#include "data/controller/registration/registration_controller.h"
#include "data/data_test_support.h"

#include <QLabel>
#include <QTest>
#include <memory>

using namespace testing;

namespace {
// Pages that register their chain while they are built, as the screens do, so the chain goes
// with its route.
void routes()
{
    tk::RouteTable table;
    for (const char *name : {"/login_screen", "/registration_screen", "/forgot_password_screen"}) {
        const QString route = QString::fromLatin1(name);
        table.insert(route, [route](const QVariant &) {
            // Each builder runs when its route is pushed, so the registration or reset controller
            // chain is registered at the moment its page is built, and a controller can be looked
            // up only after that push. The route is captured by value so each closure compares
            // against its own name.
            if (route == QLatin1String("/registration_screen"))
                registerChainFor<RegistrationController, RegistrationRepo>();
            else if (route == QLatin1String("/forgot_password_screen"))
                registerChainFor<ForgetPasswordController, ForgotPasswordRepo>();
            // A bare label stands in for the page widget, because these tests check the
            // controllers and the navigation stack, not the screen contents.
            return new QLabel(route);
        });
    }
    // This is called from every init, so each test starts with routes whose builders register
    // chains against that test's fresh world.
    tk::nav().setRoutes(table);
}
} // namespace

class RegistrationControllersTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // The login screen is pushed first, so that the registration route has a page beneath it that
    // a later replace or pop can return to.
    RegistrationController *openRegistration()
    {
        tk::nav().push(QStringLiteral("/login_screen"));
        tk::nav().push(QStringLiteral("/registration_screen"));
        return tk::registry().find<RegistrationController>();
    }
    static void fill(RegistrationController *c, const QString &email)
    {
        // The trailing space is deliberate: the request body must keep the company name exactly as
        // typed, without trimming.
        c->companyNameController->setText(QStringLiteral("Faisal Weaving Mills "));
        c->emailController->setText(email);
        // Password and confirmation match here, so any refusal in these tests comes from the
        // agreement check or from the server, not from a mismatch.
        c->passwordController->setText(QStringLiteral("Loom@2026"));
        c->confirmPasswordController->setText(QStringLiteral("Loom@2026"));
    }

private slots:
    void init()
    {
        // Each test gets a new world, so the server's stored users and recorded requests never
        // leak from one test into the next.
        world = std::make_unique<DataWorld>();
        // A stored session must not travel with a public request.
        world->signIn("admin@norvex.example", "Admin@2026");
        // The routes are installed after the sign-in, so pushing a route builds its controller
        // against a world that already holds a session.
        routes();
    }
    // Releasing the world here ends the server and its state before the next init builds a new
    // one.
    void cleanup() { world.reset(); }

    void startValues()
    {
        RegistrationController *c = openRegistration();
        QVERIFY(c->isLoading && !c->agreeTC && !c->isSubmitLoading && c->isOrganization);
        QCOMPARE(c->accountTypeController->text(), QStringLiteral("organization"));
        // Only an empty password is refused; a single space passes, which shows the check is for
        // emptiness and not for blank text.
        QCOMPARE(c->validatePassword(QString()), std::optional<QString>(QStringLiteral("Enter your password")));
        QCOMPARE(c->validatePassword(QStringLiteral(" ")), std::optional<QString>());
    }

    void theBodyCarriesAllSevenFieldsAsTyped()
    {
        RegistrationController *c = openRegistration();
        fill(c, QStringLiteral("accounts@faisalmills.example"));
        c->updateAgreeTC();
        // The guarded pointer turns null once the controller is deleted, which lets the test see
        // that the controller went away with its route.
        QPointer<RegistrationController> alive(c);
        await(c->signUpUser());

        const auto sent = world->server.requestsTo("register");
        QCOMPARE(sent.size(), size_t(1));
        // All seven fields are sent even when unfilled. First name, last name and phone go out as
        // empty strings, and account type keeps its starting value of organization.
        QCOMPARE(sent.front().form, (devserver::Fields{{"company_name", "Faisal Weaving Mills "},
                                                       {"first_name", ""},
                                                       {"last_name", ""},
                                                       {"account_type", "organization"},
                                                       {"email", "accounts@faisalmills.example"},
                                                       {"phone", ""},
                                                       {"password", "Loom@2026"}}));
        // These two checks confirm that the session stored by init is not attached to this public
        // request.
        QVERIFY(!sent.front().hasHeader("authorization"));
        QCOMPARE(sent.front().header("x-tenant-slug"), std::string());

        QCOMPARE(snackTexts(takeSnacks()),
                 QStringList{QStringLiteral("success: Your account has been created. Please sign in.")});
        // The registration route was replaced, its controller going with it.
        QCOMPARE(tk::nav().stack(), (QStringList{QStringLiteral("/login_screen"), QStringLiteral("/login_screen")}));
        // This polls while the event loop runs, because the controller is not required to be gone
        // the moment signUpUser finishes.
        QTRY_VERIFY(!alive);
        bool known = false;
        // The new user is looked up in the server's own data, which shows the account was really
        // stored and not only reported as created.
        for (const auto &u : world->server.data().users)
            known = known || u.email == "accounts@faisalmills.example";
        QVERIFY(known);
    }

    // The status plays no part: the reply's own "success" decides.
    void aRefusalShowsTheServersMessageAndKeepsTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // "" for the server's own answer to a taken address
        QTest::addColumn<QString>("shown");
        // Status 0 leaves the server unscripted, so it gives its own answer; the account signed in
        // by init is taken to use an address the server already knows, which yields its
        // taken-address message.
        QTest::newRow("422, success false") << 0 << "" << "error: The email has already been taken.";
        QTest::newRow("200, success false") << 200 << R"({"success":false,"message":"Registrations are paused."})"
                                            << "error: Registrations are paused.";
        QTest::newRow("not JSON") << 502 << "<html>Bad gateway</html>" << "error: Something went wrong";
        // A success value given as the string "true" still counts as a refusal, so only a real
        // JSON boolean true is accepted.
        QTest::newRow("success as text") << 200 << R"({"success":"true","message":"ok"})"
                                         << "error: Something went wrong";
        QTest::newRow("no message") << 422 << R"({"success":false})" << "error: Something went wrong";
    }
    void aRefusalShowsTheServersMessageAndKeepsTheForm()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, shown);
        // A script is installed only for a nonzero status, so rows with status 0 reach the
        // server's real register handler.
        if (status)
            world->server.script("register", reply(status, body.toStdString()));
        RegistrationController *c = openRegistration();
        fill(c, QStringLiteral("client@norvex.example"));
        c->updateAgreeTC();
        await(c->signUpUser());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{shown});
        // After a refusal the user stays on the form with what they typed intact, and the submit
        // flag is cleared.
        QCOMPARE(tk::nav().current(), QStringLiteral("/registration_screen"));
        QCOMPARE(c->emailController->text(), QStringLiteral("client@norvex.example"));
        QCOMPARE(c->passwordController->text(), QStringLiteral("Loom@2026"));
        QVERIFY(!c->isSubmitLoading);
    }

    void withoutTheAgreementNothingIsSent()
    {
        RegistrationController *c = openRegistration();
        fill(c, QStringLiteral("new@faisalmills.example"));
        // updateAgreeTC was never called, so agreeTC keeps its starting false value and the
        // request is stopped before anything is sent.
        await(c->signUpUser());
        QCOMPARE(snackTexts(takeSnacks()),
                 QStringList{QStringLiteral("error: You must agree with our privacy & policies")});
        QVERIFY(world->server.requestsTo("register").empty());
        QVERIFY(!c->isSubmitLoading);
    }

    void closingKeepsCompanyAndAccountType()
    {
        RegistrationController *c = openRegistration();
        fill(c, QStringLiteral("x@y.example"));
        c->firstNameController->setText(QStringLiteral("Faisal"));
        // This switch to false is why isOrganization is expected to stay false after
        // closeAllController.
        c->changeState(false);
        c->accountTypeController->setText(QStringLiteral("individual"));
        // Email, password, confirmation and first name are cleared, while company name and account
        // type keep their values and isLoading ends up false.
        c->closeAllController();
        QVERIFY(c->emailController->text().isEmpty() && c->passwordController->text().isEmpty() &&
                c->confirmPasswordController->text().isEmpty() && c->firstNameController->text().isEmpty());
        QCOMPARE(c->companyNameController->text(), QStringLiteral("Faisal Weaving Mills "));
        QCOMPARE(c->accountTypeController->text(), QStringLiteral("individual"));
        QVERIFY(!c->isOrganization && !c->isLoading);
    }

    void resetFlow_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status"); // 0: the server's own answer
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("emailAfter");
        QTest::addColumn<bool>("signInPushed");
        QTest::newRow("known address") << "staff@norvex.example" << 0
                                       << "success: We have emailed your password reset link." << "" << true;
        QTest::newRow("unknown address") << "nobody@norvex.example" << 0
                                         << "error: We can't find a user with that email address." << "" << false;
        // Blank input is sent untrimmed and the server rejects it. Unlike the unknown address, the
        // field keeps the three spaces afterwards.
        QTest::newRow("blanks are sent as typed") << "   " << 0 << "error: The email field is required." << "   "
                                                  << false;
        QTest::newRow("server error keeps the address") << "staff@norvex.example" << 500 << "error: Server Error"
                                                        << "staff@norvex.example" << false;
        // The scripted body for this row is "<html>", which cannot be read as a reply, so a 200
        // status still gives the generic error; the field is cleared anyway.
        QTest::newRow("a 200 that does not read") << "staff@norvex.example" << 200 << "error: Something went wrong"
                                                  << "" << false;
    }
    void resetFlow()
    {
        QFETCH(QString, email);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, emailAfter);
        QFETCH(bool, signInPushed);
        if (status)
            world->server.script("forget-password", reply(status, status == 200 ? "<html>" : ""));
        tk::nav().push(QStringLiteral("/forgot_password_screen"));
        auto *c = tk::registry().find<ForgetPasswordController>();
        c->emailController->setText(email);
        QList<bool> submitting;
        // The flag is sampled on every changed signal. Expecting exactly {true, false} means a
        // submit emits two changes, one when it starts and one when it ends.
        connect(c, &tk::Controller::changed, this, [&] { submitting << c->isSubmitLoading; });
        await(c->submitForgetPassword());

        const auto sent = world->server.requestsTo("forget-password");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().form, (devserver::Fields{{"email", email.toStdString()}}));
        QVERIFY(!sent.front().hasHeader("authorization"));
        QCOMPARE(snackTexts(takeSnacks()), QStringList{shown});
        QCOMPARE(c->emailController->text(), emailAfter);
        QCOMPARE(submitting, (QList<bool>{true, false}));
        // A new sign-in screen lies on top of the reset screen.
        QStringList stack{QStringLiteral("/forgot_password_screen")};
        // Only a successful request pushes a sign-in screen. Every failure leaves the reset screen
        // alone on the stack.
        if (signInPushed)
            stack << QStringLiteral("/login_screen");
        QCOMPARE(tk::nav().stack(), stack);
    }

    void anEmptyAddressIsNotSent()
    {
        tk::nav().push(QStringLiteral("/forgot_password_screen"));
        auto *c = tk::registry().find<ForgetPasswordController>();
        // With the field left empty, the controller refuses the request itself, so the server
        // never sees it.
        await(c->submitForgetPassword());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Enter email")});
        QVERIFY(world->server.requestsTo("forget-password").empty());
        QVERIFY(!c->isSubmitLoading);
    }
};

// This macro supplies main for the test. The generated moc file is included below because the
// Q_OBJECT class is declared inside this .cpp file.
QTEST_MAIN(RegistrationControllersTest)
#include "test_registration_controllers.moc"
