// The splash, onboarding and sign-in screens, driven the way a person drives them.

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/localization/localization_controller.h"
#include "data/controller/login/login_controller.h"
#include "data/controller/splash/splash_controller.h"
#include "data/repo/login/login_repo.h"
#include "data/repo/splash/splash_repo.h"
#include "data/services/api_client.h"
#include "test_support.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/text_controller.h"
#include "tk/widgets/page_view.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"
#include "view/screens/login/login_screen.h"
#include "view/screens/login/workspace_server_dialog.h"
#include "view/screens/onboard/on_board_intro_screen.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <qcoro/qcorosignal.h>

using testing::await;

namespace {
// Searches everything under the navigator's view, which covers the current page and any dialog
// placed there. It returns null when nothing matches, and callers dereference the result directly.
template <class T>
T *find(const QString &name)
{
    QWidget *root = tk::nav().view();
    return root->findChild<T *>(name);
}

// Opens the route and lets its first frame pass, as the user sees it.
void open(const QString &route)
{
    // offAll replaces the whole stack with this one route. The 1 ms wait lets pending events,
    // including the first paint, run.
    tk::nav().offAll(route);
    QTest::qWait(1);
}

// A credential storage whose writes wait, as the system's does while it asks the person at a
// prompt of its own, until the test answers for them.
class HeldCredentialStore : public tk::CredentialStore {
    Q_OBJECT
public:
    // True from the moment write starts until the answered signal arrives. The test polls it to
    // know the write is being held.
    bool pending = false;
    // Reads answer at once from the in-memory map, with no prompt involved.
    QCoro::Task<std::optional<QString>> read(QString name) override { co_return m_values.value(name); }
    // Each write suspends until answered is emitted, and stores the value only when that signal
    // carries true. The same flag is returned as the result.
    QCoro::Task<bool> write(QString name, QString value) override
    {
        pending = true;
        const bool granted = co_await qCoro(this, &HeldCredentialStore::answered);
        pending = false;
        if (granted)
            m_values.insert(name, value);
        co_return granted;
    }
    // Removal never waits and always reports success.
    QCoro::Task<bool> remove(QString name) override
    {
        m_values.remove(name);
        co_return true;
    }

signals:
    // Emitted by the test to answer the held write, either granting or dismissing it.
    void answered(bool granted);

private:
    QHash<QString, QString> m_values;
};

// The rows of a test that goes by Tab and by Shift+Tab.
void bothWays()
{
    QTest::addColumn<bool>("backward");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// Returns the error text only when the field's error label exists and is visible. A hidden label
// counts as no error, whatever text it still holds.
QString errorOf(CustomTextField *field)
{
    auto *label = field->findChild<QLabel *>(QStringLiteral("fieldError"));
    return label && label->isVisible() ? label->text() : QString();
}
} // namespace

// A fresh World is built before every test and dropped after it, so stored settings, server
// scripts and requests never leak between tests.
class SignInScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    // The screens as the app shows them, in its own style.
    void initTestCase() { AppTheme::apply(false); }
    // The real route table is used, with the dashboard, forgot-password and registration routes
    // replaced by plain labels. Navigation to them can then be checked without building those
    // screens. The view is shown and made the active window because the focus and keyboard checks
    // need an active window. The splash repo is registered lazily, on this world's API.
    void init()
    {
        world = std::make_unique<testing::World>();
        tk::RouteTable routes = RouteHelper().table();
        for (const char *stub : {"/dashboard_screen", "/forgot_password_screen", "/registration_screen"})
            routes.insert(QString::fromLatin1(stub), [](const QVariant &) { return new QLabel; });
        tk::nav().setRoutes(routes);
        tk::nav().view()->resize(1280, 720);
        tk::nav().view()->show();
        QApplication::setActiveWindow(tk::nav().view());
        QVERIFY(QTest::qWaitForWindowActive(tk::nav().view()));
        tk::registry().lazyPut<SplashRepo>([this] { return new SplashRepo(world->api); });
    }
    // The view is hidden before the world goes, so nothing on screen outlives the objects it uses.
    void cleanup()
    {
        tk::nav().view()->hide();
        world.reset();
    }

