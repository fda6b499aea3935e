#pragma once
// What the start-up benchmark's children report, and how they see their first drawn frame. The
// moments are read on the system's monotonic clock, which the parent shares, so a figure runs
// from the parent's spawn of the child to the child's frame, with nothing of the pipe between
// them in it.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace startupbench {

inline long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One line to the parent: "<what> <monotonic ns> <peak KiB>".
inline void report(const char *what, long long ns)
{
    std::printf("%s %lld %ld\n", what, ns, peakKb());
    std::fflush(stdout);
}

// Reports the first paint of a widget `isFrame` accepts, once, when that paint has been handled
// (the frame is drawn then), and ends the process there: what a normal exit would tear down is
// no part of any figure, and would only blur a profile of the start.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(std::function<bool(QObject *)> isFrame) : m_isFrame(std::move(isFrame)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done && m_isFrame(watched)) {
            m_done = true;
            QTimer::singleShot(0, [] {
                report("frame", monotonicNs());
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_isFrame;
    bool m_done = false;
};

} // namespace startupbench
