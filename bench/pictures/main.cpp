// Pictures from the server: the memory they add against the pixels they are shown at, and the UI
// thread's longest stretch while they load, beside a floor. Four shapes:
//  - an ordinary avatar (a 512 by 512 JPEG photo) and a hostile server's (a gzip-compressed SVG
//    of some 300 KB declaring 15565 by 15565, whose text unpacks to 26 MB), each in the 80 by 80
//    circle of the profile page;
//  - a comment's ordinary attachments (a screenshot and a 4032 by 3024 phone photo) and a hostile
//    server's nine (eight SVG drawings declaring posters and strips and a PNG declaring 5790 by
//    5790, some 150 KB on the wire in all), each 200 high on the ticket's comment card.
//
// Both sides are fresh processes of this program, each with a cache folder of its own, fetching
// the same bytes from the local workspace server in this (the parent) process:
//  - the client (`--client SHAPE URL`) builds the widget the screens show them in
//    (CircleImageWidget, TicketComment) after the window's first frame and lets it load;
//  - the floor (`--floor SHAPE URL SIZES`) fetches the same bytes with a plain network client
//    and shows, in widgets of the boxes the client showed, pictures of those sizes made without
//    decoding anything: what pictures shown at these sizes cannot cost less than.
// Per run, once every picture has settled (loaded, or refused and its placeholder shown) and been
// painted: the resident memory added since the first frame, the peak added, and the UI thread's
// longest stretch between two events (one handler's time) and the longest gap of a 1 ms tick.
// The shown pixels are the boxes' device pixels at 4 bytes each.
//
//   norvex-bench-pictures [RUNS]          RUNS rounds (at least 3; 5 by default), client and floor
//                                         alternating which goes first

#include "../big_reply/child.h"
#include "../process_figures.h"
#include "pictures.h"
#include "server.h"

#include "core/theme/app_theme.h"
#include "core/utils/url_container.h"
#include "data/model/ticket/ticket_details_model.h"
#include "tk/widgets/network_image.h"
#include "view/components/circle_image_widget.h"
#include "view/screens/ticket/ticket_comment.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::nowNs;
namespace pictures = devserver::pictures;

struct Shape {
    const char *name;
    bool avatar;
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
};

std::string jpegOf(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes.toStdString();
}

// A photo's worth of detail: gradients and shapes, so that it compresses as a photo does.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x3B, 0x82, 0xF6));
    sky.setColorAt(1, QColor(0xF5, 0x9E, 0x0B));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        p.setPen(QPen(QColor::fromHsv(i * 37 % 360, 160, 220), 1 + i % 7));
        p.drawEllipse(QPointF((i * 7919) % size.width(), (i * 104729) % size.height()), 10 + i % 90, 10 + i % 60);
    }
    return image;
}

// The shapes; their bytes only when `withBytes` (the server's side: a child needs their names).
std::vector<Shape> shapes(bool withBytes)
{
    auto jpegOf = [withBytes](const QImage &image, int quality) { return withBytes ? ::jpegOf(image, quality) : std::string(); };
    auto photo = [withBytes](QSize size) { return withBytes ? ::photo(size) : QImage(); };
    std::vector<Shape> out;
    out.push_back({"ordinary avatar", true, {{"amara.jpg", jpegOf(photo(QSize(512, 512)), 85)}}});
    out.push_back({"hostile avatar", true,
                   {{"poster", withBytes ? pictures::gzip(pictures::svgDrawing(15565, 15565, 500, 880)) : std::string()}}});
    Shape ordinary{"ordinary attachments", false, {}};
    ordinary.files.push_back({"screenshot.png", !withBytes ? std::string() : pictures::png(1280, 800, [](int y, pictures::Rgb *row) {
                                  for (int x = 0; x < 1280; ++x)
                                      row[x] = y < 40 ? pictures::Rgb{0x2A, 0x2A, 0x2A}
                                                      : (x / 160 + y / 100) % 2 ? pictures::Rgb{0x1E, 0x1E, 0x1E}
                                                                                : pictures::Rgb{0xD4, 0xAF, 0x37};
                              })});
    ordinary.files.push_back({"photo.jpg", jpegOf(photo(QSize(4032, 3024)), 85)});
    out.push_back(ordinary);
    Shape hostile{"hostile attachments", false, {}};
    const QSize declared[] = {{3000, 3000}, {5000, 2500}, {1200, 9000}, {9000, 1200},
                              {4096, 4096}, {2000, 5000}, {5700, 5700}, {7000, 3000}};
    for (int i = 0; i < 8; ++i)
        hostile.files.push_back({"drawing-" + std::to_string(i) + ".svg",
                                 withBytes ? pictures::svgDrawing(declared[i].width(), declared[i].height(), 90) : std::string()});
    hostile.files.push_back({"poster.png", withBytes ? pictures::solidPng(5790, 5790, {9, 9, 9}) : std::string()});
    out.push_back(hostile);
    return out;
}

