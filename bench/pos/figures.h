#pragma once
// What the children of the counter's benchmark report to it: one line of figures, the same for
// the counter and its floor, read back by the benchmark.

#include "../process_figures.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace posbench {

constexpr int kLines = 200;
constexpr int kWidth = 1280, kHeight = 720;

// What a child reports, in one line, then ends: "figures" and the values of Figures in order.
struct Figures {
    double startMs = 0;        // process start to the first frame with cards (set by the parent)
    double frameNs = 0;        // the moment of that frame
    double openMs = 0;         // from the request (opening the screen) to that frame
    double searchMs = 0;       // from the search submitted to the next frame with cards
    double cartMs = 0;         // 200 lines added to the cart one by one, each drawn
    double openStallMs = -1;   // the longest stall while opening
    double searchStallMs = -1; // the longest stall while the search is answered and shown
    double peakKb = 0;         // peak memory at the first frame with cards
    double beforeKb = 0;       // resident memory when the request went
    double searchPeakKb = 0;   // peak memory at the frame after the search (both catalogues held)
};

inline void report(const Figures &f)
{
    std::printf("figures %.0f %.3f %.3f %.3f %.3f %.3f %.0f %.0f %.0f\n", f.frameNs, f.openMs, f.searchMs, f.cartMs,
                f.openStallMs, f.searchStallMs, f.peakKb, f.beforeKb, f.searchPeakKb);
    std::fflush(stdout);
    // What a normal exit would tear down is no part of any figure.
    std::_Exit(0);
}

// The report of a child started only to time its own start: the moment its main() runs.
inline int reportMain()
{
    std::printf("main %lld\n", bench::nowNs());
    return 0;
}

// The figures of a report's words ("figures" and the values); nothing when it is not one.
inline std::optional<Figures> figuresOf(const QList<QByteArray> &parts)
{
    if (parts.size() != 10 || parts[0] != "figures")
        return std::nullopt;
    Figures f;
    f.frameNs = parts[1].toDouble();
    f.openMs = parts[2].toDouble();
    f.searchMs = parts[3].toDouble();
    f.cartMs = parts[4].toDouble();
    f.openStallMs = parts[5].toDouble();
    f.searchStallMs = parts[6].toDouble();
    f.peakKb = parts[7].toDouble();
    f.beforeKb = parts[8].toDouble();
    f.searchPeakKb = parts[9].toDouble();
    return f;
}

} // namespace posbench
