// Server HTML brought within the rich-text engine's bounds: hostile nesting, spans, numbers,
// height and size reduced, ordinary documents read to the same rich text as before, and what is
// written is read the same way when read again.

#include "server.h"
#include "tk/widgets/html_reducer.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <boost/json.hpp>
#include <cmath>

namespace {

// Joins times copies of part; zero or fewer gives an empty string.
QString repeated(const QString &part, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// Wraps inner in levels of open and close: nested("<b>", "x", "</b>", 2) gives <b><b>x</b></b>.
QString nested(const QString &open, const QString &inner, const QString &close, int levels)
{
    return repeated(open, levels) + inner + repeated(close, levels);
}

// Counts the frame itself and its deepest chain of child frames. A root with no tables is 1, a
// table in it is 2 and a table in that table's cell is 3, which is why callers add one to a table
// bound.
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
    // Each < is taken as the start of a tag, since the reducer writes a < of the text as &lt;.
    for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i + 1)) {
        const qsizetype end = html.indexOf(u'>', i);
        // An end tag steps out, and a self-closed tag such as <br /> opens nothing, so "<p>a<br
        // />b</p>" is 1 deep.
        if (html.mid(i + 1, 1) == u"/")
            --depth;
        else if (html.at(end - 1) != u'/')
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// The engine's own rewrite of a document: two sources compare equal when the engine reads them to
// the same rich text, however they were spelt.
QString richText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toHtml();
}

// The text the engine reads from a document, used to check that reducing keeps every character.
QString plainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Searches depth first through child frames, so the first outermost table is found before any
// table inside it.
QTextTable *firstTable(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            return table;
        if (QTextTable *inner = firstTable(child))
            return inner;
    }
    return nullptr;
}

// The largest of each number the engine made of a document, as magnitudes in pixels (fonts in
// pixels, line heights in percent, indents in steps).
struct Numbers {
    // Every field starts at 0, so a number the document never sets reads as 0 and passes any
    // limit.
    double imageWidth = 0, imageHeight = 0, cellPadding = 0, cellSpacing = 0, border = 0, margin = 0, textIndent = 0,
           indent = 0, lineHeight = 0, fontPixels = 0, letterSpacing = 0, wordSpacing = 0, padding = 0;
};

// Walks every frame below the given one and keeps the largest magnitude of each number; absolute
// values make a negative such as a cellspacing of -2^31 count by its size.
void collect(QTextFrame *frame, Numbers &n)
{
    const QTextFrameFormat f = frame->frameFormat();
    n.border = std::max(n.border, std::abs(f.border()));
    n.padding = std::max(n.padding, std::abs(f.padding()));
    n.margin = std::max({n.margin, std::abs(f.topMargin()), std::abs(f.bottomMargin())});
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        n.cellPadding = std::max(n.cellPadding, std::abs(table->format().cellPadding()));
        n.cellSpacing = std::max(n.cellSpacing, std::abs(table->format().cellSpacing()));
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                // Each cell's own padding and border count alongside the frame's. A spanned cell
                // is read once for each position it covers, which leaves the maximum unchanged.
                const QTextTableCellFormat cell = table->cellAt(r, c).format().toTableCellFormat();
                n.padding = std::max({n.padding, std::abs(cell.topPadding()), std::abs(cell.bottomPadding())});
                n.border = std::max({n.border, std::abs(cell.topBorder()), std::abs(cell.bottomBorder())});
            }
    }
    for (QTextFrame *child : frame->childFrames())
        collect(child, n);
}

Numbers numbersOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    Numbers n;
    // Frames first, then every block of the document, including the blocks inside table cells.
    collect(document.rootFrame(), n);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        n.margin = std::max({n.margin, std::abs(b.topMargin()), std::abs(b.bottomMargin())});
        n.textIndent = std::max(n.textIndent, std::abs(b.textIndent()));
        // A block's indent and a list's indent share one field, and both are counted in steps.
        n.indent = std::max<double>(n.indent, std::abs(b.indent()));
        // Only a proportional line height is kept, as a percentage; other kinds of line height are
        // not measured.
        if (b.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            n.lineHeight = std::max(n.lineHeight, std::abs(b.lineHeight()));
        if (QTextList *list = block.textList())
            n.indent = std::max<double>(n.indent, std::abs(list->format().indent()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            const QFont font = c.font();
            // A font set in points counts as 4/3 of its points, which is points to pixels at 96
            // dpi, so 96 pt reads as 128 px.
            n.fontPixels = std::max(n.fontPixels, font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3);
            n.letterSpacing = std::max(n.letterSpacing, std::abs(c.fontLetterSpacing()));
            n.wordSpacing = std::max(n.wordSpacing, std::abs(c.fontWordSpacing()));
            // Images count by the width and height they ask for, not by any loaded picture.
            if (c.isImageFormat()) {
                n.imageWidth = std::max(n.imageWidth, std::abs(c.toImageFormat().width()));
                n.imageHeight = std::max(n.imageHeight, std::abs(c.toImageFormat().height()));
            }
        }
    }
    return n;
}

