// The form inputs: the eye toggle, focus chaining, validation under the field, the user's
// edits reaching onChanged, the busy button that sends nothing, and the floating button's
// shape whenever its label is given, and the drop-down as a screen reader reads it.

#include "core/theme/app_theme.h"
#include "support/test_support.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_text_field.h"
#include "view/components/form.h"
#include "view/components/rounded_button.h"
#include "view/components/rounded_loading_btn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using Steps = std::function<void(CustomDropDownTextField &)>;

// Trims before testing, so a value of only blanks counts as empty and gets the message; any other
// value yields an empty QString, which the field treats as no error.
QString notEmpty(const QString &v)
{
    return v.trimmed().isEmpty() ? QStringLiteral("Please fill out this field") : QString();
}

// The sign-in form's two fields, in a shown window.
struct SignInForm {
    // The window is the parent of the Form and, through it, of both fields, so the widgets are
    // destroyed with it.
    QWidget window;
    // The Form registers itself with this key; the tests call validate() through the key rather
    // than through the Form.
    FormKey formKey;
    tk::TextController email, password;
    tk::FocusNode emailFocus, passwordFocus;
    CustomTextField *emailField;
    CustomTextField *passwordField;

    // Builds the form inside a layout, shows it and waits for exposure; if the wait fails, QVERIFY
    // records the failure and returns from the constructor early.
    SignInForm()
    {
        auto *form = new Form(&formKey, &window);
        auto *layout = new QVBoxLayout(form);
        // nextFocus chains the email field to the password's focus node, so submitting the email
        // moves the focus on. notEmpty trims the value, unlike the password's own validator.
        emailField = new CustomTextField({.labelText = "Email", .controller = &email, .focusNode = &emailFocus,
                                          .nextFocus = &passwordFocus, .validator = notEmpty,
                                          .textInputType = TextInputType::EmailAddress});
        emailField->setObjectName("emailField");
        // This validator does not trim, so a password of blanks passes. The eye toggle exists only
        // because isShowSuffixIcon is set, and there is no nextFocus, so Done leaves the focus
        // where it is.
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
        // Constructing a layout with the window as parent installs it, which is why
        // window.layout() on the next line is not null.
        new QVBoxLayout(&window);
        window.layout()->addWidget(form);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Looks the error label up by object name, so it returns null if the field created none.
    QLabel *errorOf(CustomTextField *f) { return f->findChild<QLabel *>("fieldError"); }
};

} // namespace

// Needed so a Steps lambda can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Steps)

class InputComponentsTest : public QObject {
    Q_OBJECT
private slots:
    // Each click on the eye flips the echo mode: Password to Normal, then back to Password.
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

    // A field the keyboard reached shows it around its box, also when it already holds text
    // (its label floated) and the caret is all that changes inside it; the border stays as it is.
    void aFieldTheKeyboardReachesShowsItsFocus_data()
    {
        // Each row picks which sign-in field is reached and whether the dark theme is applied.
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("dark");
        QTest::newRow("text, light") << false << false;
        QTest::newRow("password with its eye, light") << true << false;
        QTest::newRow("text, dark") << false << true;
    }
    void aFieldTheKeyboardReachesShowsItsFocus()
    {
        QFETCH(bool, password);
        QFETCH(bool, dark);
        // The theme is applied before the form is built so the widgets take its colours; the scope
        // guard restores the light theme even when a check returns early.
        AppTheme::apply(dark);
        const auto restore = qScopeGuard([] { AppTheme::apply(false); });
        SignInForm f;
        CustomTextField *field = password ? f.passwordField : f.emailField;
        (password ? f.password : f.email).setText(QStringLiteral("Loom@2026"));
        // The window must be the active one, otherwise the keyboard focus change below does not
        // happen.
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // The label has floated out of the text's way.
        QTRY_COMPARE(field->findChild<QVariantAnimation *>()->state(), QAbstractAnimation::Stopped);
        // Outside the editor, where the caret is.
        auto picture = [field] {
            // Grabs the field and paints the line edit's rectangle black, so the caret and the
            // text cannot count as a change; only pixels outside the editor are compared.
            QImage image = field->grab().toImage();
            QPainter p(&image);
            p.fillRect(QRect(field->lineEdit()->mapTo(field, QPoint(0, 0)), field->lineEdit()->size()), Qt::black);
            return image;
        };
        // Taken while the field does not have the focus, as the reference for the comparison.
        const QImage before = picture();
        // The other field: Tab goes forward from email to password, Shift+Tab goes back from
        // password to email.
        QWidget *previous = password ? f.emailField->lineEdit() : f.passwordField->lineEdit();
        previous->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(previous, Qt::Key_Tab, password ? Qt::NoModifier : Qt::ShiftModifier);
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        // testing::markPixels must report at least 12 pixels against the unfocused picture. The
        // failure message prints the count it found.
        QTRY_VERIFY2(testing::markPixels(picture(), before) >= 12,
                     qPrintable(QStringLiteral("%1 px of 3:1").arg(testing::markPixels(picture(), before))));
    }

