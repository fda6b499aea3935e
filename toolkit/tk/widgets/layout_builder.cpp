/*
 * Reports its own width to a callback and to widthChanged, but only on resizes that change the
 * width. tierOf counts how many breakpoints a width reaches.
 */
#include "tk/widgets/layout_builder.h"

#include <QResizeEvent>

namespace tk {

LayoutBuilder::LayoutBuilder(std::function<void(int)> onWidth, QWidget *parent)
    : QWidget(parent), m_onWidth(std::move(onWidth))
{
}

void LayoutBuilder::setOnWidth(std::function<void(int)> onWidth)
{
    m_onWidth = std::move(onWidth);
    // A callback set after a resize runs at once with the last width; before the first resize the
    // width is -1 and it waits.
    if (m_lastWidth >= 0 && m_onWidth)
        m_onWidth(m_lastWidth);
}

int LayoutBuilder::tierOf(int width, const QList<int> &breakpoints)
{
    int tier = 0;
    for (int b : breakpoints)
        if (width >= b)
            ++tier;
    return tier;
}

void LayoutBuilder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width();
    if (w == m_lastWidth)
        return;
    m_lastWidth = w;
    if (m_onWidth)
        m_onWidth(w);
    emit widthChanged(w);
}

} // namespace tk