// The laid-out height at a width. The engine's layout does not end past 2^23 pixels on one
// endless page; on pages as tall as the bound it ends, and shows by how much the bound is passed.
qreal laidOutHeight(const QString &html, qreal width)
{
    QTextDocument document;
    // No margin, so the height is that of the content alone.
    document.setDocumentMargin(0);
    document.setHtml(html);
    // The width decides how lines wrap; the page is as tall as the reducer's own bound.
    document.setPageSize(QSizeF(width, qreal(tk::html::Bounds().maxHeight)));
    return document.documentLayout()->documentSize().height();
}

} // namespace

// Each _data method fills rows that the slot of the same name fetches, and most slots also require
// that reduce() did not cut its output.
class HtmlReducerTest : public QObject {
    Q_OBJECT
private slots:
    void reducedHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("reduced");
        // Well-formed input passes through unchanged, tags and text as written.
        QTest::newRow("ordinary") << "<h3>Scope</h3><p>Install <b>12 units</b>.</p>"
                                  << "<h3>Scope</h3><p>Install <b>12 units</b>.</p>";
        // Names are written in lower case and every value between double quotes.
        QTest::newRow("upper case and unquoted attributes")
            << "<P CLASS=lead Align='right'>Terms</P>" << "<p class=\"lead\" align=\"right\">Terms</p>";
        QTest::newRow("attribute values holding > and quotes")
            << "<a class=\"a > b\" href=\"https://norvex.example/?q=&quot;x&quot;&amp;y=1\">Terms</a>"
            << "<a class=\"a > b\" href=\"https://norvex.example/?q=&quot;x&quot;&amp;y=1\">Terms</a>";
        // Missing end tags are added where the engine would close the element: a new li closes the
        // last one, a new p closes the open p, and the document's end closes whatever is still
        // open.
        QTest::newRow("unclosed elements closed where the engine closes them")
            << "<ul><li>One<li>Two</ul><p>Three<p>Four"
            << "<ul><li>One</li><li>Two</li></ul><p>Three</p><p>Four</p>";
        // An end tag with nothing open to close is dropped and its text kept.
        QTest::newRow("stray end tags") << "</b>Text</i><p>More</span></p>" << "Text<p>More</p>";
        // A comment ends at its first -->, and at once for <!--> and <!--->. A comment that is
        // never closed drops the rest of the document, tags included.
        QTest::newRow("comments") << "A<!-- <table><tr><td> -->B<!-->C<!--->D<!-- never closed <p>E"
                                  << "ABCD";
        // Doctypes, processing instructions and CDATA sections are dropped along with their
        // contents.
        QTest::newRow("declarations and instructions")
            << "<!DOCTYPE html><?xml version=\"1.0\"?><![CDATA[x]]>Text" << "Text";
        // References are written back as they were, whether known or not.
        QTest::newRow("entities as written") << "<p>&amp; &lt;div&gt; &nbsp;&#8230; &bogus</p>"
                                             << "<p>&amp; &lt;div&gt; &nbsp;&#8230; &bogus</p>";
        // A < that opens no tag is written as &lt;, so every < of the output starts a tag.
        QTest::newRow("a < that starts no tag") << "<p>1 < 2 and 3 <= 4</p>" << "<p>1 &lt; 2 and 3 &lt;= 4</p>";
        // A script goes with everything up to its end tag, while a self-closed one is dropped
        // alone and the text after it stays.
        QTest::newRow("script with its content")
            << "<script>document.write('<div><div>')</script><p>Kept</p><script/>Also"
            << "<p>Kept</p>Also";
        // A style sheet's text is kept with its < characters removed, so no tag starts inside it.
        QTest::newRow("style rules kept, tags in them not")
            << "<style type=\"text/css\">p { color: #123456 } <b>x</b></style><p>Kept</p>"
            << "<style type=\"text/css\">p { color: #123456 } b>x/b></style><p>Kept</p>";
        // link elements are dropped, and so is their stray end tag.
        QTest::newRow("links to style sheets") << "<link rel=\"stylesheet\" href=\"a.css\"><p>Kept</p></link>"
                                               << "<p>Kept</p>";
        // Void and self-closed elements are written as <x />; img loses its src here, while input
        // keeps its type.
        QTest::newRow("void and self-closed elements")
            << "A<br>B<hr/>C<img src=a.png><div/>D<input type=text>E"
            << "A<br />B<hr />C<img /><div />D<input type=\"text\" />E";
        // A tag cut off by the document's end is dropped.
        QTest::newRow("a tag the document ends in") << "<p>Kept</p><a href=\"https://norvex.example/" << "<p>Kept</p>";
        // A quote that never closes takes the rest of the document into the tag, which is dropped
        // along with it.
        QTest::newRow("an attribute value never closed")
            << "<p>Kept</p><b title=\"never closed><p>gone</p>" << "<p>Kept</p>";
        // Cells and rows outside a table keep their text, set apart by a space, and a table's
        // cells that have no row are given one.
        QTest::newRow("cells without a row, table parts without a table")
            << "<td>loose</td><tr>row</tr><table><td>a<td>b</table>"
            << " loose row<table><tr><td>a</td><td>b</td></tr></table>";
        // A new td closes the open td, and a new tr closes the open td and tr.
        QTest::newRow("rows and cells closed by the next")
            << "<table><tr><td>a<td>b<tr><td>c</table>"
            << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>";
        // Below three levels a table is flattened into its text, with cells set apart by spaces
        // and rows by <br />.
        QTest::newRow("tables nested deeper than three keep their text")
            << nested("<table><tr><td>", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
                      "</td></tr></table>", 3)
            << nested("<table><tr><td>", " a b<br />c", "</td></tr></table>", 3);
        // Of six nested tables the outer three stay, and the inner three become text with one
        // leading space for each flattened cell.
        QTest::newRow("a table in a flattened table") << nested("<table><tr><td>", "x", "</td></tr></table>", 6)
                                                      << nested("<table><tr><td>", "   x", "</td></tr></table>", 3);
        // Inside 32 divs nothing more may open, so the p and b give way to their text, with a
        // space standing for the p.
        QTest::newRow("elements deeper than 32 flattened")
            << nested("<div>", "<p>deep</p> <b>bold</b>", "</div>", 32) + "<p>after</p>"
            << nested("<div>", " deep bold", "</div>", 32) + "<p>after</p>";
        // An attribute whose name holds a quote is dropped. An element whose name holds one is
        // dropped with its end tag, and its text is kept.
        QTest::newRow("names the engine would read otherwise")
            << "<p a\"b=1 data-x=2>x</p><b\"c>y</b\"c>" << "<p data-x=\"2\">x</p>y";
        // NUL characters are removed.
        QTest::newRow("NUL characters") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
    }

    // Compares the exact string written, and none of these rows may be cut.
    void reducedHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, reduced);
        const tk::html::Reduced out = tk::html::reduce(html);
        QCOMPARE(out.html, reduced);
        QVERIFY(!out.cut);
    }

    // The engine makes a block for every column of every row: a span is no wider than the other
    // rows of its table use, and never past 32.
    void spansAreNoWiderThanTheTableUses_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("firstSpan");
        // One cell spanning 3,000 columns over 60 rows of one cell: the table keeps one column,
        // and the span shrinks to 1.
        QTest::newRow("3,000 columns over rows of one cell (1.2 KB)")
            << "<table><tr><td colspan=3000>x</td></tr>" + repeated(QStringLiteral("<tr><td>y</td></tr>"), 60) + "</table>"
            << 1 << 1;
        // A header spanning 99 over rows of two spans 2.
        QTest::newRow("a title over rows of two")
            << "<table><tr><th colspan=99>Title</th></tr><tr><td>a</td><td>b</td></tr></table>" << 2 << 2;
        // The table takes its columns from its widest row, four here; the first cell spans 1 and
        // keeps that.
        QTest::newRow("a span between cells")
            << "<table><tr><td>a</td><td colspan=10>b</td><td>c</td></tr><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr></table>"
            << 4 << 1;
        // Every row uses 40 columns, but a span stops at 32.
        QTest::newRow("as wide as the table, past 32")
            << "<table><tr><td colspan=40>t</td></tr><tr>" + repeated(QStringLiteral("<td>c</td>"), 40) + "</tr></table>"
            << 40 << 32;
        // A cell spanning 3 columns and 2 rows beside one more cell gives 4 columns and keeps its
        // span of 3.
        QTest::newRow("a span that also spans rows")
            << "<table><tr><td colspan=3 rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>" << 4 << 3;
        // Spans near the largest int read as 1 in a table of one cell.
        QTest::newRow("near 2^31") << "<table><tr><td colspan=2147483647 rowspan=2147483647>x</td></tr></table>" << 1 << 1;
        // A negative or non-numeric span counts as 1.
        QTest::newRow("negative and not a number")
            << "<table><tr><td colspan=-5>x</td><td colspan=abc>y</td></tr></table>" << 2 << 1;
    }

    void spansAreNoWiderThanTheTableUses()
    {
        QFETCH(QString, html);
        QFETCH(int, columns);
        QFETCH(int, firstSpan);
        const tk::html::Reduced out = tk::html::reduce(html);
        QVERIFY(!out.cut);
        QTextDocument document;
        document.setHtml(out.html);
        QTextTable *table = firstTable(document.rootFrame());
        QVERIFY(table);
        // columns() counts what the engine built from the reduced html.
        QCOMPARE(table->columns(), columns);
        QCOMPARE(table->cellAt(0, 0).columnSpan(), firstSpan);
        // The simplified plain text is the same as the source's, so shrinking a span loses no
        // cell's text.
        QCOMPARE(document.toPlainText().simplified(), plainText(html).simplified());
    }

    // The engine puts what stands between a table's rows into the last cell it filled: a table
    // there nests in that cell, and the next such table in the last cell of that one.
    void tablesNestAsDeepAsTheEngineNestsThem_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("maxTableDepth");
        const QString table = QStringLiteral("<table><tr><td>x</td></tr></table>");
        // Each table after the last row nests in the cell before it, so 18 of them would otherwise
        // nest 18 deep.
        QTest::newRow("18 tables after the rows of one (650 bytes)")
            << "<table><tr><td>x</td></tr>" + repeated(table, 18) + "</table>" << 3;
        // Six tables after the rows of a table that is already one level deep.
        QTest::newRow("tables after the rows of a nested one")
            << "<table><tr><td><table><tr><td>x</td></tr>" + repeated(table, 6) + "</table></td></tr></table>" << 3;
        QTest::newRow("tables between rows") << "<table><tr><td>x</td></tr>" + repeated(table + "<tr><td>x</td></tr>", 8) + "</table>"
                                             << 3;
        QTest::newRow("text and tables between rows")
            << "<table><tr><td>x</td></tr>x" + repeated("<b>x</b>" + table, 8) + "</table>" << 3;
        // A paragraph in a row (not in a cell) of a table in a paragraph ends that paragraph and
        // the table with it: the rest of the table's rows nest in its cell.
        QTest::newRow("a paragraph between the cells of a table in a paragraph")
            << "<table><tr><td>x</td><td><table>x</table></td></tr>x<p>x<table><tr><td>x</td></tr><tr><span>x<p>x</p>"
               "</span><td>x</td></tr></table></p></table>"
            << 2;
    }

    void tablesNestAsDeepAsTheEngineNestsThem()
    {
        QFETCH(QString, html);
        QFETCH(int, maxTableDepth);
        // Default bounds, with the table depth taken from the row.
        tk::html::Bounds bounds;
        bounds.maxTableDepth = maxTableDepth;
        const tk::html::Reduced out = tk::html::reduce(html, bounds);
        QTextDocument document;
        document.setHtml(out.html);
        // frameDepth counts the root frame, hence one more than the table depth.
        QVERIFY2(frameDepth(document.rootFrame()) <= bounds.maxTableDepth + 1,
                 qPrintable(QString::number(frameDepth(document.rootFrame()))));
        QVERIFY(!out.cut);
        // Counting the x characters before and after shows that flattening kept every piece of
        // text.
        QCOMPARE(document.toPlainText().count(u'x'), plainText(html).count(u'x'));
    }

    // Every number that multiplies the engine's work or the laid-out size, in attributes, style
    // attributes and style sheets, written in any form the engine reads.
    void numbersAreHeldToSaneRanges_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("limit");
        // Each row names a field of Numbers and the most that the reduced document may hold of it.
        QTest::newRow("cellpadding near 2^31") << "<table cellpadding=2147483647><tr><td>x</td></tr></table>"
                                               << "cellPadding" << 64.0;
        QTest::newRow("cellspacing near -2^31") << "<table cellspacing=-2147483648><tr><td>x</td></tr></table>"
                                                << "cellSpacing" << 64.0;
        QTest::newRow("table border") << "<table border=1e9><tr><td>x</td></tr></table>" << "border" << 32.0;
        QTest::newRow("image of 100,000 by 100,000") << "<img width=100000 height=100000>x" << "imageHeight" << 8192.0;
        // Values past what an int holds, and inf, must not come through as a huge or endless
        // number.
        QTest::newRow("image width past 2^31") << "<img width=3e9 height=2>x" << "imageWidth" << 8192.0;
        QTest::newRow("image of infinite height") << "<img width=4 height=inf>x" << "imageHeight" << 8192.0;
        QTest::newRow("font size in pixels") << "<p style=\"font-size: 16777215px\">x</p>" << "fontPixels" << 128.0;
        QTest::newRow("font size in points") << "<p style=\"font-size: 1e9pt\">x</p>" << "fontPixels" << 128.0;
        QTest::newRow("font size in the font shorthand") << "<p style=\"font: bold 100000px serif\">x</p>"
                                                         << "fontPixels" << 128.0;
        QTest::newRow("margin near 2^31") << "<p style=\"margin-top: 2147483647px\">x</p>" << "margin" << 256.0;
        QTest::newRow("margin in a style sheet") << "<style>p { margin: 1000000px }</style><p>x</p>" << "margin"
                                                 << 256.0;
        QTest::newRow("margin in a nested sheet block")
            << "<style>@media screen { p { margin-bottom: 1000000px } }</style><p>x</p>" << "margin" << 256.0;
        // Numeric references inside a number are read as the characters they stand for, so the
        // value is judged as the engine reads it.
        QTest::newRow("a number written as references") << "<p style=\"margin-top: 1&#48;&#48;00000px\">x</p>"
                                                         << "margin" << 256.0;
        QTest::newRow("a number in a sheet written as references")
            << "<style>p { margin-top: 1&#48;&#48;00000px }</style><p>x</p>" << "margin" << 256.0;
        // A backslash escape inside the property name still names margin-top.
        QTest::newRow("a name written with an escape") << "<p style=\"marg\\in-top: 1000000px\">x</p>" << "margin"
                                                       << 256.0;
        // A comment inside a number hides none of its digits from the limit.
        QTest::newRow("a number hidden by a comment") << "<style>p { margin-top: 1/**/000000px }</style><p>x</p>"
                                                      << "margin" << 256.0;
        QTest::newRow("em margins") << "<p style=\"margin-bottom: 1e6em\">x</p>" << "margin" << 32 * 40.0;
        QTest::newRow("cell padding") << "<table><tr><td style=\"padding: 1e9px\">x</td></tr></table>" << "padding"
                                      << 256.0;
        QTest::newRow("cell border") << "<table><tr><td style=\"border: 1e9px solid red\">x</td></tr></table>"
                                     << "border" << 32.0;
        QTest::newRow("text indent near -2^31") << "<p style=\"text-indent: -2147483648px\">x</p>" << "textIndent"
                                                << 1024.0;
        QTest::newRow("line height") << "<p style=\"line-height: 1e9\">x</p>" << "lineHeight" << 400.0;
        QTest::newRow("line height in percent") << "<p style=\"line-height: 1000000%\">x</p>" << "lineHeight" << 400.0;
        QTest::newRow("letter spacing") << "<p style=\"letter-spacing: 1000000px\">x</p>" << "letterSpacing" << 64.0;
        QTest::newRow("word spacing") << "<p style=\"word-spacing: -1e9px\">x y</p>" << "wordSpacing" << 64.0;
        QTest::newRow("block indent") << "<p style=\"-qt-block-indent: 1000000\">x</p>" << "indent" << 16.0;
        QTest::newRow("list indent") << "<ul style=\"-qt-list-indent: 1000000\"><li>x</li></ul>" << "indent" << 16.0;
    }

    void numbersAreHeldToSaneRanges()
    {
        QFETCH(QString, html);
        QFETCH(QString, number);
        QFETCH(double, limit);
        const tk::html::Reduced out = tk::html::reduce(html);
        QVERIFY(!out.cut);
        const Numbers n = numbersOf(out.html);
        // Maps each row's name to its measured field; at() throws for a name that is not listed
        // here.
        const std::map<QString, double> values = {
            {"cellPadding", n.cellPadding}, {"cellSpacing", n.cellSpacing}, {"border", n.border},
            {"imageWidth", n.imageWidth},   {"imageHeight", n.imageHeight}, {"fontPixels", n.fontPixels},
            {"margin", n.margin},           {"padding", n.padding},         {"textIndent", n.textIndent},
            {"lineHeight", n.lineHeight},   {"letterSpacing", n.letterSpacing}, {"wordSpacing", n.wordSpacing},
            {"indent", n.indent}};
        const double value = values.at(number);
        // The value must be finite and no more than its limit, and the failure message shows the
        // value found.
        QVERIFY2(std::isfinite(value) && value <= limit, qPrintable(QString::number(value)));
        // The text x must survive the reduction.
        QVERIFY(out.html.contains(u'x'));
    }

    // Past 2^23 pixels the engine's layout never ends: whatever the document, its height at any
    // width stays under the bound, which stays at half of that.
    void theHeightStaysUnderTheEnginesLimit_data()
    {
        QTest::addColumn<QString>("html");
        // Each row would lay out far taller than the bound if it were kept as written.
        QTest::newRow("dozens of images of 100,000 by 100,000")
            << repeated(QStringLiteral("<img width=100000 height=100000>"), 60);
        QTest::newRow("large fonts over a few thousand words")
            << "<p style=\"font-size: 100000px\">" + repeated(QStringLiteral("clause "), 3000) + "</p>";
        QTest::newRow("large margins and paddings")
            << repeated(QStringLiteral("<div style=\"margin: 100000px; padding: 100000px\">x</div>"), 200);
        QTest::newRow("cellpadding of a million in two nested tables (160 bytes)")
            << "<table cellpadding=1000000><tr><td><table cellpadding=1000000><tr><td>x</td></tr></table></td></tr></table>";
        QTest::newRow("tall line heights") << repeated(QStringLiteral("<p style=\"line-height: 100000px\">x</p>"), 500);
        QTest::newRow("a sheet's fonts") << "<style>* { font-size: 100000px; line-height: 1000 }</style>" +
                                                repeated(QStringLiteral("<p>x y z</p>"), 400);
        // 60,000 breaks give one line each at any width.
        QTest::newRow("line breaks") << repeated(QStringLiteral("<br>"), 60000);
        QTest::newRow("ideographs one to a line") << "<font size=7>" + repeated(QString::fromUtf8("合同"), 20000) + "</font>";
        QTest::newRow("page breaks") << repeated(QStringLiteral("<p style=\"page-break-before: always\">x</p>"), 5);
        QTest::newRow("table heights") << repeated(QStringLiteral("<table height=100000><tr><td>x</td></tr></table>"), 300);
    }

    void theHeightStaysUnderTheEnginesLimit()
    {
        QFETCH(QString, html);
        const tk::html::Bounds bounds;
        const tk::html::Reduced out = tk::html::reduce(html, bounds);
        // A narrow width wraps words onto more lines, so the height is checked at 40 as well as at
        // 400.
        for (const qreal width : {400.0, 40.0}) {
            const qreal height = laidOutHeight(out.html, width);
            // The real height stays under the bound and no higher than out.height, the reducer's
            // own figure for it.
            QVERIFY2(height < qreal(bounds.maxHeight), qPrintable(QStringLiteral("%1 at %2").arg(height).arg(width)));
            QVERIFY2(height <= qreal(out.height), qPrintable(QStringLiteral("%1 over %2").arg(height).arg(out.height)));
        }
        // The reducer's figure itself never passes the bound.
        QVERIFY(out.height <= bounds.maxHeight);
    }

    // A picture pasted into a description, a long tooltip: values the view never uses cost
    // nothing, and what follows them stays.
    void textAfterALongAttributeValueStays_data()
    {
        QTest::addColumn<QString>("attribute");
        // 77 KB of one letter, far more than the 8 KB the output may take.
        const QString long77 = QString(77 * 1024, u'A');
        QTest::newRow("a data: URI of 77 KB") << "<img src=\"data:image/png;base64," + long77 + "\">";
        QTest::newRow("a source of 77 KB") << "<img width=40 height=20 src=\"https://x.example/" + long77 + ".png\">";
        QTest::newRow("an alternative text of 77 KB") << "<img alt=\"" + long77 + "\">";
        QTest::newRow("a tooltip of 77 KB") << "<span title=\"" + long77 + "\">tip</span>";
        QTest::newRow("a background of 77 KB") << "<table><tr><td background=\"" + long77 + "\">cell</td></tr></table>";
        QTest::newRow("a class of 77 KB") << "<span class='" + long77 + "'>classy</span>";
    }

    void textAfterALongAttributeValueStays()
    {
        QFETCH(QString, attribute);
        // The long value stands second, with 40 clauses and a last one after it, so a lost tail
        // shows.
        const QString html = "<p>Scope of work:</p><p>" + attribute + "</p>" +
                             repeated(QStringLiteral("<p>Clause of the agreement, word for word.</p>"), 40) +
                             "<p>Last clause</p>";
        const tk::html::Reduced out = tk::html::reduce(html);
        QVERIFY(!out.cut);
        // The output stays under 8 KB, so the long value is not carried into it.
        QVERIFY(out.html.size() < 8 * 1024);
        // The last clause is still there at the end.
        QVERIFY(plainText(out.html).endsWith(QStringLiteral("Last clause")));
    }

    // An end tag of a script or style sheet is its name followed by white space, "/" or ">".
    void rawTextEndsOnlyAtItsEndTag_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // A longer name such as </scriptx> does not end the script, which runs on to </script> and
        // takes hello with it.
        QTest::newRow("a longer name") << "<script>alert(1)</scriptx>hello</script>after" << "after";
        QTest::newRow("a plural") << "<p>a<script>x</scripts>b</script>c</p>" << "ac";
        QTest::newRow("a longer style") << "<style>p{}</stylesheet>q</style>r" << "r";
        // White space or a / after the name ends the script, in either letter case.
        QTest::newRow("white space after the name") << "<script>x</script >y" << "y";
        QTest::newRow("a slash after the name") << "<script>x</SCRIPT/>y" << "y";
        // A script whose end tag is cut off at the document's end drops its content.
        QTest::newRow("the document ends after the name") << "z<script>x</script" << "z";
    }

    void rawTextEndsOnlyAtItsEndTag()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(plainText(tk::html::reduce(html).html), text);
    }

    // A value is written back between double quotes, where the engine reads references, so that
    // it means to the engine what it meant as written.
    void attributeValuesMeanWhatTheyMeant_data()
    {
        QTest::addColumn<QString>("html");
        // For each row the source must hold a link, the reduced href must equal the source's as
        // the engine reads it, and a second reduction changes nothing.
        QTest::newRow("a reference between single quotes") << "<a href='https&#58;//example.org/'>x</a>";
        QTest::newRow("&amp; between single quotes") << "<a href='https://example.org/?x=1&amp;y=2'>x</a>";
        QTest::newRow("double quotes between single quotes") << "<a href='https://example.org/?q=\"x\"'>x</a>";
        QTest::newRow("an escaped single quote") << "<a href='https://example.org/it\\'s'>x</a>";
        QTest::newRow("references between double quotes") << "<a href=\"https://example.org/?x=1&amp;y=&#50;\">x</a>";
        QTest::newRow("a reference without quotes") << "<a href=https://example.org/?x=1&amp;y=2>x</a>";
        QTest::newRow("a double quote without quotes") << "<a href=https://example.org/\"q>x</a>";
        // &amp without its semicolon at the very end of a value, with a ; in the text after it:
        // the value's end must keep the two apart.
        QTest::newRow("a reference past the value") << "<a href=\"https://example.org/&amp\">x;</a>";
    }

    void attributeValuesMeanWhatTheyMeant()
    {
        QFETCH(QString, html);
        // The href of the first fragment of the first block, which is where each row puts its
        // link.
        auto href = [](const QString &source) {
            QTextDocument document;
            document.setHtml(source);
            return document.begin().begin().fragment().charFormat().anchorHref();
        };
        const QString reduced = tk::html::reduce(html).html;
        // The source must hold a link, or two empty hrefs would compare equal.
        QVERIFY(!href(html).isEmpty());
        QCOMPARE(href(reduced), href(html));
        // A second reduction leaves the output as it is.
        QCOMPARE(tk::html::reduce(reduced).html, reduced);
    }

    // The work is counted by code point, a reference by what it stands for.
    void costIsCountedByCodePoint_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("same");
        // A character past U+FFFF takes two UTF-16 units but costs the same as one ideograph below
        // it.
        QTest::newRow("an ideograph past U+FFFF") << QString::fromUtf8("\xf0\xa0\x80\x80") << QString::fromUtf8("一");
        QTest::newRow("an emoji") << QString::fromUtf8("\xf0\x9f\x98\x80") << QString::fromUtf8("一");
        // A reference costs as the one character it stands for, not by its length.
        QTest::newRow("a decimal reference") << "&#19968;" << QString::fromUtf8("一");
        QTest::newRow("a hexadecimal reference past U+FFFF") << "&#x20000;" << QString::fromUtf8("一");
        // Five named references cost the same as five characters.
        QTest::newRow("a named reference") << "&amp;&nbsp;&eacute;&AMP;&apos;" << "&xxxx";
        // Text that reads as no reference costs by its characters: these 20 characters cost the
        // same as 20 x.
        QTest::newRow("no reference") << "&bogus;&#;&#x;& amp;" << QString(20, u'x');
    }

    void costIsCountedByCodePoint()
    {
        QFETCH(QString, html);
        QFETCH(QString, same);
        // Only the costs are compared, not the html written.
        QCOMPARE(tk::html::reduce(html).cost, tk::html::reduce(same).cost);
    }

    // Every reference the reducer reads as a character, the engine reads as one.
    void namedReferencesAreTheEnginesOwn()
    {
        // Names the reducer takes as references and the engine turns into one character each.
        for (const char *name : {"amp", "AMP", "nbsp", "eacute", "euro", "hellip", "percnt", "apos", "zwnj", "rang"}) {
            QVERIFY(tk::html::isNamedEntity(QString::fromLatin1(name)));
            // The plain text of the reference alone is one character long when the engine resolves
            // it.
            QVERIFY2(plainText(QStringLiteral("&%1;").arg(QLatin1String(name))).size() == 1, name);
        }
        // Names taken by neither; names are case-sensitive, so Amp and NBSP are not amp and nbsp.
        for (const char *name : {"bogus", "Amp", "NBSP", "check", "NewLine"}) {
            QVERIFY(!tk::html::isNamedEntity(QString::fromLatin1(name)));
            // The engine leaves these as written.
            QCOMPARE(plainText(QStringLiteral("&%1;").arg(QLatin1String(name))), QStringLiteral("&%1;").arg(QLatin1String(name)));
        }
    }

    // Bounds that hold whatever the document: nesting of elements and tables, and the work,
    // which the last element that fits ends, then "…".
    void hostileDocumentsStayWithinTheBounds_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("cut");
        // 20 tables nested deep are flattened, not cut.
        QTest::newRow("20 nested tables (661 bytes)")
            << nested("<table border=1><tr><td>cell</td><td>", "deep", "</td></tr></table>", 20) << false;
        // 20,000 divs, and 100,000 spans below, are flattened past the depth bound without a cut.
        QTest::newRow("20,000 nested divs") << repeated(QStringLiteral("<div>x"), 20000) << false;
        // One word of 20,000 letters: the engine looks for a line break in it for every line.
        QTest::newRow("20,000 unclosed bold") << repeated(QStringLiteral("<b>x"), 20000) << true;
        QTest::newRow("100,000 nested spans") << repeated(QStringLiteral("<span>"), 100000) + QStringLiteral("x") << false;
        // About a megabyte of paragraphs runs past the work budget and is cut.
        QTest::newRow("a megabyte of paragraphs")
            << repeated(QStringLiteral("<p>Clause of the <b>agreement</b>, word for word.</p>"), 20000) << true;
        QTest::newRow("a megabyte of one word") << repeated(QStringLiteral("x"), 1 << 20) << true;
        QTest::newRow("ideographs") << repeated(QString::fromUtf8("合同協議書"), 20000) << true;
        // 2,000 rules over 5,000 paragraphs together cost more than the budget.
        QTest::newRow("a large style sheet")
            << QStringLiteral("<style>") + repeated(QStringLiteral("* { color: red }\n"), 2000) + QStringLiteral("</style>") +
                   repeated(QStringLiteral("<p>x</p>"), 5000)
            << true;
        // 2,000 tables of three levels, each within the depth bound, together pass the budget.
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
        // Every bound holds for each row, whether it is cut or not: element depth, cost within the
        // budget, and table depth as the engine reads it.
        QVERIFY2(elementDepth(out.html) <= bounds.maxDepth, qPrintable(QString::number(elementDepth(out.html))));
        QVERIFY2(out.cost <= bounds.budget, qPrintable(QString::number(out.cost)));
        QTextDocument document;
        document.setHtml(out.html);
        QVERIFY(frameDepth(document.rootFrame()) <= bounds.maxTableDepth + 1);
        // A cut document ends with the ellipsis as its last character.
        if (cut)
            QVERIFY(document.toPlainText().endsWith(QStringLiteral("\u2026")));
    }

    void aLargeDocumentIsCutAfterItsLastWholeBlock()
    {
        // 5,000 numbered clauses that all differ, so a kept prefix can be matched clause by
        // clause.
        QStringList clauses;
        for (int i = 0; i < 5000; ++i)
            clauses << QStringLiteral("<p>Clause %1 of the <b>agreement</b>, word for word.</p>").arg(i);
        const tk::html::Reduced out = tk::html::reduce(clauses.join(QString()));
        QVERIFY(out.cut);
        // A cut after a whole block ends in its </p>, followed by a paragraph holding only the
        // ellipsis.
        QVERIFY(out.html.endsWith(QStringLiteral("</p><p>\u2026</p>")));
        const QString kept = out.html.chopped(QStringLiteral("<p>\u2026</p>").size());
        // Each kept clause opens one <p>, so counting them gives the number of whole blocks kept.
        const qsizetype whole = kept.count(QStringLiteral("<p>"));
        QVERIFY(whole > 100 && whole < 5000);
        // The kept part is exactly the first clauses, written as they came.
        QCOMPARE(kept, clauses.mid(0, whole).join(QString()));
    }

    void aLongTextIsCutAfterAWholeWord()
    {
        // An unclosed <pre> of 40,000 words is one block too long to keep whole.
        const tk::html::Reduced out = tk::html::reduce(QStringLiteral("<pre>") + repeated(QStringLiteral("word "), 40000));
        QVERIFY(out.cut);
        // The cut ends after a whole word and closes the pre.
        QVERIFY(out.html.endsWith(QStringLiteral("word</pre><p>\u2026</p>")));
    }

    // A block too long to leave out whole is cut inside, after its last element that fits.
    void aLongBlockIsCutAfterItsLastWholeElement()
    {
        const QString clause = QStringLiteral("Clause of the <b>agreement</b>, word for word. ");
        const tk::html::Reduced out = tk::html::reduce(QStringLiteral("<div>") + repeated(clause, 5000));
        QVERIFY(out.cut);
        QVERIFY(out.html.startsWith(QStringLiteral("<div>") + clause));
        // The cut may fall after the bold element, or later in the plain text but only after a
        // whole word.
        QVERIFY2(out.html.endsWith(QStringLiteral("</b></div><p>\u2026</p>")) ||
                     out.html.endsWith(QStringLiteral("word. Clause of the </div><p>\u2026</p>")),
                 qPrintable(out.html.right(60)));
    }

    // The server's own kinds of document (contract content, the privacy page, task
    // descriptions) and a richer one read to the very same rich text once reduced.
    void ordinaryDocumentsReadAsBefore_data()
    {
        QTest::addColumn<QString>("html");
        // The privacy page is the content field of the local server's fixture.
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
        // Equal rich text from the engine means reducing changed nothing the engine would show.
        QCOMPARE(richText(tk::html::reduce(html).html), richText(html));
    }

    // What comes out is within the bounds already: read again, it stays as it is.
    void reducingTwiceChangesNothing_data()
    {
        QTest::addColumn<QString>("html");
        // Each row is reduced twice, and the second pass must write what the first did and must
        // not cut.
        QTest::newRow("sloppy") << "<P CLASS=x>a<p>b<table><td>c<tr><td>d</table><ul><li>e<li>f<td>g";
        // 12 levels of div and table, flattened on the first pass.
        QTest::newRow("deep") << nested("<div><table><tr><td>", "x", "</td></tr></table></div>", 12);
        // Flattened divs and 40 b elements that are never closed, which the first pass closes.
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
