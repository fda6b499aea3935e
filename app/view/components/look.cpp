#include "view/components/look.h"

#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace look {

void setTextStyle(QWidget *widget, const QColor &color, int pixelSize, QFont::Weight weight)
{
    widget->setFont(AppTheme::font(pixelSize, weight));
    setTextColor(widget, color);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::Text, color);
        p.setColor(group, QPalette::ButtonText, color);
    }
    widget->setPalette(p);
}

void setInputTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    QColor placeholder = color;
    placeholder.setAlpha((color.alpha() + 1) / 2);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::PlaceholderText, placeholder);
    widget->setPalette(p);
}

void emptyLayout(QLayout *layout, int keepLast)
{
    while (layout->count() > keepLast) {
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QScrollArea *transparentScrollArea(const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QHBoxLayout *centeredRow(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(widget, 100);
    row->addStretch(1);
    return row;
}

} // namespace look