const Shape *shapeNamed(const std::vector<Shape> &all, const QString &name)
{
    for (const Shape &s : all)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

QString urlOf(const Shape &shape, const QString &server, const std::string &file)
{
    return server + (shape.avatar ? QStringLiteral("/files/profile_images/") : QStringLiteral("/files/timeline_files/")) +
           QString::fromStdString(file);
}

// Three small pictures each side loads first, the way it loads the shape's, before anything is
// measured: the decoders' plug-ins, the workers and the network client are then ready, as they
// are in a program that has shown a picture before.
const char *const kWarmUp[] = {"warm.png", "warm.jpg", "warm.svg"};

QString warmUrl(const QString &server, const char *name)
{
    return server + QStringLiteral("/files/timeline_files/") + QLatin1String(name);
}

// What both children share: the window, the probes started once the warm-up has settled, and
// the report once every picture of the shape has settled and been painted.
class Child {
public:
    // The window keeps its size, its content scrolling as the ticket's page scrolls, so that
    // what the pictures cost is not hidden in a larger window's backing store.
    explicit Child(QWidget *content)
    {
        m_window.resize(900, 760);
        auto *column = new QVBoxLayout(&m_window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *pageColumn = new QVBoxLayout(page);
        pageColumn->addWidget(content, 0, Qt::AlignTop);
        pageColumn->addStretch();
        scroll->setWidget(page);
        column->addWidget(scroll);
        m_window.show();
    }
    QWidget &window() { return m_window; }

    // After the first frame: `warm` loads the warm-up pictures and calls its argument once they
    // have settled; then the probes start and `start` loads the shape's.
    void run(std::function<void(std::function<void()>)> warm, std::function<void()> start)
    {
        QTimer::singleShot(0, &m_window, [this, warm = std::move(warm), start = std::move(start)] {
            warm([this, start] {
                QTimer::singleShot(0, &m_window, [this, start] {
                    m_window.repaint();
                    m_beforeKb = bench::residentKb();
                    // The peak from here on.
                    std::ofstream("/proc/self/clear_refs") << "5";
                    m_tick.start();
                    qApp->installEventFilter(&m_events);
                    m_events.start();
                    m_startedNs = nowNs();
                    start();
                });
            });
        });
    }

    void settled(const QString &sizes)
    {
        m_window.repaint();
        const long long settledNs = nowNs() - m_startedNs;
        std::printf("pictures added %ld peak %ld event %lld busy %lld settled %lld sizes %s\n",
                    bench::residentKb() - m_beforeKb, std::max(0L, bench::peakKb() - m_beforeKb), m_events.longestNs(),
                    m_tick.longestNs(), settledNs, qPrintable(sizes.isEmpty() ? QStringLiteral("-") : sizes));
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    QWidget m_window;
    bigreply::Tick m_tick;
    bigreply::EventGaps m_events;
    long m_beforeKb = 0;
    long long m_startedNs = 0;
};

QString sizeText(const QSize &s)
{
    return s.isEmpty() ? QStringLiteral("none") : QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Calls `then` once every one of `images` has loaded or failed, and the attachments have placed
// themselves (on the same signals).
void whenSettled(const QList<tk::NetworkImage *> &images, QObject *context, std::function<void()> then)
{
    auto pending = std::make_shared<int>(int(images.size()));
    auto one = [pending, context, then] {
        if (--*pending == 0)
            QTimer::singleShot(0, context, then);
    };
    for (tk::NetworkImage *image : images) {
        if (image->state() != tk::NetworkImage::State::Loading) {
            one();
            continue;
        }
        auto once = std::make_shared<bool>(false);
        auto done = [one, once] {
            if (!std::exchange(*once, true))
                one();
        };
        QObject::connect(image, &tk::NetworkImage::loaded, image, done);
        QObject::connect(image, &tk::NetworkImage::failed, image, done);
    }
}

// A comment card as the ticket shows one, with `files` attached.
TicketComment *commentCard(const std::vector<std::string> &files)
{
    TicketDetailsComment comment;
    comment.description = QStringLiteral("Screens from the floor, as asked.");
    comment.createdByUser = QStringLiteral("Hina Aslam");
    comment.createdAt = QStringLiteral("2025-03-07 09:05:00");
    comment.files.emplace();
    for (const std::string &file : files) {
        TicketFile f;
        f.fileName = QString::fromStdString(file);
        comment.files->append(f);
    }
    return new TicketComment(comment);
}

std::vector<std::string> namesOf(const Shape &shape)
{
    std::vector<std::string> names;
    for (const auto &file : shape.files)
        names.push_back(file.first);
    return names;
}

int runClient(const Shape &shape, const QString &server)
{
    AppTheme::apply(false);
    UrlContainer::domainUrl = server;
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    Child child(holder);
    // The warm-up pictures, one of them in the widget the shape is shown in (its placeholders,
    // its card and fonts are then made once).
    auto warm = [&](std::function<void()> then) {
        QList<tk::NetworkImage *> images;
        for (const char *name : kWarmUp) {
            auto *image = new tk::NetworkImage(QSize(8, 8));
            layout->addWidget(image);
            image->setUrl(warmUrl(server, name));
            images << image;
        }
        if (shape.avatar) {
            auto *avatar = new CircleImageWidget(80, 80, warmUrl(server, kWarmUp[0]));
            layout->addWidget(avatar);
            images << avatar->networkImage();
        } else {
            TicketComment *card = commentCard({kWarmUp[0]});
            layout->addWidget(card);
            images << card->attachments().front()->image();
        }
        whenSettled(images, &child.window(), then);
    };
    auto start = [&] {
        QList<tk::NetworkImage *> images;
        if (shape.avatar) {
            auto *avatar = new CircleImageWidget(80, 80, urlOf(shape, server, shape.files.front().first));
            layout->addWidget(avatar);
            images << avatar->networkImage();
        } else {
            TicketComment *card = commentCard(namesOf(shape));
            layout->addWidget(card);
            for (TicketAttachment *a : card->attachments())
                images << a->image();
        }
        whenSettled(images, &child.window(), [&child, images] {
            QStringList sizes;
            for (tk::NetworkImage *i : images)
                sizes << sizeText(i->state() == tk::NetworkImage::State::Loaded ? i->size() : QSize());
            child.settled(sizes.join(u','));
        });
    };
    child.run(warm, start);
    return qApp->exec();
}

// A box that paints a picture made at its size, as a decoded one would be painted.
class Shown : public QWidget {
public:
    explicit Shown(QSize size) : m_size(size) { setFixedSize(size.isEmpty() ? QSize(1, 30) : size); }
    void fill()
    {
        if (m_size.isEmpty())
            return;
        m_picture = QImage(m_size * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(devicePixelRatioF());
        m_picture.fill(QColor(0x3B, 0x82, 0xF6));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_picture.isNull())
            QPainter(this).drawImage(QPointF(0, 0), m_picture);
    }

private:
    QSize m_size;
    QImage m_picture;
};

// Fetches every URL, hands each reply's bytes to `got` with its index and calls `then` once all
// have arrived.
void fetchAll(QNetworkAccessManager &network, const QStringList &urls, std::function<void(int)> got,
              QObject *context, std::function<void()> then)
{
    auto pending = std::make_shared<int>(int(urls.size()));
    for (int i = 0; i < urls.size(); ++i) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(urls[i])));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, i, got, pending, context, then] {
            reply->readAll();
            reply->deleteLater();
            got(i);
            if (--*pending == 0)
                QTimer::singleShot(0, context, then);
        });
    }
}

