#include "view/components/dialog/exit_dialog.h"

#include "core/helper/app_exit.h"
#include "core/utils/color_resources.h"
#include "view/components/dialog/alert_frame.h"

// Builds the exit confirmation as an AlertFrame with no title and the question as its subtitle, on
// the screen colour. Yes calls AppExit::exit(0), and the frame is shown at once.
int showExitDialog()
{
    auto *frame = new AlertFrame({QString(), 11, QFont::Normal, QStringLiteral("Are you sure you want to exit the app?")},
                                 ColorResources::getScreenBgColor(), QColor(0x44, 0x44, 0x44), [] { AppExit::exit(0); });
    frame->setObjectName(QStringLiteral("exitDialog"));
    return frame->show();
}
