// The counter's benchmark: the point-of-sale screen with the shop's catalogue, against a floor
// that does the same work with as little as Qt needs: a fresh process that fetches the same
// reply from the same server and decodes every key the counter reads of each product (id,
// title, rate as sent and as a decimal, unit, barcode as sent, stock), both on a thread of its
// own, so that its UI thread only takes the rows and paints them: the same product cards (the
// counter's own card painter) in a plain QListView, and a cart of the same lines (the counter's
// own cart model and line painter).
//
// Both sides are fresh processes; the local workspace server runs in this (the parent) process
// and answers at once with a catalogue made beforehand. Cases:
//  - 5,000 products: from the process's start to the first frame that shows the catalogue's
//    cards; from the search submitted to the next frame with cards (the screen already open);
//    200 lines added to the cart one by one, each drawn.
//  - 100,000 products (about 15 MB): the longest stretch the UI thread is kept from its event
//    loop while the catalogue arrives and shows (on opening, and again on a search), the peak
//    memory at the frame with cards, with what the reply added to it against its bytes, and the
//    peak once a search has brought the catalogue again.
// Every time is on the clock all processes share. The harness's own part is measured apart: the
// start of a process of this program up to its main() (in every "from start" figure), and the
// stall probe's cost (the same case run without the probe).
//
//   norvex-bench-pos [RUNS]                         runs all (at least 5 runs) and prints them
//   norvex-bench-pos --counter URL TOKEN DIR PROBE  one counter (child)
//   norvex-bench-pos --floor URL TOKEN PROBE        one floor (child)
//   norvex-bench-pos --noop                         reports its start and ends (child)

#include "../app_session.h"
#include "../floor_json.h"
#include "../process_figures.h"
#include "../rows_model.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "server.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/text_controller.h"
#include "view/screens/pos/pos_amounts.h"
#include "view/screens/pos/pos_cart.h"
#include "view/screens/pos/pos_catalogue.h"
#include "view/screens/pos/pos_screen.h"

#include <QAbstractEventDispatcher>
#include <QAbstractListModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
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

constexpr int kLines = 200;
constexpr int kWidth = 1280, kHeight = 720;

// How long the UI thread is kept from its event loop. A precise timer of 1 ms ticks on the UI
// thread; a gap between two ticks beyond the interval is a stretch in which nothing else (a key,
// a click, a repaint) could have been handled, whatever kept the thread (work, or the system's
// scheduling on a busy machine, as the person at the counter would see it).
class StallProbe : public QObject {
public:
    explicit StallProbe(bool on)
    {
        if (!on)
            return;
        m_last = nowNs();
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            const long long tick = nowNs();
            if (tick - m_last >= 2'000'000)
                m_gaps.emplace_back(m_last, tick);
            m_last = tick;
        });
        m_ticker.start();
    }

    // The longest stretch within `from` to `to` (the part of a gap outside them left out), less
    // the interval the probe waits between its ticks anyway; -1 without the probe.
    double longestMs(long long from, long long to) const
    {
        if (!m_ticker.isActive())
            return -1;
        long long longest = 0;
        for (const auto &[begin, end] : m_gaps)
            if (end > from && begin < to)
                longest = std::max(longest, std::min(end, to) - std::max(begin, from));
        return std::max(0.0, longest / 1e6 - 1.0);
    }

private:
    QTimer m_ticker;
    long long m_last = 0;
    std::vector<std::pair<long long, long long>> m_gaps;
};

// What a child reports, in one line, then ends: "figures" and the values of Figures in order.
struct Figures {
    double startMs = 0;       // process start to the first frame with cards (set by the parent)
    double frameNs = 0;       // the moment of that frame
    double openMs = 0;        // from the request (opening the screen) to that frame
    double searchMs = 0;      // from the search submitted to the next frame with cards
    double cartMs = 0;        // 200 lines added to the cart one by one, each drawn
    double openStallMs = -1;  // the longest stall while opening
    double searchStallMs = -1; // the longest stall while the search is answered and shown
    double peakKb = 0;        // peak memory at the first frame with cards
    double beforeKb = 0;      // resident memory when the request went
    double searchPeakKb = 0;  // peak memory at the frame after the search (both catalogues held)
};

