// The HTML view under the server's documents: ordinary ones, the hostile shapes that froze the
// window (spans, tables written between rows, huge numbers), shapes beyond those (long words,
// ideographs, style sheets, a data: URI), and documents up to the reply cap. For each, the
// longest stretch the UI thread stays busy (see Prober) from handing the text to the view until
// it is laid out and painted at the window's width, then at 320, 40 and again 700 pixels wide,
// and the peak memory of the process. Every case runs in a fresh process, beside its floor: a
// plain QTextBrowser in the same window given the same content as the engine gets it (reduced),
// doing the same work (parse, layout at each width, paint) on the UI thread. The harness row is
// the same clock around a label's first frame.
//
//   norvex-bench-html [--runs N] [CASE...]
//       CASE: a case's key (see the table); runs go round the cases in turn, each its own process
//
// "cut" marks a case whose document the reducer cut: its figures are of the part shown, then "…".

#include "../process_figures.h"
#include "tk/widgets/html_reducer.h"
#include "tk/widgets/html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QSemaphore>
#include <QThreadPool>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

QString repeated(const QString &part, qsizetype bytes)
{
    QString out;
    out.reserve(bytes + part.size());
    while (out.size() < bytes)
        out += part;
    return out;
}

QString times(const QString &part, int count)
{
    QString out;
    out.reserve(part.size() * count);
    for (int i = 0; i < count; ++i)
        out += part;
    return out;
}

QString contract()
{
    return QStringLiteral(
        "<h3>ERP Implementation Agreement</h3><p>This agreement is made between <b>Crescent Trading Co.</b>, "
        "Lahore, and <b>Indus Textiles Ltd.</b>.</p><ol><li>Scope: as described in the attached schedule.</li>"
        "<li>Fee: Rs. 2450000.00, payable in the milestones of the schedule.</li><li>Support: working days, "
        "9:00 to 18:00 PKT.</li></ol><p>Either party may end this agreement with thirty days' written "
        "notice.</p>");
}

// A long document as an editor writes it: headings, paragraphs with emphasis, lists and a table
// now and then.
QString document(qsizetype characters)
{
    const QString section = QStringLiteral(
        "<h2>Section</h2><p>The supplier delivers the goods named in the <b>schedule</b> to the buyer's "
        "warehouse, <i>in the quantities and at the prices</i> agreed in writing.</p><ul><li>Delivery within "
        "seven working days.</li><li>Returns within thirty days.</li></ul><table border=1><tr><td>Item</td>"
        "<td>Price</td></tr><tr><td>Shelving unit</td><td>12,000.00</td></tr></table>\n");
    return repeated(section, characters);
}

QString clauses(int count)
{
    return times(QStringLiteral("<p>Clause of the agreement between the parties, word for word.</p>"), count);
}

