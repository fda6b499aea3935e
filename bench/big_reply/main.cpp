// The 50 MB dashboard reply, fetched, decoded and drawn by the hub (the dashboard screen), beside
// a floor: a minimal Qt program that fetches the same reply, parses it with Boost.JSON and paints
// what the hub shows of it (the user's name and role, the four figures, the modules).
//
// Both sides are fresh processes fetching the same bytes from the same local workspace server,
// which runs in this (the parent) process and answers at once with a reply made beforehand.
// Per run, on the clock every process of the machine shares:
//  - first frame: from the parent's spawn of the child to the first frame that shows the
//    dashboard's figures;
//  - load: from the window's first frame (when both send the request: the hub asks for its
//    dashboard after its first frame, and the floor is made to do the same) to that frame;
//  - longest busy stretch of the UI thread during the load: the longest gap between the ticks
//    of a timer that wants 1 ms;
//  - peak memory: the process's peak resident memory at that frame, against the body's bytes,
//    and what the load added to it (the peak less the memory at the window's first frame).
// The harness's own parts are measured apart: the start of a process of this program up to its
// main(), and the longest gap of the same 1 ms tick on an idle event loop.
//
//   norvex-bench-big-reply [RUNS]          serves the reply, runs RUNS rounds (at least 5)
//   norvex-bench-big-reply --hub URL TOKEN DIR   the application's hub (child)
//   norvex-bench-big-reply --floor URL TOKEN     the floor (child)
//   norvex-bench-big-reply --noop | --idle        the harness's parts (children)

#include "../app_session.h"
#include "../floor_json.h"
#include "../frame_probe.h"
#include "../process_figures.h"
#include "core/utils/settings_keys.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "server.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace bj = boost::json;

using namespace bench;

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

// ---- what every child shares --------------------------------------------------------------

// The UI thread's answer time: the gaps between the ticks of a timer that wants 1 ms.
class Tick {
public:
    Tick()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { mark(); });
    }
    void start()
    {
        m_last = nowNs();
        m_timer.start();
    }
    // The longest gap so far, the one still open included.
    long long longestNs()
    {
        mark();
        return m_longest;
    }

private:
    void mark()
    {
        const long long now = nowNs();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    long long m_last = 0, m_longest = 0;
};

// At the window's first frame: starts the tick, notes the memory and calls `afterFirstFrame`;
// at the first frame that `ready` accepts (the frame drawn): reports
// "frame <ns> sent <ns> busy <ns> peak <kB> before <kB> loaded <0|1>" and ends the process.
class Probe : public bench::FrameProbe {
public:
    Probe(std::function<bool(QObject *)> ready, std::function<bool()> loaded, std::function<void()> afterFirstFrame)
        : FrameProbe(
              [this, afterFirstFrame = std::move(afterFirstFrame)] {
                  m_beforeKb = residentKb();
                  m_sentNs = nowNs();
                  m_tick.start();
                  if (afterFirstFrame)
                      afterFirstFrame();
              },
              std::move(ready),
              [this, loaded = std::move(loaded)] {
                  const long long frame = nowNs();
                  std::printf("frame %lld sent %lld busy %lld peak %ld before %ld loaded %d\n", frame, m_sentNs,
                              m_tick.longestNs(), peakKb(), m_beforeKb, loaded() ? 1 : 0);
                  std::fflush(stdout);
                  // What a normal exit tears down is no part of any figure.
                  std::_Exit(0);
              })
    {
    }

private:
    Tick m_tick;
    long long m_sentNs = 0;
    long m_beforeKb = 0;
};

// ---- the floor ----------------------------------------------------------------------------

// What the hub shows of the dashboard, read from the parsed reply.
struct Shown {
    QString name, role;
    QString figures[4];
    QStringList modules;
    bool loaded = false;
};