    // With the onboard key stored as true, the splash must move on to the login route, within 8 s,
    // and must have called "overview" on the way.
    void theSplashRoutesOnAfterItsFirstFrame()
    {
        world->store->setBool(SettingsKeys::onboardKey, true);
        tk::nav().offAll(QStringLiteral("/splash_screen"));
        QVERIFY(tk::registry().isRegistered<SplashController>());
        QTRY_COMPARE_WITH_TIMEOUT(tk::nav().current(), QStringLiteral("/login_screen"), 8000);
        QVERIFY(!world->server.requestsTo("overview").empty());
    }

    // The footer reads "Next" on the first two pages and "Get Started" on the last, whether the
    // page changes by click, animated scroll or jump. The onboard key is written only by the final
    // click, which also replaces the stack with the login route.
    void theFooterFollowsThePage()
    {
        open(QStringLiteral("/onboard_screen"));
        auto *screen = qobject_cast<OnBoardIntroScreen *>(tk::nav().currentPage());
        auto *footer = find<RoundedButton>(QStringLiteral("onboardFooterButton"));
        QCOMPARE(footer->sourceText(), QStringLiteral("Next"));
        QTest::mouseClick(footer, Qt::LeftButton);
        QTRY_COMPARE(screen->currentPage, 1);
        QCOMPARE(footer->sourceText(), QStringLiteral("Next"));
        screen->pagerKey->animateToPage(2); // as a swipe would
        QTRY_COMPARE(footer->sourceText(), QStringLiteral("Get Started"));
        screen->pagerKey->animateToPage(1);
        QTRY_COMPARE(footer->sourceText(), QStringLiteral("Next"));
        screen->pagerKey->jumpToPage(2);
        QTRY_COMPARE(screen->currentPage, 2);
        QVERIFY(!world->store->contains(SettingsKeys::onboardKey));
        QTest::mouseClick(footer, Qt::LeftButton);
        QCOMPARE(world->store->getBool(SettingsKeys::onboardKey), std::optional<bool>(true));
        QCOMPARE(tk::nav().stack(), QStringList{"/login_screen"});
    }

