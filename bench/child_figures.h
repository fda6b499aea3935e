#pragma once
// What the benchmarks that time fresh processes share: the clock every process of the machine
// reads alike, the process's own memory, and the spread of a figure over the runs.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// Nanoseconds on the clock every process of the machine shares.
inline long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The peak resident memory of this program since it started. (Not getrusage(): across the
// exec that starts a child it keeps the peak of the parent that forked it.)
inline long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

inline long residentKb()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// Watches every paint of the program: once the window's first frame is drawn it calls
// `atFirstFrame` (where a child notes its memory and sends its request); after that, once the
// first frame `isReady` accepts has been drawn, `atReady`, once.
class FrameProbe : public QObject {
public:
    FrameProbe(std::function<void()> atFirstFrame, std::function<bool(QObject *)> isReady,
               std::function<void()> atReady)
        : m_atFirstFrame(std::move(atFirstFrame)), m_isReady(std::move(isReady)), m_atReady(std::move(atReady))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done)
            return false;
        if (!m_framed) {
            m_framed = true;
            QTimer::singleShot(0, this, [this] {
                m_started = true;
                m_atFirstFrame();
            });
        } else if (m_started && m_isReady(watched)) {
            m_done = true;
            QTimer::singleShot(0, this, m_atReady);
        }
        return false;
    }

private:
    std::function<void()> m_atFirstFrame;
    std::function<bool(QObject *)> m_isReady;
    std::function<void()> m_atReady;
    bool m_framed = false, m_started = false, m_done = false;
};

} // namespace bench
