#pragma once
// The sheet that creates a task: a title, a priority, a deadline and the objectives, posted as
// a new deliverable. Its state lives here and is fresh every time the sheet opens; a failure
// leaves the sheet open with its input.

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class ApiClient;
class CustomDropDownTextField;
class CustomTextField;
class GoldButton;
class QAbstractButton;
class QLabel;
namespace tk {
class TextController;
}

class CreateTaskSheet : public QWidget {
    Q_OBJECT
public:
    // `onCreated` runs after a task was created and the sheet closed (the screen's reload).
    explicit CreateTaskSheet(std::function<void()> onCreated, QWidget *parent = nullptr);

    tk::TextController *titleController;
    tk::TextController *objectivesController;
    QDateTime deadline; // the moment of opening plus 7 days, until a date is chosen
    int priorityId = 2;
    bool isSubmitting = false;

    QCoro::Task<> submit();
    QCoro::Task<> pickDeadline();

    // The days the deadline's picker offers: from 30 days before `now` up to 1 January 2035.
    static QDate firstPickableDate(const QDateTime &now);
    static QDate lastPickableDate();

    static constexpr qint64 deadlineOffsetSeconds = 604800;

private:
    void refresh();
    void close();

    std::function<void()> m_onCreated;
    QPointer<ApiClient> m_apiClient;
    CustomTextField *m_title;
    CustomDropDownTextField *m_priority;
    QAbstractButton *m_deadlineBox;
    QLabel *m_deadlineText;
    CustomTextField *m_objectives;
    GoldButton *m_create;
};
