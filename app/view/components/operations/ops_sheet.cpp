/*
 * Builds the operations sheets and dialogs. OpsSheet holds a scrolling column in one of two looks.
 * In the panel look, a CentredHolder centres a painted PanelBox at most 550 wide inside margins.
 * In the flush look, the column fills the sheet and the sheet paints its own fill with rounded top
 * corners. An event filter on the panel and the scroll viewport closes the sheet on a press beside
 * the panel. A press on a non-focusable part starts a drag that moves the sheet down and closes it
 * once past dragToClose(). OpsFormSheet and OpsFormDialog add a title, a submit button and a
 * saving state, which BusyFlag holds on for its lifetime. OverlayHandle keeps the navigator's
 * overlay id, so that overlay can be checked and closed later.
 */
#include "view/components/operations/ops_sheet.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/spinners.h"
#include "view/components/look.h"
#include "view/components/operations/ops_inputs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPanelMaxWidth = 550;

// The centred panel of the Panel look.
class PanelBox : public QWidget {
public:
    PanelBox(const OpsSheet::Look &look) : m_look(look) { setObjectName(QStringLiteral("opsSheetPanel")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_look.border, 1));
        p.setBrush(m_look.fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);
    }

private:
    // A copy of the look, read for the border, fill and radius on each paint.
    OpsSheet::Look m_look;
};

// Lays the panel out centred at its greatest width, with the margins around it.
class CentredHolder : public QWidget {
public:
    CentredHolder(QWidget *panel, const QMargins &margins, int maxWidth)
        : m_panel(panel), m_margins(margins), m_maxWidth(maxWidth)
    {
        // The panel becomes a child placed by hand in place(), not through a layout.
        panel->setParent(this);
    }
    int panelWidth(int width) const
    {
        // The holder's width less the side margins, capped at the maximum width and never
        // negative. At 400 wide with 16 + 16 margins this gives 368; at 900 wide it gives 550.
        return std::max(0, std::min(m_maxWidth, width - m_margins.left() - m_margins.right()));
    }
    int panelHeight(int width) const
    {
        QLayout *l = m_panel->layout();
        if (!l)
            return 0;
        // The panel's layout gives the height, asked at the panel's width when that layout trades
        // height for width.
        return l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return m_margins.top() + panelHeight(panelWidth(width)) + m_margins.bottom();
    }
    QSize sizeHint() const override
    {
        // The preferred size is taken at the widest panel plus its margins.
        const int w = m_maxWidth + m_margins.left() + m_margins.right();
        return {w, heightForWidth(w)};
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    // Placing the panel on LayoutRequest as well as on resize lets its height follow changes in
    // its content while the holder keeps its size.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            place();
        return QWidget::event(e);
    }

private:
    void place()
    {
        const int w = panelWidth(width());
        m_panel->setGeometry((width() - w) / 2, m_margins.top(), w, panelHeight(w));
    }

    QWidget *m_panel;
    QMargins m_margins;
    int m_maxWidth;
};

// A widget counts as a control when it, or any ancestor up to `stop`, takes focus. A press on a
// control is left to that control and does not start a drag.
bool isControl(QWidget *w, QWidget *stop)
{
    for (; w && w != stop; w = w->parentWidget())
        if (w->focusPolicy() != Qt::NoFocus)
            return true;
    return false;
}

} // namespace

OpsSheet::Look OpsSheet::Look::panelLook()
{
    Look look;
    look.panel = true;
    look.maxWidth = kPanelMaxWidth;
    // The panel look keeps 16 pixels at the sides, 40 above and 20 below the panel; presses in
    // that room close the sheet.
    look.margins = QMargins(16, 40, 16, 20);
    look.padding = QMargins(24, 24, 24, 24);
    return look;
}

OpsSheet::Look OpsSheet::Look::flushLook(const QMargins &padding)
{
    Look look;
    look.padding = padding;
    return look;
}

OpsSheet::OpsSheet(const Look &look, QWidget *parent) : QWidget(parent), m_look(look)
{
    setObjectName(QStringLiteral("opsSheet"));
    // The widest the sheet should be, also read by sizeHint(). In the panel look it includes the
    // side margins: 550 + 16 + 16 = 582.
    setProperty("overlayMaxWidth",
                look.panel ? look.maxWidth + look.margins.left() + look.margins.right() : look.maxWidth);
    // The sheet is translucent so that the rounded corners and the room around the panel show what
    // lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("opsSheetScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);

    if (look.panel) {
        m_panel = new PanelBox(look);
        auto *holder = new CentredHolder(m_panel, look.margins, look.maxWidth);
        holder->setAutoFillBackground(false);
        m_scroll->setWidget(holder);
    } else {
        m_panel = new QWidget;
        m_panel->setObjectName(QStringLiteral("opsSheetPanel"));
        m_panel->setAutoFillBackground(false);
        m_scroll->setWidget(m_panel);
    }
    // Whichever look is used, content added through addWidget goes into this column on the panel.
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(look.padding);
    m_column->setSpacing(14);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // The viewport is filtered to catch presses beside the panel, and the panel to catch its
    // layout requests and the start of drags.
    m_panel->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
}

