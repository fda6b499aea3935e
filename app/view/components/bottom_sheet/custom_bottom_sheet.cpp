/*
 * Wraps a content widget in a scrollable sheet and shows it as a navigator overlay. The child sits
 * in a SheetBox, which paints the scaffold colour with only its top corners rounded, inside
 * padding of kPadX by kPadY. The box lives in a frameless scroll area that never scrolls sideways.
 * The sheet's height comes from heightForWidth, and it watches its child's layout requests so it
 * can ask the navigator to lay it out again when the content changes size.
 */
#include "view/components/bottom_sheet/custom_bottom_sheet.h"

#include "core/theme/app_theme.h"
#include "tk/navigator.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPadX = 15;
constexpr int kPadY = 12;
constexpr qreal kRadius = 15;

class SheetBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        // QRect's right and bottom edges are inclusive, so +1 reaches the true outer edge; each
        // quadTo uses the corner as its control point to bend the line around a radius of 15.
        path.moveTo(r.left(), r.bottom() + 1);
        path.lineTo(r.left(), r.top() + kRadius);
        path.quadTo(r.topLeft(), QPointF(r.left() + kRadius, r.top()));
        path.lineTo(r.right() + 1 - kRadius, r.top());
        path.quadTo(QPointF(r.right() + 1, r.top()), QPointF(r.right() + 1, r.top() + kRadius));
        path.lineTo(r.right() + 1, r.bottom() + 1);
        path.closeSubpath();
        p.fillPath(path, AppTheme::current().scaffold);
    }
};

} // namespace

CustomBottomSheet::CustomBottomSheet(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("customBottomSheet"));
    // As wide as the window up to the width a sheet reads well at on a desktop.
    setProperty("overlayMaxWidth", 640);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("bottomSheetScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without auto-fill the viewport paints nothing, so only SheetBox's shape shows and the area
    // outside its rounded corners stays transparent.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_box = new SheetBox;
    m_box->setObjectName(QStringLiteral("bottomSheetBox"));
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
    boxLayout->setSpacing(0);
    if (child) {
        boxLayout->addWidget(child);
        // The filter lets eventFilter see the child's LayoutRequest events.
        child->installEventFilter(this);
    }
    m_scroll->setWidget(m_box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    AppTheme::follow(this, [this] { m_box->update(); });
}

int CustomBottomSheet::customBottomSheet()
{
    return tk::nav().showOverlay(tk::OverlayKind::BottomSheet, this);
}

int CustomBottomSheet::heightForWidth(int width) const
{
    // Without a child, or once the child is deleted (the QPointer then reads null), the height is
    // just the vertical padding: 24.
    if (!m_child)
        return 2 * kPadY;
    const int inner = width - 2 * kPadX;
    // The child is measured at the width left inside the padding. A width of 640 gives 610; a
    // child 300 high then gives 300 + 24 = 324.
    const int h = m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : m_child->sizeHint().height();
    // The child's minimum height sets a floor, so a child with a small height hint is not squeezed
    // below it.
    return std::max(h, m_child->minimumSizeHint().height()) + 2 * kPadY;
}

QSize CustomBottomSheet::sizeHint() const
{
    // The width is the child's preferred width plus 30 of horizontal padding; the height then
    // follows from heightForWidth at that width.
    const int w = m_child ? m_child->sizeHint().width() + 2 * kPadX : 2 * kPadX;
    return {w, heightForWidth(w)};
}

bool CustomBottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The content grew or shrank (a loader gave way to the form): the sheet takes its new height.
    if (watched == m_child && event->type() == QEvent::LayoutRequest)
        tk::nav().relayout();
    // The base result is returned, so the child still receives its LayoutRequest.
    return QWidget::eventFilter(watched, event);
}
