// Invoice list benchmark: the invoice list of the large organisation (1,000, 10,000 and 50,000
// invoices) against a minimal Qt list of the same rows: a painted QListView whose rows hold
// all 58 keys of every invoice, read with Boost.JSON.
//
// Both are fresh processes fetching the same bytes from the same local workspace server, which
// runs in this (the parent) process and answers at once with a reply made beforehand. Each
// figure is taken on one clock from the moment the parent starts the child process; what the
// process start itself costs (the launch of this program up to its main()) is measured apart
// and printed as the harness's overhead, part of both sides alike. Per run:
//  - first frame: until the first frame that shows cards;
//  - peak memory: the process's peak resident memory at that frame, and what the reply added
//    to it (the peak less the memory when the request went, after the window's first frame)
//    against the reply's bytes;
//  - scroll (10,000 invoices): from top to bottom one screen at a time, each step drawn.
//
//   norvex-bench-invoice-list [RUNS]                    runs all and prints the comparison
//   norvex-bench-invoice-list --minimal URL TOKEN SCROLL    one minimal list (child)
//   norvex-bench-invoice-list --app URL TOKEN DIR SCROLL    one application list (child)
//   norvex-bench-invoice-list --noop                    reports its start and ends (child)

#include "../app_session.h"
#include "../frame_probe.h"
#include "../invoice_replies.h"
#include "../process_figures.h"
#include "../rows_model.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/model/invoice/invoices_model.h"
#include "data/services/api_client.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "view/components/crm_screens.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace bj = boost::json;
using namespace bench;

// Scrolls `view` from top to bottom one page at a time, drawing every step; the time taken.
qint64 scrollThrough(QAbstractScrollArea *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    bar->setValue(0);
    while (bar->value() < bar->maximum()) {
        bar->setValue(std::min(bar->maximum(), bar->value() + view->viewport()->height()));
        view->viewport()->repaint();
    }
    return clock.elapsed();
}

// Reports "frame <ns> scroll <ms> peak <kB> before <kB> rows <n>" and ends the process, at the first
// paint of the list's viewport once `ready` holds. Memory is read at that frame, before any
// scrolling; "before" is the memory once the first frame of the window has been drawn, when
// both lists send their request (the application's list screen asks for its rows after its
// first frame, and the minimal list is made to do the same), so that the difference is what
// the reply and its rows cost.
class Probe : public bench::FrameProbe {
public:
    Probe(std::function<QAbstractScrollArea *()> view, std::function<bool()> ready, bool scroll,
          std::function<void()> afterFirstFrame = {})
        : FrameProbe(
              [this, afterFirstFrame = std::move(afterFirstFrame)] {
                  m_beforeKb = residentKb();
                  if (afterFirstFrame)
                      afterFirstFrame();
              },
              [view, ready = std::move(ready)](QObject *watched) {
                  QAbstractScrollArea *shown = view();
                  return shown && watched == shown->viewport() && ready();
              },
              [this, view, scroll] {
                  const long long frame = nowNs();
                  const long peak = peakKb();
                  QAbstractScrollArea *shown = view();
                  const auto *list = qobject_cast<QAbstractItemView *>(shown);
                  const int rows = list && list->model() ? list->model()->rowCount() : 0;
                  const qint64 scrolled = scroll ? scrollThrough(shown) : -1;
                  std::printf("frame %lld scroll %lld peak %ld before %ld rows %d\n", frame, (long long)scrolled,
                              peak, m_beforeKb, rows);
                  std::fflush(stdout);
                  QCoreApplication::exit(0);
              })
    {
    }

private:
    long m_beforeKb = 0;
};

// ---- the minimal list ---------------------------------------------------------------------

constexpr std::size_t kKeys = 58;
using Row = std::array<QString, kKeys>;

int keyIndex(const char *key)
{
    const auto keys = Invoice::keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].key == key)
            return int(i);
    return 0;
}

class RowModel : public RowsModel<Row> {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        static const int number = keyIndex("display_id");
        return role == Qt::DisplayRole ? QVariant(rows[size_t(index.row())][size_t(number)]) : QVariant();
    }
};

class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(const RowModel *model) : m_model(model) {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {300, 110}; }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        static const int number = keyIndex("display_id"), total = keyIndex("invoice_total"),
                         project = keyIndex("project_title"), note = keyIndex("note"), status = keyIndex("status"),
                         company = keyIndex("company_name"), due = keyIndex("due_date");
        const Row &row = m_model->rows[size_t(index.row())];
        const QRect box = option.rect.adjusted(15, 0, -15, -10);
        p->fillRect(box, QColor(0x22, 0x22, 0x22));
        p->fillRect(QRect(box.left(), box.top(), 5, box.height()), QColor(0x3B, 0x82, 0xF6));
        p->setPen(Qt::white);
        const QRect inner = box.adjusted(20, 15, -15, -15);
        const int third = inner.height() / 3;
        auto line = [&](int k) { return QRect(inner.left(), inner.top() + k * third, inner.width(), third); };
        const QString &projectTitle = row[size_t(project)];
        p->drawText(line(0), Qt::AlignLeft, row[size_t(number)]);
        p->drawText(line(0), Qt::AlignRight, QStringLiteral("Rs.") + row[size_t(total)]);
        p->drawText(line(1), Qt::AlignLeft, projectTitle.isEmpty() ? row[size_t(note)] : projectTitle);
        p->drawText(line(1), Qt::AlignRight, row[size_t(status)]);
        p->drawText(line(2), Qt::AlignLeft, row[size_t(company)]);
        p->drawText(line(2), Qt::AlignRight, row[size_t(due)]);
    }

