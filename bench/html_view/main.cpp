// The HTML view under the server's documents: an ordinary contract, 20 nested tables (661
// bytes), 20,000 nested divs (220 KB), a 1 MiB and a 24 MB document. For each, from handing the
// text to the view to its first frame with the content, the longest stretch the UI thread stays
// busy, and the longest stretch until the whole content is laid out (see Prober). The floor is
// a plain QTextBrowser given the ordinary contract, doing the same work (parse, layout, first
// frame) in the same window; the harness is the same clock around a label's first frame.
//
//   norvex-bench-html [--runs N] [--unreduced] [CASE...]
//       CASE: a case's key (contract, tables, divs, 1mib, 24mb)
//       --unreduced: also a plain QTextBrowser given each document as it is, which is what the
//       view did before it reduced server HTML (20 nested tables take minutes there)
//
// One process, warmed up first (fonts, the worker pool), so that no case pays for the first
// layout of the process; runs go round the cases in turn.

#include "tk/widgets/html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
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

QString contract()
{
    return QStringLiteral(
        "<h3>ERP Implementation Agreement</h3><p>This agreement is made between <b>Crescent Trading Co.</b>, "
        "Lahore, and <b>Indus Textiles Ltd.</b>.</p><ol><li>Scope: as described in the attached schedule.</li>"
        "<li>Fee: Rs. 2450000.00, payable in the milestones of the schedule.</li><li>Support: working days, "
        "9:00 to 18:00 PKT.</li></ol><p>Either party may end this agreement with thirty days' written "
        "notice.</p>");
}

QString nestedTables()
{
    return repeated(QStringLiteral("<table><tr><td>"), 15 * 20) + QStringLiteral("x") +
           repeated(QStringLiteral("</td></tr></table>"), 18 * 20);
}

QString nestedDivs()
{
    return repeated(QStringLiteral("<div>"), 5 * 20000) + QStringLiteral("deep") + repeated(QStringLiteral("</div>"), 6 * 20000);
}

// A long document as an editor writes it: headings, paragraphs with emphasis, lists and a table
// now and then. 24 MB of UTF-8 is 24 Mi characters here.
QString document(qsizetype bytes)
{
    const QString section = QStringLiteral(
        "<h2>Section</h2><p>The supplier delivers the goods named in the <b>schedule</b> to the buyer's "
        "warehouse, <i>in the quantities and at the prices</i> agreed in writing.</p><ul><li>Delivery within "
        "seven working days.</li><li>Returns within thirty days.</li></ul><table border=1><tr><td>Item</td>"
        "<td>Price</td></tr><tr><td>Shelving unit</td><td>12,000.00</td></tr></table>\n");
    return repeated(section, bytes);
}

struct Case {
    const char *key;
    const char *title;
    std::function<QString()> html;
};

// Which widget shows the text, and how to tell that it is all laid out.
struct Subject {
    QWidget *root;
    QWidget *painted;
    std::function<void(const QString &)> give;
    std::function<bool()> ready;
    std::function<bool()> laidOutWhole;
};

struct Figures {
    double firstFrameBusy = 0;
    double wholeBusy = 0;
    double firstFrameMs = 0;
};

bool lastBlockLaidOut(const QTextDocument *document)
{
    const QTextLayout *last = document->lastBlock().layout();
    return last && last->lineCount() > 0;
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
            // Short gaps are the loop's own turns; only longer ones can be the longest stretch.
            if (tick - m_last >= kShortest)
                m_gaps.emplace_back(m_last, tick);
            m_last = tick;
        });
        m_ticker.start();
    }

    // The longest gap between ticks within `from` to `to` (nanoseconds of now()), the part of a
    // gap outside them left out.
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

// Hands `html` to `subject` from the event loop and waits for its first frame with the content
// (the paint of the widget that shows it, once it shows the content) and for its whole layout.
class Run : public QObject {
public:
    explicit Run(const Prober &prober) : m_prober(prober) {}

    Figures measure(const Subject &subject, const QString &html)
    {
        const Prober &prober = m_prober;
        subject.painted->installEventFilter(this);
        m_subject = &subject;
        qint64 start = 0, frame = -1, whole = -1;
        QTimer::singleShot(0, this, [&] {
            start = prober.now();
            subject.give(html);
        });
        QTimer poll;
        poll.setInterval(2);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (frame < 0 && m_paintedAt > 0)
                frame = m_paintedAt;
            if (frame >= 0 && whole < 0 && subject.laidOutWhole())
                whole = prober.now();
        });
        poll.start();
        while (whole < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        subject.painted->removeEventFilter(this);
        return {prober.longestMs(start, frame), prober.longestMs(start, whole), (frame - start) / 1e6};
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && m_subject->ready()) {
            m_painted = true;
            // After this paint: the frame is drawn when the event is done.
            QTimer::singleShot(0, this, [this] { m_paintedAt = m_prober.now(); });
        }
        return false;
    }

private:
    const Prober &m_prober;
    const Subject *m_subject = nullptr;
    bool m_painted = false;
    qint64 m_paintedAt = 0;
};

// A window of the narrow screen size holding `content`, shown and drawn once.
QWidget *window(QWidget *content)
{
    auto *root = new QWidget;
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    root->resize(700, 900);
    root->show();
    QCoreApplication::processEvents();
    return root;
}

