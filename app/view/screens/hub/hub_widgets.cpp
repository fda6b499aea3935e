/*
 * Paints the hub's small custom pieces by hand with QPainter: a badge chip, a lettered avatar,
 * rail entries, drawer tiles, a one-line pillar heading and a framed search field. Two helpers
 * attach to another widget as event filters. HoverTip shows that widget's own tooltip after its
 * own delay and swallows the platform's tooltip. OverlayScrollBar replaces a scroll area's
 * vertical bar with a slim one laid over it and kept in step both ways. Rail entries and drawer
 * tiles share paintRowState, which draws the pressed or hovered wash and the focus ring over any
 * selection fill the entry painted first.
 */
#include "view/screens/hub/hub_widgets.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <cmath>

namespace hub {

namespace {
const QColor kIdleIcon(0x9E, 0x9E, 0x9E);

// The hover wash and keyboard-focus ring every tappable row of the hub shares.
void paintRowState(QPainter &p, const QAbstractButton *button, const QRectF &box, qreal radius)
{
    // Pressed takes precedence over hover: alpha 22 while held down, 12 while only hovered, and
    // nothing otherwise.
    if (button->isDown() || button->underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, button->isDown() ? 22 : 12));
        p.drawRoundedRect(box, radius, radius);
    }
    if (tk::showsFocusRing(button))
        tk::paintFocusRing(p, box, radius);
}
} // namespace

HoverTip::HoverTip(QWidget *target, int delayMs) : QObject(target), m_target(target)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Checked when the timer fires, not when it starts: the target may have been destroyed,
        // hidden or left by the mouse in the meantime, and an empty tooltip shows nothing.
        if (m_target && m_target->isVisible() && m_target->underMouse() && !m_target->toolTip().isEmpty())
            QToolTip::showText(QCursor::pos(), m_target->toolTip(), m_target);
    });
    target->installEventFilter(this);
}

bool HoverTip::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other object pass through untouched.
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_timer.start();
        break;
    case QEvent::Leave:
    // A press or hiding cancels a pending tip as well as leaving, and also removes one already
    // showing.
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        m_timer.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        return true; // the platform's own, later tooltip would show the same text again
    default:
        break;
    }
    return false;
}

namespace {
// No badge is ever drawn wider than this many characters of its text take; a longer text (a
// figure of many digits) is measured no further.
constexpr qsizetype kMeasuredCharacters = 200;
} // namespace

