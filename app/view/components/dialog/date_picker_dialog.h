#pragma once
// The date picker: a month calendar in a dialog, opened on a date, that offers only the days
// from `firstDate` to `lastDate` (both included). A chosen day (a click, Enter, or "OK")
// closes it with that date; "Cancel", Escape or a tap outside close it with none.
//
//   const std::optional<QDate> date = co_await CalendarDialog::pick(current, first, last);

#include <QDate>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QCalendarWidget;

class CalendarDialog : public QWidget {
    Q_OBJECT
public:
    CalendarDialog(QDate initialDate, QDate firstDate, QDate lastDate, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    // Shows the dialog and returns its overlay id.
    int open();

    static QCoro::Task<std::optional<QDate>> pick(QDate initialDate, QDate firstDate, QDate lastDate);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void choose(QDate date);

    QCalendarWidget *m_calendar;
    int m_overlayId = 0;
};
