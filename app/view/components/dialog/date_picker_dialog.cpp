/*
 * A month calendar shown as a navigator dialog overlay. The constructor sets up the calendar's
 * range, look and weekend colour and places Cancel and OK beneath it. open() stores the overlay id
 * that every closing path needs. choose() closes the overlay with the date as its result only when
 * that date lies inside the calendar's range. pick() creates the dialog, awaits the overlay's
 * result and turns anything that is not a valid QDate into nullopt.
 */
#include "view/components/dialog/date_picker_dialog.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

CalendarDialog::CalendarDialog(QDate initialDate, QDate firstDate, QDate lastDate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setProperty("overlayMaxWidth", 380);
    // English in every language, month and day names included, as the toolkit's own controls.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setLocale(english);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(firstDate, lastDate);
    // std::clamp requires firstDate not to be after lastDate. An initial date outside the range
    // opens on the nearer bound, so a date after lastDate opens on lastDate.
    m_calendar->setSelectedDate(std::clamp(initialDate, firstDate, lastDate));
    AppStyle::setLook(m_calendar, {.bar = QColor(0x1A, 0x1A, 0x1A),
                                   .days = QColor(0x22, 0x22, 0x22),
                                   .header = QColor(0x26, 0x26, 0x26),
                                   .text = Qt::white,
                                   .otherMonth = QColor(0x55, 0x55, 0x55),
                                   .chosen = ColorResources::gold,
                                   .chosenText = Qt::black,
                                   .buttonPadding = QMargins(4, 4, 4, 4)});
    // Saturday and Sunday are drawn in a lighter grey than the white of weekdays.
    QTextCharFormat weekend;
    weekend.setForeground(QColor(0xCC, 0xCC, 0xCC));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // activated fires on Enter or a double-click on a day, so either one finishes the dialog the
    // same way OK does.
    connect(m_calendar, &QCalendarWidget::activated, this, &CalendarDialog::choose);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    // Makes a flat gold button and appends it after the stretch, so both buttons sit at the right.
    // It returns the button so the caller can connect it.
    auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(AppTheme::font(14, QFont::Bold));
        AppStyle::setLook(b, {.text = ColorResources::gold,
                              .box = {.padding = QMargins(14, 8, 14, 8)},
                              .focusFill = QColor(212, 175, 55, 40),
                              .focusRadius = 6});
        buttons->addWidget(b);
        return b;
    };
    connect(button("datePickerCancel", QStringLiteral("Cancel")), &QPushButton::clicked, this,
            [this] { tk::nav().closeOverlay(m_overlayId); });
    connect(button("datePickerOk", QStringLiteral("OK")), &QPushButton::clicked, this,
            [this] { choose(m_calendar->selectedDate()); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);
    column->addWidget(m_calendar);
    column->addLayout(buttons);
    // Focus given to the dialog goes to the calendar, so arrow keys and Enter work at once.
    setFocusProxy(m_calendar);
    // The calendar's own size hint gives its seven rows (the day names, six weeks) less height
    // than they take, so the view scrolled its last week out of sight: the calendar asks for
    // its navigation bar and the seven rows at their least height, with the line between rows.
    auto *days = m_calendar->findChild<QTableView *>();
    auto *bar = m_calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    // Both children are looked up by Qt's internal type and object name; if either is missing, the
    // calendar keeps its default minimum. For example, a bar of 30 with rows of 24, a 1 px line
    // between rows and a 1 px frame gives 30 + 7 × 25 + 2 = 207.
    if (days && bar)
        m_calendar->setMinimumHeight(bar->sizeHint().height() + 7 * (days->verticalHeader()->minimumSectionSize() + 1) +
                                     2 * days->frameWidth());
}

int CalendarDialog::open()
{
    m_overlayId = tk::nav().showOverlay(tk::OverlayKind::Dialog, this);
    return m_overlayId;
}

void CalendarDialog::choose(QDate date)
{
    // A date that is invalid or outside the range leaves the dialog open, so any date it closes
    // with lies within the bounds.
    if (date.isValid() && date >= m_calendar->minimumDate() && date <= m_calendar->maximumDate())
        tk::nav().closeOverlay(m_overlayId, date);
}

void CalendarDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
    p.setBrush(AppTheme::current().card);
    // The half-pixel inset puts the 1 px outline on whole pixels instead of splitting it across
    // two.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QCoro::Task<std::optional<QDate>> CalendarDialog::pick(QDate initialDate, QDate firstDate, QDate lastDate)
{
    auto *dialog = new CalendarDialog(initialDate, firstDate, lastDate);
    const QVariant result = co_await tk::nav().waitForOverlay(dialog->open());
    // Any closing that carries no valid date, such as Cancel, Escape or a tap outside, becomes
    // nullopt.
    if (result.typeId() == QMetaType::QDate && result.toDate().isValid())
        co_return result.toDate();
    co_return std::nullopt;
}
