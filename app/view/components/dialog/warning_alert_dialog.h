#pragma once
// The general confirmation dialog (sign-out and the like): the title, an optional subtitle,
// "No" (closes) and "Yes" (runs the callback, which closes the dialog itself where it should).
// Modal; a tap outside closes it too.

#include <QString>
#include <functional>

class WarningAlertDialog {
public:
    WarningAlertDialog() = delete;
    // Returns the dialog's overlay id.
    static int warningAlertDialog(std::function<void()> onYes, const QString &subtitle, const QString &title);
};