// The view as the screens place it: in a scrolling page, padded by 20.
Subject viewSubject()
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    auto *view = new tk::HtmlView;
    column->addWidget(view);
    column->addStretch(1);
    area->setWidget(page);
    QWidget *root = window(area);
    return {root, view->textWidget(), [view](const QString &html) { view->setHtml(html); },
            [view] { return !view->isPreparing(); },
            [view] { return !view->isPreparing() && lastBlockLaidOut(view->document()); }};
}

Subject plainBrowserSubject()
{
    auto *browser = new QTextBrowser;
    QWidget *root = window(browser);
    return {root, browser->viewport(), [browser](const QString &html) { browser->setHtml(html); }, [] { return true; },
            [browser] { return lastBlockLaidOut(browser->document()); }};
}

Subject emptySubject()
{
    auto *label = new QLabel;
    QWidget *root = window(label);
    return {root, label, [label](const QString &) { label->setText(QStringLiteral("Terms")); }, [] { return true; },
            [] { return true; }};
}

Prober *prober = nullptr;

Figures once(Subject (*make)(), const QString &html)
{
    const Subject subject = make();
    Run run(*prober);
    const Figures figures = run.measure(subject, html);
    delete subject.root;
    QCoreApplication::processEvents();
    return figures;
}

struct Series {
    std::vector<Figures> runs;

    std::vector<double> of(double Figures::*field) const
    {
        std::vector<double> values;
        for (const Figures &f : runs)
            values.push_back(f.*field);
        return values;
    }
};

void printRow(const char *title, const Series &series, const Series *floor)
{
    std::vector<double> busy = series.of(&Figures::firstFrameBusy);
    std::vector<double> sorted = busy;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> whole = series.of(&Figures::wholeBusy);
    std::sort(whole.begin(), whole.end());
    std::vector<double> frame = series.of(&Figures::firstFrameMs);
    std::sort(frame.begin(), frame.end());
    std::printf("  %-46s %8.1f %8.1f %8.1f   %10.1f %10.1f", title, sorted.front(), sorted[sorted.size() / 2],
                sorted.back(), whole[whole.size() / 2], frame[frame.size() / 2]);
    if (floor) {
        std::printf("   ");
        for (size_t i = 0; i < busy.size() && i < floor->runs.size(); ++i)
            if (floor->runs[i].firstFrameBusy > 0)
                std::printf(" %.2f", busy[i] / floor->runs[i].firstFrameBusy);
            else
                std::printf(" -");
    }
    std::printf("\n");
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
    int runs = 5;
    bool unreduced = false;
    std::vector<QString> only;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--unreduced"))
            unreduced = true;
        else
            only.push_back(arguments[i]);
    }
    const std::vector<Case> cases = {
        {"contract", "ordinary contract", contract},
        {"tables", "20 nested tables (661 B)", nestedTables},
        {"divs", "20,000 nested divs (220 KB)", nestedDivs},
        {"1mib", "1 MiB document", [] { return document(1 << 20); }},
        {"24mb", "24 MB document", [] { return document(24 << 20); }},
    };
    auto chosen = [&](const Case &c) {
        return only.empty() || std::find(only.begin(), only.end(), QLatin1String(c.key)) != only.end();
    };

    Prober probing;
    prober = &probing;

    // Fonts, glyph caches and the worker pool are ready before anything is timed.
    once(viewSubject, document(1 << 20));
    once(plainBrowserSubject, contract());

    Series harness, floor;
    std::map<std::string, Series> series, engine;
    for (int run = 0; run < runs; ++run) {
        harness.runs.push_back(once(emptySubject, QString()));
        floor.runs.push_back(once(plainBrowserSubject, contract()));
        for (const Case &c : cases) {
            if (!chosen(c))
                continue;
            const QString html = c.html();
            series[c.key].runs.push_back(once(viewSubject, html));
            if (unreduced)
                engine[c.key].runs.push_back(once(plainBrowserSubject, html));
        }
    }

    std::printf("\nHTML view: the UI thread's longest busy stretch (ms), %d runs, %s platform, 700x900 window\n", runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  %-46s %8s %8s %8s   %10s %10s    %s\n", "", "min", "median", "max", "until whole", "1st frame",
                "ratio to the floor, per run");
    std::printf("  %-46s %35s %10s %10s\n", "", "(to the first frame)", "(median)", "(median ms)");
    printRow("harness: a label's first frame", harness, nullptr);
    printRow("floor: QTextBrowser, the contract", floor, nullptr);
    for (const Case &c : cases)
        if (chosen(c))
            printRow((QStringLiteral("HtmlView, ") + QString::fromLatin1(c.title)).toLatin1().constData(),
                     series[c.key], &floor);
    if (unreduced)
        for (const Case &c : cases)
            if (chosen(c))
                printRow((QStringLiteral("QTextBrowser alone, ") + QString::fromLatin1(c.title)).toLatin1().constData(),
                         engine[c.key], &floor);
    std::printf("  aim: at most 100 ms at a time for documents up to 1 MiB, 1 s for any reply under the cap\n");
    return 0;
}
