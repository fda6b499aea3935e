// The start-up benchmark's floor: a bare Qt Widgets program that shows a window of the
// application's size and reports its first drawn frame, started and timed as the application is.

#include "frame_watch.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    startupbench::FrameWatch watch([&window](QObject *o) { return o == &window; });
    app.installEventFilter(&watch);
    window.show();
    return app.exec();
}
