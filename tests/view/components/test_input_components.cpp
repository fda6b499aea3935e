// The form inputs: the eye toggle, focus chaining, validation under the field, the user's
// edits reaching onChanged, the busy button that sends nothing, and the floating button's
// shape whenever its label is given.

#include "tk/text_controller.h"
#include "tk/translations.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_text_field.h"
#include "view/components/form.h"
#include "view/components/rounded_button.h"
#include "view/components/rounded_loading_btn.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

QString notEmpty(const QString &v)
{
    return v.trimmed().isEmpty() ? QStringLiteral("Please fill out this field") : QString();
}

// The sign-in form's two fields, in a shown window.
struct SignInForm {
    QWidget window;
    FormKey formKey;
    tk::TextController email, password;
    tk::FocusNode emailFocus, passwordFocus;
    CustomTextField *emailField;
    CustomTextField *passwordField;

    SignInForm()
    {
        auto *form = new Form(&formKey, &window);
        auto *layout = new QVBoxLayout(form);
        emailField = new CustomTextField({.labelText = "Email", .controller = &email, .focusNode = &emailFocus,
                                          .nextFocus = &passwordFocus, .validator = notEmpty,
                                          .textInputType = TextInputType::EmailAddress});
        emailField->setObjectName("emailField");
        passwordField = new CustomTextField({.labelText = "Password", .controller = &password,
                                             .focusNode = &passwordFocus,
                                             .validator = [](const QString &v) {
                                                 return v.isEmpty() ? QStringLiteral("Please fill out this field") : QString();
                                             },
                                             .isPassword = true, .isShowSuffixIcon = true,
                                             .inputAction = InputAction::Done});
        passwordField->setObjectName("passwordField");
        layout->addWidget(emailField);
        layout->addWidget(passwordField);
        new QVBoxLayout(&window);
        window.layout()->addWidget(form);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QLabel *errorOf(CustomTextField *f) { return f->findChild<QLabel *>("fieldError"); }
};

} // namespace

class InputComponentsTest : public QObject {
    Q_OBJECT
private slots:
    void theEyeShowsAndHidesThePassword()
    {
        SignInForm f;
        QLineEdit *edit = f.passwordField->lineEdit();
        auto *eye = f.passwordField->findChild<QAbstractButton *>("passwordToggle");
        QVERIFY(eye);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QVERIFY(!f.passwordField->isObscured());
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }

