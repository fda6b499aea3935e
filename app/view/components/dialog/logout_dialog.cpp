#include "view/components/dialog/logout_dialog.h"

#include "data/controller/dashboard/dashboard_controller.h"
#include "tk/navigator.h"
#include "view/components/dialog/warning_alert_dialog.h"

#include <QPointer>
#include <memory>

// The overlay id exists only once the dialog is shown, so it lives in a shared int that the Yes
// callback captures and reads later. The QPointer skips logout when the controller has been
// destroyed in the meantime.
int showLogoutDialog(DashboardController *controller)
{
    auto dialog = std::make_shared<int>(0);
    QPointer<DashboardController> session = controller;
    *dialog = WarningAlertDialog::warningAlertDialog(
        [dialog, session] {
            tk::nav().closeOverlay(*dialog);
            if (session)
                session->logout();
        },
        QStringLiteral("Are you sure you want to log out from your account?"), QStringLiteral("Log out"));
    return *dialog;
}
