#pragma once
// What both children of the invoice-list benchmark report, and when: the client's list and the
// minimal list see their frames, send their request and scroll the same way, so that the two
// differ only in what they draw and hold.

#include "../frame_probe.h"
#include "../process_figures.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

// Scrolls `view` from top to bottom one page at a time, drawing every step; the time taken.
inline qint64 scrollThrough(QAbstractScrollArea *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    bar->setValue(0);
    while (bar->value() < bar->maximum()) {
        bar->setValue(std::min(bar->maximum(), bar->value() + view->viewport()->height()));
        view->viewport()->repaint();
    }
    return clock.elapsed();
}

// Reports "frame <ns> scroll <ms> peak <kB> before <kB> rows <n>" and ends the process, at the
// first paint of the list's viewport once `ready` holds. Memory is read at that frame, before
// any scrolling; "before" is the memory once the first frame of the window has been drawn, when
// both lists send their request (the client's list screen asks for its rows after its first
// frame, and the minimal list is made to do the same), so that the difference is what the
// reply and its rows cost.
class ListProbe : public FrameProbe {
public:
    ListProbe(std::function<QAbstractScrollArea *()> view, std::function<bool()> ready, bool scroll,
              std::function<void()> afterFirstFrame = {})
        : FrameProbe(
              [this, afterFirstFrame = std::move(afterFirstFrame)] {
                  m_beforeKb = residentKb();
                  if (afterFirstFrame)
                      afterFirstFrame();
              },
              [view, ready = std::move(ready)](QObject *watched) {
                  QAbstractScrollArea *shown = view();
                  return shown && watched == shown->viewport() && ready();
              },
              [this, view, scroll] {
                  const long long frame = nowNs();
                  const long peak = peakKb();
                  QAbstractScrollArea *shown = view();
                  const auto *list = qobject_cast<QAbstractItemView *>(shown);
                  const int rows = list && list->model() ? list->model()->rowCount() : 0;
                  const qint64 scrolled = scroll ? scrollThrough(shown) : -1;
                  std::printf("frame %lld scroll %lld peak %ld before %ld rows %d\n", frame, (long long)scrolled,
                              peak, m_beforeKb, rows);
                  std::fflush(stdout);
                  // What a normal exit would tear down is no part of any figure.
                  std::_Exit(0);
              })
    {
    }

private:
    long m_beforeKb = 0;
};

} // namespace bench
