#pragma once
// Form validation: a Form holds fields (CustomTextField, CustomDropDownTextField); validate()
// runs every field's validator, shows each message under its field and says whether all passed.
// A screen state keeps a FormKey, which reaches its form without holding the widget.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// Answers "" (or a null text) when the value passes, else the message to show.
using Validator = std::function<QString(const QString &value)>;

class FormField {
public:
    virtual ~FormField() = default;
    // Runs the validator and shows its message; true when the field passes.
    virtual bool validate() = 0;
    // Hides the message.
    virtual void resetValidation() = 0;
    virtual QString errorText() const = 0;
};

class Form;

class FormKey {
public:
    Form *currentState() const { return m_form; }
    // false when no form holds the key.
    bool validate() const;
    void reset() const;

private:
    friend class Form;
    QPointer<Form> m_form;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(FormKey *key = nullptr, QWidget *parent = nullptr);

    // Validates every field inside the form (all of them, so every message shows at once).
    bool validate();
    void reset();
    QList<FormField *> fields() const;
};