void OpsSheet::addWidget(QWidget *widget, int stretch)
{
    m_column->addWidget(widget, stretch);
}

namespace ops {

int OverlayHandle::open(tk::OverlayKind kind, QWidget *content)
{
    // The new id replaces any earlier one, so isOpen and close refer to the overlay opened last.
    m_id = tk::nav().showOverlay(kind, content);
    return m_id;
}

bool OverlayHandle::isOpen() const
{
    // An id of 0 means no overlay has been opened yet.
    return m_id && tk::nav().isOverlayOpen(m_id);
}

void OverlayHandle::close()
{
    if (isOpen())
        tk::nav().closeOverlay(m_id);
}

} // namespace ops

int OpsSheet::heightForWidth(int width) const
{
    // In the panel look the holder's height, margins included, is the sheet's height; in the flush
    // look the column's layout gives it.
    if (auto *holder = dynamic_cast<CentredHolder *>(m_scroll->widget()))
        return holder->heightForWidth(width);
    QLayout *l = m_panel->layout();
    return l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
}

QSize OpsSheet::sizeHint() const
{
    const int w = property("overlayMaxWidth").toInt();
    return {w, heightForWidth(w)};
}

void OpsSheet::paintEvent(QPaintEvent *)
{
    // The panel look paints nothing here: PanelBox draws the panel and everything else stays
    // transparent.
    if (m_look.panel)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const qreal radius = m_look.radius;
    QPainterPath path;
    // The top corners are rounded by quadratic curves through the corner points. The sides and
    // bottom are square, reaching one pixel past the rect's last row and column.
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() + 1 - radius, r.top());
    path.quadTo(QPointF(r.right() + 1, r.top()), QPointF(r.right() + 1, r.top() + radius));
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, m_look.fill);
}

void OpsSheet::setDrag(int offset)
{
    // Negative offsets clamp to 0, so dragging upward never lifts the sheet above its place.
    m_drag = std::max(0, offset);
    // Moving the content within its layer; the navigator places it again when it settles.
    tk::nav().relayout();
    // The navigator is asked to lay the sheet out first, and the downward move is applied after
    // that; an offset of 0 leaves it where it was placed.
    if (m_drag)
        move(x(), y() + m_drag);
}

bool OpsSheet::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // While the sheet is open, a change in the panel's content makes the navigator lay the
        // overlay out again, so its height follows.
        if (watched == m_panel && isOpen())
            tk::nav().relayout();
        break;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        // A press on the transparent room around the panel is a press outside the sheet.
        if (m_look.panel && watched == m_scroll->viewport() &&
            !m_panel->geometry().translated(m_scroll->widget()->pos()).contains(e->position().toPoint())) {
            close();
            return true;
        }
        if (!isControl(qobject_cast<QWidget *>(watched), this)) {
            m_dragging = true;
            // The global y is kept because it stays fixed on screen while the sheet itself moves,
            // whereas widget coordinates would shift with each move.
            m_pressY = int(e->globalPosition().y());
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            setDrag(int(static_cast<QMouseEvent *>(event)->globalPosition().y()) - m_pressY);
            // While dragging, mouse moves are consumed and do not reach the widgets underneath.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            // Whether to close is read before setDrag(0) resets m_drag.
            const bool closes = m_drag > dragToClose();
            setDrag(0);
            if (closes)
                close();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

OpsSubmitButton::OpsSubmitButton(const QString &label, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("opsSubmitButton"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(15, QFont::Bold));
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A child of the button, hidden until the button is busy and centred on it in resizeEvent.
    m_spinner = new tk::DotsSpinner(Qt::black, 28, 1400, this);
    m_spinner->hide();
}

QSize OpsSubmitButton::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(text()) + 48, 48};
}

void OpsSubmitButton::setBusy(bool busy)
{
    m_busy = busy;
    // Disabling the button while busy blocks both clicks and Return or Enter, since keyPressEvent
    // also checks isEnabled().
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    update();
}

void OpsSubmitButton::resizeEvent(QResizeEvent *)
{
    const QSize s = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void OpsSubmitButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void OpsSubmitButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = ColorResources::gold;
    // While busy the gold fill is faded to 70% opacity behind the spinner.
    if (m_busy)
        fill = look::withAlpha(fill, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, 10, 10);
    if (!m_busy && (isDown() || underMouse())) {
        // A press darkens the button more (15%) than a hover does (7%).
        p.setBrush(look::withAlpha(Qt::black, isDown() ? 0.15 : 0.07));
        p.drawRoundedRect(r, 10, 10);
    }
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, rect(), 10, fill);
    // While busy the label is not drawn, leaving only the spinner.
    if (m_busy)
        return;
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