class FloorWindow : public QWidget {
public:
    Shown shown;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x12, 0x12, 0x12));
        p.setPen(Qt::white);
        if (!shown.loaded) {
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Loading"));
            return;
        }
        p.drawText(QRect(20, 20, 600, 24), Qt::AlignLeft, shown.name);
        p.drawText(QRect(20, 48, 600, 24), Qt::AlignLeft, shown.role);
        static const char *const labels[] = {"Active projects", "Total invoiced", "Payments", "Due"};
        for (int i = 0; i < 4; ++i) {
            const QRect card(20 + i * 300, 100, 280, 90);
            p.fillRect(card, QColor(0x22, 0x22, 0x22));
            p.drawText(card.adjusted(12, 12, -12, -50), Qt::AlignLeft, QString::fromLatin1(labels[i]));
            p.drawText(card.adjusted(12, 44, -12, -12), Qt::AlignLeft, shown.figures[i]);
        }
        for (int i = 0; i < shown.modules.size(); ++i) {
            const QRect card(20 + (i % 4) * 300, 220 + (i / 4) * 110, 280, 90);
            p.fillRect(card, QColor(0x22, 0x22, 0x22));
            p.drawText(card.adjusted(12, 12, -12, -12), Qt::AlignLeft, shown.modules[i]);
        }
    }
};

int floorProgram(int argc, char **argv, const QString &url, const QString &token)
{
    QApplication app(argc, argv);
    QNetworkAccessManager network;
    FloorWindow window;
    window.resize(1280, 720);
    auto load = [&] {
        QNetworkRequest request(QUrl(url + QStringLiteral("/customersapi/dashboard")));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("X-Tenant-Slug", "demo");
        QNetworkReply *reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &window, [&window, reply] {
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            bj::error_code error;
            const bj::value json = bj::parse(std::string_view(body.constData(), size_t(body.size())), error);
            const bj::object *root = error ? nullptr : json.if_object();
            const bj::value *inner = root ? root->if_contains("data") : nullptr;
            const bj::object *data = inner ? inner->if_object() : nullptr;
            if (!data)
                return;
            Shown shown;
            if (const bj::value *c = data->if_contains("client"); c && c->is_object())
                shown.name = textOf(c->as_object().if_contains("first_name")) + QLatin1Char(' ') +
                             textOf(c->as_object().if_contains("last_name"));
            shown.role = textOf(data->if_contains("role_title"));
            if (const bj::value *w = data->if_contains("widgets"); w && w->is_object()) {
                const char *const keys[] = {"project_count", "total_invoiced", "payments", "due"};
                for (int i = 0; i < 4; ++i)
                    shown.figures[i] = textOf(w->as_object().if_contains(keys[i]));
            }
            if (const bj::value *m = data->if_contains("modules"); m && m->is_array())
                for (const bj::value &module : m->as_array())
                    shown.modules << textOf(&module);
            const bj::value *projects = data->if_contains("projects");
            shown.loaded = projects && projects->is_array() && !projects->as_array().empty();
            window.shown = std::move(shown);
            window.update();
        });
    };
    Probe probe([&window](QObject *o) { return o == &window && window.shown.loaded; },
                [&window] { return window.shown.loaded; }, load);
    app.installEventFilter(&probe);
    window.show();
    return app.exec();
}

// ---- the application's hub ----------------------------------------------------------------

