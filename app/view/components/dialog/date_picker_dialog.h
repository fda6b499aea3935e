#pragma once
// The date picker of every screen: a month calendar in a dialog, opened on a date (kept within
// the range), that offers only the days from `firstDate` to `lastDate` (both included); each
// caller gives the bounds of its own form. A chosen day (a click, Enter, or "OK") closes it with
// that date; "Cancel", Escape, a tap outside, or its route going close it with none.
//
//   const std::optional<QDate> date = co_await CalendarDialog::pick(current, first, last);
//
// Like the toolkit's other standard controls it speaks English in every language: its two
// buttons are not translated.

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
