// The HTML view and the guarded SVG picture: server content drawn offline, links opened only
// for the web and mail (through the URL-launching plug-in's channel), and SVG documents drawn
// only when they refer to nothing outside themselves.

#include "core/helper/app_exit.h"
#include "core/helper/url_launcher.h"
#include "norvex/app_host.h"
#include "support/test_support.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/widgets/guarded_svg_picture.h"
#include "tk/widgets/html_reducer.h"
#include "tk/widgets/html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QClipboard>
#include <QSemaphore>
#include <QBuffer>
#include <QDir>
#include <QNetworkReply>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextFrame>
#include <QTextLayout>
#include <QThreadPool>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace {

// Encodes a 16×16 image of one solid colour as PNG bytes. These are served by the dev server or
// written to disk as a picture the view must never show.
QByteArray pngBytes(const QColor &color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool showsColour(QWidget *widget, QRgb wanted)
{
    // Converting to RGB32 drops alpha, so only the colour channels are compared. A tolerance under
    // 8 per channel absorbs blending at edges. The function returns on the first close pixel, and
    // returns false when no pixel is close.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAbs(qRed(image.pixel(x, y)) - qRed(wanted)) < 8 && qAbs(qGreen(image.pixel(x, y)) - qGreen(wanted)) < 8 &&
                qAbs(qBlue(image.pixel(x, y)) - qBlue(wanted)) < 8)
                return true;
    return false;
}

// The character format of the first occurrence of `text` in the view's document.
QTextCharFormat formatOf(const tk::HtmlView &view, const QString &text)
{
    // QTextCursor::charFormat() gives the format of the character before the cursor. Placing the
    // cursor one past the match's start therefore reads the match's first character.
    QTextCursor found = view.document()->find(text);
    // The cursor constructor needs a non-const document; the cursor is only read.
    QTextCursor at(const_cast<QTextDocument *>(view.document()));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Where the view shows the middle of `text`: the document is laid out at the view's origin.
QPoint pointOf(const tk::HtmlView &view, const QString &text)
{
    const QTextCursor found = view.document()->find(text);
    // Returns (-1, -1) when the text is absent, so clickText can fail with the text in its
    // message.
    if (found.isNull())
        return {-1, -1};
    // The middle position of the match. For a match spanning positions 10 to 20 it is 15, which
    // keeps the click inside the text rather than on its edge.
    const int middle = (found.selectionStart() + found.selectionEnd()) / 2;
    const QTextBlock block = view.document()->findBlock(middle);
    const QTextLine line = block.layout()->lineForTextPosition(middle - block.position());
    const QRectF box = view.document()->documentLayout()->blockBoundingRect(block);
    // The x offset is taken within the line and the y is the line's vertical centre, both from the
    // block's box. This holds only while the document is unscrolled at the view's origin.
    return QPointF(box.left() + line.cursorToX(middle - block.position()), box.top() + line.y() + line.height() / 2)
        .toPoint();
}

// Clicks the middle of `text` where the view shows it.
void clickText(tk::HtmlView &view, const QString &text)
{
    const QPoint at = pointOf(view, text);
    // On failure this returns from the helper before clicking; the failure stays recorded for the
    // test.
    QVERIFY2(at.x() >= 0, qPrintable(text));
    // The click goes to the text widget, where mouse events are handled, at coordinates in that
    // widget's frame.
    QTest::mouseClick(view.textWidget(), Qt::LeftButton, {}, at);
}

// The engine's side as the application sees it: records the method calls and answers them.
class RecordingHost : public norvex::AppHost {
public:
    // One recorded call: channel, method and the arguments JSON exactly as sent.
    struct Call {
        QString channel, method;
        QByteArray arguments;
    };
    std::vector<Call> calls;
    // The reply given to every call. It defaults to success with "true"; a test sets an error
    // result to check refusal.
    norvex::MethodResult answer{norvex::MethodResult::Kind::Success, "true", {}, {}};

    QStringList entryArguments() const override { return {}; }
    QString assetsPath() const override { return {}; }
    void runApp(QWidget *) override {}
    // Records the call, then replies before returning, so the caller's reply handler has already
    // run when invokeMethod() comes back.
    void invokeMethod(const QString &channel, const QString &method, const QByteArray &argumentsJson,
                      std::function<void(const norvex::MethodResult &)> reply) override
    {
        calls.push_back({channel, method, argumentsJson});
        reply(answer);
    }
    void exit(int) override {}
};

// Paragraphs enough to make a document large: over the length reduced on the worker when
// `paragraphs` is 8,000, over the work laid out at once from 1,000.
QString filler(int paragraphs)
{
    // Each paragraph is numbered, so "Clause 0 of" marks the start of the text and the document
    // grows linearly with `paragraphs`.
    QString out;
    for (int i = 0; i < paragraphs; ++i)
        out += QStringLiteral("<p>Clause %1 of the agreement between the parties.</p>").arg(i);
    return out;
}

// Counts the frame itself as one level: a document with no child frames has depth 1. Nested tables
// add a level per table.
int frameDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, frameDepth(child));
    return deepest + 1;
}

