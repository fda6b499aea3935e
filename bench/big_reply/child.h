#pragma once
// What both children of the big-reply benchmark share, the application's hub and the floor:
// the UI thread's answer time and the report of the frame that shows the dashboard. Qt only.

#include "../frame_probe.h"
#include "../process_figures.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bigreply {

using bench::nowNs;

// The UI thread's answer time: the gaps between the ticks of a timer that wants 1 ms.
class Tick {
public:
    Tick()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { mark(); });
    }
    void start()
    {
        m_last = nowNs();
        m_timer.start();
    }
    // The longest gap so far, the one still open included.
    long long longestNs()
    {
        mark();
        return m_longest;
    }

private:
    void mark()
    {
        const long long now = nowNs();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    long long m_last = 0, m_longest = 0;
};

// The longest stretch between two events the UI thread hands out: what one event's handling
// took, or an idle wait without the tick. Beside the tick, it tells a long handler from a tick
// kept waiting by a steady stream of posted events (the network layer's chunks of a reply),
// which the event loop serves before a timer that has fired once.
class EventGaps : public QObject {
public:
    void start()
    {
        m_last = nowNs();
        m_longest = 0;
    }
    long long longestNs()
    {
        note();
        return m_longest;
    }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        note();
        return false;
    }

private:
    void note()
    {
        const long long now = nowNs();
        if (m_last)
            m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    long long m_last = 0, m_longest = 0;
};

// At the window's first frame: starts the tick, notes the memory and calls `afterFirstFrame`;
// at the first frame that `ready` accepts (the frame drawn): reports
// "frame <ns> sent <ns> busy <ns> event <ns> peak <kB> before <kB> loaded <0|1>" and ends the
// process.
class Probe : public bench::FrameProbe {
public:
    Probe(std::function<bool(QObject *)> ready, std::function<bool()> loaded, std::function<void()> afterFirstFrame)
        : FrameProbe(
              [this, afterFirstFrame = std::move(afterFirstFrame)] {
                  m_beforeKb = bench::residentKb();
                  m_sentNs = nowNs();
                  m_tick.start();
                  QCoreApplication::instance()->installEventFilter(&m_events);
                  m_events.start();
                  if (afterFirstFrame)
                      afterFirstFrame();
              },
              std::move(ready),
              [this, loaded = std::move(loaded)] {
                  const long long frame = nowNs();
                  std::printf("frame %lld sent %lld busy %lld event %lld peak %ld before %ld loaded %d\n", frame,
                              m_sentNs, m_tick.longestNs(), m_events.longestNs(), bench::peakKb(), m_beforeKb,
                              loaded() ? 1 : 0);
                  std::fflush(stdout);
                  // What a normal exit tears down is no part of any figure.
                  std::_Exit(0);
              })
    {
    }

private:
    Tick m_tick;
    EventGaps m_events;
    long long m_sentNs = 0;
    long m_beforeKb = 0;
};

} // namespace bigreply
