/*
 * Paints the busy submit button: a gold rounded rectangle with a white tk::RingSpinner centred by
 * a grid layout. No click handler is connected.
 */
#include "view/components/rounded_loading_btn.h"

#include "core/utils/color_resources.h"
#include "tk/widgets/spinners.h"

#include <QGridLayout>
#include <QPainter>

RoundedLoadingBtn::RoundedLoadingBtn(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("roundedLoadingBtn"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("busy"));
    m_ring = new tk::RingSpinner(Qt::white, 20, 2.0, this);
    auto *layout = new QGridLayout(this);
    // Margins of 35 and 15 around the 20 px ring give the 50 px height that sizeHint reports.
    layout->setContentsMargins(35, 15, 35, 15);
    layout->addWidget(m_ring, 0, 0, Qt::AlignCenter);
}

void RoundedLoadingBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ColorResources::gold);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}