void report(const Figures &f)
{
    std::printf("figures %.0f %.3f %.3f %.3f %.3f %.3f %.0f %.0f %.0f\n", f.frameNs, f.openMs, f.searchMs, f.cartMs,
                f.openStallMs, f.searchStallMs, f.peakKb, f.beforeKb, f.searchPeakKb);
    std::fflush(stdout);
    // What a normal exit would tear down is no part of any figure.
    std::_Exit(0);
}

// Drives one child through its steps: the window's first frame; the catalogue asked for, up to
// its first frame with cards (timed, memory read); a search, up to its next frame with cards;
// the cart filled. `cards()` is the list that shows the catalogue, `showing()` whether it shows
// cards now (not a loader from a pending request); the side supplies its three actions.
class Driver : public QObject {
public:
    struct Side {
        std::function<QAbstractItemView *()> cards;
        std::function<bool()> showing;
        std::function<void()> open;
        std::function<void()> search;
        std::function<void()> fillCart; // adds kLines lines, each drawn
    };

    Driver(Side side, bool probe) : m_side(std::move(side)), m_probe(probe) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (m_step == Step::Window) {
            m_step = Step::Opening;
            // After the window's first frame, as a list screen asks once it shows.
            QTimer::singleShot(0, this, [this] {
                m_figures.beforeKb = double(residentKb());
                m_requested = nowNs();
                m_side.open();
            });
            return false;
        }
        QAbstractItemView *cards = m_side.cards();
        if (!cards || watched != cards->viewport() || !m_side.showing())
            return false;
        if (m_step == Step::Opening) {
            m_step = Step::Opened;
            // The frame is drawn once its paint event is done.
            QTimer::singleShot(0, this, [this] {
                const long long frame = nowNs();
                m_figures.frameNs = double(frame);
                m_figures.openMs = (frame - m_requested) / 1e6;
                m_figures.openStallMs = m_probe.longestMs(m_requested, frame);
                m_figures.peakKb = double(peakKb());
                m_step = Step::Searching;
                m_requested = nowNs();
                m_side.search();
            });
        } else if (m_step == Step::Searching && m_searchSeen) {
            m_step = Step::Searched;
            QTimer::singleShot(0, this, [this] {
                const long long frame = nowNs();
                m_figures.searchMs = (frame - m_requested) / 1e6;
                m_figures.searchStallMs = m_probe.longestMs(m_requested, frame);
                m_figures.searchPeakKb = double(peakKb());
                const long long filling = nowNs();
                m_side.fillCart();
                m_figures.cartMs = (nowNs() - filling) / 1e6;
                report(m_figures);
            });
        }
        return false;
    }

public:
    // A search shows no cards while it is pending: the frame after it counts only once the
    // side has left the cards (the floor keeps them up; it says so at once).
    void searchPending() { m_searchSeen = true; }

private:
    enum class Step { Window, Opening, Opened, Searching, Searched };
    Side m_side;
    StallProbe m_probe;
    Step m_step = Step::Window;
    long long m_requested = 0;
    bool m_searchSeen = false;
    Figures m_figures;
};

// ---- the counter --------------------------------------------------------------------------

int counterSide(int argc, char **argv, const QString &url, const QString &token, const QString &folder, bool probe)
{
    QApplication app(argc, argv);
    bench::showSignedInApplication(url, token, folder);

    auto screen = [] { return qobject_cast<PosScreen *>(tk::nav().currentPage()); };
    Driver *driver = nullptr;
    Driver::Side side;
    side.cards = [screen]() -> QAbstractItemView * { return screen() ? screen()->catalogueList() : nullptr; };
    side.showing = [screen] {
        PosScreen *s = screen();
        return s && !s->isLoading && !s->products.empty() && s->catalogueList()->isVisible();
    };
    side.open = [] { tk::nav().push(RouteHelper::posScreen); };
    side.search = [screen, &driver] {
        PosScreen *s = screen();
        auto *field = s->findChild<QLineEdit *>(QStringLiteral("posSearchField"));
        s->searchController->setText(QStringLiteral("tea"));
        emit field->returnPressed();
        // The screen shows its loader until the reply is in.
        if (s->isLoading)
            driver->searchPending();
    };
    side.fillCart = [screen] {
        PosScreen *s = screen();
        for (int i = 0; i < kLines; ++i) {
            s->addToCart(s->products[size_t(i)].as_object());
            QCoreApplication::processEvents();
        }
        s->cartList()->viewport()->repaint();
    };
    Driver watch(std::move(side), probe);
    driver = &watch;
    app.installEventFilter(&watch);
    return app.exec();
}

