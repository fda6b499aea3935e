#pragma once
// What the benchmarks that run their subjects as fresh processes read of a process, and how they
// sum up their runs: the clock every process of the machine shares, the process's memory, and
// the spread of a figure over the runs.

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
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

// The peak resident memory of this process since it started. (Not getrusage(): across the exec
// that starts a child it keeps the peak of the parent that forked it.)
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

inline double ratio(double x, double y)
{
    return y > 0 ? x / y : 0;
}

// What a child reported: the words of its report line, and when the parent started it (nowNs()).
struct ChildReport {
    long long startedNs = 0;
    QList<QByteArray> words;
};

// Runs `program` with `args` and gives the first line it writes whose first word is one of
// `reports` (its figures go on one line), then lets it end (or ends it); nothing when it wrote
// no such line within `waitMs`.
inline std::optional<ChildReport> runProgram(const QString &program, const QStringList &args,
                                             const QList<QByteArray> &reports, int waitMs = 180000)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long started = nowNs();
    child.start(program, args);
    std::optional<ChildReport> report;
    while (!report && (child.canReadLine() || child.waitForReadyRead(waitMs))) {
        while (!report && child.canReadLine()) {
            QList<QByteArray> words = child.readLine().trimmed().split(' ');
            if (!words.isEmpty() && reports.contains(words.front()))
                report = ChildReport{started, std::move(words)};
        }
    }
    child.waitForFinished(30000);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(1000);
    }
    return report;
}

// runProgram() of this program.
inline std::optional<ChildReport> runChild(const QStringList &args, const QList<QByteArray> &reports,
                                           int waitMs = 180000)
{
    return runProgram(QCoreApplication::applicationFilePath(), args, reports, waitMs);
}

} // namespace bench
