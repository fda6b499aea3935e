/*
 * Implements the top of a bottom sheet. A faint, pill-shaped grab handle is drawn centred across
 * the full width. An elided header label keeps its untranslated source text and translates it
 * again whenever it is refreshed. A round close button closes the navigator overlay that contains
 * it. BottomSheetHeaderRow stacks the handle, 2 of space, then a row with the stretching header
 * beside the close button, then the requested bottom space.
 */
#include "view/components/bottom_sheet/bottom_sheet_header.h"

#include "core/theme/app_theme.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

BottomSheetBar::BottomSheetBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomSheetBar"));
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BottomSheetBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // At 10 % the handle all but vanishes on the dark sheet; it is a hint, not a control.
    p.setBrush(look::withAlpha(QColor(0x88, 0x88, 0x88), 0.1));
    // The handle is centred horizontally: a 300 wide bar puts it at x 125. A radius of 2.5, half
    // its height, gives it round ends.
    p.drawRoundedRect(QRectF((width() - 50) / 2.0, 0, 50, 5), 2.5, 2.5);
}

BottomSheetHeaderText::BottomSheetHeaderText(const QString &text, QWidget *parent)
    : tk::ElidedLabel(QString(), 1, parent), m_source(text)
{
    setObjectName(QStringLiteral("bottomSheetHeaderText"));
    AppTheme::follow(this, [this] {
        look::setTextStyle(this, AppTheme::current().bodyText, 14, QFont::DemiBold);
        // The source text stays untranslated in m_source, so each theme callback translates it
        // afresh rather than translating an already translated string.
        setText(tk::tr(m_source));
    });
}

void BottomSheetHeaderText::setSourceText(const QString &text)
{
    m_source = text;
    // The label is updated at once, without waiting for the next theme callback.
    setText(tk::tr(m_source));
}

BottomSheetCloseButton::BottomSheetCloseButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("bottomSheetCloseButton"));
    setFixedSize(30, 30);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tk::tr("Close"));
    connect(this, &QAbstractButton::clicked, this, [this] { closeSheet(); });
    AppTheme::follow(this, [this] { update(); });
}

bool BottomSheetCloseButton::closeSheet()
{
    const int id = tk::nav().overlayOf(this);
    // An id of 0 means the button is not inside any overlay; the function then returns false
    // without asking the navigator to close anything.
    return id && tk::nav().closeOverlay(id);
}

void BottomSheetCloseButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = AppTheme::current().bodyText;
    p.setPen(Qt::NoPen);
    // Hover or press raises the fill from 10 % to 18 % of the text colour.
    p.setBrush(look::withAlpha(text, underMouse() || isDown() ? 0.18 : 0.1));
    p.drawEllipse(QRectF(rect()));
    // A 15 square icon at offset 7.5 sits centred in the 30 circle.
    tk::icons::paint(p, QRectF(7.5, 7.5, 15, 15), QStringLiteral("clear"), text);
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, rect(), width() / 2.0);
}

void BottomSheetCloseButton::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter act like a click, and auto-repeat is ignored so a held key closes only
    // once. Every other key, Space included, goes to the base button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

BottomSheetHeaderRow::BottomSheetHeaderRow(const QString &header, qreal bottomSpace, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomSheetHeaderRow"));
    m_text = new BottomSheetHeaderText(header, this);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_text, 1);
    row->addWidget(new BottomSheetCloseButton(this));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BottomSheetBar(this));
    column->addSpacing(2);
    column->addLayout(row);
    // The bottom space is rounded to whole pixels: 7.5 gives 8.
    column->addSpacing(int(std::round(bottomSpace)));
}
