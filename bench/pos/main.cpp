// The counter's benchmark: the point-of-sale screen with the shop's catalogue, against its floor,
// a program of its own that links only Qt and Boost.JSON (pos/floor.cpp) and shows the same
// catalogue with as little as Qt needs.
//
// Both sides are fresh processes started the same way; the local workspace server runs in this
// (the parent) process and answers at once with a catalogue made beforehand. Cases:
//  - 5,000 products: from the process's start to the first frame that shows the catalogue's
//    cards; from the search submitted to the next frame with cards (the screen already open);
//    200 lines added to the cart one by one, each drawn.
//  - 100,000 products (about 15 MB): the longest stretch the UI thread is kept from its event
//    loop while the catalogue arrives and shows (on opening, and again on a search), the peak
//    memory at the frame with cards, with what the reply added to it against its bytes, and the
//    peak once a search has brought the catalogue again.
// Every time is on the clock all processes share. The harness's own part is measured apart: the
// start of each program up to its main() (in every "from start" figure), and the stall probe's
// cost (the same case run without the probe). The children stand beside this program in pos/:
// the counter (pos/counter.cpp, the application's own screen) and its floor (pos/floor.cpp).
//
//   norvex-bench-pos [RUNS]    runs all (at least 5 runs) and prints them

#include "../process_figures.h"
#include "figures.h"
#include "server.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace bj = boost::json;
using namespace bench;
using namespace posbench;

// ---- the comparison -----------------------------------------------------------------------

// The children, beside this program.
QString child(const char *name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pos/") + QLatin1String(name);
}
QString counterProgram()
{
    return child("norvex-bench-pos-counter");
}
QString floorProgram()
{
    return child("norvex-bench-pos-floor");
}

// Runs `program` with `args`; what it reports, its first frame timed from its start.
std::optional<Figures> runFigures(const QString &program, const QStringList &args)
{
    const auto report = runProgram(program, args, {"figures", "main"});
    if (!report)
        return std::nullopt;
    const QList<QByteArray> &parts = report->words;
    Figures f;
    if (parts.size() == 2 && parts[0] == "main") {
        f.startMs = (parts[1].toDouble() - double(report->startedNs)) / 1e6;
        return f;
    }
    auto figures = figuresOf(parts);
    if (figures)
        figures->startMs = (figures->frameNs - double(report->startedNs)) / 1e6;
    return figures;
}

// One figure of both sides over the runs: per run floor, counter and their ratio, then the
// minimum, median and maximum of each column.
struct Column {
    const char *title;
    const char *unit;
    std::function<double(const Figures &)> of;
};

void printTable(const char *heading, const std::vector<Figures> &floors, const std::vector<Figures> &counters,
                const std::vector<Column> &columns)
{
    std::printf("\n%s\n  %-6s", heading, "run");
    for (const Column &c : columns)
        std::printf(" | %-30s", c.title);
    std::printf("\n  %-6s", "");
    for (std::size_t i = 0; i < columns.size(); ++i)
        std::printf(" | %9s %9s %8s  ", "floor", "counter", "ratio");
    std::printf("\n");
    const std::size_t runs = std::min(floors.size(), counters.size());
    std::vector<std::vector<double>> values(columns.size() * 3);
    for (std::size_t r = 0; r < runs; ++r) {
        std::printf("  %-6zu", r + 1);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const double f = columns[i].of(floors[r]), c = columns[i].of(counters[r]);
            std::printf(" | %7.1f%-2s %7.1f%-2s %7.2fx  ", f, columns[i].unit, c, columns[i].unit, ratio(c, f));
            values[i * 3].push_back(f), values[i * 3 + 1].push_back(c), values[i * 3 + 2].push_back(ratio(c, f));
        }
        std::printf("\n");
    }
    for (const char *which : {"min", "median", "max"}) {
        std::printf("  %-6s", which);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            auto pick = [which](const std::vector<double> &v) {
                const Spread s = spreadOf(v);
                return which[1] == 'i' ? s.min : which[1] == 'e' ? s.median : s.max;
            };
            std::printf(" | %7.1f%-2s %7.1f%-2s %7.2fx  ", pick(values[i * 3]), columns[i].unit,
                        pick(values[i * 3 + 1]), columns[i].unit, pick(values[i * 3 + 2]));
        }
        std::printf("\n");
    }
}

