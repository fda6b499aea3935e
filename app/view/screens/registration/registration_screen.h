#pragma once
// The sign-up page: the account type tiles, the seven fields, the policy agreement and the
// submit button, over the sign-in backdrop. All its state lives in RegistrationController; the
// back key returns to the sign-in screen leaving the fields as they are, while "Sign In" and
// the back arrow empty them first.

#include "view/components/form.h"
#include "view/components/will_pop_widget.h"

#include "view/components/tap_button.h"

#include <QAbstractButton>
#include <QPointer>

class CircleShapeImage;
class CustomTextField;
class QLabel;
class QPushButton;
class QStackedLayout;
class SubmitButton;
class RegistrationController;
class RoundedButton;

// One account type tile: its icon in a dark circle and its label, in a bordered box that is
// gold while the tile is selected.
class AccountTypeTile : public TapButton {
    Q_OBJECT
public:
    AccountTypeTile(const QString &label, const QString &icon, QWidget *parent = nullptr);
    QString sourceLabel() const { return m_label; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    // The label in the current language.
    void retranslate();

protected:
    void paintEvent(QPaintEvent *) override;

private:

    QString m_label;
    bool m_selected = false;
    CircleShapeImage *m_icon;
    QLabel *m_text;
};

// "Organization" and "Personal" side by side, 10 apart.
class SelectAccountTypeWidget : public QWidget {
    Q_OBJECT
public:
    explicit SelectAccountTypeWidget(RegistrationController *controller, QWidget *parent = nullptr);
    AccountTypeTile *organizationTile() const { return m_organization; }
    AccountTypeTile *personalTile() const { return m_personal; }
    void refresh();

private:
    QPointer<RegistrationController> m_controller;
    AccountTypeTile *m_organization;
    AccountTypeTile *m_personal;
};

// The policy box: 25 by 25, gold with a white tick while ticked.
class AgreeCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit AgreeCheckBox(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {25, 25}; }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The sign-up form and its state's form key.
class AccountForm : public QWidget {
    Q_OBJECT
public:
    explicit AccountForm(RegistrationController *controller, QWidget *parent = nullptr);

    FormKey formKey;

    void refresh();
    // "Sign Up": every field shows its message; when all pass, the controller registers.
    void submit();

    CustomTextField *field(int index) const { return m_fields.value(index); }
    QList<CustomTextField *> fields() const { return m_fields; }
    QWidget *lastFocusable() const;
    QWidget *firstFocusable() const;

private:
    QPointer<RegistrationController> m_controller;
    SelectAccountTypeWidget *m_types;
    QList<CustomTextField *> m_fields;
    AgreeCheckBox *m_agree;
    QLabel *m_agreeText;
    QPushButton *m_policies;
    SubmitButton *m_submit;
    RoundedButton *m_signUp;
};

class RegistrationScreen : public WillPopWidget {
    Q_OBJECT
public:
    explicit RegistrationScreen(QWidget *parent = nullptr);

    AccountForm *accountForm() const { return m_form; }
    // "Sign In" and the back arrow: the fields emptied (but the company name), then the sign-in
    // screen in place of this one.
    void leaveToSignIn();

private:
    void refresh();

    QPointer<RegistrationController> m_controller;
    QStackedLayout *m_stack;
    AccountForm *m_form;
};
