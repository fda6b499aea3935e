// The start-up benchmark's floor: a bare Qt Widgets program that shows a window of the shipped
// program's size and reports its first frame on screen, started and timed as the program is: the
// paint, then the flush of the same repaint, before the event loop turns again.

#include "frame_watch.h"
#include "../process_figures.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget *window) : m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [] {
                startupbench::reportFrame(startupbench::monotonicNs(), bench::peakKb());
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_seen = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("NORVEX Workspace"));
    window.resize(1280, 720);
    FirstFrame watch(&window);
    app.installEventFilter(&watch);
    window.show();
    return app.exec();
}
