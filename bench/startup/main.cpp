// Start-up benchmark: the time from process start to the splash screen's first drawn frame and
// to the hub's first drawn frame with the demo staff user remembered, and the peak memory at
// those moments, beside a floor started and timed the same way: a bare Qt Widgets program that
// shows a window of the same size. The hub's time is split per run into the splash screen's
// fixed pause (from the handled reply to the routing timer's firing, so building the hub is not
// in it) and the rest. Every figure is from the parent's spawn of a fresh process to the
// child's frame on the shared monotonic clock; a program that does nothing, started the same
// way, shows the harness's own part of each figure. The local server runs in the parent.
//
//   norvex-bench-startup [--runs N]    runs N rounds (at least 5; 7 by default) and prints them
//
// Its children stand beside it in startup/: the application (startup/app.cpp), the floor
// (startup/floor.cpp) and the program that does nothing (startup/noop.cpp).

#include "frame_watch.h"
#include "server.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using startupbench::monotonicNs;

struct Sample {
    double ms = 0;      // from the spawn to the frame
    double mib = 0;     // peak memory at the frame
    double pauseMs = 0; // the splash screen's pause, where there is one
};

std::optional<Sample> runChild(const QString &program, const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long spawned = monotonicNs();
    child.start(program, args);
    std::optional<Sample> sample;
    double pauseMs = 0;
    while (!sample && (child.canReadLine() || child.waitForReadyRead(60000))) {
        while (child.canReadLine()) {
            const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
            if (parts.size() != 3)
                continue;
            if (parts[0] == "pause")
                pauseMs = double(parts[1].toLongLong()) / 1e6;
            if (parts[0] == "frame") {
                sample = Sample{double(parts[1].toLongLong() - spawned) / 1e6, parts[2].toDouble() / 1024.0, pauseMs};
                break;
            }
        }
    }
    child.waitForFinished(10000);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(1000);
    }
    return sample;
}

struct Spread {
    double min, median, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void printRow(const char *what, const std::vector<double> &values, const char *unit, const char *note = "")
{
    const Spread s = spreadOf(values);
    const bool ratio = unit[0] == 'x';
    std::printf("  %-44s %8.*f%s %8.*f%s %8.*f%s %s\n", what, ratio ? 2 : 1, s.min, unit, ratio ? 2 : 1, s.median, unit,
                ratio ? 2 : 1, s.max, unit, note);
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    if (const int at = app.arguments().indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < app.arguments().size())
        runs = std::max(5, app.arguments().at(at + 1).toInt());
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    // The demo staff user, remembered from an earlier sign-in.
    QFile ini(settings);
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(QStringLiteral("[text]\ndomain_url_key=%1\ntenant_slug_key=demo\nuser_type_key=staff\n"
                             "user_role_key=Project Manager\n[bool]\nremember%20me=true\nonboardKey=true\n"
                             "[list]\nallowed_modules_key=\"[\\\"projects\\\",\\\"tickets\\\",\\\"invoices\\\"]\"\n")
                  .arg(QString::fromStdString(server.url()))
                  .toUtf8());
    ini.close();
    QString token;
    for (const auto &u : server.data().users)
        if (u.email == "staff@norvex.example")
            token = QString::fromStdString(server.data().issueToken(u));

    const QString helpers = QCoreApplication::applicationDirPath() + QStringLiteral("/startup/");
    const QString url = QString::fromStdString(server.url());
    std::vector<double> noop, floor, splash, splashRatio, hub, pause, rest, restRatio, floorMib, splashMib, hubMib;
    std::vector<QString> lines;
    // Rounds of the four, one after the other, so a busy moment of the machine falls on a round
    // rather than on one kind of start; each ratio is taken within its round.
    for (int i = 0; i < runs; ++i) {
        const auto n = runChild(helpers + QStringLiteral("norvex-bench-startup-noop"), {});
        const auto f = runChild(helpers + QStringLiteral("norvex-bench-startup-floor"), {});
        const auto s = runChild(helpers + QStringLiteral("norvex-bench-startup-app"),
                                {QStringLiteral("--splash"), url, token, settings});
        const auto h = runChild(helpers + QStringLiteral("norvex-bench-startup-app"),
                                {QStringLiteral("--hub"), url, token, settings});
        if (!n || !f || !s || !h) {
            std::fprintf(stderr, "norvex-bench-startup: a child did not reach its first frame\n");
            return 1;
        }
        noop.push_back(n->ms);
        floor.push_back(f->ms);
        splash.push_back(s->ms);
        splashRatio.push_back(s->ms / f->ms);
        hub.push_back(h->ms);
        pause.push_back(h->pauseMs);
        rest.push_back(h->ms - h->pauseMs);
        restRatio.push_back((h->ms - h->pauseMs) / f->ms);
        floorMib.push_back(f->mib);
        splashMib.push_back(s->mib);
        hubMib.push_back(h->mib);
        lines.push_back(QStringLiteral("  %1 %2 ms %3 ms %4x %5 ms %6 ms %7 ms %8x")
                            .arg(i + 1, 5)
                            .arg(f->ms, 8, 'f', 1)
                            .arg(s->ms, 8, 'f', 1)
                            .arg(s->ms / f->ms, 6, 'f', 2)
                            .arg(h->ms, 8, 'f', 1)
                            .arg(h->pauseMs, 8, 'f', 1)
                            .arg(h->ms - h->pauseMs, 8, 'f', 1)
                            .arg((h->ms - h->pauseMs) / f->ms, 6, 'f', 2));
    }

    std::printf("\nStart-up to the first drawn frame: %d rounds of fresh processes, %s platform, each timed from\n"
                "its spawn to its frame on the monotonic clock\n",
                runs, qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  %-44s %10s %10s %10s\n", "", "min", "median", "max");
    printRow("harness: a program that does nothing", noop, " ms", "(in every figure)");
    printRow("floor: a bare Qt window", floor, " ms");
    printRow("splash screen", splash, " ms");
    printRow("  ratio to the floor, per round", splashRatio, "x ", "(aim 1.5x)");
    printRow("hub with its dashboard (staff, remembered)", hub, " ms");
    printRow("  of it the splash screen's fixed pause", pause, " ms");
    printRow("  the rest, per round", rest, " ms");
    printRow("  ratio of the rest to the floor, per round", restRatio, "x ", "(aim 2.5x)");
    printRow("peak memory: floor", floorMib, " MiB");
    printRow("peak memory: splash screen", splashMib, " MiB");
    printRow("peak memory: hub", hubMib, " MiB");
    std::printf("\n  round    floor     splash  ratio       hub     pause      rest  ratio\n");
    for (const QString &line : lines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return compare(argc, argv);
}