private:
    const RowModel *m_model;
};

// Every key of the row as text: strings as they are, other values as JSON, null as null.
Row rowOf(const bj::object &o)
{
    static const auto keys = Invoice::keys();
    Row row;
    for (std::size_t i = 0; i < kKeys; ++i) {
        const bj::value *v = o.if_contains(keys[i].key);
        if (!v || v->is_null())
            continue;
        if (v->is_string())
            row[i] = QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
        else
            row[i] = QString::fromStdString(bj::serialize(*v));
    }
    return row;
}

int minimalList(int argc, char **argv, const QString &url, const QString &token, bool scroll)
{
    QApplication app(argc, argv);
    QNetworkAccessManager network;
    RowModel model;
    QListView view;
    view.setModel(&model);
    view.setItemDelegate(new RowDelegate(&model));
    view.setUniformItemSizes(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(1280, 720);
    view.show();
    auto load = [&] {
        QNetworkRequest request(QUrl(url + QStringLiteral("/customersapi/invoices")));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("X-Tenant-Slug", "demo");
        QNetworkReply *reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, [&model, reply] {
            const QByteArray body = reply->readAll();
            const bj::value json = bj::parse(std::string_view(body.constData(), size_t(body.size())));
            std::vector<Row> rows;
            for (const bj::value &v : json.at("data").as_array())
                rows.push_back(rowOf(v.as_object()));
            model.setRows(std::move(rows));
            reply->deleteLater();
        });
    };
    Probe probe([&view] { return &view; }, [&model] { return !model.rows.empty(); }, scroll, load);
    app.installEventFilter(&probe);
    return app.exec();
}

// ---- the application's list ---------------------------------------------------------------

int applicationList(int argc, char **argv, const QString &url, const QString &token, const QString &folder,
                    bool scroll)
{
    QApplication app(argc, argv);
    bench::showSignedInApplication(url, token, folder);

    auto screen = [] { return qobject_cast<CrmListScreen *>(tk::nav().currentPage()); };
    Probe probe([screen]() -> QAbstractScrollArea * { return screen() ? screen()->list() : nullptr; },
                [screen] { return screen() && screen()->showing() == CrmListScreen::Showing::List; }, scroll);
    app.installEventFilter(&probe);
    tk::nav().push(RouteHelper::invoiceScreen);
    return app.exec();
}

// ---- the comparison -----------------------------------------------------------------------

struct Figures {
    double frameMs = 0;
    double scrollMs = -1;
    long peakKb = 0;
    long beforeKb = 0;
    long rows = 0; // the rows the list held at its first frame
};

// Runs this program with `args`; the figures it reports, timed from its start.
std::optional<Figures> runFigures(const QStringList &args)
{
    const auto report = runChild(args, {"frame", "main"});
    if (!report)
        return std::nullopt;
    const QList<QByteArray> &parts = report->words;
    const double ms = double(parts.value(1).toLongLong() - report->startedNs) / 1e6;
    if (parts.size() == 10 && parts[0] == "frame")
        return Figures{ms, parts[3].toDouble(), parts[5].toLong(), parts[7].toLong(), parts[9].toLong()};
    if (parts.size() == 2 && parts[0] == "main")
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

    // The harness: starting a process of this program, up to its main().
    std::vector<double> launch;
    for (int i = 0; i < runs; ++i)
        if (auto f = runFigures({QStringLiteral("--noop")}))
            launch.push_back(f->frameMs);
    const Spread overhead = spreadOf(launch);
    std::printf("\nHarness overhead, start of a process up to its main() (part of every figure below):\n"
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
                if (auto f = runFigures({QStringLiteral("--minimal"), url, bearer, scroll}))
                    c.minimal.push_back(*f);
            };
            auto list = [&] {
                if (auto f = runFigures({QStringLiteral("--app"), url, bearer, folder.path(), scroll}))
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
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--noop") {
        std::printf("main %lld\n", nowNs());
        return 0;
    }
    if (argc >= 5 && QByteArray(argv[1]) == "--minimal")
        return minimalList(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]) == "1");
    if (argc >= 6 && QByteArray(argv[1]) == "--app")
        return applicationList(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]) == "1");
    return compare(argc, argv);
}
