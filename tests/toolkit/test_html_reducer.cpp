// Server HTML brought within the rich-text engine's bounds: hostile nesting and size reduced,
// ordinary documents read to the same rich text as before, and what is written is read the same
// way when read again.

#include "server.h"
#include "tk/widgets/html_reducer.h"

#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <boost/json.hpp>

namespace {

QString repeated(const QString &part, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

QString nested(const QString &open, const QString &inner, const QString &close, int levels)
{
    return repeated(open, levels) + inner + repeated(close, levels);
}

int frameDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, frameDepth(child));
    return deepest + 1;
}

// How deep the elements of a reduced document nest: it closes every element it opens, so
// counting its tags is enough.
int elementDepth(const QString &html)
{
    int depth = 0, deepest = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i + 1)) {
        const qsizetype end = html.indexOf(u'>', i);
        if (html.mid(i + 1, 1) == u"/")
            --depth;
        else if (html.at(end - 1) != u'/')
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

QString richText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toHtml();
}

} // namespace

class HtmlReducerTest : public QObject {
    Q_OBJECT
private slots:
    void reducedHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("reduced");
        QTest::newRow("ordinary") << "<h3>Scope</h3><p>Install <b>12 units</b>.</p>"
                                  << "<h3>Scope</h3><p>Install <b>12 units</b>.</p>";
        QTest::newRow("upper case and unquoted attributes")
            << "<P CLASS=lead Align='right'>Terms</P>" << "<p class=\"lead\" align=\"right\">Terms</p>";
        QTest::newRow("attribute values holding > and quotes")
            << "<a title=\"a > b\" href='https://norvex.example/?q=\"x\"&amp;y=1'>Terms</a>"
            << "<a title=\"a > b\" href=\"https://norvex.example/?q=&quot;x&quot;&amp;y=1\">Terms</a>";
        QTest::newRow("unclosed elements closed where the engine closes them")
            << "<ul><li>One<li>Two</ul><p>Three<p>Four"
            << "<ul><li>One</li><li>Two</li></ul><p>Three</p><p>Four</p>";
        QTest::newRow("stray end tags") << "</b>Text</i><p>More</span></p>" << "Text<p>More</p>";
        QTest::newRow("comments") << "A<!-- <table><tr><td> -->B<!-->C<!--->D<!-- never closed <p>E"
                                  << "ABCD";
        QTest::newRow("declarations and instructions")
            << "<!DOCTYPE html><?xml version=\"1.0\"?><![CDATA[x]]>Text" << "Text";
        QTest::newRow("entities as written") << "<p>&amp; &lt;div&gt; &nbsp;&#8230; &bogus</p>"
                                             << "<p>&amp; &lt;div&gt; &nbsp;&#8230; &bogus</p>";
        QTest::newRow("a < that starts no tag") << "<p>1 < 2 and 3 <= 4</p>" << "<p>1 &lt; 2 and 3 &lt;= 4</p>";
        QTest::newRow("script with its content")
            << "<script>document.write('<div><div>')</script><p>Kept</p><script/>Also"
            << "<p>Kept</p>Also";
        QTest::newRow("style rules kept, tags in them not")
            << "<style type=\"text/css\">p { color: #123456 } <b>x</b></style><p>Kept</p>"
            << "<style type=\"text/css\">p { color: #123456 } b>x/b></style><p>Kept</p>";
        QTest::newRow("links to style sheets") << "<link rel=\"stylesheet\" href=\"a.css\"><p>Kept</p></link>"
                                               << "<p>Kept</p>";
        QTest::newRow("void and self-closed elements")
            << "A<br>B<hr/>C<img src=a.png><div/>D<input type=text>E"
            << "A<br />B<hr />C<img src=\"a.png\" /><div />D<input type=\"text\" />E";
        QTest::newRow("a tag the document ends in") << "<p>Kept</p><a href=\"https://norvex.example/" << "<p>Kept</p>";
        QTest::newRow("an attribute value never closed")
            << "<p>Kept</p><b title=\"never closed><p>gone</p>" << "<p>Kept</p>";
        QTest::newRow("cells without a row, table parts without a table")
            << "<td>loose</td><tr>row</tr><table><td>a<td>b</table>"
            << " loose row<table><tr><td>a</td><td>b</td></tr></table>";
        QTest::newRow("rows and cells closed by the next")
            << "<table><tr><td>a<td>b<tr><td>c</table>"
            << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>";
        QTest::newRow("tables nested deeper than three keep their text")
            << nested("<table><tr><td>", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
                      "</td></tr></table>", 3)
            << nested("<table><tr><td>", " a b<br />c", "</td></tr></table>", 3);
        QTest::newRow("a table in a flattened table") << nested("<table><tr><td>", "x", "</td></tr></table>", 6)
                                                      << nested("<table><tr><td>", "   x", "</td></tr></table>", 3);
        QTest::newRow("elements deeper than 32 flattened")
            << nested("<div>", "<p>deep</p> <b>bold</b>", "</div>", 32) + "<p>after</p>"
            << nested("<div>", " deep bold", "</div>", 32) + "<p>after</p>";
        QTest::newRow("names the engine would read otherwise")
            << "<p a\"b=1 data-x=2>x</p><b\"c>y</b\"c>" << "<p data-x=\"2\">x</p>y";
        QTest::newRow("NUL characters") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
    }

    void reducedHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, reduced);
        const tk::html::Reduced out = tk::html::reduce(html);
        QCOMPARE(out.html, reduced);
        QVERIFY(!out.cut);
    }

    // Bounds that hold whatever the document: nesting of elements and tables, and the work,
    // which the last element that fits ends, then "…".
    void hostileDocumentsStayWithinTheBounds_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("cut");
        QTest::newRow("20 nested tables (661 bytes)")
            << nested("<table border=1><tr><td>cell</td><td>", "deep", "</td></tr></table>", 20) << false;
        QTest::newRow("20,000 nested divs") << repeated(QStringLiteral("<div>x"), 20000) << false;
        // One word of 20,000 letters: the engine looks for a line break in it for every line.
        QTest::newRow("20,000 unclosed bold") << repeated(QStringLiteral("<b>x"), 20000) << true;
        QTest::newRow("100,000 nested spans") << repeated(QStringLiteral("<span>"), 100000) + QStringLiteral("x") << false;
        QTest::newRow("a megabyte of paragraphs")
            << repeated(QStringLiteral("<p>Clause of the <b>agreement</b>, word for word.</p>"), 20000) << true;
        QTest::newRow("a megabyte of one word") << repeated(QStringLiteral("x"), 1 << 20) << true;
        QTest::newRow("ideographs") << repeated(QString::fromUtf8("合同協議書"), 20000) << true;
        QTest::newRow("a large style sheet")
            << QStringLiteral("<style>") + repeated(QStringLiteral("* { color: red }\n"), 2000) + QStringLiteral("</style>") +
                   repeated(QStringLiteral("<p>x</p>"), 5000)
            << true;
        QTest::newRow("tables of tables")
            << repeated(nested("<table><tr><td>", "x", "</td></tr></table>", 3), 2000) << true;
    }

    void hostileDocumentsStayWithinTheBounds()
    {
        QFETCH(QString, html);
        QFETCH(bool, cut);
        const tk::html::Bounds bounds;
        const tk::html::Reduced out = tk::html::reduce(html, bounds);
        QCOMPARE(out.cut, cut);
        QVERIFY2(elementDepth(out.html) <= bounds.maxDepth, qPrintable(QString::number(elementDepth(out.html))));
        QVERIFY2(out.cost <= bounds.budget, qPrintable(QString::number(out.cost)));
        QTextDocument document;
        document.setHtml(out.html);
        QVERIFY(frameDepth(document.rootFrame()) <= bounds.maxTableDepth + 1);
        if (cut)
            QVERIFY(document.toPlainText().endsWith(QStringLiteral("\u2026")));
    }

    void aLargeDocumentIsCutAfterItsLastWholeBlock()
    {
        QStringList clauses;
        for (int i = 0; i < 5000; ++i)
            clauses << QStringLiteral("<p>Clause %1 of the <b>agreement</b>, word for word.</p>").arg(i);
        const tk::html::Reduced out = tk::html::reduce(clauses.join(QString()));
        QVERIFY(out.cut);
        QVERIFY(out.html.endsWith(QStringLiteral("</p><p>\u2026</p>")));
        const QString kept = out.html.chopped(QStringLiteral("<p>\u2026</p>").size());
        const qsizetype whole = kept.count(QStringLiteral("<p>"));
        QVERIFY(whole > 100 && whole < 5000);
        QCOMPARE(kept, clauses.mid(0, whole).join(QString()));
    }

    void aLongTextIsCutAfterAWholeWord()
    {
        const tk::html::Reduced out = tk::html::reduce(QStringLiteral("<pre>") + repeated(QStringLiteral("word "), 40000));
        QVERIFY(out.cut);
        QVERIFY(out.html.endsWith(QStringLiteral("word</pre><p>\u2026</p>")));
    }

    // A block too long to leave out whole is cut inside, after its last element that fits.
    void aLongBlockIsCutAfterItsLastWholeElement()
    {
        const QString clause = QStringLiteral("Clause of the <b>agreement</b>, word for word. ");
        const tk::html::Reduced out = tk::html::reduce(QStringLiteral("<div>") + repeated(clause, 5000));
        QVERIFY(out.cut);
        QVERIFY(out.html.startsWith(QStringLiteral("<div>") + clause));
        QVERIFY2(out.html.endsWith(QStringLiteral("</b></div><p>\u2026</p>")) ||
                     out.html.endsWith(QStringLiteral("word. Clause of the </div><p>\u2026</p>")),
                 qPrintable(out.html.right(60)));
    }

    // The server's own kinds of document (contract content, the privacy page, task
    // descriptions) and a richer one read to the very same rich text once reduced.
    void ordinaryDocumentsReadAsBefore_data()
    {
        QTest::addColumn<QString>("html");
        const boost::json::value privacy = devserver::fixture("privacy_policy.json");
        QTest::newRow("the privacy page")
            << QString::fromStdString(std::string(privacy.at("content").as_string()));
        QTest::newRow("contract content")
            << "<h3>Annual maintenance</h3><p>This agreement is made between <b>Crescent Trading Co.</b>, Lahore, "
               "and <b>Indus Foods</b>.</p><ol><li>Scope: as described in the attached schedule.</li><li>Fee: Rs. "
               "120000.00, payable in the milestones of the schedule.</li></ol><p>Either party may end this "
               "agreement with thirty days' written notice.</p>";
        QTest::newRow("a task description")
            << "<h3>Scope</h3><p>Stock count for <b>Loom Floor</b>.&nbsp;Agreed at the weekly review.</p><h3>Acceptance "
               "criteria</h3><ul><li>Signed off by the <strong>floor manager</strong></li><li>Checked against last "
               "month's figures</li></ul>";
        QTest::newRow("an editor's document")
            << "<html><head><meta charset=utf-8><title>Terms</title><style>td { padding: 4px }</style></head><body>"
               "<h2 align=center>Terms</h2><p style=\"color:#333\">Read <a href=\"https://norvex.example/t?a=1&amp;b=2\">"
               "the terms</a> <i>first</i>.<br>Then sign.</p><table border=1 cellpadding=2><thead><tr><th>Item<th>Price"
               "</thead><tbody><tr><td>Shelving<td align=right>12,000.00<tr><td colspan=2><table><tr><td>inner</table>"
               "</tbody></table><dl><dt>Term<dd>Definition</dl><pre>  kept   as is</pre><hr><img src=\"logo.png\" "
               "width=40 height=20><ol start=3><li>three<li>four</ol></body></html>";
    }

    void ordinaryDocumentsReadAsBefore()
    {
        QFETCH(QString, html);
        QCOMPARE(richText(tk::html::reduce(html).html), richText(html));
    }

    // What comes out is within the bounds already: read again, it stays as it is.
    void reducingTwiceChangesNothing_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("sloppy") << "<P CLASS=x>a<p>b<table><td>c<tr><td>d</table><ul><li>e<li>f<td>g";
        QTest::newRow("deep") << nested("<div><table><tr><td>", "x", "</td></tr></table></div>", 12);
        QTest::newRow("flattened") << nested("<div>", "x", "</div>", 40) + repeated(QStringLiteral("<b>y"), 40);
    }

    void reducingTwiceChangesNothing()
    {
        QFETCH(QString, html);
        const tk::html::Reduced once = tk::html::reduce(html);
        const tk::html::Reduced twice = tk::html::reduce(once.html);
        QCOMPARE(twice.html, once.html);
        QVERIFY(!twice.cut);
    }
};

QTEST_MAIN(HtmlReducerTest)
#include "test_html_reducer.moc"