// A view in a page's column, shown, as the callers place it.
struct ViewInAColumn {
    QWidget window;
    // Created without a parent; the layout in the constructor reparents it to `window`, which
    // deletes it.
    tk::HtmlView *view = new tk::HtmlView;

    ViewInAColumn()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(view);
        column->addStretch(1);
        window.resize(420, 600);
        window.show();
    }
};

// Holds every worker of the pool the view's layouts go to, so that nothing given to a worker
// runs until it goes: what the view shows meanwhile was made on the UI thread.
class HeldWorkers {
public:
    HeldWorkers()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        // Waits first so no earlier task still holds a thread, which would leave one of the
        // blocking tasks queued.
        pool->waitForDone();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([this] {
                m_started.release();
                m_gate.acquire();
            });
        // Returns only once every thread runs a blocking task, so any work queued afterwards
        // waits.
        m_started.acquire(pool->maxThreadCount());
    }
    // Opens the gate once per task. The threads finish, and work queued while they were held then
    // runs.
    ~HeldWorkers() { m_gate.release(QThreadPool::globalInstance()->maxThreadCount()); }

private:
    QSemaphore m_gate;
    QSemaphore m_started;
};

// Lets the worker finish what it was given and delivers what it sent back.
void settleWorker()
{
    // Lets queued jobs finish, delivers the results they posted to the UI thread, then handles
    // what those deliveries posted in turn.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// By default a single black square fills the 21×21 viewBox. The xlink namespace is declared so
// rows using xlink:href parse. The `inside` text replaces %1.
QString qrSvg(const QString &inside = QStringLiteral("<rect x=\"0\" y=\"0\" width=\"21\" height=\"21\" fill=\"#000000\"/>"))
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "viewBox=\"0 0 21 21\" width=\"21\" height=\"21\">%1</svg>")
        .arg(inside);
}

} // namespace

class HtmlAndSvgTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Links are recorded rather than launched, and each test starts with an empty record.
        m_opened.clear();
        tk::HtmlView::setLinkOpener([this](const QUrl &url) { m_opened.push_back(url); });
    }

    void cleanup()
    {
        // Clears the recording opener and the host, so neither outlives the test that set it; the
        // opener captures `this`.
        tk::HtmlView::setLinkOpener({});
        AppExit::setHost(nullptr);
    }

    void nothingIsFetchedFromTheNetwork_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("a short document") << 0;
        // 8,000 paragraphs send the content through the worker path, so the rule is checked on
        // both paths.
        QTest::newRow("a document prepared on the worker") << 8000;
    }

    void nothingIsFetchedFromTheNetwork()
    {
        QFETCH(int, paragraphs);
        testing::World world;
        // The server holds a red picture and a red stylesheet. A fetch by the view would show in
        // the server's log and could paint red.
        world.server.script("remote.png", {200, pngBytes(Qt::red).toStdString(), "image/png", {}, 0, false, -1});
        world.server.script("remote.css", {200, "p { color: #ff0000; }", "text/css", {}, 0, false, -1});
        const QString base = QString::fromStdString(world.server.url()) + QStringLiteral("/customersapi/");

        tk::HtmlView view;
        // The stylesheet is referred to twice, by a link and by an @import, and the picture by an
        // absolute URL.
        view.setHtml(QStringLiteral("<link rel=\"stylesheet\" href=\"%1remote.css\">"
                                    "<style>@import url(%1remote.css);</style>"
                                    "<p>Terms</p><img src=\"%1remote.png\" width=\"40\" height=\"40\">")
                         .arg(base) +
                     filler(paragraphs));
        // Waits until preparation ends, so what is drawn and checked is the final content.
        QTRY_VERIFY(!view.isPreparing());
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.plainText().contains(QStringLiteral("Terms")));
        // Red could appear only if the remote stylesheet or picture had been applied.
        QVERIFY(!showsColour(&view, qRgb(255, 0, 0)));

        // A request of our own after the drawing: once the server has logged it, anything the
        // view had sent would be there before it.
        std::unique_ptr<QNetworkReply> marker(
            tk::Http::client()->get(QNetworkRequest(QUrl(base + QStringLiteral("overview")))));
        QTRY_VERIFY(marker->isFinished());
        const auto requests = world.server.requests();
        // The marker is the only request logged, so the view sent none.
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().path, std::string("/customersapi/overview"));
    }

    void nothingIsReadFromTheDisk()
    {
        QTemporaryDir folder;
        QFile png(folder.filePath(QStringLiteral("red.png")));
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(pngBytes(Qt::red));
        png.close();
        QFile css(folder.filePath(QStringLiteral("red.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p { color: #ff0000; }");
        css.close();
        const QString previous = QDir::currentPath();
        // With the folder as the working directory, the relative "red.css" and "red.png" would
        // resolve to the files if anything read them. `file` is a file: URL of the folder for the
        // absolute references.
        QDir::setCurrent(folder.path());
        const QString file = QUrl::fromLocalFile(folder.filePath(QString())).toString();

        tk::HtmlView view;
        view.setHtml(QStringLiteral("<link rel=\"stylesheet\" href=\"%1red.css\"><link rel=\"stylesheet\" href=\"red.css\">"
                                    "<p>Terms of the contract</p>"
                                    "<img src=\"%1red.png\" width=\"40\" height=\"40\">"
                                    "<img src=\"red.png\" width=\"40\" height=\"40\">")
                         .arg(file));
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const bool red = showsColour(&view, qRgb(255, 0, 0));
        // The directory is restored before asserting, because a failing QVERIFY returns early and
        // would leave it changed for later tests.
        QDir::setCurrent(previous);
        QVERIFY(!red);
        QVERIFY(view.plainText().contains(QStringLiteral("Terms of the contract")));
    }

    void scriptsNeitherRunNorShow()
    {
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<script>document.write('injected')</script>"
                                    "<p onclick=\"alert(1)\">Signed by both parties</p>"));
        // Script text is dropped rather than shown as text; the handler attribute adds nothing
        // visible.
        QVERIFY(!view.plainText().contains(QStringLiteral("injected")));
        QCOMPARE(view.plainText().trimmed(), QStringLiteral("Signed by both parties"));
        // The accessible name is the visible text.
        QCOMPARE(view.accessibleName(), QStringLiteral("Signed by both parties"));
    }

    void linksOpenOnlyForTheWebAndMail_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("paragraphs");
        // Only web links with a host and mail links with an address open. The rows without host or
        // address, and every other scheme or relative link, do not.
        QTest::newRow("https") << "https://workspace.norvex.example/terms" << true << 0;
        QTest::newRow("http") << "http://127.0.0.1:8084/" << true << 0;
        QTest::newRow("mailto") << "mailto:legal@norvex.example" << true << 0;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false << 0;
        QTest::newRow("local file") << "file:///etc/passwd" << false << 0;
        QTest::newRow("relative") << "terms.html" << false << 0;
        QTest::newRow("ftp") << "ftp://norvex.example/terms.pdf" << false << 0;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false << 0;
        QTest::newRow("https without host") << "https:///terms" << false << 0;
        QTest::newRow("mailto without address") << "mailto:" << false << 0;
        // The same rule on content prepared on the worker.
        QTest::newRow("https in a large document") << "https://workspace.norvex.example/terms" << true << 8000;
        QTest::newRow("javascript in a large document") << "javascript:alert(document.cookie)" << false << 8000;
    }

    void linksOpenOnlyForTheWebAndMail()
    {
        QFETCH(QString, href);
        QFETCH(bool, opens);
        QFETCH(int, paragraphs);
        tk::HtmlView view;
        // Escaping keeps quotes and markup in an href, such as the data row's <b>, inside the
        // attribute.
        view.setHtml(QStringLiteral("<p>Read the <a href=\"%1\">full terms</a> first.</p>").arg(href.toHtmlEscaped()) +
                     filler(paragraphs));
        // Waits for preparation, since pointOf() reads the laid-out document.
        QTRY_VERIFY(!view.isPreparing());
        view.resize(400, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        clickText(view, QStringLiteral("full terms"));
        if (opens)
            QCOMPARE(m_opened, std::vector<QUrl>{QUrl(href)});
        else
            QVERIFY(m_opened.empty());
    }

    void aLinkOpensFromTheKeyboard()
    {
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<p><a href=\"javascript:void(0)\">Script</a> and "
                                    "<a href=\"https://norvex.example/help\">Help</a></p>"));
        view.resize(400, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QTRY_VERIFY(view.textWidget()->hasFocus());
        // The first Tab focuses the javascript link; Return on it opens nothing.
        QTest::keyClick(view.textWidget(), Qt::Key_Tab);
        QTest::keyClick(view.textWidget(), Qt::Key_Return);
        QVERIFY(m_opened.empty());
        // The second Tab moves to the web link, and Return opens it: keyboard activation follows
        // the same scheme rule as clicks.
        QTest::keyClick(view.textWidget(), Qt::Key_Tab);
        QTest::keyClick(view.textWidget(), Qt::Key_Return);
        QCOMPARE(m_opened, std::vector<QUrl>{QUrl(QStringLiteral("https://norvex.example/help"))});
    }

    void elementStylesRestyleByName()
    {
        const QColor gold(0xD4, 0xAF, 0x37), amber(0xF5, 0x9E, 0x0B);
        tk::HtmlView view;
        view.setBaseStyle({.color = QColor(Qt::white), .lineHeight = 1.4});
        // Styles are keyed by element name. The last key is CSS text, not a bare name; "Plain"
        // below keeps no foreground, so that key reached nothing.
        view.setElementStyles({{QStringLiteral("h2"), {.color = gold, .weight = QFont::Bold}},
                               {QStringLiteral("h3"), {.color = gold, .weight = QFont::Bold}},
                               {QStringLiteral("strong"), {.color = amber}},
                               {QStringLiteral("p{color:red} p"), {.color = QColor(Qt::red)}}});
        view.setHtml(QStringLiteral("<h2>Scope</h2><h3>Steps</h3><p>Plain <strong>Key</strong> text</p>"));

        QCOMPARE(formatOf(view, QStringLiteral("Scope")).foreground().color(), gold);
        QCOMPARE(formatOf(view, QStringLiteral("Scope")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(view, QStringLiteral("Steps")).foreground().color(), gold);
        QCOMPARE(formatOf(view, QStringLiteral("Key")).foreground().color(), amber);
        // Base text keeps the view's colour: no element style reached it.
        QCOMPARE(formatOf(view, QStringLiteral("Plain")).foreground().style(), Qt::NoBrush);
        // The base colour goes to the text widget's palette rather than to each character.
        QCOMPARE(view.textWidget()->palette().color(QPalette::Text), QColor(Qt::white));
        const QTextBlock paragraph = view.document()->findBlock(view.document()->find(QStringLiteral("Plain")).position());
        // A base line height of 1.4 becomes a proportional block height of 140.
        QCOMPARE(paragraph.blockFormat().lineHeight(), 140.0);
        QCOMPARE(paragraph.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    }

    void theViewGrowsWithItsContent()
    {
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<p>One</p>"));
        // The height is measured without showing the view.
        const int one = view.heightForWidth(300);
        view.setHtml(QStringLiteral("<p>One</p><p>Two</p><p>Three</p>"));
        QVERIFY2(view.heightForWidth(300) > 2 * one, qPrintable(QString::number(view.heightForWidth(300))));
        // A narrower width wraps more, so it can never give a smaller height.
        QVERIFY(view.heightForWidth(80) >= view.heightForWidth(300));
    }

    // In a page's column, as the callers place it: the whole content shows, also after it
    // changed.
    void aColumnGivesTheViewItsWholeHeight()
    {
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *frame = new QWidget;
        auto *inside = new QVBoxLayout(frame);
        auto *view = new tk::HtmlView;
        inside->addWidget(view);
        column->addWidget(frame);
        column->addStretch(1);
        view->setHtml(QStringLiteral("<p>One</p>"));
        page.resize(320, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(view->height(), view->heightForWidth(view->width()));
        QVERIFY(view->height() > 0);
        view->setHtml(QStringLiteral("<h2>One</h2><p>Two</p><p>Three</p><p>Four</p>"));
        QTRY_COMPARE(view->height(), view->heightForWidth(view->width()));
        QCOMPARE(view->textWidget()->size(), view->size());
    }

    void aHeightIsLaidOutOncePerWidth()
    {
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<h2>Scope</h2><p>Install twelve shelving units and the counter.</p>"));
        const int wide = view.heightForWidth(300);
        // measurements() counts layouts. Trace: 300 lays out (1); 300 again is cached (1); 90 lays
        // out (2); 300 stays cached beside 90 (2); the size hint's own width lays out (3).
        QCOMPARE(view.measurements(), 1);
        QCOMPARE(view.heightForWidth(300), wide);
        QCOMPARE(view.measurements(), 1);
        const int narrow = view.heightForWidth(90);
        QVERIFY(narrow > wide);
        QCOMPARE(view.measurements(), 2);
        QCOMPARE(view.heightForWidth(300), wide);
        QCOMPARE(view.sizeHint().height(), view.heightForWidth(view.sizeHint().width()));
        QCOMPARE(view.measurements(), 3);

        // A new content is measured anew.
        view.setHtml(QStringLiteral("<p>Short</p>"));
        // New content discards the cached heights, so 300 lays out again (4).
        QVERIFY(view.heightForWidth(300) < wide);
        QCOMPARE(view.measurements(), 4);
    }

    void theEngineGetsTheReducedDocument_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QString tables = QStringLiteral("deep");
        for (int i = 0; i < 20; ++i)
            tables = QStringLiteral("<table border=1><tr><td>cell</td><td>%1</td></tr></table>").arg(tables);
        // Twenty tables nested in cells; the reduced document stays at most four frames deep.
        QTest::newRow("20 nested tables") << tables << "deep";
        QString divs = QStringLiteral("bottom");
        for (int i = 0; i < 20000; ++i)
            divs = QStringLiteral("<div>") + divs;
        QTest::newRow("20,000 nested divs") << divs << "bottom";
        // 3,000 paragraphs are cut short, and the cut ends in an ellipsis.
        QTest::newRow("a large document") << filler(3000) << "\u2026";
    }

    void theEngineGetsTheReducedDocument()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        tk::HtmlView view;
        view.setHtml(html);
        QTRY_VERIFY(!view.isPreparing());
        // html() returns what was given, while the document shows exactly what tk::html::reduce()
        // makes of it.
        QCOMPARE(view.html(), html);
        QCOMPARE(view.shownHtml(), tk::html::reduce(html).html);
        QVERIFY(frameDepth(view.document()->rootFrame()) <= 4);
        QVERIFY(view.plainText().contains(text));
    }

    void aLongContentIsPreparedOnTheWorker()
    {
        ViewInAColumn page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        tk::HtmlView *view = page.view;
        // The spy is made before setHtml() so a quick emission is not missed.
        QSignalSpy prepared(view, &tk::HtmlView::prepared);

        view->setHtml(QStringLiteral("<h2>Terms</h2>") + filler(8000));
        // Right after setHtml() nothing is shown yet. The spinner appears only after a wait, so
        // QTRY is used.
        QVERIFY(view->isPreparing());
        QVERIFY(view->plainText().isEmpty());
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("htmlViewSpinner"))->isVisible());
        QTRY_COMPARE(prepared.count(), 1);
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("htmlViewSpinner"))->isVisible());
        QVERIFY(view->plainText().startsWith(QStringLiteral("Terms\nClause 0 of")));
        // 8,000 paragraphs are over the reduced length, so the shown text ends in the ellipsis.
        QVERIFY(view->plainText().endsWith(QStringLiteral("\u2026")));
    }

    // Whether laid out here, by a worker within the wait before the spinner shows, or by a
    // worker after it, the content given is told prepared once.
    void eachContentIsToldPreparedOnce_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("laid out at once") << QStringLiteral("<p>Terms</p>");
        // Sizes laid out on a worker and finishing around the spinner's wait, to catch a second
        // emission from either side.
        for (int paragraphs : {80, 120, 200})
            QTest::newRow(qPrintable(QStringLiteral("%1 paragraphs on a worker").arg(paragraphs))) << filler(paragraphs);
        QTest::newRow("a long content on a worker") << filler(8000);
    }

    void eachContentIsToldPreparedOnce()
    {
        QFETCH(QString, html);
        tk::HtmlView view;
        QSignalSpy prepared(&view, &tk::HtmlView::prepared);
        view.setHtml(html);
        QTRY_VERIFY(!view.isPreparing());
        // Settles the worker after preparation ends, so a late second delivery would be counted.
        settleWorker();
        QCOMPARE(prepared.count(), 1);
        QVERIFY(!view.plainText().isEmpty());
    }

    void aNewerContentWinsOverOneStillPrepared()
    {
        tk::HtmlView view;
        QSignalSpy prepared(&view, &tk::HtmlView::prepared);
        view.setHtml(filler(8000));
        view.setHtml(QStringLiteral("<p>Newer</p>"));
        // The small content is laid out at once and shown immediately.
        QCOMPARE(view.plainText(), QStringLiteral("Newer"));
        settleWorker();
        QCOMPARE(view.plainText(), QStringLiteral("Newer"));
        QVERIFY(!view.isPreparing());
        // After the worker finishes, its result for the older content is discarded: the text stays
        // "Newer", and prepared was told once, for the newer content.
        QCOMPARE(prepared.count(), 1);
    }

    void theViewMayGoWhileItsContentIsPrepared()
    {
        auto *view = new tk::HtmlView;
        view->setHtml(filler(8000));
        QVERIFY(view->isPreparing());
        // Deleted while the worker still holds its job; settling afterwards delivers nothing to
        // the gone view, and the test passes if nothing crashes.
        delete view;
        settleWorker();
    }

    // A costly content is built and laid out on a worker: with every worker held, setHtml()
    // returns with the spinner standing in, and the content shows once a worker is free, with
    // the whole height it takes, as the privacy page places it.
    void aCostlyContentIsLaidOutOffTheUiThread_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("a large document") << filler(1500);
        QTest::newRow("a long one (reduced on the worker too)") << filler(8000);
        // One block under 20,000 nested divs, with enough text to make its layout costly.
        QTest::newRow("one deep block") << QStringLiteral("<div>").repeated(20000) +
                                               QStringLiteral("deep down ").repeated(500) +
                                               QStringLiteral("</div>").repeated(20000);
    }

    void aCostlyContentIsLaidOutOffTheUiThread()
    {
        QFETCH(QString, html);
        QWidget window;
        auto *frame = new QVBoxLayout(&window);
        frame->setContentsMargins(0, 0, 0, 0);
        auto *area = new QScrollArea;
        // A resizable scroll area around a padded column, as the privacy page places the view.
        area->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        auto *view = new tk::HtmlView;
        column->addWidget(view);
        column->addStretch(1);
        area->setWidget(page);
        frame->addWidget(area);
        window.resize(700, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy prepared(view, &tk::HtmlView::prepared);
        {
            // While workers are held, whatever shows was made on the UI thread. Leaving the block
            // releases them and the queued layout runs.
            const HeldWorkers held;
            view->setHtml(html);
            QVERIFY(view->isPreparing());
            QVERIFY(view->plainText().isEmpty());
            QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("htmlViewSpinner"))->isVisible());
        }
        QTRY_COMPARE(prepared.count(), 1);
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("htmlViewSpinner"))->isVisible());
        QVERIFY(view->plainText().contains(QStringLiteral("Clause 0")) || view->plainText().contains(QStringLiteral("deep")));
        QVERIFY(view->document()->isLayoutEnabled());
        // Laid out at the width the view has, its whole height its room.
        QTRY_COMPARE(view->document()->pageSize().width(), qreal(view->width()));
        const int whole = int(std::ceil(view->document()->documentLayout()->documentSize().height()));
        QVERIFY(whole > 100);
        // The view takes the document's whole height, rounded up, as its own.
        QTRY_COMPARE(view->height(), whole);
    }

    // A small content given while a large one is still prepared ends the spinner.
    void aSmallContentAfterALargeOneEndsTheSpinner()
    {
        ViewInAColumn page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        tk::HtmlView *view = page.view;
        // The spinner is a child found by object name.
        auto *spinner = view->findChild<QWidget *>(QStringLiteral("htmlViewSpinner"));
        QSignalSpy prepared(view, &tk::HtmlView::prepared);
        {
            const HeldWorkers held;
            view->setHtml(filler(8000));
            QTRY_VERIFY(spinner->isVisible());
            view->setHtml(QStringLiteral("<p>Small</p>"));
            // The small content is laid out at once, ends the spinner, and is told prepared, all
            // before the held workers are released.
            QVERIFY(!view->isPreparing());
            QVERIFY(!spinner->isVisible());
            QCOMPARE(prepared.count(), 1);
        }
        settleWorker();
        QVERIFY(!spinner->isVisible());
        QCOMPARE(view->plainText(), QStringLiteral("Small"));
        // Once released, the large job's result neither replaces "Small" nor emits prepared again.
        QCOMPARE(prepared.count(), 1);
    }

    // Another width of a costly content is laid out on a worker too: its height stands in by the
    // one on screen until then, and the view shows that layout once it has that width.
    void anotherWidthOfACostlyContentIsLaidOutOnAWorker()
    {
        tk::HtmlView view;
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setHtml(filler(1500));
        QTRY_VERIFY(!view.isPreparing());
        const int shown = int(view.document()->pageSize().width());
        const int measured = view.measurements();
        // Lays out the shown content at 250 directly, to get the exact height the view should
        // report.
        tk::html::Look look{view.font(), QString(), 0, false};
        const int exact = int(std::ceil(tk::html::layOut(view.shownHtml(), look, 250).height));
        {
            const HeldWorkers held;
            const int estimate = view.heightForWidth(250);
            // While workers are held the view estimates without a layout. The estimate at the
            // narrower 250 exceeds the height at the shown width, and the measurement count stays
            // the same.
            QVERIFY(estimate > view.heightForWidth(shown));
            QCOMPARE(view.measurements(), measured);
        }
        // When a worker is free, the 250 layout arrives and replaces the estimate with the exact
        // height, counting one measurement.
        QTRY_COMPARE(view.heightForWidth(250), exact);
        QCOMPARE(view.measurements(), measured + 1);
        view.resize(250, exact);
        QCOMPARE(int(view.document()->pageSize().width()), 250);
        // Resizing to 250 uses the layout already made: the page width changes and no new
        // measurement runs.
        QCOMPARE(view.measurements(), measured + 1);
    }

    // A layout asked for a height finishes after the view went back to a width it had: the view
    // still ends laid out at the width it has.
    void aCostlyContentEndsLaidOutAtTheViewsWidth()
    {
        tk::HtmlView view;
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setHtml(filler(1500));
        QTRY_VERIFY(!view.isPreparing());
        QTRY_COMPARE(int(view.document()->pageSize().width()), 600);
        auto shownWidth = [&view] { return int(view.document()->pageSize().width()); };
        {
            const HeldWorkers held;
            view.resize(250, 400);
            // The resize queues a 250 layout for the view's width, and heightForWidth(400) queues
            // a 400 layout for a height, both held.
            view.heightForWidth(400);
        }
        // The worker lays out 250 and leaves; the view takes it once the next layout (400) is
        // held.
        QThreadPool::globalInstance()->waitForDone();
        {
            const HeldWorkers held;
            // The 250 layout is taken while the 400 one is held. Resizing back to 600 then leaves
            // both widths outdated.
            QTRY_COMPARE(shownWidth(), 250);
            view.resize(600, 400);
        }
        QTRY_COMPARE(shownWidth(), 600);
        // The view ends laid out at 600, and its height for 600 agrees with that layout.
        QCOMPARE(view.heightForWidth(600), int(std::ceil(view.document()->documentLayout()->documentSize().height())));
    }

    // A layout that runs past its deadline is of the text as plain text.
    void aLayoutPastItsDeadlineIsOfPlainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("a table") << "<table><tr><td>Item</td><td>Price</td></tr></table>" << "\nItem\nPrice\n";
        QTest::newRow("links and images") << "<p>Read <a href=\"https://norvex.example\">the terms</a><img width=9 height=9>.</p>"
                                          << "Read the terms.";
    }

    void aLayoutPastItsDeadlineIsOfPlainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const tk::html::Look look{QFont(), QString(), 1.4, false};
        const tk::html::Layout rich = tk::html::layOut(html, look, 300);
        QVERIFY(!rich.plain);
        // The last argument is -1, which this test treats as a deadline already past; the result
        // is then plain text.
        const tk::html::Layout late = tk::html::layOut(html, look, 300, nullptr, nullptr, -1);
        QVERIFY(late.plain);
        // Table cells become separate lines, while links and images leave only their text.
        QCOMPARE(late.document->toPlainText(), text);
        QCOMPARE(late.document->toHtml().contains(QStringLiteral("href")), false);
        QVERIFY(late.height > 0);
    }

    void selectedTextIsCopied()
    {
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<p>Payable within <b>thirty</b> days</p>"));
        view.resize(400, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Double-clicking the word selects it.
        QTest::mouseDClick(view.textWidget(), Qt::LeftButton, {}, pointOf(view, QStringLiteral("thirty")));
        QTest::keySequence(view.textWidget(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("thirty"));
        QTest::keySequence(view.textWidget(), QKeySequence::SelectAll);
        QTest::keySequence(view.textWidget(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Payable within thirty days"));
    }

    // Assistive technology reads the content as text, and the focused link as its selection.
    void theTextReachesAssistiveTechnology()
    {
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<p>Read <a href=\"https://norvex.example/terms\">the terms</a> first.</p>"));
        view.resize(400, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QAccessibleInterface *text = QAccessible::queryAccessibleInterface(view.textWidget());
        QVERIFY(text && text->textInterface());
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Read the terms first."));
        QAccessibleTextInterface *reading = text->textInterface();
        // "Read the terms first." is 21 characters.
        QCOMPARE(reading->characterCount(), 21);
        QCOMPARE(reading->text(0, 21), QStringLiteral("Read the terms first."));
        QVERIFY(reading->characterRect(5).isValid());
        view.setFocus();
        QTRY_VERIFY(view.textWidget()->hasFocus());
        QTest::keyClick(view.textWidget(), Qt::Key_Tab);
        int start = -1, end = -1;
        reading->selection(0, &start, &end);
        // Tab focuses the link, and the text interface reports it as the selection.
        QCOMPARE(reading->text(start, end), QStringLiteral("the terms"));
    }

    void theApplicationOpensLinksThroughTheUrlLauncherChannel()
    {
        RecordingHost host;
        AppExit::setHost(&host);
        // Installed after the host is set, so a launch reaches the host's channel.
        UrlLauncher::install();
        tk::HtmlView view;
        view.setHtml(QStringLiteral("<p><a href=\"javascript:alert(1)\">Script</a></p>"
                                    "<p><a href=\"https://norvex.example/terms?x=1&amp;y=2\">Terms</a></p>"));
        view.resize(400, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        clickText(view, QStringLiteral("Script"));
        // The javascript link is stopped before the channel.
        QVERIFY(host.calls.empty());
        clickText(view, QStringLiteral("Terms"));
        QCOMPARE(host.calls.size(), size_t(1));
        QCOMPARE(host.calls[0].channel, QStringLiteral("norvex/url_launcher"));
        QCOMPARE(host.calls[0].method, QStringLiteral("launch"));
        // The entity in the href is decoded, so the URL is sent as the browser would read it,
        // inside a JSON object under "url".
        QCOMPARE(host.calls[0].arguments, QByteArray("{\"url\":\"https://norvex.example/terms?x=1&y=2\"}"));
        // A successful launch shows no snack bar.
        QVERIFY(!tk::nav().currentSnackBar());
    }

    void aLinkThePluginRefusesShowsAnError()
    {
        // Resets the navigator before and after, so no snack bar from elsewhere counts and none is
        // left behind.
        tk::nav().reset();
        RecordingHost host;
        host.answer = {norvex::MethodResult::Kind::Error, {}, QStringLiteral("refused"), QStringLiteral("No.")};
        AppExit::setHost(&host);
        UrlLauncher::launch(QUrl(QStringLiteral("https://norvex.example/")));
        QCOMPARE(host.calls.size(), size_t(1));
        // An error answer from the plug-in is reported with a snack bar.
        QTRY_VERIFY(tk::nav().currentSnackBar());
        tk::nav().reset();
    }

    void svgIsDrawnOnlyWhenSelfContained_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("a QR code") << qrSvg() << true;
        // Whitespace around the root is accepted.
        QTest::newRow("blanks around it") << "\n  " + qrSvg() + "\n" << true;
        // References to ids in the same document, by xlink:href, href and url() in attributes and
        // styles, stay allowed.
        QTest::newRow("references inside itself")
            << qrSvg("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#000\"/></linearGradient>"
                     "<rect id=\"m\" width=\"21\" height=\"21\"/></defs>"
                     "<use xlink:href=\"#m\" fill=\"url(#g)\"/><use href=\"#m\" style=\"fill:url('#g')\"/>")
            << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not SVG") << "<html><body>QR</body></html>" << false;
        QTest::newRow("plain text") << "FBR|1182042601014100" << false;
        QTest::newRow("an XML declaration first")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n" + qrSvg() << true;
        // A document type with an internal subset is refused, whatever the subset holds.
        QTest::newRow("a document type first")
            << "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + qrSvg() << false;
        // A public document type written by name only, after a comment, is accepted.
        QTest::newRow("a document type by name, as editors write it")
            << "<?xml version=\"1.0\"?>\n<!-- Generator: an editor -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
               "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" + qrSvg()
            << true;
        QTest::newRow("a comment first") << "<!-- QR -->" + qrSvg() << true;
        QTest::newRow("a document type first, by name") << "<!DOCTYPE svg>" + qrSvg() << true;
        QTest::newRow("a document type with declarations of its own")
            << "<!DOCTYPE svg [<!ENTITY q \"QR\">]>" + qrSvg() << false;
        QTest::newRow("a declaration over another root") << "<?xml version=\"1.0\"?><html><svg/></html>" << false;
        QTest::newRow("not well-formed") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>" << false;
        // Each of the following refers outside the document, or holds something active or
        // embedded, and is refused.
        QTest::newRow("external xlink:href") << qrSvg("<use xlink:href=\"http://127.0.0.1:1/qr.svg#m\"/>") << false;
        QTest::newRow("external href") << qrSvg("<use href=\"file:///etc/qr.svg#m\"/>") << false;
        QTest::newRow("link to a page") << qrSvg("<a href=\"https://norvex.example\"><rect width=\"2\" height=\"2\"/></a>")
                                        << false;
        QTest::newRow("url() outside") << qrSvg("<rect width=\"21\" height=\"21\" fill=\"url(http://x.example/p#g)\"/>")
                                       << false;
        QTest::newRow("url() outside in a style element")
            << qrSvg("<style>rect { fill: url( 'file:///tmp/p.svg#g' ); }</style><rect width=\"2\" height=\"2\"/>") << false;
        QTest::newRow("@import") << qrSvg("<style>@import \"https://x.example/qr.css\";</style>") << false;
        // An image element is refused even when it points inside the document.
        QTest::newRow("image") << qrSvg("<image href=\"#self\" width=\"21\" height=\"21\"/>") << false;
        QTest::newRow("script") << qrSvg("<script>alert(1)</script>") << false;
        QTest::newRow("foreignObject") << qrSvg("<foreignObject><p>x</p></foreignObject>") << false;
        QTest::newRow("event attribute") << qrSvg("<rect width=\"2\" height=\"2\" onload=\"alert(1)\"/>") << false;
        QTest::newRow("processing instruction") << qrSvg("<?xml-stylesheet href=\"https://x.example/a.css\"?>") << false;

        // The limit is the text's size, prolog-free documents padded with blanks inside.
        const QString shell = qrSvg(QStringLiteral("%1<rect width=\"21\" height=\"21\"/>"));
        // Subtracting the placeholder's two characters makes shell.arg(room spaces) exactly
        // maxBytes long. With a 100-character shell, 98 + room = maxBytes. The row names take that
        // limit as 256 KiB.
        const qsizetype room = tk::GuardedSvgPicture::maxBytes - (shell.size() - 2);
        QTest::newRow("at 256 KiB") << shell.arg(QString(room, u' ')) << true;
        QTest::newRow("over 256 KiB") << shell.arg(QString(room + 1, u' ')) << false;
    }

    void svgIsDrawnOnlyWhenSelfContained()
    {
        QFETCH(QString, svg);
        QFETCH(bool, drawn);
        QWidget page;
        auto *picture = new tk::GuardedSvgPicture(QSize(140, 140), &page);
        picture->setSvg(svg);
        page.resize(160, 160);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(picture->isDrawn(), drawn);
        // The picture keeps the size given whether or not it draws.
        QCOMPARE(picture->size(), QSize(140, 140));
        // Black shows only when the document is drawn.
        QCOMPARE(showsColour(picture, qRgb(0, 0, 0)), drawn);
    }

    void svgIsDrawnAtTheSizeGiven()
    {
        // Renders off-screen at the requested size, independent of any widget.
        const QImage receipt = tk::GuardedSvgPicture::render(qrSvg(), QSize(110, 110));
        QCOMPARE(receipt.size(), QSize(110, 110));
        // A square document fills the square: its corners are drawn.
        QCOMPARE(qAlpha(receipt.pixel(1, 1)), 255);
        // Opaque pixels near opposite corners show the square viewBox scaled to fill all of
        // 110×110.
        QCOMPARE(qAlpha(receipt.pixel(108, 108)), 255);
        tk::GuardedSvgPicture picture(QSize(140, 140));
        picture.setSvg(qrSvg());
        // setPictureSize() overrides the constructor's size in the size hint, and the document
        // stays drawn.
        picture.setPictureSize(QSize(110, 110));
        QCOMPARE(picture.sizeHint(), QSize(110, 110));
        QVERIFY(picture.isDrawn());
    }

private:
    // Links the view handed to the opener in the current test, in order.
    std::vector<QUrl> m_opened;
};

QTEST_MAIN(HtmlAndSvgTest)
#include "test_html_and_svg.moc"
