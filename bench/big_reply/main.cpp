// The 50 MB dashboard reply, fetched, decoded and drawn by the hub (the dashboard screen), beside
// a floor: a minimal Qt program, linking only Qt and Boost.JSON, that fetches the same reply,
// parses it with Boost.JSON and paints what the hub shows of it (the user's name and role, the
// four figures, the modules).
//
// Both sides are fresh processes of programs of their own, started the same way and fetching
// the same bytes from the same local workspace server, which runs in this (the parent) process
// and answers at once with a reply made beforehand. Per run, on the clock every process of the
// machine shares:
//  - first frame: from the parent's spawn of the child to the first frame that shows the
//    dashboard's figures;
//  - load: from the window's first frame (when both send the request: the hub asks for its
//    dashboard after its first frame, and the floor is made to do the same) to that frame;
//  - longest busy stretch of the UI thread during the load: the longest gap between the ticks
//    of a timer that wants 1 ms; beside it, the longest stretch between two events the UI
//    thread handles (one handler's time, which a stream of posted events cannot stretch);
//  - peak memory: the process's peak resident memory at that frame, against the body's bytes,
//    and what the load added to it (the peak less the memory at the window's first frame);
//  - beside the stall, the hub's stall with a dashboard of 20 kB that comes half a second late,
//    in runs of its own between the others: the part of the stall that is the hub's first frame
//    of its cards and not the reply's size.
// The harness's own parts are measured apart, by the floor's program: the start of a process
// up to its main(), and the longest gap of the same 1 ms tick on an idle event loop.
//
//   norvex-bench-big-reply [RUNS]          serves the reply, runs RUNS rounds (at least 5)
//
// Its children stand beside it in big_reply/: the hub (big_reply/hub.cpp) and the floor
// (big_reply/floor.cpp). NORVEX_BENCH_WRAP_CLIENT, when set, is a command the hub runs under
// ("heaptrack -o /tmp/hub"), for a profile of the client's load; its figures then say little.

#include "../process_figures.h"
#include "server.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;

// A dashboard of `bytes` or a little more: the usual head, and as many projects as it takes
// (their number goes to `projects`).
std::string dashboardReply(size_t bytes, int &projects)
{
    std::string out = R"({"success":true,"message":"Dashboard","data":{"widgets":{"project_count":)"
                      R"("9999","total_invoiced":"2450000.50","payments":"1800000.00","due":"650000.50"},)"
                      R"("client":{"id":"7","first_name":"Bilal","last_name":"Haider","email":"staff@norvex.example"},)"
                      R"("modules":["projects","tickets","invoices"],"user_type":"staff","role_title":"Project Manager",)"
                      R"("fbr_enabled":1,"projects":[)";
    int i = 0;
    for (; out.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        out += i ? "," : "";
        out += R"({"id":")" + n + R"(","title":"Loom Floor ERP Rollout )" + n +
               R"(","description":"Rollout of the floor system across the weaving halls, phase )" + n +
               R"(","project_type":"client_project","start_date":"2026-01-12","deadline":"2026-06-30",)"
               R"("client_id":"31","created_date":"2026-01-05","created_by":"1","status":"open","status_id":"1",)"
               R"("labels":"erp,priority","price":"2450000.00","starred_by":"","estimate_id":"0","order_id":"0",)"
               R"("proposal_id":"0","deleted":"0","company_name":"Indus Textiles Ltd.","currency_symbol":"Rs.",)"
               R"("total_points":"120","completed_points":")" + std::to_string(i % 120) +
               R"(","status_key_name":"open","title_language_key":"open","status_title":"Open",)"
               R"("status_icon":"grid","labels_list":"erp:#4a8af4,priority:#e18a00"})";
    }
    out += "]}}";
    projects = i;
    return out;
}

// ---- the comparison -----------------------------------------------------------------------

struct Figures {
    double frameMs = 0, loadMs = 0, busyMs = 0;
    long peakKb = 0, beforeKb = 0;
    double eventMs = 0; // the longest stretch between two events of the UI thread (child.h)
};

// The program of a child, beside this one.
QString child(const char *name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/big_reply/") + QString::fromLatin1(name);
}

