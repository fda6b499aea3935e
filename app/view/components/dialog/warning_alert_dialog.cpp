/*
 * Wraps AlertFrame with a 14 px medium title, the current theme's card colour as panel and a grey
 * No button, then shows it.
 */
#include "view/components/dialog/warning_alert_dialog.h"

#include "core/theme/app_theme.h"
#include "view/components/dialog/alert_frame.h"

int WarningAlertDialog::warningAlertDialog(std::function<void()> onYes, const QString &subtitle, const QString &title)
{
    auto *frame = new AlertFrame({title, 14, QFont::Medium, subtitle}, AppTheme::current().card, QColor(0x88, 0x88, 0x88),
                                 std::move(onYes));
    frame->setObjectName(QStringLiteral("warningAlertDialog"));
    return frame->show();
}
