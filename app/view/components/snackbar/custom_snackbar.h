#pragma once
// The usual way results and failures reach the user: a snack bar at the bottom of the window,
// green for success, red for errors, queued in the order shown.

#include <QString>
#include <QStringList>

class CustomSnackBar {
public:
    static void success(const QStringList &messages);
    static void error(const QStringList &messages);

    // The text a snack bar shows for `messages`: "Something went wrong" (translated) for none,
    // else the items on lines of their own, without double quotes and brackets.
    static QString textOf(const QStringList &messages);
};
