/*
 * Implements the painted controls of the task views: a gold button that swaps its label for a dots
 * spinner while busy, status and priority chips tinted from a given colour, checkable filter
 * pills, and a search field around a line edit. Each control draws antialiased rounded rectangles
 * in its paintEvent. Hover and press add a translucent overlay, and a focus ring is drawn when
 * tk::showsFocusRing allows it. Labels go through tk::bidi::drawText. Size hints are the text's
 * width plus fixed padding, and any setter that changes that width calls updateGeometry so layouts
 * read the hint again. The search field follows a tk::TextController and repaints its border when
 * the line edit gains or loses focus.
 */
#include "view/screens/task/task_widgets.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/spinners.h"
#include "view/components/look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

// Used by the button fill, the checked pills, and the search icon and focused border.
const QColor kGold = ColorResources::gold;

} // namespace

// --- GoldButton ------------------------------------------------------------------------------

GoldButton::GoldButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(13, QFont::Bold));
    setText(text);
    // A child spinner, hidden until setBusy(true); resizeEvent keeps it centred at its own size
    // hint.
    m_spinner = new tk::DotsSpinner(Qt::black, 22, 1400, this);
    m_spinner->hide();
}

void GoldButton::setBusy(bool busy)
{
    // Returns early on an unchanged state, so repeated calls neither reset the attribute nor
    // repaint.
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Presses are ignored while busy; the button keeps its place in the focus chain.
    setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    m_spinner->setVisible(busy);
    update();
}

QSize GoldButton::sizeHint() const
{
    // The width is the label's advance plus 36 px of padding, and the height is m_height (36
    // unless setMinimumHeightHint changed it). A 64 px label gives 100×36.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 36, m_height};
}

void GoldButton::resizeEvent(QResizeEvent *)
{
    // Centres the spinner. On a 100×36 button, a 40×12 hint would place it at (30, 12).
    const QSize s = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void GoldButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill, the hover overlay and the focus ring all use this 1 px inset box.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawRoundedRect(box, 10, 10);
    // Black overlay at alpha 40 while pressed and 18 while hovered. It is not drawn while busy,
    // because presses are ignored then.
    if (!m_busy && (isDown() || underMouse())) {
        p.setBrush(QColor(0, 0, 0, isDown() ? 40 : 18));
        p.drawRoundedRect(box, 10, 10);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box, 10, kGold);
    // While busy, the spinner stands in for the label, so only the fill and the focus ring are
    // painted.
    if (m_busy)
        return;
    p.setPen(Qt::black);
    p.setFont(font());
    tk::bidi::drawText(p, box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

// --- StatusChip ------------------------------------------------------------------------------

StatusChip::StatusChip(int statusId, const QString &title, const QColor &color, QWidget *parent)
    : QAbstractButton(parent), m_id(statusId), m_color(color)
{
    // The name carries the id, for example "statusChip:3", so a given chip can be found by name.
    setObjectName(QStringLiteral("statusChip:%1").arg(statusId));
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(12, QFont::Bold));
    // describe is rerun through AppTheme::follow, so the translated description is set again when
    // the theme notifies.
    AppTheme::follow(this, [this] { describe(); });
}

void StatusChip::setSelectedChip(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    describe();
    // The size hint adds 18 px for the check mark when selected, so the layout must read it again.
    updateGeometry();
    update();
}

void StatusChip::describe()
{
    // A plain button (a press is a request, not a toggle), so the current one says so.
    setAccessibleDescription(m_selected ? tk::tr("Current status") : QString());
}

QSize StatusChip::sizeHint() const
{
    // A 50 px title gives 78×32 unselected and 96×32 selected, which leaves room for the 14 px
    // mark and a 4 px gap.
    const int check = m_selected ? 18 : 0;
    return {QFontMetrics(font()).horizontalAdvance(text()) + 28 + check, 32};
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 1.5 : 1.0;
    // The inset is half the pen width plus 2 px, so the stroke stays inside the widget and 2 px
    // remain for the focus ring. Selected, that is 0.75 + 2 = 2.75 px on each side.
    const QRectF box = QRectF(rect()).adjusted(border / 2 + 2, border / 2 + 2, -border / 2 - 2, -border / 2 - 2);
    // A radius of half the height makes round ends.
    const qreal r = box.height() / 2;
    // A readable variant of the chip colour against the theme's card, used for the border and the
    // unselected title.
    const QColor ink = look::readableOn(m_color, AppTheme::current().card);
    p.setPen(QPen(ink, border));
    p.setBrush(m_selected ? m_color : look::withAlpha(m_color, 0.15));
    p.drawRoundedRect(box, r, r);
    if (!m_selected && (isDown() || underMouse())) {
        p.setPen(Qt::NoPen);
        p.setBrush(look::withAlpha(m_color, 0.12));
        p.drawRoundedRect(box, r, r);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box.adjusted(-2, -2, 2, 2), r + 2);
    const QColor text = m_selected ? QColor(Qt::white) : ink;
    QRectF label = box.adjusted(12, 0, -12, 0);
    if (m_selected) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The mark sits at the label's leading edge: the left end, or the right end in
        // right-to-left layouts, vertically centred.
        const QRectF mark(rtl ? label.right() - 14 : label.left(), box.center().y() - 7, 14, 14);
        tk::icons::paint(p, mark, QStringLiteral("check"), text);
        // The label gives up 18 px on the mark's side, the same amount sizeHint added.
        label = rtl ? label.adjusted(0, 0, -18, 0) : label.adjusted(18, 0, 0, 0);
    }
    p.setPen(text);
    p.setFont(font());
    tk::bidi::drawText(p, label, Qt::AlignCenter | Qt::TextSingleLine, this->text());
}