int runFloor(const Shape &shape, const QString &server, const QString &sizes)
{
    AppTheme::apply(false);
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    Child child(holder);
    QNetworkAccessManager network;
    QList<Shown *> boxes;
    // The same warm-up pictures fetched, and for attachments a card like the client's without
    // them, so that the card and its fonts are made before anything is measured.
    auto warm = [&](std::function<void()> then) {
        QStringList urls;
        for (const char *name : kWarmUp)
            urls << warmUrl(server, name);
        if (!shape.avatar)
            layout->addWidget(commentCard({}));
        fetchAll(network, urls, [](int) {}, &child.window(), then);
    };
    // The shape's bytes fetched, each shown as a picture of its box; attachments under a card
    // like the client's.
    auto start = [&] {
        if (!shape.avatar)
            layout->addWidget(commentCard({}));
        for (const QString &s : sizes.split(u',')) {
            const QStringList wh = s.split(u'x');
            boxes << new Shown(wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize());
            layout->addWidget(boxes.back());
        }
        QStringList urls;
        for (const auto &file : shape.files)
            urls << urlOf(shape, server, file.first);
        fetchAll(
            network, urls, [&boxes](int i) {
                if (i < boxes.size())
                    boxes[i]->fill();
            },
            &child.window(), [&child] { child.settled({}); });
    };
    child.run(warm, start);
    return qApp->exec();
}

