#pragma once
// The usual way results and failures reach the user: a floating bar at the bottom of the
// window, green for success, red for errors, queued in the order shown, five seconds each,
// dismissible by a sideways swipe. The messages are shown as received (not translated); a
// success without any message is the green bar alone.

#include <QString>
#include <QStringList>

class QWidget;

class CustomSnackBar {
public:
    CustomSnackBar() = delete;

    static void success(const QStringList &messages);
    static void error(const QStringList &messages);

    // The text a snack bar shows for `messages`: the items on lines of their own, without double
    // quotes and brackets; "Something went wrong" (translated) when that leaves only blanks.
    static QString textOf(const QStringList &messages);
};
