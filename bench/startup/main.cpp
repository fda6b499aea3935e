// Start-up benchmark: the shipped program (the host norvex-workspace, the engine and data/app.so,
// as a user starts it) from its spawn to the splash screen's first frame on screen and to the
// hub's first frame with its dashboard in, with the demo staff user remembered, beside a floor
// started and timed the same way: a bare Qt Widgets program that shows a window of the same
// size. The program runs unchanged; it reports its frames because NORVEX_FRAME_REPORT_FD names
// a pipe to this parent (the engine then writes one line per frame it shows, naming the painted
// widgets). Every figure runs from the parent's spawn of a fresh process to the child's frame on
// the shared monotonic clock; a program that does nothing, started the same way, shows the
// harness's own part of each figure. The local server runs in the parent, the access token lies
// in the system's credential storage as a sign-in leaves it (so this runs inside a D-Bus session
// with a keyring, as `make bench` starts it), the settings in a scratch folder.
//
//   norvex-bench-startup [--runs N] [--program P]...
//                                      N interleaved rounds (at least 5; 7 by default) of the
//                                      floor and each program P (the one built beside it by
//                                      default), to compare two builds in one run
//   norvex-bench-startup --profile "valgrind --tool=callgrind"
//                                      one start of the program under the given command (a
//                                      profiler), ended by SIGTERM once the hub's frame is in
//
// Its own children stand beside it in startup/: the floor (startup/floor.cpp) and the program
// that does nothing (startup/noop.cpp).

#include "../process_figures.h"
#include "server.h"
#include "tk/credential_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <qcoro/qcorotask.h>
#include <unistd.h>
#include <vector>

namespace {

// The splash screen's pause: it routes on this long after it has handled the reply of its
// request, on a precise timer, so the pause is exactly this and no part of the start-up's cost.
constexpr double kSplashPauseMs = 1000;

struct Frame {
    double ms = 0;  // from the spawn
    double mib = 0; // the child's peak memory then
};

// A child that reports its frames through a pipe: `wanted` are object names; the figure of each
// is the first frame that painted a widget of that name (any frame for an empty name). Ends the
// child once every one is seen; nothing when one is not seen within a minute.
std::optional<std::vector<Frame>> runChild(const QString &program, const QStringList &wanted,
                                           const QProcessEnvironment &environment, const QStringList &wrapper = {})
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const int readEnd = pipeFds[0], writeEnd = pipeFds[1];
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("NORVEX_FRAME_REPORT_FD"), QString::number(writeEnd));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QFileInfo(program).absolutePath());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Only this child inherits the pipe's writing end.
    child.setChildProcessModifier([writeEnd] { ::fcntl(writeEnd, F_SETFD, 0); });
    const long long spawned = bench::nowNs();
    if (wrapper.isEmpty())
        child.start(program, {});
    else
        child.start(wrapper.front(), wrapper.mid(1) << program);
    ::close(writeEnd);

    std::vector<std::optional<Frame>> seen(wanted.size());
    QByteArray buffer;
    const long long deadline = spawned + (wrapper.isEmpty() ? 60 : 1800) * 1'000'000'000LL;
    auto allSeen = [&] { return std::all_of(seen.begin(), seen.end(), [](const auto &f) { return f.has_value(); }); };
    while (!allSeen() && bench::nowNs() < deadline) {
        pollfd p{readEnd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 200);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char chunk[8192];
        const ssize_t got = ::read(readEnd, chunk, sizeof chunk);
        if (got <= 0)
            break; // the child ended
        buffer.append(chunk, got);
        for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
            const QList<QByteArray> fields = buffer.left(end).split('\t');
            buffer.remove(0, end + 1);
            const QList<QByteArray> figures = fields.front().split(' ');
            if (figures.size() != 3 || figures[0] != "frame")
                continue;
            const Frame frame{double(figures[1].toLongLong() - spawned) / 1e6, figures[2].toDouble() / 1024.0};
            for (int i = 0; i < wanted.size(); ++i)
                if (!seen[i] && (wanted[i].isEmpty() || fields.contains(wanted[i].toUtf8())))
                    seen[i] = frame;
        }
    }
    ::close(readEnd);
    if (wrapper.isEmpty()) {
        child.kill();
        child.waitForFinished(10000);
    } else {
        // A profiler writes what it gathered when its program ends by a signal it can handle.
        child.terminate();
        child.waitForFinished(600000);
    }
    if (!allSeen())
        return std::nullopt;
    std::vector<Frame> frames;
    for (const auto &f : seen)
        frames.push_back(*f);
    return frames;
}