    void aPasswordWithoutTheEyeStaysHidden()
    {
        CustomTextField field({.labelText = "Confirm Password", .isPassword = true});
        QVERIFY(!field.findChild<QAbstractButton *>("passwordToggle"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
    }

    void submittingMovesTheFocusToTheNextFieldOnly()
    {
        SignInForm f;
        f.emailFocus.requestFocus();
        QTRY_VERIFY(f.emailFocus.hasFocus());
        QTest::keyClicks(f.emailField->lineEdit(), "admin@norvex.example");
        QTest::keyClick(f.emailField->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(f.passwordFocus.hasFocus());
        QCOMPARE(f.password.text(), QString()); // nothing else happened
        // The last field has no next focus: submitting it moves the focus nowhere.
        QTest::keyClick(f.passwordField->lineEdit(), Qt::Key_Return);
        QVERIFY(f.passwordFocus.hasFocus());
        QVERIFY(!f.emailFocus.hasFocus());
    }

    void validationShowsTheMessagesUnderTheFields()
    {
        SignInForm f;
        f.password.setText("   "); // a password of blanks passes, an e-mail of blanks does not
        f.email.setText("   ");
        QVERIFY(!f.formKey.validate());
        QVERIFY(f.errorOf(f.emailField)->isVisible());
        QCOMPARE(f.errorOf(f.emailField)->text(), QStringLiteral("Please fill out this field"));
        QVERIFY(!f.errorOf(f.passwordField)->isVisible());

        f.email.setText("admin@norvex.example");
        QVERIFY(f.formKey.validate());
        QVERIFY(!f.errorOf(f.emailField)->isVisible());
        QCOMPARE(f.emailField->errorText(), QString());
    }

    void aFormKeyWithoutAFormValidatesNothing()
    {
        FormKey key;
        QVERIFY(!key.validate());
        {
            Form form(&key);
            QVERIFY(key.validate()); // an empty form passes
        }
        QVERIFY(!key.currentState());
    }

    void typingReachesTheControllerAndOnChangedButControllerTextsDoNot()
    {
        QStringList changes;
        tk::TextController controller;
        CustomTextField field({.labelText = "Title", .onChanged = [&](const QString &t) { changes << t; },
                               .controller = &controller});
        field.show();
        QTest::keyClicks(field.lineEdit(), "ab");
        QCOMPARE(controller.text(), QStringLiteral("ab"));
        QCOMPARE(changes, (QStringList{"a", "ab"}));
        controller.setText("cleared by the controller");
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("cleared by the controller"));
        QCOMPARE(changes.size(), 2);
    }

    void multiLineFieldsKeepTheirLines()
    {
        tk::TextController controller;
        CustomTextField field({.labelText = "Description", .controller = &controller,
                               .textInputType = TextInputType::Multiline, .maxLines = 3});
        QVERIFY(field.textEdit());
        field.show();
        QTest::keyClicks(field.textEdit(), "one");
        QTest::keyClick(field.textEdit(), Qt::Key_Return);
        QTest::keyClicks(field.textEdit(), "two");
        QCOMPARE(controller.text(), QStringLiteral("one\ntwo"));
    }

    void labelsAndHintsAreTranslated()
    {
        auto &t = tk::Translations::instance();
        t.addTable("fr_US", {{"Email", "E-mail"}, {"Sign In", "Se connecter"}});
        t.setLanguage("fr");
        CustomTextField field({.labelText = "Email"});
        QCOMPARE(field.editor()->accessibleName(), QStringLiteral("E-mail"));
        RoundedButton button("Sign In", [] {}, Qt::yellow, Qt::black);
        QCOMPARE(button.text(), QStringLiteral("Se connecter"));
        t.clear();
        t.setLanguage("en");
        QCOMPARE(button.text(), QStringLiteral("Sign In"));
    }

    void theBusyButtonSendsNothing()
    {
        // The screens swap the submit button for the busy one while a form is sent.
        int sent = 0;
        QStackedWidget submit;
        auto *button = new RoundedButton("Sign In", [&] { ++sent; }, Qt::yellow, Qt::black);
        auto *busy = new RoundedLoadingBtn;
        submit.addWidget(button);
        submit.addWidget(busy);
        submit.resize(300, 60);
        submit.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(sent, 1);
        submit.setCurrentWidget(busy);
        QVERIFY(busy->isEnabled()); // it looks enabled
        QTest::mouseClick(busy, Qt::LeftButton);
        QTest::keyClick(busy, Qt::Key_Space);
        QCOMPARE(sent, 1);
    }

    void theDropDownHandsOverTheChosenValue()
    {
        QVariantList chosen;
        CustomDropDownTextField field({.hintText = "Select Ticket Type",
                                       .onChanged = [&](const QVariant &v) { chosen << v; },
                                       .items = {{"Hardware", 3}, {"Billing", 7}}});
        QCOMPARE(field.currentIndex(), -1);
        QCOMPARE(field.placeholderText(), QStringLiteral("Select Ticket Type"));
        QCOMPARE(field.height(), 50);
        field.show();
        QTest::keyClick(&field, Qt::Key_Down); // the first entry
        QTest::keyClick(&field, Qt::Key_Down); // the second
        QCOMPARE(chosen, (QVariantList{3, 7}));
        QCOMPARE(field.value(), QVariant(7));
        field.setItems({{"Billing", 7}, {"Network", 9}});
        QCOMPARE(field.value(), QVariant(7)); // still offered, still chosen
    }

    // One height and one margin for every labelled button, whether its label came with it or
    // later (the ticket screens set theirs after construction); round without a label.
    void theFloatingButtonTakesTheShapeOfItsLabel_data()
    {
        QTest::addColumn<QString>("builtWith");
        QTest::addColumn<QStringList>("laterLabels");
        QTest::addColumn<int>("height");
        QTest::newRow("labelled when built") << "Create PO" << QStringList() << 48;
        QTest::newRow("labelled after") << "" << QStringList{"Create New Ticket"} << 48;
        QTest::newRow("relabelled") << "Create PO" << QStringList{"Add Supplier"} << 48;
        QTest::newRow("round") << "" << QStringList() << 56;
        QTest::newRow("label taken away") << "Reply" << QStringList{""} << 56;
    }
    void theFloatingButtonTakesTheShapeOfItsLabel()
    {
        QFETCH(QString, builtWith);
        QFETCH(QStringList, laterLabels);
        QFETCH(int, height);
        QWidget page;
        page.resize(600, 400);
        auto *fab = new CustomFAB(builtWith, QStringLiteral("add"), [] {});
        fab->placeIn(&page);
        for (const QString &label : laterLabels)
            fab->setLabel(label);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(fab->height(), height);
        QCOMPARE(page.height() - fab->geometry().bottom() - 1, 16);
        QCOMPARE(page.width() - fab->geometry().right() - 1, 16);
        QCOMPARE(fab->size(), fab->sizeHint());
        page.resize(500, 300); // it follows the page
        QCOMPARE(page.height() - fab->geometry().bottom() - 1, 16);
    }

    // A screen reader announces what the field asks for, then the entry chosen; the open
    // menu's entries stay reachable under it.
    void theDropDownIsNamedByWhatItAsksAndValuedByItsChoice_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("nothing chosen") << "" << -1 << "Select Category" << "";
        QTest::newRow("an entry chosen") << "" << 1 << "Select Category" << "Travel";
        QTest::newRow("a label of its own") << "Expense category" << 0 << "Expense category" << "Rent";
    }
    void theDropDownIsNamedByWhatItAsksAndValuedByItsChoice()
    {
        QFETCH(QString, label);
        QFETCH(int, chosen);
        QFETCH(QString, name);
        QFETCH(QString, value);
        CustomDropDownTextField field({.hintText = "Select Category", .items = {{"Rent", 1}, {"Travel", 2}}});
        if (!label.isEmpty())
            field.setAccessibleName(label);
        field.setCurrentIndex(chosen);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&field);
        QCOMPARE(node->role(), QAccessible::ComboBox);
        QCOMPARE(node->text(QAccessible::Name), name);
        QCOMPARE(node->text(QAccessible::Value), value);
        QCOMPARE(node->childCount(), 1);
        QAccessibleInterface *menu = node->child(0);
        QStringList entries;
        for (int i = 0; i < menu->childCount(); ++i)
            entries << menu->child(i)->text(QAccessible::Name);
        QCOMPARE(entries, (QStringList{"Rent", "Travel"}));
    }
};

QTEST_MAIN(InputComponentsTest)
#include "test_input_components.moc"
