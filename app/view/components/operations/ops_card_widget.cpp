/*
 * Shows a single ops::Row as a standalone widget, painting it with ops::RowPainter inside the
 * margins from room(). Card rows get the card's shadow room, whose bottom setRoomBelow() can
 * replace; other rows get none. Its height hint comes from RowPainter at the current width, and it
 * repaints when the theme changes.
 */
#include "view/components/operations/ops_card_widget.h"

#include "core/theme/app_theme.h"
#include "view/components/custom_card.h"

#include <QPainter>

OpsCardWidget::OpsCardWidget(ops::Row row, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("opsCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setRow(std::move(row));
    AppTheme::follow(this, [this] { update(); });
}

void OpsCardWidget::setRow(ops::Row row)
{
    m_row = std::move(row);
    setAccessibleName(m_row.accessibleText());
    updateGeometry();
    update();
}

void OpsCardWidget::setRoomBelow(int pixels)
{
    m_below = pixels;
    updateGeometry();
}

QMargins OpsCardWidget::room() const
{
    if (m_row.kind != ops::Row::Kind::Card)
        return {};
    QMargins r = CustomCard::shadowRoom();
    // A negative value (the default) keeps the shadow's own bottom room.
    if (m_below >= 0)
        r.setBottom(m_below);
    return r;
}

QSize OpsCardWidget::sizeHint() const
{
    const QMargins r = room();
    // Before it is laid out the widget may be narrow, so its height is measured at no less than
    // 200 pixels.
    const int width = std::max(200, this->width());
    return {width, r.top() + r.bottom() + ops::RowPainter::height(m_row, width - r.left() - r.right())};
}

QSize OpsCardWidget::minimumSizeHint() const
{
    return {100, sizeHint().height()};
}

void OpsCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A standalone card is never painted as focused or hovered.
    ops::RowPainter::paint(p, rect().marginsRemoved(room()), m_row, layoutDirection(), false, false, this);
}
