// The 50 MB dashboard reply: while the hub's controller loads and decodes it, how long the UI
// thread goes without answering (the longest gap between the ticks of a 1 ms timer), how long
// the load takes, and the peak memory of the process beside the size of the body. Each figure
// comes from a fresh process, so the peak is this load's alone; the local server runs in the
// parent.
//
//   norvex-bench-big-reply                  serves the reply and runs the children
//   norvex-bench-big-reply --child URL TOKEN one load (child)

#include "core/utils/url_container.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/api_client.h"
#include "server.h"
#include "tk/credential_store.h"
#include "tk/settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A dashboard of `bytes` or a little more: the usual head, and as many projects as it takes.
std::string dashboardReply(size_t bytes)
{
    std::string out = R"({"success":true,"message":"Dashboard","data":{"widgets":{"project_count":)"
                      R"("9999","total_invoiced":"2450000.50","payments":"1800000.00","due":"650000.50"},)"
                      R"("client":{"id":"7","first_name":"Bilal","last_name":"Haider","email":"staff@norvex.example"},)"
                      R"("modules":["projects","tickets","invoices"],"user_type":"staff","role_title":"Project Manager",)"
                      R"("fbr_enabled":1,"projects":[)";
    for (int i = 0; out.size() < bytes; ++i) {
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
    return out;
}

int child(int argc, char **argv, const QString &url, const QString &token)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto *store = new tk::SettingsStore(dir.filePath(QStringLiteral("settings.ini")));
    auto *credentials = new tk::MemoryCredentialStore;
    tk::CredentialStore::setInstance(credentials);
    QCoro::waitFor(credentials->write(QStringLiteral("access_token"), token));
    UrlContainer::domainUrl = url;
    auto *api = new ApiClient(store);
    auto *controller = new DashboardController(new DashboardRepo(api));

    // The UI thread's answer time: the gaps between the ticks of a timer that wants 1 ms.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    const long before = currentKb();
    clock.start();
    tick.start();
    QCoro::waitFor(controller->initialData());
    const qint64 total = clock.elapsed();
    tick.stop();
    longest = std::max(longest, total - last);
    const bool loaded = controller->dashboardModel.data && !controller->dashboardModel.data->projects.isEmpty();
    std::printf("result %d %lld %lld %ld %ld\n", loaded ? 1 : 0, (long long)longest, (long long)total, before,
                peakKb());
    std::fflush(stdout);
    return 0;
}

struct Run {
    qint64 longestMs, totalMs;
    long beforeKb, peakKb;
};

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    const std::string body = dashboardReply(50u * 1000 * 1000);
    devserver::ScriptedReply reply;
    reply.body = body;
    server.script("dashboard", reply);
    QString token;
    for (const auto &u : server.data().users)
        if (u.email == "staff@norvex.example")
            token = QString::fromStdString(server.data().issueToken(u));

    const int runs = 3;
    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), QString::fromStdString(server.url()), token});
        process.waitForFinished(300000);
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 6 && f[0] == "result") {
                if (f[1] != "1") {
                    std::fprintf(stderr, "norvex-bench-big-reply: the dashboard did not load\n");
                    return 1;
                }
                results.push_back({f[2].toLongLong(), f[3].toLongLong(), f[4].toLong(), f[5].toLong()});
            }
        }
    }
    if (results.empty()) {
        std::fprintf(stderr, "norvex-bench-big-reply: no child reported\n");
        return 1;
    }
    std::sort(results.begin(), results.end(), [](const Run &a, const Run &b) { return a.totalMs < b.totalMs; });
    const Run m = results[results.size() / 2];
    const double bodyMiB = body.size() / 1048576.0;
    std::printf("\nThe dashboard reply of %.1f MiB (%zu bytes), loaded by the hub's controller (median of %d)\n",
                bodyMiB, body.size(), int(results.size()));
    std::printf("  longest time the UI thread did not answer  %6lld ms\n", (long long)m.longestMs);
    std::printf("  the whole load                             %6lld ms\n", (long long)m.totalMs);
    std::printf("  peak memory of the process                 %6.1f MiB (%.1fx the body)\n", m.peakKb / 1024.0,
                m.peakKb / 1024.0 / bodyMiB);
    std::printf("  of it grown during the load                %6.1f MiB (%.1fx the body)\n",
                (m.peakKb - m.beforeKb) / 1024.0, (m.peakKb - m.beforeKb) / 1024.0 / bodyMiB);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return compare(argc, argv);
}