    // The store is opened while its folder exists. The folder is then replaced by a file of the
    // same name, so every later write fails. Finishing the onboarding must still reach the login
    // route.
    void aFailingWriteStillEndsTheOnboarding()
    {
        // A store whose file cannot be written any more.
        tk::SettingsStore broken(world->dir.filePath(QStringLiteral("gone/settings.ini")));
        QVERIFY(broken.isOpen());
        world->api->sharedPreferences = &broken;
        QDir(world->dir.filePath(QStringLiteral("gone"))).removeRecursively();
        QFile blocker(world->dir.filePath(QStringLiteral("gone")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder was
        blocker.close();
        open(QStringLiteral("/onboard_screen"));
        auto *screen = qobject_cast<OnBoardIntroScreen *>(tk::nav().currentPage());
        screen->pagerKey->jumpToPage(2);
        QTest::mouseClick(find<RoundedButton>(QStringLiteral("onboardFooterButton")), Qt::LeftButton);
        QCOMPARE(tk::nav().current(), QStringLiteral("/login_screen"));
        // The store pointer is put back because the broken store is a local object that ends with
        // this test.
        world->api->sharedPreferences = world->store;
    }

    // The email field takes focus on opening. Submitting blanks then fails only the email field,
    // and no login request is sent.
    void validationAndFocus()
    {
        open(QStringLiteral("/login_screen"));
        auto *email = find<CustomTextField>(QStringLiteral("emailField"));
        auto *password = find<CustomTextField>(QStringLiteral("passwordField"));
        QTRY_VERIFY(email->lineEdit()->hasFocus());
        QTest::keyClicks(email->lineEdit(), QStringLiteral("   "));
        QTest::keyClick(email->lineEdit(), Qt::Key_Return);
        QVERIFY(password->lineEdit()->hasFocus()); // Enter moves on
        QTest::keyClicks(password->lineEdit(), QStringLiteral("  "));
        QTest::keyClick(password->lineEdit(), Qt::Key_Return);
        QVERIFY(password->lineEdit()->hasFocus()); // the last field moves nowhere
        QTest::mouseClick(find<RoundedButton>(QStringLiteral("signInButton")), Qt::LeftButton);
        QCOMPARE(errorOf(email), QStringLiteral("Please fill out this field")); // blanks only fail
        QCOMPARE(errorOf(password), QString());                                // blanks pass
        QVERIFY(world->server.requestsTo("login").empty());
    }

    // A 401 reply delayed by 400 ms keeps the sign-in in flight long enough to see the busy button
    // and click it. Exactly one login request must result, the typed values must survive, and the
    // snackbar must carry the server's message.
    void aRefusedSignInKeepsTheFieldsAndTheBusyButtonReturns()
    {
        auto slow = devserver::ScriptedReply{};
        slow.status = 401;
        slow.body = R"({"success": false, "message": "These credentials do not match our records."})";
        slow.delayMs = 400;
        world->server.script("login", slow);
        open(QStringLiteral("/login_screen"));
        auto *controller = tk::registry().find<LoginController>();
        controller->emailController->setText(QStringLiteral("staff@norvex.example"));
        controller->passwordController->setText(QStringLiteral("wrong"));
        auto *control = find<QStackedWidget>(QStringLiteral("signInControl"));
        QTest::mouseClick(find<RoundedButton>(QStringLiteral("signInButton")), Qt::LeftButton);
        QTRY_COMPARE(control->currentWidget()->objectName(), QStringLiteral("signInBusyButton"));
        QTest::mouseClick(control->currentWidget(), Qt::LeftButton); // does nothing
        QTRY_COMPARE(control->currentWidget()->objectName(), QStringLiteral("signInButton"));
        QCOMPARE(world->server.requestsTo("login").size(), size_t(1));
        QCOMPARE(find<CustomTextField>(QStringLiteral("emailField"))->text(), QStringLiteral("staff@norvex.example"));
        QCOMPARE(find<CustomTextField>(QStringLiteral("passwordField"))->text(), QStringLiteral("wrong"));
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(),
                 QStringLiteral("These credentials do not match our records."));
    }

    // The test expects these credentials to be accepted. A successful sign-in with the box ticked
    // replaces the stack with the dashboard and stores the remember-me flag as true.
    void signingInOpensTheHub()
    {
        open(QStringLiteral("/login_screen"));
        auto *email = find<CustomTextField>(QStringLiteral("emailField"));
        auto *password = find<CustomTextField>(QStringLiteral("passwordField"));
        QTest::keyClicks(email->lineEdit(), QStringLiteral("staff@norvex.example"));
        QTest::keyClicks(password->lineEdit(), QStringLiteral("Staff@2026"));
        QTest::mouseClick(find<QCheckBox>(QStringLiteral("rememberMeBox")), Qt::LeftButton);
        QTest::mouseClick(find<RoundedButton>(QStringLiteral("signInButton")), Qt::LeftButton);
        QTRY_COMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(true));
    }

