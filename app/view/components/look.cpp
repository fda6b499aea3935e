#include "view/components/look.h"

#include "core/theme/app_theme.h"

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

} // namespace look
