// Invoice list benchmark: the invoice list of the large organisation (1,000, 10,000 and 50,000
// invoices) against a minimal Qt list of the same rows: a painted QListView whose rows hold
// all 58 keys of every invoice, read with Boost.JSON.
//
// Both are fresh programs of their own beside this one in invoice_list/: the floor
// (invoice_list/floor.cpp) links only Qt and Boost.JSON, the client (invoice_list/app.cpp) the
// application; both fetch the same bytes from the same local workspace server, which runs in
// this (the parent) process and answers at once with a reply made beforehand. Each figure is
// taken on one clock from the moment the parent starts the child; what a process start itself
// costs (a program that does nothing, started the same way) is measured apart and printed as
// the harness's overhead, part of both sides alike. Per run:
//  - first frame: until the first frame that shows cards;
//  - peak memory: the process's peak resident memory at that frame, and what the reply added
//    to it (the peak less the memory when the request went, after the window's first frame)
//    against the reply's bytes;
//  - scroll (10,000 invoices): from top to bottom one screen at a time, each step drawn.
// The two sides alternate which goes first, and every ratio is taken within one run.
//
//   norvex-bench-invoice-list [RUNS]    runs all (at least 5 runs) and prints the comparison
//   norvex-bench-invoice-list --serve N   serves N invoices and prints the arguments the two
//                                         children take, for a profiler to start them by hand

#include "../invoice_replies.h"
#include "../process_figures.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;

// ---- the comparison -----------------------------------------------------------------------

struct Figures {
    double frameMs = 0;
    double scrollMs = -1;
    long peakKb = 0;
    long beforeKb = 0;
    long rows = 0; // the rows the list held at its first frame
};

// The children, beside this program.
QString child(const char *name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/invoice_list/") + QString::fromLatin1(name);
}

// Runs `program` with `args`; the figures it reports, timed from its start.
std::optional<Figures> runFigures(const QString &program, const QStringList &args)
{
    const auto report = runProgram(program, args, {"frame"});
    if (!report)
        return std::nullopt;
    const QList<QByteArray> &parts = report->words;
    const double ms = double(parts.value(1).toLongLong() - report->startedNs) / 1e6;
    if (parts.size() == 10)
        return Figures{ms, parts[3].toDouble(), parts[5].toLong(), parts[7].toLong(), parts[9].toLong()};
    // The program that does nothing: "frame <ns> 0".
    if (parts.size() == 3)
        return Figures{ms};
    return std::nullopt;
}

struct Case {
    std::size_t invoices;
    std::size_t bodyBytes = 0;
    std::vector<Figures> minimal, list;
};