OpsFormSheet::OpsFormSheet(const Look &look, const QString &title, const QColor &titleColor, int titleSize,
                           QFont::Weight titleWeight, QWidget *parent)
    : OpsSheet(look, parent)
{
    setObjectName(QStringLiteral("opsFormSheet"));
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("opsSheetHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_title = ops::label(QStringLiteral("opsSheetTitle"), title, titleColor, titleSize, titleWeight);
    row->addWidget(m_title, 1);
    m_close = new tk::IconButton(QStringLiteral("close"), QColor(0x9E, 0x9E, 0x9E), 20);
    m_close->setObjectName(QStringLiteral("opsSheetClose"));
    m_close->setAccessibleName(tk::tr("Close"));
    m_close->setExtent(32);
    row->addWidget(m_close);
    // The close button closes the sheet through OpsSheet::close.
    connect(m_close, &QAbstractButton::clicked, this, &OpsSheet::close);
    addWidget(header);
}

void OpsFormSheet::setSubmit(const QString &label, std::function<QCoro::Task<>()> onSave)
{
    m_onSave = std::move(onSave);
    m_submit = new OpsSubmitButton(label);
    // Four more pixels on top of the column's 14-pixel spacing set the button apart from the
    // fields above it.
    column()->addSpacing(4);
    addWidget(m_submit);
    connect(m_submit, &QAbstractButton::clicked, this, [this] {
        // A click does nothing while isSaving is set or when no save callback was given.
        if (!isSaving && m_onSave)
            m_onSave();
    });
}

void OpsFormSheet::setSaving(bool saving)
{
    isSaving = saving;
    if (m_submit)
        m_submit->setBusy(saving);
}

BusyFlag OpsFormSheet::busy()
{
    return BusyFlag(this, [this](bool saving) {
        // At the start the flag always shows saving. At the end it clears the state only while the
        // sheet is still open.
        if (saving || isOpen())
            setSaving(saving);
    });
}

BusyFlag::BusyFlag(QObject *owner, std::function<void(bool)> set) : m_owner(owner), m_set(std::move(set))
{
    // A null owner makes the flag do nothing, both at its start and at its end.
    if (m_owner)
        m_set(true);
}

BusyFlag::~BusyFlag()
{
    // Clearing the state in the destructor ends the busy display on every way out of the scope
    // that holds the flag, whether by return or by exception.
    if (m_owner)
        m_set(false);
}

OpsFormDialog::OpsFormDialog(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("opsFormDialog"));
    // The dialog is at most 440 wide; sizeHint() uses the same width.
    setProperty("overlayMaxWidth", 440);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(22, 20, 22, 18);
    m_column->setSpacing(14);
    m_column->addWidget(ops::label(QStringLiteral("opsDialogTitle"), title, ColorResources::gold, 17, QFont::DemiBold));
}

void OpsFormDialog::addWidget(QWidget *widget)
{
    m_column->addWidget(widget);
}

void OpsFormDialog::setActions(const QString &cancel, const QString &submit, std::function<QCoro::Task<>()> onSave)
{
    m_onSave = std::move(onSave);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    auto *cancelButton = new QPushButton(cancel);
    cancelButton->setObjectName(QStringLiteral("opsDialogCancel"));
    cancelButton->setFlat(true);
    cancelButton->setCursor(Qt::PointingHandCursor);
    cancelButton->setFont(AppTheme::font(14, QFont::DemiBold));
    // The cancel button is a flat, grey text button with a faint white focus fill.
    AppStyle::setLook(cancelButton, {.text = QColor(0x9E, 0x9E, 0x9E),
                                     .box = {.padding = QMargins(14, 10, 14, 10)},
                                     .focusFill = QColor(255, 255, 255, 20),
                                     .focusRadius = 8});
    connect(cancelButton, &QPushButton::clicked, this, &OpsFormDialog::close);
    m_cancel = cancelButton;
    row->addWidget(cancelButton);
    m_submit = new OpsSubmitButton(submit);
    m_submit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_submit->setFixedHeight(42);
    // The minimum width is the label's width plus 48, so the label is never squeezed in the
    // right-aligned row.
    m_submit->setMinimumWidth(m_submit->sizeHint().width());
    row->addWidget(m_submit);
    connect(m_submit, &QAbstractButton::clicked, this, [this] {
        if (!isSaving && m_onSave)
            m_onSave();
    });
    m_column->addSpacing(4);
    m_column->addLayout(row);
}

void OpsFormDialog::setSaving(bool saving)
{
    isSaving = saving;
    if (m_submit)
        m_submit->setBusy(saving);
}

BusyFlag OpsFormDialog::busy()
{
    return BusyFlag(this, [this](bool saving) {
        if (saving || isOpen())
            setSaving(saving);
    });
}

int OpsFormDialog::heightForWidth(int width) const
{
    // The column's layout gives the dialog's height, asked at the given width when it trades
    // height for width.
    return m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width) : m_column->totalSizeHint().height();
}

QSize OpsFormDialog::sizeHint() const
{
    return {440, heightForWidth(440)};
}

void OpsFormDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
    p.setBrush(QColor(0x1A, 0x1A, 0x1A));
    // A dark rounded box with a 1-pixel border, inset half a pixel so the border stays sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
