/*
 * Builds the inputs of the operations forms. Helper functions give text fields, drop-downs and
 * labels the forms' fill, border and plain-text style, and OpsDateBox paints a rounded box holding
 * its prefixed date and a calendar icon. The date box is a button whose click runs the choose()
 * coroutine. That coroutine awaits the date picker, limited to the box's first and last days, and
 * hands any picked date to setDate(). setDate() is the one place that updates the accessible name,
 * repaints and emits dateChanged. m_choosing keeps a second click from opening a second picker
 * while one is still open.
 */
#include "view/components/operations/ops_inputs.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/widgets/icons.h"
#include "view/components/dialog/date_picker_dialog.h"
#include "view/components/look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace ops {

// Label, fill and border overwrite whatever the caller put in those fields of `options`; every
// other option the caller set is kept.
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
    // The hint is also the accessible name, so assistive technology reads the same words the field
    // shows.
    field->setAccessibleName(hint);
    return field;
}

QLabel *label(const QString &objectName, const QString &text, const QColor &color, int pixelSize, QFont::Weight weight)
{
    auto *l = new QLabel;
    l->setObjectName(objectName);
    // Plain text keeps strings holding '<' or '&' from being read as rich text.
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
    // A bare QWidget paints no background without auto-fill, so the palette's Window colour would
    // not show.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0x33, 0x33, 0x33));
    line->setPalette(p);
    return line;
}

QString dateText(const QDate &date)
{
    // Month and day are zero-padded to two digits, so a four-digit year always gives ten
    // characters.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace ops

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
    // Set here and again in setDate(), because the accessible name is the shown text and changes
    // with the date.
    setAccessibleName(shownText());
    // The returned task is not kept; choose() itself guards against a second run and against the
    // box being destroyed while it waits.
    connect(this, &QAbstractButton::clicked, this, [this] { choose(); });
}

void OpsDateBox::setDate(const QDate &date)
{
    // An unchanged date returns early, so dateChanged fires only on a real change, even when the
    // picker hands back the date already shown.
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
    // Text width plus 60 pixels, which covers the 14- and 44-pixel insets paintEvent leaves around
    // the text.
    return {QFontMetrics(font()).horizontalAdvance(shownText()) + 60, 50};
}

QCoro::Task<> OpsDateBox::choose()
{
    // A click while a picker is already open is ignored.
    if (m_choosing)
        co_return;
    m_choosing = true;
    // The box can be deleted while the picker is open; the QPointer is then null and the coroutine
    // ends without touching any member.
    QPointer<OpsDateBox> self(this);
    const std::optional<QDate> picked = co_await CalendarDialog::pick(m_date, m_first, m_last);
    if (!self)
        co_return;
    // Cleared only after the deletion check, since m_choosing belongs to a box that may no longer
    // exist.
    m_choosing = false;
    if (picked)
        setDate(*picked);
    // Closed with its sheet or its route, the picker gives the keyboard back to no one.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void OpsDateBox::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click the box as Space already does through QAbstractButton.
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
    // The half-pixel inset puts the 1-pixel border on whole device pixels instead of blurring it
    // across two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? ColorResources::gold : ops::kInputBorder, 1));
    p.setBrush(ops::kInputFill);
    p.drawRoundedRect(box, 8, 8);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The 44-pixel side is where the icon sits: on the right in left-to-right, on the left in
    // right-to-left. The text gets 14 pixels on the other side.
    const QRect text = rect().adjusted(rtl ? 44 : 14, 0, rtl ? -14 : -44, 0);
    p.setPen(Qt::white);
    p.setFont(font());
    tk::bidi::drawText(p, text, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft), shownText());
    // A 22-pixel icon, 14 pixels from the end and centred vertically; at height 50 its top is (50
    // - 22) / 2 = 14.
    const QRectF icon(rtl ? 14 : width() - 14 - 22, (height() - 22) / 2.0, 22, 22);
    tk::icons::paint(p, icon, QStringLiteral("calendar_today"), ColorResources::gold);
}