void printCase(const Case &c, bool scroll)
{
    const double mib = 1024.0;
    std::printf("\nInvoice list of %zu invoices (a reply of %.1f MiB), %zu runs\n", c.invoices,
                double(c.bodyBytes) / (1024 * 1024), c.list.size());
    std::printf("  %-5s %12s %12s %7s   %12s %12s %7s   %12s", "run", "minimal", "list", "ratio", "minimal peak",
                "list peak", "ratio", "list reply");
    if (scroll)
        std::printf("   %10s %10s %7s", "min scroll", "scroll", "ratio");
    std::printf("\n");
    std::vector<double> frame[3], peak[3], reply, scrolled[3];
    for (std::size_t i = 0; i < std::min(c.minimal.size(), c.list.size()); ++i) {
        const Figures &m = c.minimal[i], &a = c.list[i];
        const double replyTimes = double(a.peakKb - a.beforeKb) * 1024 / double(std::max<std::size_t>(1, c.bodyBytes));
        std::printf("  %-5zu %9.0f ms %9.0f ms %6.2fx   %8.1f MiB %8.1f MiB %6.2fx   %9.2fx body", i + 1, m.frameMs,
                    a.frameMs, ratio(a.frameMs, m.frameMs), m.peakKb / mib, a.peakKb / mib,
                    ratio(double(a.peakKb), double(m.peakKb)), replyTimes);
        if (scroll)
            std::printf("   %7.0f ms %7.0f ms %6.2fx", m.scrollMs, a.scrollMs, ratio(a.scrollMs, m.scrollMs));
        std::printf("\n");
        frame[0].push_back(m.frameMs), frame[1].push_back(a.frameMs), frame[2].push_back(ratio(a.frameMs, m.frameMs));
        peak[0].push_back(m.peakKb / mib), peak[1].push_back(a.peakKb / mib);
        peak[2].push_back(ratio(double(a.peakKb), double(m.peakKb)));
        reply.push_back(replyTimes);
        scrolled[0].push_back(m.scrollMs), scrolled[1].push_back(a.scrollMs);
        scrolled[2].push_back(ratio(a.scrollMs, m.scrollMs));
    }
    for (const char *which : {"min", "median", "max"}) {
        auto pick = [which](const std::vector<double> &v) {
            const Spread s = spreadOf(v);
            return which[1] == 'i' ? s.min : which[1] == 'e' ? s.median : s.max;
        };
        std::printf("  %-5s %9.0f ms %9.0f ms %6.2fx   %8.1f MiB %8.1f MiB %6.2fx   %9.2fx body", which,
                    pick(frame[0]), pick(frame[1]), pick(frame[2]), pick(peak[0]), pick(peak[1]), pick(peak[2]),
                    pick(reply));
        if (scroll)
            std::printf("   %7.0f ms %7.0f ms %6.2fx", pick(scrolled[0]), pick(scrolled[1]), pick(scrolled[2]));
        std::printf("\n");
    }
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(5, argc >= 2 ? std::atoi(argv[1]) : 5);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    const std::string token = bench::adminToken(server);
    const QString url = QString::fromStdString(server.url());
    const QString bearer = QString::fromStdString(token);
    QTemporaryDir folder;

    // The harness: starting a program that does nothing, as the two sides are started.
    std::vector<double> launch;
    for (int i = 0; i < runs; ++i)
        if (auto f = runFigures(child("norvex-bench-invoice-list-noop"), {}))
            launch.push_back(f->frameMs);
    const Spread overhead = spreadOf(launch);
    std::printf("\nHarness overhead, start of a program that does nothing (part of every figure below):\n"
                "  min %.1f ms, median %.1f ms, max %.1f ms (%s platform)\n",
                overhead.min, overhead.median, overhead.max,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());

    std::vector<Case> cases;
    for (const std::size_t invoices : {std::size_t(1000), std::size_t(10000), std::size_t(50000)}) {
        Case c{invoices};
        server.clearScripts();
        const std::string body = bench::invoiceListBody(server, invoices, token);
        if (body.empty()) {
            std::fprintf(stderr, "norvex-bench-invoice-list: the local server sent no list of %zu\n", invoices);
            return 1;
        }
        c.bodyBytes = body.size();
        devserver::ScriptedReply prepared;
        prepared.body = body;
        server.script("invoices", prepared);
        const QString scroll = invoices == 10000 ? QStringLiteral("1") : QStringLiteral("0");
        for (int i = 0; i < runs; ++i) {
            // Which goes first alternates, so that a machine getting busier weighs on both.
            auto minimal = [&] {
                if (auto f = runFigures(child("norvex-bench-invoice-list-floor"), {url, bearer, scroll}))
                    c.minimal.push_back(*f);
            };
            auto list = [&] {
                if (auto f = runFigures(child("norvex-bench-invoice-list-app"), {url, bearer, folder.path(), scroll}))
                    c.list.push_back(*f);
            };
            if (i % 2) {
                list();
                minimal();
            } else {
                minimal();
                list();
            }
        }
        if (c.minimal.size() != std::size_t(runs) || c.list.size() != std::size_t(runs)) {
            std::fprintf(stderr, "norvex-bench-invoice-list: a child did not draw its list of %zu\n", invoices);
            return 1;
        }
        // A list that drew fewer rows than the reply holds did less than the figures say.
        for (const auto *side : {&c.minimal, &c.list})
            for (const Figures &f : *side)
                if (f.rows != long(invoices)) {
                    std::fprintf(stderr, "norvex-bench-invoice-list: a list of %zu invoices drew %ld rows\n",
                                 invoices, f.rows);
                    return 1;
                }
        printCase(c, invoices == 10000);
        cases.push_back(std::move(c));
    }

    std::printf("\nGrowth with the rows (medians): first frame, and what the reply adds to the peak memory\n");
    std::printf("  %9s %10s %11s %11s %16s %13s %13s %12s\n", "invoices", "reply", "minimal", "list",
                "list ms/1k rows", "minimal +MiB", "list +MiB", "list/reply");
    double firstFrame = 0;
    std::size_t firstRows = 0;
    for (const Case &c : cases) {
        std::vector<double> m, a, mg, ag;
        for (const Figures &f : c.minimal) {
            m.push_back(f.frameMs);
            mg.push_back(double(f.peakKb - f.beforeKb) / 1024);
        }
        for (const Figures &f : c.list) {
            a.push_back(f.frameMs);
            ag.push_back(double(f.peakKb - f.beforeKb) / 1024);
        }
        const double list = spreadOf(a).median, added = spreadOf(ag).median;
        const double bodyMiB = double(c.bodyBytes) / (1024 * 1024);
        // Beyond the smallest list: the cost of each further thousand rows.
        char perRows[32] = "-";
        if (firstRows)
            std::snprintf(perRows, sizeof perRows, "%.2f",
                          (list - firstFrame) / (double(c.invoices - firstRows) / 1000));
        else
            firstFrame = list, firstRows = c.invoices;
        std::printf("  %9zu %6.1f MiB %8.0f ms %8.0f ms %16s %13.1f %13.1f %11.2fx\n", c.invoices, bodyMiB,
                    spreadOf(m).median, list, perRows, spreadOf(mg).median, added, added / bodyMiB);
    }
    std::printf("  (aims: 10,000 first frame within 1.5x and peak within 1.2x of the minimal list; 50,000 within\n"
                "   1.5x; what a reply adds under 4x its bytes; time and memory linear in the rows)\n");

    // The goals, each a ratio to the floor taken within one run.
    std::printf("\nGoals, the client's list against the minimal list (ratio per run: median, min to max, %d runs)\n",
                runs);
    struct Goal {
        const char *what;
        std::size_t invoices;
        double (*of)(const Figures &);
        double aim;
    };
    const Goal goals[] = {
        {"1,000 invoices, request to first frame", 1000, [](const Figures &f) { return f.frameMs; }, 1.1},
        {"1,000 invoices, peak memory", 1000, [](const Figures &f) { return double(f.peakKb); }, 1.1},
        {"10,000 invoices, scrolling top to bottom", 10000, [](const Figures &f) { return f.scrollMs; }, 1.2},
    };
    for (const Goal &goal : goals) {
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case &k) { return k.invoices == goal.invoices; });
        std::vector<double> ratios, floorFigures;
        for (std::size_t i = 0; c != cases.end() && i < std::min(c->minimal.size(), c->list.size()); ++i) {
            ratios.push_back(ratio(goal.of(c->list[i]), goal.of(c->minimal[i])));
            floorFigures.push_back(goal.of(c->minimal[i]));
        }
        const Spread r = spreadOf(ratios);
        std::printf("  %-42s %6.2fx  (%.2fx to %.2fx)  aim <= %.1fx: %s\n", goal.what, r.median, r.min, r.max, goal.aim,
                    r.median <= goal.aim ? "met" : "not met");
    }
    return 0;
}

// Serves `invoices` invoices until the process is ended.
int serve(int argc, char **argv, std::size_t invoices)
{
    QCoreApplication app(argc, argv);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    const std::string token = bench::adminToken(server);
    const std::string body = bench::invoiceListBody(server, invoices, token);
    if (body.empty())
        return 1;
    devserver::ScriptedReply prepared;
    prepared.body = body;
    server.script("invoices", prepared);
    std::printf("floor: %s %s SCROLL\napp:   %s %s SETTINGS-FOLDER SCROLL\n", server.url().c_str(), token.c_str(),
                server.url().c_str(), token.c_str());
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--serve")
        return serve(argc, argv, std::size_t(std::atol(argv[2])));
    return compare(argc, argv);
}
