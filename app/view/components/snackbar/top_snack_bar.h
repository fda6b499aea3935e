#pragma once
// The titled notice at the top of the window: a bold title over a message, white on the
// colour given, for three seconds unless told otherwise; queued like the bottom snack bars
// and dismissible by a sideways swipe. Texts are shown as given.

#include <QColor>
#include <QString>

class TopSnackBar {
public:
    TopSnackBar() = delete;
    static void show(const QString &title, const QString &message, const QColor &background, int durationMs = 3000);
};