Badge::Badge(const QString &text, const QColor &color, int pixelSize, qreal fillAlpha, qreal borderAlpha,
             QWidget *parent)
    : QWidget(parent), m_text(text), m_color(color), m_fillAlpha(fillAlpha), m_borderAlpha(borderAlpha)
{
    // The pixel size is fixed at construction; only the text changes later.
    setFont(AppTheme::font(pixelSize, QFont::Bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

void Badge::setText(const QString &text)
{
    // The same text again costs no relayout or repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

QSize Badge::sizeHint() const
{
    const QFontMetrics fm(font());
    // The text's advance plus 8 pixels on each side, and the font height plus 3 above and below.
    return {fm.horizontalAdvance(m_text.left(kMeasuredCharacters)) + 16, fm.height() + 6};
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on whole pixels, so it is drawn sharp and not
    // clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(look::withAlpha(m_color, m_borderAlpha), 1));
    p.setBrush(look::withAlpha(m_color, m_fillAlpha));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(m_color);
    p.setFont(font());
    tk::bidi::drawText(p, rect(), Qt::AlignCenter,
                       p.fontMetrics().elidedText(m_text.left(kMeasuredCharacters + 1), Qt::ElideRight, width() - 10));
}

Avatar::Avatar(int diameter, QWidget *parent) : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Avatar::setLetter(const QString &letter)
{
    if (letter == m_letter)
        return;
    m_letter = letter;
    update();
}

void Avatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring grows with the diameter but is never thinner than 1.5: a 36-pixel avatar gets 2, a
    // 24-pixel one 1.5 instead of 1.33.
    const qreal ring = std::max(1.5, m_diameter / 18.0);
    // Inset by half the ring so the whole pen stroke lies inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    p.setPen(QPen(ColorResources::gold, ring));
    p.setBrush(QColor(0x1A, 0x1A, 0x1A));
    p.drawEllipse(outer);
    p.setPen(ColorResources::gold);
    // The letter is 42 percent of the diameter, rounded: 15 pixels for a 36-pixel avatar.
    p.setFont(AppTheme::font(int(std::round(m_diameter * 0.42)), QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, m_letter);
}

RailItem::RailItem(const QString &icon, const QString &label, bool isSelected, QWidget *parent)
    : QAbstractButton(parent), m_selected(isSelected)
{
    setText(label);
    setAccessibleName(label);
    setToolTip(label);
    // The tip is a child of the item, so it goes with the item when the item is deleted.
    new HoverTip(this, 300);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only; a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The selected entry's icon and label are gold, the label also bold; others get a grey icon
    // and a white medium label.
    m_icon = new tk::IconLabel(icon, isSelected ? ColorResources::gold : kIdleIcon, 22, this);
    m_label = new tk::ElidedLabel(label, 1, this);
    m_label->setObjectName(QStringLiteral("railItemLabel"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setMinimumWidth(0);
    // With an ignored horizontal policy and no least width, the label never holds the rail open
    // while it narrows; it is simply cut.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    look::setTextStyle(m_label, isSelected ? ColorResources::gold : QColor(Qt::white), 13,
                       isSelected ? QFont::Bold : QFont::Medium);
    // The icon sits where a collapsed rail centres it, so it does not move while the rail
    // changes its width.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tk::bidi::alongRow(this, 13, 0, 10, 0));
    row->setSpacing(14);
    row->addWidget(m_icon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_label, 1);
}

void RailItem::setExpanded(bool expanded)
{
    // Only the label hides; the icon keeps its place for both rail widths.
    m_label->setVisible(expanded);
}

void RailItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The selection fill comes first so the hover wash and focus ring are laid on top of it.
    if (m_selected) {
        p.setPen(QPen(look::withAlpha(ColorResources::gold, 0.5), 1));
        p.setBrush(look::withAlpha(ColorResources::gold, 0.15));
        p.drawRoundedRect(box, 10, 10);
    }
    paintRowState(p, this, box, 10);
}

DrawerTile::DrawerTile(const QString &icon, const QString &label, const QColor &iconColor, const QColor &labelColor,
                       QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *glyph = new tk::IconLabel(icon, iconColor, 22, this);
    m_label = new tk::ElidedLabel(label, 1, this);
    m_label->setObjectName(QStringLiteral("drawerTileLabel"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    look::setTextStyle(m_label, labelColor, 14, QFont::Medium);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tk::bidi::alongRow(this, 16, 0, 12, 0));
    row->setSpacing(20);
    row->addWidget(glyph);
    row->addWidget(m_label, 1);
}

void DrawerTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset 6 pixels at the sides and 1 at top and bottom, so the washes of stacked tiles do not
    // touch each other or the panel's edges.
    paintRowState(p, this, QRectF(rect()).adjusted(6.5, 1.5, -6.5, -1.5), 10);
}

PillarHeading::PillarHeading(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent), m_title(title), m_subtitle(subtitle), m_titleFont(AppTheme::font(16, QFont::DemiBold)),
      m_subtitleFont(AppTheme::font(12))
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // One line of the title font plus 2 pixels; the subtitle's smaller font fits inside it.
    setFixedHeight(QFontMetrics(m_titleFont).height() + 2);
}

QSize PillarHeading::sizeHint() const
{
    const QFontMetrics tf(m_titleFont);
    const QFontMetrics sf(m_subtitleFont);
    // The hint is the whole line unelided, the dash with its two spaces on each side included.
    return {tf.horizontalAdvance(m_title) + sf.horizontalAdvance(QStringLiteral("  —  ") + m_subtitle), height()};
}

QSize PillarHeading::minimumSizeHint() const
{
    // Any width down to 0 is accepted; paintEvent cuts the text to whatever it gets.
    return {0, height()};
}

void PillarHeading::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics tf(m_titleFont);
    const QFontMetrics sf(m_subtitleFont);
    // Centres the title's glyph box vertically; the subtitle shares this baseline so both texts
    // sit on one line.
    const int baseline = (height() + tf.ascent() - tf.descent()) / 2;
    // The title at the start, the dash and the subtitle after it: each placed here, left to
    // right and mirrored for right to left, and each read in its own direction.
    const auto draw = [&](const QFontMetrics &metrics, int x, int w, const QString &text) {
        // visualRect mirrors the box for right to left; Qt::AlignAbsolute keeps AlignLeft from
        // being mirrored a second time.
        const QRect box = QStyle::visualRect(layoutDirection(), rect(),
                                             QRect(x, baseline - metrics.ascent(), w, metrics.height()));
        tk::bidi::drawText(p, box, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    const QString title = tf.elidedText(m_title, Qt::ElideRight, width());
    const int titleWidth = tf.horizontalAdvance(title);
    p.setFont(m_titleFont);
    p.setPen(ColorResources::gold);
    draw(tf, 0, titleWidth, title);
    const QString dash = QStringLiteral("—");
    const int gap = sf.horizontalAdvance(QStringLiteral("  "));
    const int dashWidth = sf.horizontalAdvance(dash);
    // The subtitle gets what is left after the title, the dash and a gap on each side of it: width
    // 300, title 120, gap 6 and dash 12 leave 156.
    const int room = width() - titleWidth - 2 * gap - dashWidth;
    // A title that had to be cut, or no room left, draws no dash and no subtitle at all.
    if (title != m_title || room <= 0)
        return;
    const QString subtitle = sf.elidedText(m_subtitle, Qt::ElideRight, room);
    p.setFont(m_subtitleFont);
    p.setPen(QColor(0x9E, 0x9E, 0x9E));
    draw(sf, titleWidth + gap, dashWidth, dash);
    draw(sf, titleWidth + 2 * gap + dashWidth, sf.horizontalAdvance(subtitle), subtitle);
}

SearchBox::SearchBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("hubSearchBox"));
    setFixedHeight(38);
    // At least the icon and a few characters of what is typed: the company and user names
    // beside it take their room first.
    setMinimumWidth(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *glyph = new tk::IconLabel(QStringLiteral("search"), kIdleIcon, 18, this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("hubSearchField"));
    // The box draws the frame: the field itself has no border or fill of its own.
    m_field->setFont(AppTheme::font(13));
    m_field->setFrame(false);
    // The box watches the field's focus because its own border colour depends on it.
    m_field->installEventFilter(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(glyph);
    row->addWidget(m_field, 1);
    // Focusing the box, by Tab or by code, puts the caret in the field.
    setFocusProxy(m_field);
}

QSize SearchBox::sizeHint() const
{
    // Only the least width, 64, however much text is typed; the height is the frame's own hint,
    // and it is fixed at 38.
    return {minimumWidth(), QFrame::sizeHint().height()};
}

bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    // Repaints the box so its border turns gold or back to grey with the field's focus; the event
    // still goes on.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QFrame::eventFilter(watched, event);
}

void SearchBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_field->hasFocus();
    p.setPen(QPen(focused ? look::withAlpha(ColorResources::gold, 0.8) : QColor(0x2E, 0x2E, 0x2E), 1));
    p.setBrush(QColor(0x1C, 0x1C, 0x1C));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea *area) : QObject(area), m_area(area)
{
    // The area's own bars are off, so the viewport never loses width to them; only this bar is
    // shown, laid over the content.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bar = new QScrollBar(Qt::Vertical, area);
    m_bar->setObjectName(QStringLiteral("overlayScrollBar"));
    m_bar->setCursor(Qt::ArrowCursor);
    // Slimmer and fainter than the application's bars: it lies over the content's margin.
    AppStyle::setSlim(m_bar);
    m_bar->hide();
    QScrollBar *inner = area->verticalScrollBar();
    // The area's hidden bar stays the source of range and steps; a range change copies them again.
    connect(inner, &QScrollBar::rangeChanged, this, &OverlayScrollBar::sync);
    // Values are mirrored both ways. setValue emits nothing for an unchanged value, so the pair
    // does not loop.
    connect(inner, &QScrollBar::valueChanged, m_bar, &QScrollBar::setValue);
    connect(m_bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    area->installEventFilter(this);
    sync();
}

void OverlayScrollBar::sync()
{
    const QScrollBar *inner = m_area->verticalScrollBar();
    m_bar->setRange(inner->minimum(), inner->maximum());
    m_bar->setPageStep(inner->pageStep());
    m_bar->setSingleStep(inner->singleStep());
    m_bar->setValue(inner->value());
    // Shown only when there is something to scroll.
    m_bar->setVisible(inner->maximum() > inner->minimum());
    place();
}

void OverlayScrollBar::place()
{
    const int w = 8;
    const bool rtl = m_area->layoutDirection() == Qt::RightToLeft;
    // Eight pixels wide, 1 pixel from the end edge (the left edge for right to left), and 2 pixels
    // short of the top and bottom; the height never goes below 0.
    m_bar->setGeometry(rtl ? 1 : m_area->width() - w - 1, 2, w, std::max(0, m_area->height() - 4));
    // Raised so it stays above the area's viewport and its content.
    m_bar->raise();
}

bool OverlayScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes and direction changes move the bar; returning false lets the area handle the event
    // as usual.
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        sync();
    return false;
}

} // namespace hub