// --- PriorityChip ----------------------------------------------------------------------------

PriorityChip::PriorityChip(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("priorityChip"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // These margins hold the text clear of the painted border, and the fixed size policy keeps the
    // chip at its hint.
    setContentsMargins(10, 3, 10, 3);
    setFont(AppTheme::font(11, QFont::Bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PriorityChip::setChip(const QString &title, const QColor &color)
{
    m_color = color;
    setText(title);
    // The text colour is made readable against the card, the same colour the border uses.
    look::setTextColor(this, look::readableOn(color, AppTheme::current().card));
    update();
}

void PriorityChip::paintEvent(QPaintEvent *event)
{
    {
        // Scoped so this painter ends before QLabel::paintEvent opens its own, because a widget
        // takes one active painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(look::readableOn(m_color, AppTheme::current().card), 1));
        p.setBrush(look::withAlpha(m_color, 0.15));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    QLabel::paintEvent(event);
}

// --- FilterPill ------------------------------------------------------------------------------

FilterPill::FilterPill(const QString &statusId, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_id(statusId)
{
    setObjectName(QStringLiteral("filterPill:%1").arg(statusId));
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Checking changes fill, border, text colour and weight, so the pill is repainted and the
    // layout told.
    connect(this, &QAbstractButton::toggled, this, [this] {
        updateGeometry();
        update();
    });
}

QSize FilterPill::sizeHint() const
{
    // Measured in bold, so choosing a pill does not move its neighbours.
    return {QFontMetrics(AppTheme::font(12, QFont::Bold)).horizontalAdvance(text()) + 32, 34};
}

void FilterPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // 2.5 px puts the 1 px border on a pixel centre and leaves 2 px for the focus ring.
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    const qreal r = box.height() / 2;
    const bool on = isChecked();
    p.setPen(QPen(on ? kGold : QColor(0x44, 0x44, 0x44), 1));
    p.setBrush(on ? kGold : QColor(0x1C, 0x1C, 0x1C));
    p.drawRoundedRect(box, r, r);
    if (!on && (isDown() || underMouse())) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 14));
        p.drawRoundedRect(box, r, r);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box.adjusted(-2, -2, 2, 2), r + 2);
    p.setPen(on ? QColor(Qt::black) : QColor(Qt::white));
    p.setFont(AppTheme::font(12, on ? QFont::Bold : QFont::Normal));
    tk::bidi::drawText(p, box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

// --- TaskSearchField -------------------------------------------------------------------------

TaskSearchField::TaskSearchField(tk::TextController *controller, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskSearchField"));
    setFixedHeight(40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tk::bidi::alongRow(this, 12, 0, 6, 0));
    row->setSpacing(8);
    auto *icon = new tk::IconLabel(QStringLiteral("search"), kGold, 18, this);
    row->addWidget(icon);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("taskSearchBox"));
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(hint);
    m_field->setFrame(false);
    // The widget draws its own border in paintEvent, so the platform focus rectangle is turned
    // off.
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont fieldFont;
    fieldFont.setPixelSize(13);
    m_field->setFont(fieldFont);
    look::setInputTextColor(m_field, Qt::white);
    row->addWidget(m_field, 1);
    m_clear = new tk::IconButton(QStringLiteral("close"), QColor(0x9E, 0x9E, 0x9E), 16, this);
    m_clear->setObjectName(QStringLiteral("taskSearchClear"));
    m_clear->setExtent(28);
    AppTheme::follow(m_clear, [this] {
        m_clear->setAccessibleName(tk::tr("Clear search"));
        m_clear->setToolTip(tk::tr("Clear search"));
    });
    row->addWidget(m_clear);
    tk::bindText(m_field, controller);
    // The cross shows only while there is text, checked once now and then on every textChanged.
    auto showClear = [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); };
    showClear(controller->text());
    connect(controller, &tk::TextController::textChanged, this, showClear);
    connect(m_clear, &QAbstractButton::clicked, this, [this, controller] {
        // Clearing through the controller reaches the bound field and every listener, and focus
        // goes back to the field.
        controller->clear();
        m_field->setFocus(Qt::OtherFocusReason);
    });
    // Lets eventFilter repaint the border when the field's focus changes.
    m_field->installEventFilter(this);
    // Focusing the widget focuses the line edit.
    setFocusProxy(m_field);
}

void TaskSearchField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A gold border at 80 % while the field has focus, grey otherwise.
    p.setPen(QPen(m_field->hasFocus() ? look::withAlpha(kGold, 0.8) : QColor(0x3A, 0x3A, 0x3A), 1));
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawRoundedRect(box, 10, 10);
}

bool TaskSearchField::eventFilter(QObject *watched, QEvent *event)
{
    // paintEvent reads the field's focus, so only its focus changes call for a repaint.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}