// Runs `program` with `args`: the figures it reports, its first frame timed from its spawn;
// for the harness's parts, the one figure they report.
std::optional<Figures> runFigures(QString program, QStringList args)
{
    const QString wrap = qEnvironmentVariable("NORVEX_BENCH_WRAP_CLIENT");
    if (!wrap.isEmpty() && program == child("norvex-bench-big-reply-hub")) {
        QStringList words = wrap.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        args.prepend(program);
        program = words.takeFirst();
        args = words + args;
    }
    const auto report = runProgram(program, args, {"frame", "main", "idle"}, 300000);
    if (!report)
        return std::nullopt;
    const QList<QByteArray> &f = report->words;
    if (f.size() == 14 && f[0] == "frame") {
        if (f[13] != "1") {
            std::fprintf(stderr, "norvex-bench-big-reply: %s drew without the dashboard\n", qPrintable(program));
            return std::nullopt;
        }
        const long long frame = f[1].toLongLong(), sent = f[3].toLongLong();
        return Figures{double(frame - report->startedNs) / 1e6, double(frame - sent) / 1e6, f[5].toDouble() / 1e6,
                       f[9].toLong(), f[11].toLong(), f[7].toDouble() / 1e6};
    }
    if (f.size() == 2 && f[0] == "main")
        return Figures{double(f[1].toLongLong() - report->startedNs) / 1e6};
    if (f.size() == 2 && f[0] == "idle")
        return Figures{0, 0, f[1].toDouble() / 1e6};
    return std::nullopt;
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(5, argc >= 2 ? std::atoi(argv[1]) : 5);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    int projects = 0;
    const std::string body = dashboardReply(50u * 1000 * 1000, projects);
    devserver::ScriptedReply reply;
    reply.body = body;
    server.script("dashboard", reply);
    QString token;
    for (const auto &u : server.data().users)
        if (u.email == "staff@norvex.example")
            token = QString::fromStdString(server.data().issueToken(u));
    const QString url = QString::fromStdString(server.url());
    QTemporaryDir folder;
    const double bodyMiB = double(body.size()) / (1024 * 1024);

    const QString floorProgram = child("norvex-bench-big-reply-floor"), hubProgram = child("norvex-bench-big-reply-hub");
    std::vector<double> launch, idle;
    for (int i = 0; i < runs; ++i) {
        if (auto f = runFigures(floorProgram, {QStringLiteral("--noop")}))
            launch.push_back(f->frameMs);
        if (auto f = runFigures(floorProgram, {QStringLiteral("--idle")}))
            idle.push_back(f->busyMs);
    }

    // The hub's own first frame of its cards, with a dashboard of a few projects that comes as
    // late as the large one is ready (so that what the hub does just after its first frame is
    // over in both): what of the stall the size of the reply does not account for.
    int smallProjects = 0;
    devserver::ScriptedReply small;
    small.body = dashboardReply(20000, smallProjects);
    small.delayMs = 500;
    std::vector<Figures> floor, hub, smallHub;
    for (int i = 0; i < runs; ++i) {
        // Which goes first alternates, so that a machine getting busier weighs on both.
        auto runFloor = [&] {
            if (auto f = runFigures(floorProgram, {url, token}))
                floor.push_back(*f);
        };
        auto runHub = [&] {
            if (auto f = runFigures(hubProgram, {url, token, folder.path()}))
                hub.push_back(*f);
        };
        auto runSmallHub = [&] {
            server.script("dashboard", small);
            if (auto f = runFigures(hubProgram, {url, token, folder.path()}))
                smallHub.push_back(*f);
            server.script("dashboard", reply);
        };
        if (i % 2) {
            runHub();
            runFloor();
            runSmallHub();
        } else {
            runSmallHub();
            runFloor();
            runHub();
        }
    }
    if (floor.size() != std::size_t(runs) || hub.size() != std::size_t(runs)) {
        std::fprintf(stderr, "norvex-bench-big-reply: a child did not draw the dashboard\n");
        return 1;
    }

    const Spread overhead = spreadOf(launch), tick = spreadOf(idle);
    std::printf("\nHarness: start of a process up to its main() (in every first frame below) min %.1f, median %.1f,"
                " max %.1f ms;\n  longest gap of the 1 ms tick on an idle loop min %.1f, median %.1f, max %.1f ms"
                " (%s platform)\n",
                overhead.min, overhead.median, overhead.max, tick.min, tick.median, tick.max,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("\nThe dashboard reply of %.1f MiB (%zu bytes, %d projects): fetched, decoded and drawn by the hub,"
                " beside the floor; %d runs\n",
                bodyMiB, body.size(), projects, runs);
    std::printf("  %-6s %21s %7s  %21s %7s  %17s  %21s %7s %8s %8s\n", "", "first frame floor/hub", "ratio",
                "load floor/hub", "ratio", "busy floor/hub", "peak floor/hub", "ratio", "peak", "added");
    std::vector<double> col[11];
    for (int i = 0; i < runs; ++i) {
        const Figures &f = floor[size_t(i)], &h = hub[size_t(i)];
        const double v[11] = {f.frameMs,
                              h.frameMs,
                              ratio(h.frameMs, f.frameMs),
                              f.loadMs,
                              h.loadMs,
                              ratio(h.loadMs, f.loadMs),
                              f.busyMs,
                              h.busyMs,
                              f.peakKb / 1024.0,
                              h.peakKb / 1024.0,
                              ratio(double(h.peakKb), double(f.peakKb))};
        for (int k = 0; k < 11; ++k)
            col[k].push_back(v[k]);
    }
    std::vector<double> peakTimes, addedTimes;
    for (const Figures &h : hub) {
        peakTimes.push_back(h.peakKb / 1024.0 / bodyMiB);
        addedTimes.push_back((h.peakKb - h.beforeKb) / 1024.0 / bodyMiB);
    }
    auto row = [&](const char *label, auto pick) {
        std::printf("  %-6s %8.0f / %6.0f ms %6.2fx  %8.0f / %6.0f ms %6.2fx  %5.0f / %5.0f ms  %6.1f / %6.1f MiB "
                    "%6.2fx %6.2fx %7.2fx\n",
                    label, pick(col[0]), pick(col[1]), pick(col[2]), pick(col[3]), pick(col[4]), pick(col[5]),
                    pick(col[6]), pick(col[7]), pick(col[8]), pick(col[9]), pick(col[10]), pick(peakTimes),
                    pick(addedTimes));
    };
    for (int i = 0; i < runs; ++i) {
        const std::string label = std::to_string(i + 1);
        row(label.c_str(), [i](const std::vector<double> &v) { return v[size_t(i)]; });
    }
    row("min", [](const std::vector<double> &v) { return spreadOf(v).min; });
    row("median", [](const std::vector<double> &v) { return spreadOf(v).median; });
    row("max", [](const std::vector<double> &v) { return spreadOf(v).max; });
    std::printf("  (busy: the UI thread's longest stretch during the load; peak: the hub's peak resident memory\n"
                "   and what the load added to it, in bodies)\n");
    // A goal is met when its median is; the range says whether every run met it.
    auto goal = [runs](const char *what, const std::vector<double> &v, double aim, const char *unit, const char *aimText) {
        const Spread s = spreadOf(v);
        std::printf("  goal: %-48s median %7.2f%s (min %.2f, max %.2f over %d runs), aim %s: %s\n", what, s.median, unit,
                    s.min, s.max, runs, aimText,
                    s.median > aim ? "not met" : (s.max > aim ? "met by the median, not by every run" : "met"));
    };
    std::printf("\n");
    goal("peak memory of the reply fetched, decoded, shown", peakTimes, 2.5, "x the body", "2.5x or less");
    goal("the UI thread's longest stall during the load", col[7], 50, " ms", "under 50 ms");
    std::vector<double> floorEvents, hubEvents;
    for (int i = 0; i < runs; ++i) {
        floorEvents.push_back(floor[size_t(i)].eventMs);
        hubEvents.push_back(hub[size_t(i)].eventMs);
    }
    const Spread fe = spreadOf(floorEvents), he = spreadOf(hubEvents);
    std::printf("  longest stretch between two events during the load: hub median %.1f ms (min %.1f, max %.1f), "
                "floor median %.1f ms (min %.1f, max %.1f)\n",
                he.median, he.min, he.max, fe.median, fe.min, fe.max);
    std::vector<double> smallBusy;
    for (const Figures &f : smallHub)
        smallBusy.push_back(f.busyMs);
    if (!smallBusy.empty()) {
        const Spread sb = spreadOf(smallBusy);
        std::printf("  the same stall with a dashboard of %zu bytes (%d projects) after 500 ms, the hub's own first frame"
                    " of its cards: median %.1f ms (min %.1f, max %.1f over %zu runs)\n",
                    small.body.size(), smallProjects, sb.median, sb.min, sb.max, smallBusy.size());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return compare(argc, argv);
}
