#include "view/components/dialog/date_picker_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "view/components/rounded_button.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextCharFormat>
#include <QVBoxLayout>

CalendarDialog::CalendarDialog(QDate initialDate, QDate firstDate, QDate lastDate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setProperty("overlayMaxWidth", 380);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(firstDate, lastDate);
    m_calendar->setSelectedDate(std::clamp(initialDate, firstDate, lastDate));
    m_calendar->setStyleSheet(QStringLiteral(
        "QCalendarWidget QWidget { alternate-background-color: #262626; }"
        "QCalendarWidget QAbstractItemView:enabled { background: #222222; color: white; selection-background-color: "
        "#D4AF37; selection-color: black; }"
        "QCalendarWidget QAbstractItemView:disabled { color: #555555; }"
        "QCalendarWidget QToolButton { color: #D4AF37; background: transparent; font-weight: 600; padding: 4px; }"
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: #1A1A1A; }"));
    QTextCharFormat weekend;
    weekend.setForeground(QColor(0xCC, 0xCC, 0xCC));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    connect(m_calendar, &QCalendarWidget::activated, this, &CalendarDialog::choose);

    auto *cancel = new RoundedButton(QStringLiteral("Cancel"), [this] { tk::nav().closeOverlay(m_overlayId); },
                                     QColor(0x44, 0x44, 0x44), Qt::white, 12, 8, this);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    auto *ok = new RoundedButton(QStringLiteral("OK"), [this] { choose(m_calendar->selectedDate()); },
                                 ColorResources::gold, Qt::black, 12, 8, this);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(m_calendar);
    column->addLayout(buttons);
    setFocusProxy(m_calendar);
}

int CalendarDialog::open()
{
    m_overlayId = tk::nav().showOverlay(tk::OverlayKind::Dialog, this);
    return m_overlayId;
}

void CalendarDialog::choose(QDate date)
{
    if (date.isValid() && date >= m_calendar->minimumDate() && date <= m_calendar->maximumDate())
        tk::nav().closeOverlay(m_overlayId, date);
}

void CalendarDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
    p.setBrush(AppTheme::current().card);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

QCoro::Task<std::optional<QDate>> CalendarDialog::pick(QDate initialDate, QDate firstDate, QDate lastDate)
{
    auto *dialog = new CalendarDialog(initialDate, firstDate, lastDate);
    const QVariant result = co_await tk::nav().waitForOverlay(dialog->open());
    if (result.canConvert<QDate>() && result.toDate().isValid())
        co_return result.toDate();
    co_return std::nullopt;
}