// A token of the demo cashier.
std::string cashierToken(devserver::DevServer &server)
{
    std::lock_guard lock(server.data().mutex);
    for (const auto &u : server.data().users)
        if (u.email == "cashier@norvex.example")
            return server.data().issueToken(u);
    return {};
}

// The shop's catalogue as its server sends it, grown to `count` products: the server's own
// rows over and over, each with an id and barcode of its own. Empty when the server did not
// answer.
std::string catalogueBody(devserver::DevServer &server, const std::string &token, std::size_t count)
{
    httplib::Client client(server.url());
    const auto reply = client.Get("/customersapi/pos/items", {{"Authorization", "Bearer " + token}});
    if (!reply || reply->status != 200)
        return {};
    bj::value envelope = bj::parse(reply->body);
    const bj::array shop = envelope.at("data").as_array();
    if (shop.empty())
        return {};
    bj::array rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        bj::object row = shop[i % shop.size()].as_object();
        row["id"] = std::int64_t(1001 + i);
        char code[24];
        std::snprintf(code, sizeof code, "89611%08zu", i);
        row["barcode"] = code;
        rows.push_back(std::move(row));
    }
    envelope.as_object()["data"] = std::move(rows);
    return bj::serialize(envelope);
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(5, argc >= 2 ? std::atoi(argv[1]) : 5);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    const std::string token = cashierToken(server);
    const QString url = QString::fromStdString(server.url());
    const QString bearer = QString::fromStdString(token);
    QTemporaryDir folder;
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    const char *platform = platformName.isEmpty() ? "default" : platformName.constData();

    // The harness's part of every "from start" figure, for each program.
    auto launchOf = [runs](const QString &program) {
        std::vector<double> launch;
        for (int i = 0; i < runs; ++i)
            if (auto f = runFigures(program, {QStringLiteral("--noop")}))
                launch.push_back(f->startMs);
        return spreadOf(launch);
    };
    const Spread counterLaunch = launchOf(counterProgram());
    const Spread floorLaunch = launchOf(floorProgram());
    std::printf("\nPoint-of-sale counter against its floor, %d runs each, %s platform\n"
                "Harness: the start of each program up to its main(), in every \"from start\" figure:\n"
                "  counter (pos/norvex-bench-pos-counter) min %.1f ms, median %.1f ms, max %.1f ms\n"
                "  floor (pos/norvex-bench-pos-floor) min %.1f ms, median %.1f ms, max %.1f ms\n",
                runs, platform, counterLaunch.min, counterLaunch.median, counterLaunch.max, floorLaunch.min,
                floorLaunch.median, floorLaunch.max);

    // A goal: the median of its ratio over the runs, and their range.
    auto goal = [](const char *what, const std::vector<double> &ratios, double aim) {
        const Spread s = spreadOf(ratios);
        std::printf("  goal: %s <= %.1fx: median %.2fx (range %.2fx to %.2fx) over %zu runs: %s\n", what, aim,
                    s.median, s.min, s.max, ratios.size(), s.median <= aim ? "met" : "not met");
    };

    // Runs both sides `runs` times, with the stall probe and (`plain`) without it, which goes
    // first alternating within each round, so that a machine getting busier weighs on all alike.
    struct Sides {
        std::vector<Figures> floors, counters;
    };
    auto measure = [&](bool probe, Sides &probed, Sides *plain) {
        for (int i = 0; i < runs; ++i) {
            auto one = [&](bool isCounter, bool probing, Sides &into) {
                const QString flag = probing ? QStringLiteral("1") : QStringLiteral("0");
                const auto f = isCounter ? runFigures(counterProgram(), {url, bearer, folder.path(), flag})
                                         : runFigures(floorProgram(), {url, bearer, flag});
                if (f)
                    (isCounter ? into.counters : into.floors).push_back(*f);
            };
            one(i % 2 == 1, probe, probed);
            one(i % 2 == 0, probe, probed);
            if (plain) {
                one(i % 2 == 0, false, *plain);
                one(i % 2 == 1, false, *plain);
            }
        }
        auto complete = [runs](const Sides &s) {
            return s.floors.size() == std::size_t(runs) && s.counters.size() == std::size_t(runs);
        };
        return complete(probed) && (!plain || complete(*plain));
    };

    for (const std::size_t products : {std::size_t(5000), std::size_t(100000)}) {
        const std::string body = catalogueBody(server, token, products);
        if (body.empty()) {
            std::fprintf(stderr, "norvex-bench-pos: the local server sent no catalogue\n");
            return 1;
        }
        server.clearScripts();
        devserver::ScriptedReply prepared;
        prepared.body = body;
        server.script("pos/items", prepared);
        const double bodyMiB = double(body.size()) / (1024 * 1024);
        char heading[200];
        if (products == 5000) {
            Sides sides;
            if (!measure(false, sides, nullptr)) {
                std::fprintf(stderr, "norvex-bench-pos: a child did not show its catalogue\n");
                return 1;
            }
            std::snprintf(heading, sizeof heading, "A catalogue of %zu products (a reply of %.2f MiB)", products,
                          bodyMiB);
            printTable(heading, sides.floors, sides.counters,
                       {{"process start to cards' frame", "ms", [](const Figures &f) { return f.startMs; }},
                        {"search submitted to the frame", "ms", [](const Figures &f) { return f.searchMs; }},
                        {"200 lines into the cart", "ms", [](const Figures &f) { return f.cartMs; }}});
            std::vector<double> ratios;
            for (int i = 0; i < runs; ++i)
                ratios.push_back(ratio(sides.counters[size_t(i)].startMs, sides.floors[size_t(i)].startMs));
            goal("start to cards, times the floor's", ratios, 1.3);
            continue;
        }
        Sides probed, plain;
        if (!measure(true, probed, &plain)) {
            std::fprintf(stderr, "norvex-bench-pos: a child did not show its catalogue\n");
            return 1;
        }
        const double bodyKb = double(body.size()) / 1024;
        std::snprintf(heading, sizeof heading,
                      "A catalogue of %zu products (a reply of %.1f MB): the UI thread's longest stall, and memory",
                      products, double(body.size()) / 1e6);
        const std::vector<Figures> &floors = probed.floors, &counters = probed.counters;
        printTable(heading, floors, counters,
                   {{"stall: opening", "ms", [](const Figures &f) { return f.openStallMs; }},
                    {"stall: search", "ms", [](const Figures &f) { return f.searchStallMs; }},
                    {"request to cards' frame", "ms", [](const Figures &f) { return f.openMs; }}});
        printTable("  peak memory at the cards' frame, what the reply added to it against its bytes, and the peak\n"
                   "  once a search has replaced the catalogue (the one shown is held until the new one is in)",
                   floors,
                   counters,
                   {{"peak memory", "Mi", [](const Figures &f) { return f.peakKb / 1024; }},
                    {"added by the reply", "Mi", [](const Figures &f) { return (f.peakKb - f.beforeKb) / 1024; }},
                    {"added, times the body", "x ",
                     [bodyKb](const Figures &f) { return (f.peakKb - f.beforeKb) / bodyKb; }},
                    {"peak after the search", "Mi", [](const Figures &f) { return f.searchPeakKb / 1024; }}});
        std::vector<double> added;
        for (const Figures &f : counters)
            added.push_back((f.peakKb - f.beforeKb) / bodyKb);
        goal("memory the reply adds, times the body", added, 3.0);
        // The probe's own cost: the same case without it.
        std::vector<double> with[2], without[2];
        for (int i = 0; i < runs; ++i) {
            with[0].push_back(floors[size_t(i)].openMs), with[1].push_back(counters[size_t(i)].openMs);
            without[0].push_back(plain.floors[size_t(i)].openMs);
            without[1].push_back(plain.counters[size_t(i)].openMs);
        }
        std::printf("  harness: the stall probe's cost, request to cards' frame (medians) with and without it:\n"
                    "    floor %.1f ms / %.1f ms, counter %.1f ms / %.1f ms\n",
                    spreadOf(with[0]).median, spreadOf(without[0]).median, spreadOf(with[1]).median,
                    spreadOf(without[1]).median);
    }
    std::printf("\n  (the floor: a program of its own linking only Qt and Boost.JSON; the same reply fetched from\n"
                "   the same server and every key the counter reads decoded with Boost.JSON, both on a thread of\n"
                "   their own, cards of the same size, texts and faces painted in a plain QListView and the cart's\n"
                "   lines in another; aim beside the goals: the UI thread never busy long (100 ms))\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return compare(argc, argv);
}
