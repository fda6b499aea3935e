#pragma once
// The submit control of a form: the gold RoundedButton, and while the form is being sent the
// RoundedLoadingBtn in its place (which takes no presses), at the same height.
//
//   auto *submit = new SubmitButton(QStringLiteral("Submit"), [this] { send(); });
//   submit->setBusy(controller->isSubmitLoading);

#include <QStackedWidget>
#include <functional>

class RoundedButton;
class RoundedLoadingBtn;

class SubmitButton : public QStackedWidget {
    Q_OBJECT
public:
    // `label` is translated by the button; gold with black text, as the forms show it.
    SubmitButton(const QString &label, std::function<void()> press, QWidget *parent = nullptr);

    // Names the control `prefix` + "Control", its button `prefix` + "Button" and the busy one
    // `prefix` + "BusyButton", so tests and the accessibility tree tell forms apart.
    void setNames(const QString &prefix);
    void setBusy(bool busy);
    bool isBusy() const { return currentIndex() == 1; }
    RoundedButton *button() const { return m_button; }
    RoundedLoadingBtn *busyButton() const { return m_busy; }

private:
    RoundedButton *m_button;
    RoundedLoadingBtn *m_busy;
};