// ---- the floor ----------------------------------------------------------------------------

// Every key the counter reads of a product, decoded.
struct Product {
    std::optional<qint64> id;
    QString title, rateText, unit, barcode;
    std::optional<tk::Decimal> rate;
    tk::Decimal stock;
};

std::vector<Product> decodeCatalogue(const QByteArray &body)
{
    std::vector<Product> products;
    bj::error_code error;
    const bj::value reply = bj::parse(std::string_view(body.constData(), size_t(body.size())), error);
    const bj::value *data = error || !reply.is_object() ? nullptr : reply.get_object().if_contains("data");
    if (!data || !data->is_array())
        return products;
    products.reserve(data->get_array().size());
    for (const bj::value &row : data->get_array()) {
        const bj::object &o = row.as_object();
        Product p;
        if (const bj::value *id = o.if_contains("id"); id && id->is_int64())
            p.id = id->get_int64();
        p.title = textOf(o.if_contains("title"));
        p.rateText = textOf(o.if_contains("rate"));
        p.rate = tk::Decimal::parse(p.rateText);
        p.unit = textOf(o.if_contains("unit_type"));
        p.barcode = textOf(o.if_contains("barcode"));
        p.stock = tk::Decimal::parse(textOf(o.if_contains("stock_quantity"))).value_or(tk::Decimal());
        products.push_back(std::move(p));
    }
    return products;
}

// What the counter's card painter asks of a row.
class FloorModel : public RowsModel<Product> {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Product &p = rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole: return p.title;
        case pos::CatalogueModel::SubtitleRole:
            return QStringLiteral("Barcode: ") + p.barcode + QStringLiteral(" | Stock: ") + pos::wholePart(p.stock) +
                   QLatin1Char(' ') + p.unit;
        case pos::CatalogueModel::PriceRole: return QStringLiteral("Rs. ") + p.rateText;
        case pos::CatalogueModel::InStockRole: return pos::isPositive(p.stock);
        case pos::CatalogueModel::ForSaleRole: return p.id.has_value() && p.rate.has_value();
        default: return {};
        }
    }
};

int floorSide(int argc, char **argv, const QString &url, const QString &token, bool probe)
{
    QApplication app(argc, argv);
    AppTheme::apply(false);
    // The reply is fetched and decoded on a thread of its own: the UI thread only takes the rows
    // and paints them, the least a program showing them must do there.
    QThread fetching;
    fetching.start();
    auto *network = new QNetworkAccessManager;
    network->moveToThread(&fetching);
    QWidget window;
    window.resize(kWidth, kHeight);
    FloorModel model;
    auto *cards = new QListView(&window);
    cards->setGeometry(16, 62, kWidth - 420 - 32, kHeight - 62 - 16);
    cards->setUniformItemSizes(true);
    cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    cards->setItemDelegate(new pos::ProductCardDelegate(cards));
    cards->setModel(&model);
    QList<CartItem> lines;
    pos::CartModel cartModel(&lines);
    cartModel.setCurrency(QStringLiteral("Rs."));
    auto *cart = new QListView(&window);
    cart->setGeometry(kWidth - 420 + 16, 76, 420 - 32, 0);
    cart->setItemDelegate(new pos::CartLineDelegate(cart));
    cart->setModel(&cartModel);
    auto *total = new QLabel(&window);
    total->setGeometry(kWidth - 420 + 16, 300, 420 - 32, 30);
    window.show();

    auto load = [&] {
        QNetworkRequest request(QUrl(url + QStringLiteral("/customersapi/pos/items?q=tea")));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QPointer<QListView> target(cards);
        QMetaObject::invokeMethod(network, [network, request, target] {
            QNetworkReply *reply = network->get(request);
            QObject::connect(reply, &QNetworkReply::finished, network, [reply, target] {
                const QByteArray body = reply->readAll();
                reply->deleteLater();
                auto decoded = std::make_shared<std::vector<Product>>(decodeCatalogue(body));
                QMetaObject::invokeMethod(
                    qApp, [decoded, target] {
                        if (!target)
                            return;
                        static_cast<FloorModel *>(target->model())->setRows(std::move(*decoded));
                        target->show();
                    },
                    Qt::QueuedConnection);
            });
        });
    };
    Driver *driver = nullptr;
    Driver::Side side;
    side.cards = [cards]() -> QAbstractItemView * { return cards; };
    side.showing = [&model, cards] { return cards->isVisible() && !model.rows.empty(); };
    side.open = load;
    side.search = [&] {
        // As the counter: the cards go while the search is pending, and the catalogue they show
        // is held until the new one replaces it.
        cards->hide();
        load();
        driver->searchPending();
    };
    side.fillCart = [&] {
        for (int i = 0; i < kLines; ++i) {
            const Product &p = model.rows[size_t(i)];
            if (!p.id || !p.rate)
                continue;
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const CartItem &c) { return c.id == *p.id; });
            if (line == lines.end()) {
                lines.append(CartItem{*p.id, p.title, *p.rate, p.unit, 1});
                cartModel.lineAppended();
                cart->setFixedHeight(std::min(PosScreen::cartListMaxHeight,
                                              int(lines.size()) * pos::CartLineDelegate::lineHeight));
                cart->scrollToBottom();
            } else {
                line->quantity += 1;
                cartModel.lineChanged(int(line - lines.begin()));
            }
            tk::Decimal sum;
            for (const CartItem &c : lines)
                sum += c.lineTotal();
            total->setText(QStringLiteral("Rs. ") + pos::twoDecimals(sum));
            QCoreApplication::processEvents();
        }
        cart->viewport()->repaint();
    };
    Driver watch(std::move(side), probe);
    driver = &watch;
    app.installEventFilter(&watch);
    const int code = app.exec();
    fetching.quit();
    fetching.wait();
    return code;
}

