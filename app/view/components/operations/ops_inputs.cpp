#include "view/components/operations/ops_inputs.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ops {

CustomTextField *textField(const QString &objectName, const QString &label, CustomTextField::Options options)
{
    options.labelText = label;
    options.fillColor = kInputFill;
    options.borderColor = kInputBorder;
    auto *field = new CustomTextField(std::move(options));
    field->setObjectName(objectName);
    return field;
}

CustomDropDownTextField *dropDown(const QString &objectName, const QString &hint,
                                  std::function<void(const QVariant &)> onChanged)
{
    CustomDropDownTextField::Options options;
    options.hintText = hint;
    options.onChanged = std::move(onChanged);
    options.dropDownColor = kMenuFill;
    options.fillColor = kInputFill;
    auto *field = new CustomDropDownTextField(std::move(options));
    field->setObjectName(objectName);
    field->setAccessibleName(hint);
    return field;
}

QLabel *label(const QString &objectName, const QString &text, const QColor &color, int pixelSize, QFont::Weight weight)
{
    auto *l = new QLabel;
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    look::setTextStyle(l, color, pixelSize, weight);
    setLabelText(l, text);
    return l;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

QWidget *hairline()
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("opsHairline"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0x33, 0x33, 0x33));
    line->setPalette(p);
    return line;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace ops

namespace {

// The dialog's content: the calendar over "Cancel" and "OK".
class DatePickerPanel : public QWidget {
public:
    DatePickerPanel(QDate initial, QDate first, QDate last)
    {
        setObjectName(QStringLiteral("datePicker"));
        setProperty("overlayMaxWidth", 360);
        setAutoFillBackground(false);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 12);
        column->setSpacing(10);
        calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("datePickerCalendar"));
        calendar->setDateRange(first, last);
        calendar->setSelectedDate(std::clamp(initial, first, last));
        calendar->setGridVisible(false);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setStyleSheet(QStringLiteral(
            "QCalendarWidget QWidget { background: #1E1E1E; color: white; alternate-background-color: #1E1E1E; }"
            "QCalendarWidget QToolButton { color: #D4AF37; font-weight: bold; padding: 4px; }"
            "QCalendarWidget QAbstractItemView:enabled { color: white; selection-background-color: #D4AF37;"
            " selection-color: black; }"
            "QCalendarWidget QAbstractItemView:disabled { color: #555555; }"));
        column->addWidget(calendar);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        cancel = new QPushButton(tk::tr("Cancel"));
        cancel->setObjectName(QStringLiteral("datePickerCancel"));
        ok = new QPushButton(tk::tr("OK"));
        ok->setObjectName(QStringLiteral("datePickerOk"));
        for (QPushButton *b : {cancel, ok}) {
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setFont(AppTheme::font(14, QFont::Bold));
            b->setStyleSheet(QStringLiteral("QPushButton { color: #D4AF37; padding: 8px 14px; border: none; }"
                                            "QPushButton:focus { background: rgba(212,175,55,40); border-radius: 6px; }"));
            row->addWidget(b);
        }
        column->addLayout(row);
        setFocusProxy(calendar);
    }

    QCalendarWidget *calendar;
    QPushButton *cancel;
    QPushButton *ok;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
        p.setBrush(QColor(0x1E, 0x1E, 0x1E));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QDate initial, QDate first, QDate last)
{
    auto *panel = new DatePickerPanel(initial, first, last);
    const int id = tk::nav().showOverlay(tk::OverlayKind::Dialog, panel);
    QObject::connect(panel->cancel, &QPushButton::clicked, panel, [id] { tk::nav().closeOverlay(id); });
    QObject::connect(panel->ok, &QPushButton::clicked, panel,
                     [id, panel] { tk::nav().closeOverlay(id, panel->calendar->selectedDate()); });
    QObject::connect(panel->calendar, &QCalendarWidget::activated, panel,
                     [id](QDate date) { tk::nav().closeOverlay(id, date); });
    const QVariant result = co_await tk::nav().waitForOverlay(id);
    if (result.typeId() == QMetaType::QDate && result.toDate().isValid())
        co_return result.toDate();
    co_return std::nullopt;
}

OpsDateBox::OpsDateBox(const QString &prefix, const QDate &date, const QDate &first, const QDate &last,
                       QWidget *parent)
    : QAbstractButton(parent), m_prefix(prefix), m_date(date), m_first(first), m_last(last)
{
    setObjectName(QStringLiteral("opsDateBox"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(AppTheme::font(13));
    setAccessibleName(shownText());
    connect(this, &QAbstractButton::clicked, this, [this] { choose(); });
}

void OpsDateBox::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    setAccessibleName(shownText());
    update();
    emit dateChanged(date);
}

QString OpsDateBox::shownText() const
{
    return m_prefix + ops::dateText(m_date);
}

QSize OpsDateBox::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(shownText()) + 60, 50};
}

QCoro::Task<> OpsDateBox::choose()
{
    if (m_choosing)
        co_return;
    m_choosing = true;
    QPointer<OpsDateBox> self(this);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(m_date, m_first, m_last);
    if (!self)
        co_return;
    m_choosing = false;
    if (picked)
        setDate(*picked);
    // Closed with its sheet or its route, the picker gives the keyboard back to no one.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void OpsDateBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void OpsDateBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? ColorResources::gold : ops::kInputBorder, 1));
    p.setBrush(ops::kInputFill);
    p.drawRoundedRect(box, 8, 8);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect text = rect().adjusted(rtl ? 44 : 14, 0, rtl ? -14 : -44, 0);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shownText());
    const QRectF icon(rtl ? 14 : width() - 14 - 22, (height() - 22) / 2.0, 22, 22);
    tk::icons::paint(p, icon, QStringLiteral("calendar_today"), ColorResources::gold);
}
