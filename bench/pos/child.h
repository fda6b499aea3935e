#pragma once
// How the counter's benchmark drives its two children, the counter and its floor: through the
// same steps, to the same figures (figures.h), so that the floor links nothing but Qt and
// Boost.JSON.

#include "../process_figures.h"
#include "figures.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace posbench {

using bench::nowNs;

// How long the UI thread is kept from its event loop. A precise timer of 1 ms ticks on the UI
// thread; a gap between two ticks beyond the interval is a stretch in which nothing else (a key,
// a click, a repaint) could have been handled, whatever kept the thread (work, or the system's
// scheduling on a busy machine, as the person at the counter would see it).
class StallProbe : public QObject {
public:
    explicit StallProbe(bool on)
    {
        if (!on)
            return;
        m_last = nowNs();
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            const long long tick = nowNs();
            if (tick - m_last >= 2'000'000)
                m_gaps.emplace_back(m_last, tick);
            m_last = tick;
        });
        m_ticker.start();
    }

    // The longest stretch within `from` to `to` (the part of a gap outside them left out), less
    // the interval the probe waits between its ticks anyway; -1 without the probe.
    double longestMs(long long from, long long to) const
    {
        if (!m_ticker.isActive())
            return -1;
        long long longest = 0;
        for (const auto &[begin, end] : m_gaps)
            if (end > from && begin < to)
                longest = std::max(longest, std::min(end, to) - std::max(begin, from));
        return std::max(0.0, longest / 1e6 - 1.0);
    }

private:
    QTimer m_ticker;
    long long m_last = 0;
    std::vector<std::pair<long long, long long>> m_gaps;
};

// Drives one child through its steps: the window's first frame; the catalogue asked for, up to
// its first frame with cards (timed, memory read); a search, up to its next frame with cards;
// the cart filled. `cards()` is the list that shows the catalogue, `showing()` whether it shows
// cards now (not a loader from a pending request); the side supplies its three actions.
class Driver : public QObject {
public:
    struct Side {
        std::function<QAbstractItemView *()> cards;
        std::function<bool()> showing;
        std::function<void()> open;
        std::function<void()> search;
        std::function<void()> fillCart; // adds kLines lines, each drawn
    };

    Driver(Side side, bool probe) : m_side(std::move(side)), m_probe(probe) {}

    // A search shows no cards while it is pending: the frame after it counts only once the
    // side has left the cards (it says so at once).
    void searchPending() { m_searchSeen = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (m_step == Step::Window) {
            m_step = Step::Opening;
            // After the window's first frame, as a list screen asks once it shows.
            QTimer::singleShot(0, this, [this] {
                m_figures.beforeKb = double(bench::residentKb());
                m_requested = nowNs();
                m_side.open();
            });
            return false;
        }
        QAbstractItemView *cards = m_side.cards();
        if (!cards || watched != cards->viewport() || !m_side.showing())
            return false;
        if (m_step == Step::Opening) {
            m_step = Step::Opened;
            // The frame is drawn once its paint event is done.
            QTimer::singleShot(0, this, [this] {
                const long long frame = nowNs();
                m_figures.frameNs = double(frame);
                m_figures.openMs = (frame - m_requested) / 1e6;
                m_figures.openStallMs = m_probe.longestMs(m_requested, frame);
                m_figures.peakKb = double(bench::peakKb());
                m_step = Step::Searching;
                m_requested = nowNs();
                m_side.search();
            });
        } else if (m_step == Step::Searching && m_searchSeen) {
            m_step = Step::Searched;
            QTimer::singleShot(0, this, [this] {
                const long long frame = nowNs();
                m_figures.searchMs = (frame - m_requested) / 1e6;
                m_figures.searchStallMs = m_probe.longestMs(m_requested, frame);
                m_figures.searchPeakKb = double(bench::peakKb());
                const long long filling = nowNs();
                m_side.fillCart();
                m_figures.cartMs = (nowNs() - filling) / 1e6;
                report(m_figures);
            });
        }
        return false;
    }

private:
    enum class Step { Window, Opening, Opened, Searching, Searched };
    Side m_side;
    StallProbe m_probe;
    Step m_step = Step::Window;
    long long m_requested = 0;
    bool m_searchSeen = false;
    Figures m_figures;
};

} // namespace posbench