int hubProgram(int argc, char **argv, const QString &url, const QString &token, const QString &folder)
{
    QApplication app(argc, argv);
    showSignedInApplication(url, token, folder);
    // The demo staff user, as an earlier sign-in left them.
    auto *store = tk::registry().find<tk::SettingsStore>();
    store->setString(SettingsKeys::userType, QStringLiteral("staff"));
    store->setStringList(SettingsKeys::allowedModules,
                         {QStringLiteral("projects"), QStringLiteral("tickets"), QStringLiteral("invoices")});

    auto controller = [] {
        return tk::registry().isRegistered<DashboardController>() ? tk::registry().find<DashboardController>()
                                                                   : nullptr;
    };
    // The hub's frame with its dashboard in: the loader gone, a widget of the hub's page painting.
    auto ready = [controller](QObject *o) {
        QWidget *page = tk::nav().currentPage();
        auto *w = qobject_cast<QWidget *>(o);
        DashboardController *c = controller();
        return c && !c->isLoading && page && w && (w == page || page->isAncestorOf(w));
    };
    auto loaded = [controller] {
        DashboardController *c = controller();
        return c && c->dashboardModel.data && !c->dashboardModel.data->projects.isEmpty();
    };
    Probe probe(ready, loaded, {});
    app.installEventFilter(&probe);
    tk::nav().push(RouteHelper::dashboardScreen);
    return app.exec();
}

// ---- the harness's parts ------------------------------------------------------------------

// The longest gap of the 1 ms tick over half a second of an idle event loop.
int idleProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    Tick tick;
    tick.start();
    QTimer::singleShot(500, [&tick] {
        std::printf("idle %lld\n", tick.longestNs());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}

// ---- the comparison -----------------------------------------------------------------------

struct Figures {
    double frameMs = 0, loadMs = 0, busyMs = 0;
    long peakKb = 0, beforeKb = 0;
};

// Runs this program with `args`: the figures it reports, its first frame timed from its spawn;
// for the harness's children, the one figure they report.
std::optional<Figures> runFigures(const QStringList &args)
{
    const auto report = runChild(args, {"frame", "main", "idle"}, 300000);
    if (!report)
        return std::nullopt;
    const QList<QByteArray> &f = report->words;
    if (f.size() == 12 && f[0] == "frame") {
        if (f[11] != "1") {
            std::fprintf(stderr, "norvex-bench-big-reply: %s drew without the dashboard\n", qPrintable(args.value(0)));
            return std::nullopt;
        }
        const long long frame = f[1].toLongLong(), sent = f[3].toLongLong();
        return Figures{double(frame - report->startedNs) / 1e6, double(frame - sent) / 1e6, f[5].toDouble() / 1e6,
                       f[7].toLong(), f[9].toLong()};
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
    const std::string body = dashboardReply(50u * 1000 * 1000);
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

    std::vector<double> launch, idle;
    for (int i = 0; i < runs; ++i) {
        if (auto f = runFigures({QStringLiteral("--noop")}))
            launch.push_back(f->frameMs);
        if (auto f = runFigures({QStringLiteral("--idle")}))
            idle.push_back(f->busyMs);
    }

    std::vector<Figures> floor, hub;
    for (int i = 0; i < runs; ++i) {
        // Which goes first alternates, so that a machine getting busier weighs on both.
        auto runFloor = [&] {
            if (auto f = runFigures({QStringLiteral("--floor"), url, token}))
                floor.push_back(*f);
        };
        auto runHub = [&] {
            if (auto f = runFigures({QStringLiteral("--hub"), url, token, folder.path()}))
                hub.push_back(*f);
        };
        if (i % 2) {
            runHub();
            runFloor();
        } else {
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
    std::printf("\nThe dashboard reply of %.1f MiB (%zu bytes): fetched, decoded and drawn by the hub, beside the "
                "floor; %d runs\n",
                bodyMiB, body.size(), runs);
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
    std::printf("  (busy: the UI thread's longest stretch during the load, aim for the hub under 50 ms; peak: the\n"
                "   hub's peak resident memory and what the load added to it, in bodies, aim 3x or less)\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--noop") {
        std::printf("main %lld\n", nowNs());
        return 0;
    }
    if (argc >= 2 && QByteArray(argv[1]) == "--idle")
        return idleProgram(argc, argv);
    if (argc >= 4 && QByteArray(argv[1]) == "--floor")
        return floorProgram(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 5 && QByteArray(argv[1]) == "--hub")
        return hubProgram(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    return compare(argc, argv);
}
