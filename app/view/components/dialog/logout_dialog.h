#pragma once
// The sign-out confirmation of the drawers and the settings menu: "Log out" and its question in
// the warning dialog; "Yes" closes the dialog and then ends the session through the controller
// (while it is still there), "No" only closes it. Returns the dialog's overlay id.

class DashboardController;

int showLogoutDialog(DashboardController *controller);
