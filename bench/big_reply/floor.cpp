// The big-reply benchmark's floor: a minimal Qt program, linking only Qt and Boost.JSON, that
// fetches the dashboard reply, parses it with Boost.JSON and paints what the hub shows of it
// (the user's name and role, the four figures, the modules). It sends its request after its
// window's first frame, as the hub does, and reports as the hub's child does (child.h).
// It also stands for the harness's own parts: the start of a process up to its main(), and
// the longest gap of the 1 ms tick on an idle event loop.
//
//   norvex-bench-big-reply-floor URL TOKEN     the floor
//   norvex-bench-big-reply-floor --noop        reports when its main() begins
//   norvex-bench-big-reply-floor --idle        reports the idle loop's longest gap

#include "../floor_json.h"
#include "child.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QWidget>
#include <boost/json.hpp>

namespace {

namespace bj = boost::json;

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
    using bench::textOf;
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
    bigreply::Probe probe([&window](QObject *o) { return o == &window && window.shown.loaded; },
                          [&window] { return window.shown.loaded; }, load);
    app.installEventFilter(&probe);
    window.show();
    return app.exec();
}

// The longest gap of the 1 ms tick over half a second of an idle event loop.
int idleProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    bigreply::Tick tick;
    tick.start();
    QTimer::singleShot(500, [&tick] {
        std::printf("idle %lld\n", tick.longestNs());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--noop") {
        std::printf("main %lld\n", bench::nowNs());
        return 0;
    }
    if (argc >= 2 && QByteArray(argv[1]) == "--idle")
        return idleProgram(argc, argv);
    if (argc >= 3)
        return floorProgram(argc, argv, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: %s URL TOKEN | --noop | --idle\n", argv[0]);
    return 2;
}
