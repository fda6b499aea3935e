// Invoice list benchmark: the invoice list of the large organisation (10,000 invoices from the
// local workspace server) against a minimal Qt list of the same rows (read with Boost.JSON,
// drawn by a painted QListView). For each: the time from opening the list to its first drawn
// frame with cards, the time to scroll from top to bottom one screen at a time (each step
// drawn), and the peak memory. Each figure is the median of fresh processes.
//
//   norvex-bench-invoice-list                      runs both and prints the comparison
//   norvex-bench-invoice-list --minimal URL TOKEN  one minimal list (child)
//   norvex-bench-invoice-list --app URL TOKEN DIR  one application list (child)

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
#include <boost/json.hpp>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace {

namespace bj = boost::json;

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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

// Reports "frame <ms> scroll <ms> <peak kB>" and ends the process, once `ready` holds when
// `viewport` paints.
class Probe : public QObject {
public:
    Probe(std::function<QAbstractScrollArea *()> view, std::function<bool()> ready)
        : m_view(std::move(view)), m_ready(std::move(ready))
    {
        m_clock.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done)
            return false;
        QAbstractScrollArea *view = m_view();
        if (!view || watched != view->viewport() || !m_ready())
            return false;
        m_done = true;
        QTimer::singleShot(0, [this, view] {
            const qint64 frame = m_clock.elapsed();
            const qint64 scroll = scrollThrough(view);
            std::printf("frame %lld scroll %lld %ld\n", (long long)frame, (long long)scroll, peakKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    std::function<QAbstractScrollArea *()> m_view;
    std::function<bool()> m_ready;
    QElapsedTimer m_clock;
    bool m_done = false;
};

// The minimal list: the texts of a card, read straight from the reply.
struct Row {
    QString number, amount, line, status, company, date;
};

class RowModel : public QAbstractListModel {
public:
    std::vector<Row> rows;
    void setRows(std::vector<Row> fresh)
    {
        beginResetModel();
        rows = std::move(fresh);
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return int(rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows[size_t(index.row())].number) : QVariant();
    }
};

class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(const RowModel *model) : m_model(model) {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {300, 110}; }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Row &row = m_model->rows[size_t(index.row())];
        const QRect box = option.rect.adjusted(15, 0, -15, -10);
        p->fillRect(box, QColor(0x22, 0x22, 0x22));
        p->fillRect(QRect(box.left(), box.top(), 5, box.height()), QColor(0x3B, 0x82, 0xF6));
        p->setPen(Qt::white);
        const QRect inner = box.adjusted(20, 15, -15, -15);
        const int third = inner.height() / 3;
        p->drawText(QRect(inner.left(), inner.top(), inner.width(), third), Qt::AlignLeft, row.number);
        p->drawText(QRect(inner.left(), inner.top(), inner.width(), third), Qt::AlignRight, row.amount);
        p->drawText(QRect(inner.left(), inner.top() + third, inner.width(), third), Qt::AlignLeft, row.line);
        p->drawText(QRect(inner.left(), inner.top() + third, inner.width(), third), Qt::AlignRight, row.status);
        p->drawText(QRect(inner.left(), inner.top() + 2 * third, inner.width(), third), Qt::AlignLeft, row.company);
        p->drawText(QRect(inner.left(), inner.top() + 2 * third, inner.width(), third), Qt::AlignRight, row.date);
    }

private:
    const RowModel *m_model;
};

QString text(const bj::object &o, const char *key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())) : QString();
}

int minimalList(int argc, char **argv, const QString &url, const QString &token)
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
    Probe probe([&view] { return &view; }, [&model] { return !model.rows.empty(); });
    app.installEventFilter(&probe);

    QNetworkRequest request(QUrl(url + QStringLiteral("/customersapi/invoices")));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("X-Tenant-Slug", "demo");
    QNetworkReply *reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, [&] {
        const QByteArray body = reply->readAll();
        const bj::value json = bj::parse(std::string_view(body.constData(), size_t(body.size())));
        std::vector<Row> rows;
        for (const bj::value &v : json.at("data").as_array()) {
            const bj::object &o = v.as_object();
            const QString project = text(o, "project_title");
            rows.push_back({text(o, "display_id"), QStringLiteral("Rs.") + text(o, "invoice_total"),
                            project.isEmpty() ? text(o, "note") : project, text(o, "status"), text(o, "company_name"),
                            text(o, "due_date")});
        }
        model.setRows(std::move(rows));
        reply->deleteLater();
    });
    return app.exec();
}

