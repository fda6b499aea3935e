/*
 * Frames one child widget in a rounded card: the layout margins reserve the shadow's room plus a
 * 15 px inset, and paintBox draws shadow, fill and border inside that room. paintBox is static so
 * painted lists can draw the same card without a widget for each.
 */
#include "view/components/custom_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "view/components/my_utils.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kInset = 15;
constexpr qreal kRadius = 8;

} // namespace

QMargins CustomCard::shadowRoom()
{
    return MyUtils::cardShadowRoom();
}

CustomCard::CustomCard(QWidget *child, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customCard"));
    auto *layout = new QVBoxLayout(this);
    const QMargins room = shadowRoom();
    // Example: with a shadow room of 4 on the left, the child starts 19 px from the widget's left
    // edge.
    layout->setContentsMargins(room.left() + kInset, room.top() + kInset, room.right() + kInset,
                               room.bottom() + kInset);
    layout->setSpacing(0);
    if (child)
        setChild(child);
    // The screen colour and the shadow follow the dark flag.
    AppTheme::follow(this, [this] { update(); });
}

void CustomCard::setChild(QWidget *child)
{
    // Without this check, passing the current child again would delete it and then add it back to
    // the layout.
    if (m_child == child)
        return;
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

QRect CustomCard::boxRect() const
{
    return rect().marginsRemoved(shadowRoom());
}

void CustomCard::paintBox(QPainter &p, const QRectF &outer, const QWidget *context)
{
    // The half-pixel inset puts the 1 px pen on pixel centres, so the border stays sharp with
    // antialiasing.
    const QRectF box = outer.adjusted(0.5, 0.5, -0.5, -0.5);
    MyUtils::paintShadow(p, box, kRadius, MyUtils::getCardShadow(context));
    p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
    p.setBrush(ColorResources::getScreenBgColor());
    p.drawRoundedRect(box, kRadius, kRadius);
}

void CustomCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBox(p, QRectF(boxRect()), this);
}