void printRow(const char *what, const std::vector<double> &values, const char *unit, const char *note = "")
{
    const bench::Spread s = bench::spreadOf(values);
    const bool ratio = unit[0] == 'x';
    std::printf("  %-46s %8.*f%s %8.*f%s %8.*f%s %s\n", what, ratio ? 2 : 1, s.min, unit, ratio ? 2 : 1, s.median, unit,
                ratio ? 2 : 1, s.max, unit, note);
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    if (const int at = app.arguments().indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < app.arguments().size())
        runs = std::max(5, app.arguments().at(at + 1).toInt());
    QStringList programs;
    for (int at = 1; at + 1 < app.arguments().size(); ++at)
        if (app.arguments().at(at) == QLatin1String("--program"))
            programs << QFileInfo(app.arguments().at(at + 1)).absoluteFilePath();
    if (programs.isEmpty())
        programs << QStringLiteral(NORVEX_BENCH_PROGRAM);
    for (const QString &program : programs)
        if (!QFile::exists(program)) {
            std::fprintf(stderr, "norvex-bench-startup: %s is not built\n", qPrintable(program));
            return 1;
        }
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
    // Where the program will look for it, as its sign-in stores it.
    auto *credentials = qobject_cast<tk::KeychainCredentialStore *>(tk::CredentialStore::instance());
    if (!credentials || !QCoro::waitFor(credentials->write(QStringLiteral("access_token"), token)) ||
        credentials->usingFallback()) {
        std::fprintf(stderr, "norvex-bench-startup: no system credential storage here; run it inside a D-Bus session "
                             "with a keyring (make bench does)\n");
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NORVEX_SETTINGS_FILE"), settings);
    // The program finds its assets beside it, as a user's copy does.
    env.remove(QStringLiteral("NORVEX_ASSETS_DIR"));

    if (const int at = app.arguments().indexOf(QStringLiteral("--profile")); at > 0 && at + 1 < app.arguments().size()) {
        const QStringList wrapper = app.arguments().at(at + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto p =
            runChild(programs.front(), {QStringLiteral("splashScreen"), QStringLiteral("hubFrame")}, env, wrapper);
        if (!p) {
            std::fprintf(stderr, "norvex-bench-startup: the program did not reach its frames\n");
            return 1;
        }
        std::printf("splash screen's first frame %.1f ms, hub's %.1f ms (under %s)\n", p->at(0).ms, p->at(1).ms,
                    qPrintable(wrapper.join(QLatin1Char(' '))));
        return 0;
    }

    const QString helpers = QCoreApplication::applicationDirPath() + QStringLiteral("/startup/");
    struct Figures {
        std::vector<double> splash, splashRatio, hub, rest, restRatio, splashMib, hubMib;
        std::vector<QString> lines;
    };
    std::vector<Figures> figures(programs.size());
    std::vector<double> noop, floor, floorMib;
    // Rounds of the floor and the program(s), one after the other, so a busy moment of the
    // machine falls on a round rather than on one kind of start; each ratio is taken within its
    // round.
    for (int i = 0; i < runs; ++i) {
        const auto n = runChild(helpers + QStringLiteral("norvex-bench-startup-noop"), {QString()}, env);
        const auto f = runChild(helpers + QStringLiteral("norvex-bench-startup-floor"), {QString()}, env);
        if (!n || !f) {
            std::fprintf(stderr, "norvex-bench-startup: the floor did not reach its frame\n");
            return 1;
        }
        const Frame &floorFrame = f->at(0);
        noop.push_back(n->at(0).ms);
        floor.push_back(floorFrame.ms);
        floorMib.push_back(floorFrame.mib);
        for (qsizetype k = 0; k < programs.size(); ++k) {
            const auto p = runChild(programs[k], {QStringLiteral("splashScreen"), QStringLiteral("hubFrame")}, env);
            if (!p) {
                std::fprintf(stderr, "norvex-bench-startup: %s did not reach its frames\n", qPrintable(programs[k]));
                return 1;
            }
            const Frame &splashFrame = p->at(0), &hubFrame = p->at(1);
            const double beyond = hubFrame.ms - kSplashPauseMs;
            Figures &x = figures[size_t(k)];
            x.splash.push_back(splashFrame.ms);
            x.splashRatio.push_back(splashFrame.ms / floorFrame.ms);
            x.hub.push_back(hubFrame.ms);
            x.rest.push_back(beyond);
            x.restRatio.push_back(beyond / floorFrame.ms);
            x.splashMib.push_back(splashFrame.mib);
            x.hubMib.push_back(hubFrame.mib);
            x.lines.push_back(QStringLiteral("  %1 %2 ms %3 ms %4x %5 ms %6 ms %7x")
                                  .arg(i + 1, 5)
                                  .arg(floorFrame.ms, 8, 'f', 1)
                                  .arg(splashFrame.ms, 8, 'f', 1)
                                  .arg(splashFrame.ms / floorFrame.ms, 6, 'f', 2)
                                  .arg(hubFrame.ms, 8, 'f', 1)
                                  .arg(beyond, 8, 'f', 1)
                                  .arg(beyond / floorFrame.ms, 6, 'f', 2));
        }
    }

    std::printf("\nStart-up of the shipped program to its first frames on screen: %d rounds of fresh processes,\n"
                "%s platform, each timed from its spawn to its frame on the monotonic clock\n",
                runs, qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  %-46s %10s %10s %10s\n", "", "min", "median", "max");
    printRow("harness: a program that does nothing", noop, " ms", "(in every figure)");
    printRow("floor: a bare Qt window", floor, " ms");
    printRow("peak memory: floor", floorMib, " MiB");
    for (qsizetype k = 0; k < programs.size(); ++k) {
        const Figures &x = figures[size_t(k)];
        std::printf("%s\n", qPrintable(programs[k]));
        printRow("splash screen, first frame", x.splash, " ms");
        printRow("  ratio to the floor, per round", x.splashRatio, "x ", "(goal <= 1.3x)");
        printRow("hub with its dashboard (staff, remembered)", x.hub, " ms");
        printRow("  beyond the splash screen's 1 s pause", x.rest, " ms");
        printRow("  ratio of that to the floor, per round", x.restRatio, "x ", "(goal <= 1.8x)");
        printRow("peak memory: splash screen", x.splashMib, " MiB");
        printRow("peak memory: hub", x.hubMib, " MiB");
    }
    for (qsizetype k = 0; k < programs.size(); ++k) {
        std::printf("\n  %s\n  round    floor     splash  ratio       hub    beyond  ratio\n", qPrintable(programs[k]));
        for (const QString &line : figures[size_t(k)].lines)
            std::printf("%s\n", qPrintable(line));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return compare(argc, argv);
}