    void aPasswordWithoutTheEyeStaysHidden()
    {
        // Without isShowSuffixIcon no toggle is created, so nothing can switch the echo mode away
        // from Password.
        CustomTextField field({.labelText = "Confirm Password", .isPassword = true});
        QVERIFY(!field.findChild<QAbstractButton *>("passwordToggle"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
    }

    void submittingMovesTheFocusToTheNextFieldOnly()
    {
        SignInForm f;
        // requestFocus takes effect asynchronously, hence the QTRY wait.
        f.emailFocus.requestFocus();
        QTRY_VERIFY(f.emailFocus.hasFocus());
        QTest::keyClicks(f.emailField->lineEdit(), "admin@norvex.example");
        // Return in the email field triggers its nextFocus.
        QTest::keyClick(f.emailField->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(f.passwordFocus.hasFocus());
        // The password stays empty, so Return only moved the focus and typed nothing into the next
        // field.
        QCOMPARE(f.password.text(), QString()); // nothing else happened
        // The last field has no next focus: submitting it moves the focus nowhere.
        QTest::keyClick(f.passwordField->lineEdit(), Qt::Key_Return);
        // The Done action with no next focus leaves the password field focused.
        QVERIFY(f.passwordFocus.hasFocus());
        QVERIFY(!f.emailFocus.hasFocus());
    }

    void validationShowsTheMessagesUnderTheFields()
    {
        SignInForm f;
        // The same blank input shows the two validators differing: the password passes and the
        // email fails.
        f.password.setText("   "); // a password of blanks passes, an e-mail of blanks does not
        f.email.setText("   ");
        // validate() returns false if any field fails, and it shows only the failing field's
        // message under it.
        QVERIFY(!f.formKey.validate());
        QVERIFY(f.errorOf(f.emailField)->isVisible());
        QCOMPARE(f.errorOf(f.emailField)->text(), QStringLiteral("Please fill out this field"));
        QVERIFY(!f.errorOf(f.passwordField)->isVisible());

        f.email.setText("admin@norvex.example");
        // Once the email is fixed, validate() passes again and clears both the label and
        // errorText().
        QVERIFY(f.formKey.validate());
        QVERIFY(!f.errorOf(f.emailField)->isVisible());
        QCOMPARE(f.emailField->errorText(), QString());
    }

    void aFormKeyWithoutAFormValidatesNothing()
    {
        // Not yet attached to any Form, so validate() returns false.
        FormKey key;
        QVERIFY(!key.validate());
        {
            Form form(&key);
            // A Form with no fields attached passes validation.
            QVERIFY(key.validate()); // an empty form passes
        }
        // Once the Form is destroyed, the key no longer refers to it.
        QVERIFY(!key.currentState());
    }

    void typingReachesTheControllerAndOnChangedButControllerTextsDoNot()
    {
        QStringList changes;
        tk::TextController controller;
        // onChanged records every text the user's edits produce.
        CustomTextField field({.labelText = "Title", .onChanged = [&](const QString &t) { changes << t; },
                               .controller = &controller});
        field.show();
        QTest::keyClicks(field.lineEdit(), "ab");
        QCOMPARE(controller.text(), QStringLiteral("ab"));
        // keyClicks sends one character at a time, so "ab" reaches onChanged twice, as "a" and
        // then "ab".
        QCOMPARE(changes, (QStringList{"a", "ab"}));
        // Text set on the controller reaches the editor but not onChanged, so the count stays at
        // 2.
        controller.setText("cleared by the controller");
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("cleared by the controller"));
        QCOMPARE(changes.size(), 2);
    }

    void multiLineFieldsKeepTheirLines()
    {
        tk::TextController controller;
        // The Multiline input type makes the field use textEdit(), where Return inserts a newline
        // instead of submitting.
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
        // The table is registered as fr_US while the language is set to fr; the checks expect the
        // lookup to find it anyway.
        t.addTable("fr_US", {{"Email", "E-mail"}, {"Sign In", "Se connecter"}});
        t.setLanguage("fr");
        CustomTextField field({.labelText = "Email"});
        QCOMPARE(field.editor()->accessibleName(), QStringLiteral("E-mail"));
        RoundedButton button("Sign In", [] {}, Qt::yellow, Qt::black);
        QCOMPARE(button.text(), QStringLiteral("Se connecter"));
        // The button's text switches back without being rebuilt, so labels follow language changes
        // while they are shown.
        t.clear();
        t.setLanguage("en");
        QCOMPARE(button.text(), QStringLiteral("Sign In"));
    }

    void theBusyButtonSendsNothing()
    {
        // The screens swap the submit button for the busy one while a form is sent.
        int sent = 0;
        QStackedWidget submit;
        // The stacked widget takes ownership of both buttons once they are added.
        auto *button = new RoundedButton("Sign In", [&] { ++sent; }, Qt::yellow, Qt::black);
        auto *busy = new RoundedLoadingBtn;
        submit.addWidget(button);
        submit.addWidget(busy);
        submit.resize(300, 60);
        submit.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(sent, 1);
        submit.setCurrentWidget(busy);
        // The busy button is enabled, yet neither a click nor Space on it calls the submit
        // callback, so sent stays at 1.
        QVERIFY(busy->isEnabled()); // it looks enabled
        QTest::mouseClick(busy, Qt::LeftButton);
        QTest::keyClick(busy, Qt::Key_Space);
        QCOMPARE(sent, 1);
    }

    void theDropDownHandsOverTheChosenValue()
    {
        QVariantList chosen;
        // Items pair a shown label with the value handed to onChanged.
        CustomDropDownTextField field({.hintText = "Select Ticket Type",
                                       .onChanged = [&](const QVariant &v) { chosen << v; },
                                       .items = {{"Hardware", 3}, {"Billing", 7}}});
        // No entry is chosen until the user picks one, so the hint shows as the placeholder. The
        // height is fixed at 50.
        QCOMPARE(field.currentIndex(), -1);
        QCOMPARE(field.placeholderText(), QStringLiteral("Select Ticket Type"));
        QCOMPARE(field.height(), 50);
        field.show();
        // On the closed box, Down moves to the next entry, and each move passes that entry's value
        // to onChanged: 3, then 7.
        QTest::keyClick(&field, Qt::Key_Down); // the first entry
        QTest::keyClick(&field, Qt::Key_Down); // the second
        QCOMPARE(chosen, (QVariantList{3, 7}));
        QCOMPARE(field.value(), QVariant(7));
        // Replacing the items keeps the choice when its value is still offered: 7 stays chosen.
        field.setItems({{"Billing", 7}, {"Network", 9}});
        QCOMPARE(field.value(), QVariant(7)); // still offered, still chosen
    }

    // One height and one margin for every labelled button, whether its label came with it or
    // later (the ticket screens set theirs after construction); round without a label.
    void theFloatingButtonTakesTheShapeOfItsLabel_data()
    {
        // A labelled button is 48 high and a round one 56; setting an empty label later makes the
        // button round again.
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
        // Built without a parent; placeIn puts it on the page.
        auto *fab = new CustomFAB(builtWith, QStringLiteral("add"), [] {});
        fab->placeIn(&page);
        for (const QString &label : laterLabels)
            fab->setLabel(label);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(fab->height(), height);
        // geometry().bottom() is top + height − 1, so the extra −1 gives the gap: with a bottom
        // edge at 383 on a page 400 high, 400 − 383 − 1 = 16.
        QCOMPARE(page.height() - fab->geometry().bottom() - 1, 16);
        QCOMPARE(page.width() - fab->geometry().right() - 1, 16);
        QCOMPARE(fab->size(), fab->sizeHint());
        // After the shown page is resized, the margin is checked again and must still be 16.
        page.resize(500, 300); // it follows the page
        QCOMPARE(page.height() - fab->geometry().bottom() - 1, 16);
    }

    // A screen reader reads a combo box as its label, its role and its name (on the desktop's
    // accessibility bus the name is all it gets of the choice): the question labels the field, the
    // name is what the field shows, and the menu marks the chosen entry selected, however the
    // choice was made or unmade.
    void theDropDownTellsItsQuestionAndItsChoice_data()
    {
        // Empty means the field keeps its default accessible name.
        QTest::addColumn<QString>("label"); // an accessible name the form gave the field
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("choice"); // the value, and the menu's selected entry; "" for none
        // Leaves the field as built, with nothing chosen.
        const Steps none = [](CustomDropDownTextField &) {};
        const Steps downTwice = [](CustomDropDownTextField &f) {
            QTest::keyClick(&f, Qt::Key_Down);
            QTest::keyClick(&f, Qt::Key_Down);
        };
        // Chooses by value; 2 is the value paired with "Travel" in the field's items.
        const Steps travel = [](CustomDropDownTextField &f) { f.setValue(2); };
        QTest::newRow("nothing chosen") << "" << none << "Select Category" << "Select Category" << "";
        QTest::newRow("chosen with the keyboard") << "" << downTwice << "Select Category" << "Travel" << "Travel";
        QTest::newRow("chosen by the form") << "" << travel << "Select Category" << "Travel" << "Travel";
        QTest::newRow("a label of its own") << "Expense category" << travel << "Expense category" << "Travel"
                                            << "Travel";
        QTest::newRow("the choice offered again") << "" << Steps([](CustomDropDownTextField &f) {
            f.setValue(2);
            f.setItems({{"Fuel", 3}, {"Travel", 2}});
        }) << "Select Category" << "Travel" << "Travel";
        // Once the chosen value is gone from the items, nothing is chosen, and the name falls back
        // to the hint.
        QTest::newRow("the choice no longer offered") << "" << Steps([](CustomDropDownTextField &f) {
            f.setValue(2);
            f.setItems({{"Rent", 1}, {"Fuel", 3}});
        }) << "Select Category" << "Select Category" << "";
        // Escape closes the menu without taking the highlighted "Travel", so "Rent" stays chosen.
        QTest::newRow("the menu left with Escape") << "" << Steps([](CustomDropDownTextField &f) {
            f.setValue(1);
            f.showPopup();
            QTest::keyClick(f.view(), Qt::Key_Down); // the highlight passes over "Travel"
            QTest::keyClick(f.view(), Qt::Key_Escape);
        }) << "Select Category" << "Rent" << "Rent";
    }
    void theDropDownTellsItsQuestionAndItsChoice()
    {
        QFETCH(QString, label);
        QFETCH(Steps, steps);
        QFETCH(QString, question);
        QFETCH(QString, name);
        QFETCH(QString, choice);
#ifdef Q_OS_WIN
        // On Windows the expected name is the question instead of the shown choice.
        name = question; // UI Automation hands the value on as well
#endif
        QWidget window;
        // Reparented into the window by the layout, which destroys it with the window.
        auto *field = new CustomDropDownTextField({.hintText = "Select Category", .items = {{"Rent", 1}, {"Travel", 2}}});
        (new QVBoxLayout(&window))->addWidget(field);
        if (!label.isEmpty())
            field->setAccessibleName(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        steps(*field);
        // Every check below runs only after the popup has closed.
        QTRY_VERIFY(!field->view()->isVisible());

        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(node->role(), QAccessible::ComboBox);
        QCOMPARE(node->text(QAccessible::Name), name);
        QCOMPARE(node->text(QAccessible::Value), choice);
        // Exactly one label relation is expected, and its name must be the question.
        const auto labels = node->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QAccessibleInterface *asked = labels.first().first;
        QCOMPARE(asked->text(QAccessible::Name), question);
        QCOMPARE(asked->role(), QAccessible::StaticText);
        // The label is found where it is, and knows what it labels.
        QCOMPARE(node->childCount(), 2);
        QCOMPARE(node->child(1), asked);
        QCOMPARE(node->indexOfChild(asked), 1);
        QCOMPARE(asked->parent(), node);
        const auto labelled = asked->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first, node);

        QAccessibleInterface *menu = node->child(0);
        QCOMPARE(node->indexOfChild(menu), 0);
        QStringList selected;
        // Collects every menu entry marked selected; it must be exactly the choice, or no entry at
        // all.
        for (int i = 0; i < menu->childCount(); ++i)
            if (menu->child(i)->state().selected)
                selected << menu->child(i)->text(QAccessible::Name);
        QCOMPARE(selected, choice.isEmpty() ? QStringList() : QStringList{choice});
    }
};

// QTEST_MAIN creates the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(InputComponentsTest)
#include "test_input_components.moc"