struct Case {
    const char *key;
    const char *title;
    std::function<QString()> html;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"contract", "ordinary contract", contract},
        {"64kib", "64 KiB document", [] { return document(64 * 1024); }},
        {"spans", "colspan 3000 over 60 rows (1.2 KB)",
         [] { return "<table><tr><td colspan=3000>x</td></tr>" + times("<tr><td>y</td></tr>", 60) + "</table>"; }},
        {"between", "18 tables between rows (650 B)",
         [] { return "<table><tr><td>x</td></tr>" + times("<table><tr><td>x</td></tr></table>", 18) + "</table>"; }},
        {"padding", "cellpadding 1e6 in 2 tables (160 B)",
         [] {
             return QStringLiteral("<table cellpadding=1000000><tr><td><table cellpadding=1000000><tr><td>x</td></tr>"
                                   "</table></td></tr></table>");
         }},
        {"images", "60 images of 100,000 by 100,000", [] { return times("<img width=100000 height=100000>", 60); }},
        {"fonts", "font-size 100000px over 3,000 words",
         [] { return "<p style=\"font-size: 100000px\">" + times("clause ", 3000) + "</p>"; }},
        {"margins", "margins and paddings of 100000px",
         [] { return times("<div style=\"margin: 100000px; padding: 100000px\">x</div>", 200); }},
        {"datauri", "a pasted picture (77 KB data: URI)",
         [] {
             return "<p>Scope of work:</p><p><img src=\"data:image/png;base64," + QString(77 * 1024, u'A') + "\"></p>" +
                    clauses(200);
         }},
        {"tables", "20 nested tables (661 B)",
         [] { return times("<table><tr><td>", 15 * 20) + "x" + times("</td></tr></table>", 20); }},
        {"divs", "20,000 nested divs (220 KB)", [] { return times("<div>", 20000) + "deep" + times("</div>", 20000); }},
        {"wide", "a table of 40 columns by 200 rows",
         [] { return "<table border=1>" + times("<tr>" + times("<td>cell</td>", 40) + "</tr>", 200) + "</table>"; }},
        {"word", "one word of 1 MiB", [] { return QString(1 << 20, u'x'); }},
        {"ideographs", "64 Ki ideographs", [] { return repeated(QString::fromUtf8("合同協議書条款"), 64 * 1024); }},
        {"sheet", "2,000 style rules over 5,000 paragraphs",
         [] { return "<style>" + times("p { margin: 2px }\n", 2000) + "</style>" + clauses(5000); }},
        {"1mib", "1 MiB document", [] { return document(1 << 20); }},
        {"24mb", "24 MB document", [] { return document(24 << 20); }},
        {"cap", "250 MB document (under the reply cap)", [] { return document(250 << 20); }},
    };
    return all;
}

const Case *findCase(const QString &key)
{
    for (const Case &c : cases())
        if (QLatin1String(c.key) == key)
            return &c;
    return nullptr;
}

// How long the UI thread stays away from its event loop: a timer of no interval ticks on the UI
// thread at every turn of the loop, so the gap between two ticks is a stretch of other work (to
// within one turn of the loop). Measured on the UI thread itself, a stretch counts whatever
// keeps the thread from its loop, the system's scheduling on a busy machine included, as a
// person would see it; each tick costs the loop a little, which the harness row shows.
class Prober : public QObject {
public:
    Prober()
    {
        m_clock.start();
        m_last = now();
        m_ticker.setInterval(0);
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            const qint64 tick = now();
            if (tick - m_last >= kShortest)
                m_gaps.emplace_back(m_last, tick);
            m_last = tick;
        });
        m_ticker.start();
    }

    // The longest gap between ticks within `from` to `to` (nanoseconds of now()).
    double longestMs(qint64 from, qint64 to) const
    {
        qint64 longest = 0;
        for (const auto &[begin, end] : m_gaps)
            if (end > from && begin < to)
                longest = std::max(longest, std::min(end, to) - std::max(begin, from));
        return longest / 1e6;
    }

    qint64 now() const { return m_clock.nsecsElapsed(); }

private:
    static constexpr qint64 kShortest = 20'000;

    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    std::vector<std::pair<qint64, qint64>> m_gaps;
};

bool lastBlockLaidOut(const QTextDocument *document)
{
    const QTextLayout *last = document->lastBlock().layout();
    return last && last->lineCount() > 0;
}

// What a child shows the content with, and how it tells the content is laid out at its width.
struct Subject {
    QWidget *painted = nullptr;
    std::function<void(const QString &)> give;
    std::function<bool()> settled;
    std::function<bool()> plain;
};