struct Figures {
    double addedKb = 0, peakKb = 0, eventMs = 0, busyMs = 0, settledMs = 0;
    QString sizes;
};

std::optional<Figures> run(const QStringList &args)
{
    // A cache folder of its own: every picture comes from the network.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    const auto report = bench::runChild(args, {"pictures"}, 120000);
    if (!report || report->words.size() != 13)
        return std::nullopt;
    const QList<QByteArray> &w = report->words;
    return Figures{w[2].toDouble(), w[4].toDouble(), w[6].toDouble() / 1e6, w[8].toDouble() / 1e6,
                   w[10].toDouble() / 1e6, QString::fromLatin1(w[12])};
}

// The device pixels of the boxes, at 4 bytes each, in KiB.
double shownKb(const QString &sizes, qreal ratio)
{
    double bytes = 0;
    for (const QString &s : sizes.split(u',')) {
        const QStringList wh = s.split(u'x');
        if (wh.size() == 2 && wh[0].toInt() > 0)
            bytes += std::ceil(wh[0].toInt() * ratio) * std::ceil(wh[1].toInt() * ratio) * 4;
    }
    return bytes / 1024;
}

int compare(int runs)
{
    const std::vector<Shape> all = shapes(true);
    devserver::DevServer server;
    if (server.start() < 0)
        return 1;
    for (const Shape &shape : all)
        for (const auto &file : shape.files) {
            devserver::ScriptedReply reply;
            reply.body = file.second;
            reply.contentType = "application/octet-stream";
            server.script((shape.avatar ? "/files/profile_images/" : "/files/timeline_files/") + file.first, reply);
        }
    {
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        const std::string warm[] = {pictures::solidPng(8, 8, {1, 2, 3}), jpegOf(small, 80),
                                    pictures::svgDrawing(8, 8, 4)};
        for (int i = 0; i < 3; ++i) {
            devserver::ScriptedReply reply;
            reply.body = warm[i];
            server.script(std::string("/files/timeline_files/") + kWarmUp[i], reply);
        }
    }
    const QString url = QString::fromStdString(server.url());
    const qreal ratio = qApp->devicePixelRatio();

    std::printf("\nPictures from the server, shown where the screens show them; %d runs of each side, the client\n"
                "and the floor alternating. Medians, with the range over the runs in brackets. Memory in KiB:\n"
                "what settling the pictures added to the resident memory, and to its peak; shown: the boxes'\n"
                "device pixels at 4 bytes. UI thread in ms: its longest stretch between two events, and the\n"
                "longest gap of a 1 ms tick.\n",
                runs);
    bool ok = true;
    for (const Shape &shape : all) {
        std::vector<double> added, floorAdded, peak, floorPeak, event, floorEvent, tick, settled;
        QString sizes;
        for (int i = 0; i < runs; ++i) {
            auto client = [&] {
                if (auto f = run({QStringLiteral("--client"), QLatin1String(shape.name), url})) {
                    added.push_back(f->addedKb);
                    peak.push_back(f->peakKb);
                    event.push_back(f->eventMs);
                    tick.push_back(f->busyMs);
                    settled.push_back(f->settledMs);
                    sizes = f->sizes;
                }
            };
            auto floor = [&] {
                if (sizes.isEmpty())
                    return;
                if (auto f = run({QStringLiteral("--floor"), QLatin1String(shape.name), url, sizes})) {
                    floorAdded.push_back(f->addedKb);
                    floorPeak.push_back(f->peakKb);
                    floorEvent.push_back(f->eventMs);
                }
            };
            if (i % 2 || sizes.isEmpty()) {
                client();
                floor();
            } else {
                floor();
                client();
            }
        }
        if (added.size() != size_t(runs) || floorAdded.empty()) {
            std::fprintf(stderr, "norvex-bench-pictures: %s did not settle\n", shape.name);
            ok = false;
            continue;
        }
        double wire = 0;
        for (const auto &file : shape.files)
            wire += double(file.second.size()) / 1024;
        auto cell = [](const std::vector<double> &v, const char *format) {
            const bench::Spread s = bench::spreadOf(v);
            char text[64];
            std::snprintf(text, sizeof text, format, s.median, s.min, s.max);
            return std::string(text);
        };
        const double shown = shownKb(sizes, ratio);
        std::vector<double> over;
        for (size_t i = 0; i < added.size(); ++i)
            over.push_back(added[i] - bench::spreadOf(floorAdded).median);
        const double overMedian = bench::spreadOf(over).median;
        std::printf("\n  %s: %.0f KiB on the wire, shown in %s: %.0f KiB of pixels\n", shape.name, wire,
                    qPrintable(sizes), shown);
        const double addedMedian = bench::spreadOf(added).median, floorMedian = bench::spreadOf(floorAdded).median;
        std::printf("    added       client %-22s floor %-22s client less floor %.0f KiB\n",
                    cell(added, "%.0f (%.0f-%.0f)").c_str(), cell(floorAdded, "%.0f (%.0f-%.0f)").c_str(), overMedian);
        if (shown > 0)
            std::printf("                %.1fx the shown pixels (the floor %.1fx)\n", addedMedian / shown,
                        floorMedian / shown);
        std::printf("    peak added  client %-22s floor %-22s\n", cell(peak, "%.0f (%.0f-%.0f)").c_str(),
                    cell(floorPeak, "%.0f (%.0f-%.0f)").c_str());
        std::printf("    UI thread   client %-22s floor %-22s tick: client %s\n", cell(event, "%.1f (%.1f-%.1f)").c_str(),
                    cell(floorEvent, "%.1f (%.1f-%.1f)").c_str(), cell(tick, "%.1f (%.1f-%.1f)").c_str());
        std::printf("    settled     client %s after the first request\n", cell(settled, "%.0f ms (%.0f-%.0f)").c_str());
        const bench::Spread e = bench::spreadOf(event);
        std::printf("    goal: no picture holds the UI thread over 50 ms: %s\n",
                    e.median > 50 ? "not met" : e.max > 50 ? "met by the median, not by every run" : "met");
    }
    std::printf("\n  (goal: a picture adds at most a few times its shown pixels to memory, against the floor)\n");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--client") || mode == QLatin1String("--floor")) {
        QApplication app(argc, argv);
        if (argc < 4)
            return 2;
        const std::vector<Shape> all = shapes(false);
        const Shape *shape = shapeNamed(all, QString::fromLocal8Bit(argv[2]));
        if (!shape)
            return 2;
        const QString url = QString::fromLocal8Bit(argv[3]);
        return mode == QLatin1String("--client") ? runClient(*shape, url)
                                                 : runFloor(*shape, url, argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString());
    }
    QApplication app(argc, argv);
    return compare(std::max(3, argc > 1 ? std::atoi(argv[1]) : 5));
}