// ---- the comparison -----------------------------------------------------------------------

// Runs this program with `args`; what it reports, its first frame timed from its start.
std::optional<Figures> runFigures(const QStringList &args)
{
    const auto report = runChild(args, {"figures", "main"});
    if (!report)
        return std::nullopt;
    const QList<QByteArray> &parts = report->words;
    Figures f;
    f.startMs = (parts.value(1).toDouble() - double(report->startedNs)) / 1e6;
    if (parts.size() == 2 && parts[0] == "main")
        return f;
    if (parts.size() != 10)
        return std::nullopt;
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

    std::vector<double> launch;
    for (int i = 0; i < runs; ++i)
        if (auto f = runFigures({QStringLiteral("--noop")}))
            launch.push_back(f->startMs);
    const Spread overhead = spreadOf(launch);
    std::printf("\nPoint-of-sale counter against its floor, %d runs each, %s platform\n"
                "Harness: the start of a process of this program up to its main(), in every \"from start\" figure:\n"
                "  min %.1f ms, median %.1f ms, max %.1f ms\n",
                runs, platform, overhead.min, overhead.median, overhead.max);

    // Runs both sides `runs` times, with the stall probe and (`plain`) without it, which goes
    // first alternating within each round, so that a machine getting busier weighs on all alike.
    struct Sides {
        std::vector<Figures> floors, counters;
    };
    auto measure = [&](bool probe, Sides &probed, Sides *plain) {
        for (int i = 0; i < runs; ++i) {
            auto one = [&](bool isCounter, bool probing, Sides &into) {
                const QString flag = probing ? QStringLiteral("1") : QStringLiteral("0");
                const auto f = isCounter ? runFigures({QStringLiteral("--counter"), url, bearer, folder.path(), flag})
                                         : runFigures({QStringLiteral("--floor"), url, bearer, flag});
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
    std::printf("\n  (the floor: the same reply fetched from the same server and every key the counter reads\n"
                "   decoded with Boost.JSON, both on a thread of their own, the counter's own cards painted in a\n"
                "   plain QListView and its cart lines in another; aims: the UI thread never busy long (100 ms),\n"
                "   what a reply adds under 4x its bytes)\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--noop") {
        std::printf("main %lld\n", nowNs());
        return 0;
    }
    if (argc >= 6 && QByteArray(argv[1]) == "--counter")
        return counterSide(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]) == "1");
    if (argc >= 5 && QByteArray(argv[1]) == "--floor")
        return floorSide(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     QByteArray(argv[4]) == "1");
    return compare(argc, argv);
}