int applicationList(int argc, char **argv, const QString &url, const QString &token, const QString &folder)
{
    QApplication app(argc, argv);
    AppTheme::apply(false);
    auto *store = new tk::SettingsStore(folder + QStringLiteral("/settings.ini"));
    store->setString(SettingsKeys::currencySymbol, QStringLiteral("Rs."));
    tk::registry().put(store, true);
    UrlContainer::domainUrl = url;
    auto *credentials = new tk::MemoryCredentialStore;
    tk::CredentialStore::setInstance(credentials);
    QCoro::waitFor(credentials->write(QStringLiteral("access_token"), token));
    tk::registry().put(new ApiClient(store), true);
    tk::nav().setRoutes(RouteHelper().table());
    QWidget *window = tk::nav().view();
    window->resize(1280, 720);
    window->show();

    auto screen = [] { return qobject_cast<CrmListScreen *>(tk::nav().currentPage()); };
    Probe probe([screen]() -> QAbstractScrollArea * { return screen() ? screen()->list() : nullptr; },
                [screen] { return screen() && screen()->showing() == CrmListScreen::Showing::List; });
    app.installEventFilter(&probe);
    tk::nav().push(RouteHelper::invoiceScreen);
    return app.exec();
}

struct Figures {
    qint64 frameMs;
    qint64 scrollMs;
    long kb;
};

std::optional<Figures> runChild(const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    std::optional<Figures> figures;
    while (child.waitForReadyRead(60000)) {
        const QStringList parts = QString::fromLocal8Bit(child.readLine()).trimmed().split(QLatin1Char(' '));
        if (parts.size() == 5 && parts[0] == QLatin1String("frame")) {
            figures = Figures{parts[1].toLongLong(), parts[3].toLongLong(), parts[4].toLong()};
            break;
        }
    }
    child.waitForFinished(10000);
    if (child.state() != QProcess::NotRunning)
        child.kill();
    return figures;
}

template <class T>
T medianOf(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures median(const std::vector<Figures> &runs)
{
    std::vector<qint64> frame, scroll;
    std::vector<long> kb;
    for (const Figures &f : runs) {
        frame.push_back(f.frameMs);
        scroll.push_back(f.scrollMs);
        kb.push_back(f.kb);
    }
    return {medianOf(frame), medianOf(scroll), medianOf(kb)};
}

int compare(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    devserver::DevServer server;
    server.data().largeOrganisation = true;
    if (server.start() < 0)
        return 1;
    QString token;
    for (const auto &u : server.data().users)
        if (u.email == "admin@norvex.example")
            token = QString::fromStdString(server.data().issueToken(u));
    const QString url = QString::fromStdString(server.url());
    QTemporaryDir folder;

    const int runs = 3;
    std::vector<Figures> minimal, list;
    for (int i = 0; i < runs; ++i) {
        if (auto f = runChild({QStringLiteral("--minimal"), url, token}))
            minimal.push_back(*f);
        if (auto f = runChild({QStringLiteral("--app"), url, token, folder.path()}))
            list.push_back(*f);
    }
    if (minimal.empty() || list.empty()) {
        std::fprintf(stderr, "norvex-bench-invoice-list: a child did not draw its list\n");
        return 1;
    }
    const Figures m = median(minimal), a = median(list);
    auto ratio = [](double x, double y) { return x / std::max(1.0, y); };
    std::printf("\nInvoice list of 10,000 invoices (median of %d fresh processes, %s platform)\n", runs,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  %-34s %14s %16s %12s\n", "", "first frame", "scroll to end", "peak memory");
    std::printf("  %-34s %11lld ms %13lld ms %8.1f MiB\n", "minimal Qt list (Boost.JSON)", (long long)m.frameMs,
                (long long)m.scrollMs, m.kb / 1024.0);
    std::printf("  %-34s %11lld ms %13lld ms %8.1f MiB\n", "\"/invoice_screen\"", (long long)a.frameMs,
                (long long)a.scrollMs, a.kb / 1024.0);
    std::printf("  %-34s %13.1fx %15.1fx %11.1fx\n", "ratio (aim: within 2x)", ratio(a.frameMs, m.frameMs),
                ratio(a.scrollMs, m.scrollMs), ratio(a.kb, m.kb));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--minimal")
        return minimalList(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 5 && QByteArray(argv[1]) == "--app")
        return applicationList(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]));
    return compare(argc, argv);
}
