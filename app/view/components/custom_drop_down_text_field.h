#pragma once
// The drop-down field of the forms: 50 high, the hint (shown as written) until a choice is
// made, the choice's value handed to onChanged. Borders: grey, gold when focused, red with an
// error (grey again while focused with one). Assistive technology meets a combo box named by
// what it shows (the choice, else the hint) and labelled by its question: its accessible name
// when one is set, else its hint.

#include "view/components/form.h"

#include <QColor>
#include <QComboBox>
#include <QVariant>
#include <functional>

struct DropDownItem {
    QString text;   // shown as given (callers translate)
    QVariant value;
};

class CustomDropDownTextField : public QComboBox, public FormField {
    Q_OBJECT
public:
    struct Options {
        QString hintText = {};
        std::function<void(const QVariant &value)> onChanged = {};
        QList<DropDownItem> items = {};
        QColor dropDownColor = {}; // the open menu; invalid: the theme's card colour
        QColor fillColor = {};     // the box; invalid: the theme's card colour
        // Optional: answers "" when the chosen value passes.
        std::function<QString(const QVariant &value)> validator = {};
    };

    explicit CustomDropDownTextField(Options options, QWidget *parent = nullptr);

    // Replaces the entries; the choice is kept when its value is still offered.
    void setItems(const QList<DropDownItem> &items);
    QVariant value() const { return currentData(); }
    void setValue(const QVariant &value);

    void showPopup() override;
    void hidePopup() override;

    bool validate() override;
    void resetValidation() override;
    QString errorText() const override { return m_error; }

protected:
    void paintEvent(QPaintEvent *) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void restyle();
    void markChoice();

    Options m_options;
    QString m_error;
};
