#pragma once
// A form's submit button and its busy twin in one place: the RoundedButton (gold, black label)
// while idle, the RoundedLoadingBtn while the form is being sent. The focus stays on the
// control as it turns busy and back.

#include <QStackedWidget>
#include <functional>

class RoundedButton;

class SubmitControl : public QStackedWidget {
    Q_OBJECT
public:
    // `name` names the control; its button is `name` + "Button", the busy one `name` + "BusyButton".
    SubmitControl(const QString &name, const QString &text, std::function<void()> press, QWidget *parent = nullptr);

    RoundedButton *button() const { return m_button; }
    QWidget *busyButton() const { return m_busy; }
    void setBusy(bool busy);
    bool isBusy() const { return currentIndex() == 1; }

private:
    RoundedButton *m_button;
    QWidget *m_busy;
};