    // Tab and Shift+Tab go through the form as it reads, the password's eye button right after
    // its field.
    void theKeyboardWalksTheFormInReadingOrder_data() { bothWays(); }
    // The expected order starts at the email field and ends at the server line. For the backward
    // rows, the list is reversed and focus starts on the email field, now the list's last entry.
    // One Shift+Tab from there wraps round to the server line, the new first entry. Each further
    // key press records where focus lands.
    void theKeyboardWalksTheFormInReadingOrder()
    {
        QFETCH(bool, backward);
        open(QStringLiteral("/login_screen"));
        auto *email = find<CustomTextField>(QStringLiteral("emailField"));
        auto *password = find<CustomTextField>(QStringLiteral("passwordField"));
        QList<QWidget *> order{email->lineEdit(),
                               password->lineEdit(),
                               password->findChild<QWidget *>(QStringLiteral("passwordToggle")),
                               find<QWidget>(QStringLiteral("rememberMeBox")),
                               find<QWidget>(QStringLiteral("forgotPasswordLink")),
                               find<QWidget>(QStringLiteral("signInButton")),
                               find<QWidget>(QStringLiteral("createAccountLink")),
                               find<QWidget>(QStringLiteral("serverLine"))};
        // Every named widget must exist, or the order comparison would hide a missing one behind a
        // null.
        QVERIFY(!order.contains(nullptr));
        QTRY_VERIFY(email->lineEdit()->hasFocus());
        if (backward) {
            std::reverse(order.begin(), order.end());
            order.last()->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier); // round to the end
        }
        QList<QWidget *> met{QApplication::focusWidget()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
            met << QApplication::focusWidget();
        }
        QCOMPARE(met, order);
    }

    // The server dialog keeps the keyboard: however often Tab or Shift+Tab is pressed, nothing
    // typed reaches the form behind it.
    void theServerDialogKeepsTheKeyboard_data() { bothWays(); }
    // Space on the focused server line opens the dialog, and focus must move inside it. Nine
    // presses of Tab or Shift+Tab must each leave focus in the dialog. Text then typed must not
    // reach the email field behind it.
    void theServerDialogKeepsTheKeyboard()
    {
        QFETCH(bool, backward);
        open(QStringLiteral("/login_screen"));
        auto *email = find<CustomTextField>(QStringLiteral("emailField"));
        QWidget *serverLine = find<QWidget>(QStringLiteral("serverLine"));
        serverLine->setFocus(Qt::TabFocusReason);
        QTest::keyClick(serverLine, Qt::Key_Space);
        auto *dialog = find<WorkspaceServerDialog>(QStringLiteral("workspaceServerDialog"));
        QVERIFY(dialog && tk::nav().isDialogOpen());
        QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(dialog->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("Tab %1 left the dialog").arg(i + 1)));
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("net"));
        QCOMPARE(email->text(), QString());
    }

    // While the system's credential storage holds the sign-in at its own prompt, the screen says
    // so after a short wait, and goes on as before once the prompt is answered or dismissed.
    void aPromptOfTheCredentialStorageIsSaidToWait_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("answered") << true;
        QTest::newRow("dismissed") << false;
    }
    // The held store replaces the credential store for this test only. The scope guard restores
    // the world's store even when a check fails early.
    void aPromptOfTheCredentialStorageIsSaidToWait()
    {
        QFETCH(bool, granted);
        HeldCredentialStore held;
        tk::CredentialStore::setInstance(&held);
        const auto restore = qScopeGuard([this] { tk::CredentialStore::setInstance(world->credentials); });
        open(QStringLiteral("/login_screen"));
        auto *controller = tk::registry().find<LoginController>();
        controller->emailController->setText(QStringLiteral("staff@norvex.example"));
        controller->passwordController->setText(QStringLiteral("Staff@2026"));
        auto *wait = find<QLabel>(QStringLiteral("credentialStorageWait"));
        auto *control = find<QStackedWidget>(QStringLiteral("signInControl"));
        QVERIFY(wait && !wait->isVisible());
        QTest::mouseClick(find<RoundedButton>(QStringLiteral("signInButton")), Qt::LeftButton);
        QTRY_VERIFY(held.pending);
        // The wait label must stay hidden at first and appear only after a delay, within 8 s.
        // Meanwhile the busy button stays shown.
        QVERIFY(!wait->isVisible()); // not at once: most writes end well before the prompt's wait
        QTRY_VERIFY_WITH_TIMEOUT(wait->isVisible(), 8000);
        QCOMPARE(wait->text(), QStringLiteral("Waiting for the system's credential storage…"));
        QCOMPARE(control->currentWidget()->objectName(), QStringLiteral("signInBusyButton"));
        emit held.answered(granted);
        QTRY_VERIFY(!held.pending);
        // A granted write finishes the sign-in and lands on the dashboard. A dismissed one brings
        // the button back, hides the label, stays on the login route and shows the generic failure
        // message.
        if (granted) {
            QTRY_COMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
            return;
        }
        QTRY_COMPARE(control->currentWidget()->objectName(), QStringLiteral("signInButton"));
        QVERIFY(!wait->isVisible());
        QCOMPARE(tk::nav().current(), QStringLiteral("/login_screen"));
        QCOMPARE(tk::nav().currentSnackBar()->property("message").toString(),
                 QStringLiteral("Sign in failed. Please check credentials & server."));
    }

    // The sign-in stores the box as it shows, however it was ticked.
    void theBoxCountsHoweverItIsTicked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("accessible action") << "accessible";
        QTest::newRow("space key") << "key";
        QTest::newRow("state set") << "state";
    }
    // The box is ticked in one of three ways, and the controller's flag must follow the box each
    // time. The third tick leaves it ticked, so the sign-in that follows must store the
    // remember-me flag as true.
    void theBoxCountsHoweverItIsTicked()
    {
        QFETCH(QString, how);
        open(QStringLiteral("/login_screen"));
        auto *box = find<QCheckBox>(QStringLiteral("rememberMeBox"));
        auto tick = [&how, box] {
            if (how == QLatin1String("accessible")) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            } else if (how == QLatin1String("key")) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
            } else {
                box->setChecked(!box->isChecked());
            }
        };
        tick();
        QVERIFY(box->isChecked());
        auto *controller = tk::registry().find<LoginController>();
        QVERIFY(controller->rememberMe);
        tick(); // and back
        QVERIFY(!box->isChecked());
        QVERIFY(!controller->rememberMe);
        tick();
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("emailField"))->lineEdit(), QStringLiteral("staff@norvex.example"));
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("passwordField"))->lineEdit(), QStringLiteral("Staff@2026"));
        QTest::mouseClick(find<RoundedButton>(QStringLiteral("signInButton")), Qt::LeftButton);
        QTRY_COMPARE(tk::nav().stack(), QStringList{"/dashboard_screen"});
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(true));
    }

    // Both the stored setting and a pre-registered controller say true, yet the box must open
    // unticked. The inner put registers the repo first, and the outer put hands back the
    // controller so its flag can be set.
    void theBoxStartsUntickedWhateverWasStored()
    {
        world->store->setBool(SettingsKeys::rememberMe, true);
        tk::registry().put(new LoginController(tk::registry().put(new LoginRepo(world->api))))->rememberMe = true;
        open(QStringLiteral("/login_screen"));
        QVERIFY(!find<QCheckBox>(QStringLiteral("rememberMeBox"))->isChecked());
    }

    // The stored column holds "-" when nothing is stored at all. Only the value "1" hides the
    // registration row.
    void registrationRow_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for none
        QTest::addColumn<bool>("shown");
        QTest::newRow("1 hides it") << "1" << false;
        QTest::newRow("0 shows it") << "0" << true;
        QTest::newRow("empty shows it") << "" << true;
        QTest::newRow("none shows it") << "-" << true;
    }
    void registrationRow()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        if (stored != QLatin1String("-"))
            world->store->setString(SettingsKeys::disableRegistration, stored);
        open(QStringLiteral("/login_screen"));
        QCOMPARE(find<QWidget>(QStringLiteral("registrationRow"))->isVisible(), shown);
        // When the row is shown, its link replaces the sign-in route with the registration route,
        // rather than pushing onto it.
        if (shown) {
            QTest::mouseClick(find<QPushButton>(QStringLiteral("createAccountLink")), Qt::LeftButton);
            QCOMPARE(tk::nav().stack(), QStringList{"/registration_screen"}); // replaces the sign-in route
        }
    }

    // Forgot-password is pushed on top of the sign-in route. Before it goes, the controller's
    // email and password are cleared and its remember-me flag is reset.
    void forgotPasswordClearsTheForm()
    {
        open(QStringLiteral("/login_screen"));
        auto *controller = tk::registry().find<LoginController>();
        controller->emailController->setText(QStringLiteral("a@b.example"));
        controller->passwordController->setText(QStringLiteral("secret"));
        QTest::mouseClick(find<QCheckBox>(QStringLiteral("rememberMeBox")), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("forgotPasswordLink")), Qt::LeftButton);
        QCOMPARE(tk::nav().stack(), (QStringList{"/login_screen", "/forgot_password_screen"}));
        QVERIFY(controller->emailController->text().isEmpty());
        QVERIFY(controller->passwordController->text().isEmpty());
        QVERIFY(!controller->rememberMe);
    }

    // The url is trimmed and its trailing slashes are stripped, and the slug is trimmed. The
    // server line reads "Server: url (slug)", dropping the parentheses when the slug is blank. A
    // blank slug removes the stored key, which the test reads as "-".
    void theServerDialog_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("storedSlug"); // "-" when removed
        QTest::newRow("trimmed, slashes stripped") << "  http://10.1.1.1:8084/// " << " acme " << "Server: http://10.1.1.1:8084 (acme)"
                                                   << "acme";
        QTest::newRow("blank slug removes it") << "https://erp.example" << "   " << "Server: https://erp.example" << "-";
    }
    void theServerDialog()
    {
        QFETCH(QString, url);
        QFETCH(QString, slug);
        QFETCH(QString, line);
        QFETCH(QString, storedSlug);
        // The stored slug "demo" must reach both the server label and the dialog's slug field
        // before any edit is made.
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        open(QStringLiteral("/login_screen"));
        QTRY_VERIFY(find<QLabel>(QStringLiteral("serverLabel"))->text().contains(QLatin1String("(demo)")));
        QTest::mouseClick(find<QWidget>(QStringLiteral("serverLine")), Qt::LeftButton);
        auto *dialog = find<WorkspaceServerDialog>(QStringLiteral("workspaceServerDialog"));
        QVERIFY(dialog && tk::nav().isDialogOpen());
        QCOMPARE(dialog->slugField()->text(), QStringLiteral("demo")); // starts from the controller's values
        dialog->urlField()->controller()->setText(url);
        dialog->slugField()->controller()->setText(slug);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("serverSaveButton")), Qt::LeftButton);
        QTRY_VERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(find<QLabel>(QStringLiteral("serverLabel"))->text(), line);
        QCOMPARE(world->store->getString(SettingsKeys::tenantSlug).value_or(QStringLiteral("-")), storedSlug);
    }

    // The presets only fill the dialog's fields: the local preset sets its url and clears the
    // slug, and neither preset changes the active domain url. Saving a blank url keeps the dialog
    // open, and cancelling closes it with the domain url unchanged.
    void presetsOnlyFillTheFieldsAndAnEmptyUrlSavesNothing()
    {
        open(QStringLiteral("/login_screen"));
        const QString before = UrlContainer::domainUrl;
        auto *screen = qobject_cast<LoginScreen *>(tk::nav().currentPage());
        screen->_showWorkspaceServerDialog();
        auto *dialog = find<WorkspaceServerDialog>(QStringLiteral("workspaceServerDialog"));
        dialog->slugField()->controller()->setText(QStringLiteral("acme"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("localDevPreset")), Qt::LeftButton);
        QCOMPARE(dialog->urlField()->text(), QStringLiteral("http://127.0.0.1:8084"));
        QCOMPARE(dialog->slugField()->text(), QString());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("productionPreset")), Qt::LeftButton);
        QCOMPARE(dialog->urlField()->text(), UrlContainer::productionUrl());
        QCOMPARE(UrlContainer::domainUrl, before);
        dialog->urlField()->controller()->setText(QStringLiteral("   "));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("serverSaveButton")), Qt::LeftButton);
        // Pending events are processed so that any close the save triggered would already have
        // happened before the dialog is checked as still open.
        QCoreApplication::processEvents();
        QVERIFY(tk::nav().isDialogOpen());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("serverCancelButton")), Qt::LeftButton);
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(UrlContainer::domainUrl, before);
    }

    // Escape in a field of the sign-in screen opens the exit dialog instead of leaving the route.
    void theBackKeyAsksToExit()
    {
        open(QStringLiteral("/login_screen"));
        QTest::keyClick(find<CustomTextField>(QStringLiteral("emailField"))->lineEdit(), Qt::Key_Escape);
        QVERIFY(tk::nav().isDialogOpen());
        QVERIFY(find<QWidget>(QStringLiteral("exitDialog")));
        QCOMPARE(tk::nav().current(), QStringLiteral("/login_screen"));
    }
};

QTEST_MAIN(SignInScreensTest)
#include "test_sign_in_screens.moc"