// Spins the event loop until `done`, and then until `painted` has painted once more (when the
// window's next frame is drawn).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *painted) : m_painted(painted) { painted->installEventFilter(this); }

    void waitFor(const std::function<bool()> &done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        m_paints = 0;
        m_painted->update();
        while (m_paints == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget *m_painted;
    int m_paints = 0;
};

int child(const QString &mode, const Case &c)
{
    // Fonts and glyph caches are ready before anything is timed or counted, on this thread and
    // on every worker (each keeps fonts of its own): what the figures show is what the document
    // costs.
    {
        QTextDocument warm;
        warm.setHtml(contract());
        warm.setTextWidth(300);
        warm.documentLayout()->documentSize();
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore all;
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([&all, n = pool->maxThreadCount()] {
                tk::html::layOut(contract(), {QFont(), QString(), 0, false}, 300);
                all.release();
                // Held until every worker has one, so that each does.
                all.acquire(n);
                all.release(n);
            });
        pool->waitForDone();
    }
    auto *root = new QWidget;
    auto *frame = new QVBoxLayout(root);
    frame->setContentsMargins(0, 0, 0, 0);
    Subject subject;
    tk::HtmlView *view = nullptr;
    if (mode == QLatin1String("label")) {
        auto *label = new QLabel;
        frame->addWidget(label);
        subject = {label, [label](const QString &) { label->setText(QStringLiteral("Terms")); }, [] { return true; },
                   [] { return false; }};
    } else if (mode == QLatin1String("view")) {
        // As the privacy page places it: in a scrolling page, padded by 20.
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        view = new tk::HtmlView;
        column->addWidget(view);
        column->addStretch(1);
        area->setWidget(page);
        frame->addWidget(area);
        subject = {view->textWidget(), [view](const QString &html) { view->setHtml(html); },
                   [view] {
                       return !view->isPreparing() && int(view->document()->pageSize().width()) == view->width() &&
                              view->height() == view->heightForWidth(view->width());
                   },
                   [view] { return view->isPlainText(); }};
    } else {
        auto *browser = new QTextBrowser;
        frame->addWidget(browser);
        subject = {browser->viewport(), [browser](const QString &html) { browser->setHtml(html); },
                   [browser] {
                       return int(browser->document()->pageSize().width()) == browser->viewport()->width() &&
                              lastBlockLaidOut(browser->document());
                   },
                   [] { return false; }};
    }
    root->resize(700, 900);
    root->show();
    QCoreApplication::processEvents();

    const long baseKb = bench::residentKb();
    QString html = c.html();
    const qsizetype characters = html.size();
    // The floor is given what the engine gets from the view: the reduced document.
    if (mode == QLatin1String("floor"))
        html = tk::html::reduce(html).html;

    PaintWatch watch(subject.painted);
    Prober prober;
    qint64 start = 0;
    QTimer::singleShot(0, root, [&] {
        start = prober.now();
        subject.give(html);
    });
    watch.waitFor([&] { return start > 0 && subject.settled(); });
    const qint64 shown = prober.now();
    const double contentMs = prober.longestMs(start, shown);
    const double firstMs = (shown - start) / 1e6;
    for (const int width : {320, 40, 700}) {
        root->resize(width, 900);
        watch.waitFor([&] { return subject.settled(); });
    }
    const double widthsMs = prober.longestMs(shown, prober.now());
    std::printf("figures %.2f %.2f %.2f %ld %ld %lld %d\n", contentMs, widthsMs, firstMs, bench::peakKb(), baseKb,
                static_cast<long long>(characters), subject.plain() ? 1 : 0);
    std::fflush(stdout);
    (void)view;
    return 0;
}

struct Figures {
    std::vector<double> busy, widths, first, peakMb;
    bool plain = false;
    double documentMb = 0;
};

bool collect(const QString &mode, const Case &c, Figures &into)
{
    const auto report = bench::runChild({QStringLiteral("--child"), mode, QLatin1String(c.key)}, {"figures"}, 600000);
    if (!report || report->words.size() < 8)
        return false;
    const auto &w = report->words;
    into.busy.push_back(w[1].toDouble());
    into.widths.push_back(w[2].toDouble());
    into.first.push_back(w[3].toDouble());
    into.peakMb.push_back((w[4].toDouble() - w[5].toDouble()) / 1024);
    into.documentMb = w[6].toDouble() * 2 / (1024 * 1024);
    into.plain = into.plain || w[7] == "1";
    return true;
}

void printSpread(const std::vector<double> &values, const char *format)
{
    const bench::Spread s = bench::spreadOf(values);
    std::printf(format, s.min, s.median, s.max);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The offscreen platform's notice for every window shown would bury the table.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("This plugin does not support propagateSizeHints")))
                previous(type, context, message);
        });
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 4 && arguments[1] == QLatin1String("--child")) {
        const Case *c = findCase(arguments[3]);
        return c ? child(arguments[2], *c) : 2;
    }
    int runs = 5;
    std::vector<const Case *> chosen;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (const Case *c = findCase(arguments[i]))
            chosen.push_back(c);
    }
    if (chosen.empty())
        for (const Case &c : cases())
            chosen.push_back(&c);

    std::map<std::string, Figures> views, floors;
    Figures harness;
    for (int run = 0; run < runs; ++run) {
        collect(QStringLiteral("label"), cases().front(), harness);
        for (const Case *c : chosen) {
            if (!collect(QStringLiteral("view"), *c, views[c->key]))
                std::fprintf(stderr, "%s: the view's run %d gave no figures\n", c->key, run);
            if (!collect(QStringLiteral("floor"), *c, floors[c->key]))
                std::fprintf(stderr, "%s: the floor's run %d gave no figures\n", c->key, run);
        }
    }

    std::printf("\nHTML view: %d runs, %s platform, a 700x900 window, then 320, 40 and 700 wide\n", runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  longest UI-thread busy stretch (ms, min/median/max) from setHtml() until laid out and painted\n");
    std::printf("  (\"content\"), and over the three changes of width (\"widths\"); the ratio is the view's median over\n");
    std::printf("  the floor's; peak memory over the window's before the document was made (MiB), and the\n");
    std::printf("  document's own size (MiB of UTF-16)\n\n");
    std::printf("  %-38s %-23s %-23s %6s  %-23s %-23s %6s  %-20s %-20s %6s\n", "", "view content", "floor content", "ratio",
                "view widths", "floor widths", "ratio", "view MiB", "floor MiB", "doc");
    std::printf("  %-38s", "harness: a label");
    printSpread(harness.busy, " %6.1f %6.1f %6.1f   ");
    std::printf("%-30s", "");
    printSpread(harness.widths, " %6.1f %6.1f %6.1f   ");
    std::printf("\n");
    for (const Case *c : chosen) {
        const Figures &v = views[c->key];
        const Figures &f = floors[c->key];
        if (v.busy.empty() || f.busy.empty())
            continue;
        const tk::html::Reduced reduced = tk::html::reduce(c->html());
        std::printf("  %-38s", c->title);
        printSpread(v.busy, " %6.1f %6.1f %6.1f  ");
        printSpread(f.busy, " %6.1f %6.1f %6.1f  ");
        std::printf(" %6.2f  ", bench::ratio(bench::spreadOf(v.busy).median, bench::spreadOf(f.busy).median));
        printSpread(v.widths, " %6.1f %6.1f %6.1f  ");
        printSpread(f.widths, " %6.1f %6.1f %6.1f  ");
        std::printf(" %6.2f  ", bench::ratio(bench::spreadOf(v.widths).median, bench::spreadOf(f.widths).median));
        printSpread(v.peakMb, "%6.1f %6.1f %6.1f ");
        printSpread(f.peakMb, " %6.1f %6.1f %6.1f ");
        std::printf(" %6.1f  %s%s\n", v.documentMb, reduced.cut ? "cut" : "", v.plain ? " plain" : "");
    }
    std::printf("  aim: the view's UI thread never busy more than 50 ms at a time, its memory within a few times "
                "the document's\n");
    return 0;
}
