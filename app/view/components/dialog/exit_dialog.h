#pragma once
// Asks "Are you sure you want to exit the app?"; "Yes" ends the application, "No" closes the
// dialog. Returns the dialog's overlay id.

int showExitDialog();
