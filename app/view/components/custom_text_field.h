#pragma once
// The labelled text field of the forms: bound to the screen's TextController and FocusNode,
// an optional eye button for passwords, focus chaining to `nextFocus` on submit (Enter), and
// the validator's message under the field when its Form is validated.
//
//   auto *email = new CustomTextField({.labelText = "Email", .controller = c->emailController,
//                                      .focusNode = c->emailFocusNode, .nextFocus = c->passwordFocusNode,
//                                      .validator = notEmpty, .textInputType = TextInputType::EmailAddress});
//
// Labels and hints are translated here; validator messages are shown as the validator gives
// them. A multi-line field (maxLines > 1) takes Enter as a line break, as its keyboard would.

#include "tk/bidi.h"
#include "view/components/form.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVariantAnimation;
namespace tk {
class TextController;
class FocusNode;
class IconButton;
} // namespace tk

enum class TextInputType { Text, Multiline, EmailAddress, Number, Phone };
enum class InputAction { Next, Done };

class CustomTextField : public QWidget, public FormField {
    Q_OBJECT
public:
    struct Options {
        QString labelText = {};
        QString hintText = {}; // "" when absent
        std::function<void(const QString &)> onChanged = {};
        tk::TextController *controller = nullptr; // the field makes its own when none is given
        tk::FocusNode *focusNode = nullptr;       // likewise
        tk::FocusNode *nextFocus = nullptr;
        Validator validator = {};
        TextInputType textInputType = TextInputType::Text;
        bool isPassword = false;
        bool isShowSuffixIcon = false;
        InputAction inputAction = InputAction::Next;
        int maxLines = 1;
        QColor fillColor = {};   // invalid: the theme's card colour
        QColor borderColor = {}; // invalid: the theme's hint colour, 0.5 thick
    };

    explicit CustomTextField(Options options, QWidget *parent = nullptr);

    QString text() const;
    tk::TextController *controller() const { return m_controller; }
    tk::FocusNode *focusNode() const { return m_focusNode; }
    // The editing widget: a QLineEdit for one line, a QPlainTextEdit for more.
    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_line; }
    // Places the field in a screen's Tab order after `previous`: its editor, then at once its
    // eye button when it has one. Gives the last of them, which the next control follows.
    QWidget *setTabOrderAfter(QWidget *previous);
    QPlainTextEdit *textEdit() const { return m_multi; }
    // Whether the text is hidden (a password field with its obscure flag set).
    bool isObscured() const;
    // The label as it reads (without the marks that set a server's text in it apart).
    QString labelText() const { return tk::bidi::plain(m_options.labelText); }
    void setLabelText(const QString &label);
    void setHintText(const QString &hint);

    bool validate() override;
    void resetValidation() override;
    QString errorText() const override { return m_error; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // Flips the obscure flag and refreshes the field.
    void _toggle();

private:
    void refresh();
    void refreshEcho();
    void updateFloat(bool animated);
    void submit();

    Options m_options;
    tk::TextController *m_controller;
    tk::FocusNode *m_focusNode;
    bool _obscure = true;
    bool m_syncing = false;
    QString m_error;
    QWidget *m_frame;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    tk::IconButton *m_eye = nullptr;
    QLabel *m_errorLabel;
    QVariantAnimation *m_float;
};
