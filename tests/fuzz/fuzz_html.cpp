// The HTML reducer on arbitrary text, and the engine on what it lets through: whatever the
// document, what the reducer writes nests no deeper than its bounds (tables by the depth the
// engine gives them), holds no comment or script, costs no more than its budget, reads back to
// itself when nothing had to be cut; and laid out as the view lays it out, at a wide and a
// narrow width, it is no taller than the reducer's bound says and no slower than libFuzzer's
// time limit for one input (`make fuzz` gives 2 s, for a budget the engine lays out in a few
// milliseconds).

#include "fuzz_support.h"
#include "tk/widgets/html_reducer.h"
#include "tk/widgets/html_view.h"

#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <QTextFrame>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Walks what the reducer wrote: every element it opens it closes, attribute values are in double
// quotes, a "<" in text is written as a reference and style sheets hold none, so tags are found
// by their brackets.
int elementDepth(const QString &html)
{
    int deepest = 0, open = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i + 1)) {
        qsizetype end = i + 1;
        bool quoted = false;
        while (end < html.size() && (quoted || html[end] != u'>')) {
            if (html[end] == u'"')
                quoted = !quoted;
            ++end;
        }
        if (end >= html.size())
            fuzz::fail("a tag is not closed", html.toStdString());
        const QStringView tag = QStringView(html).sliced(i + 1, end - i - 1);
        // A style sheet holds rules, no elements: it nests nothing.
        if (tag == u"style" || tag.startsWith(u"style ")) {
            i = html.indexOf(QStringLiteral("</style>"), end);
            if (i < 0)
                fuzz::fail("a style sheet is not closed", html.toStdString());
            continue;
        }
        if (tag.startsWith(u'/'))
            --open;
        else if (!tag.endsWith(u'/'))
            deepest = std::max(deepest, ++open);
        if (open < 0)
            fuzz::fail("an element is closed that was not open", html.toStdString());
    }
    if (open != 0)
        fuzz::fail("an element is left open", html.toStdString());
    return deepest;
}

// How deep the tables nest, the root frame counted: the frames a table makes, not the empty
// one an image is given.
int frameDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        if (child->firstPosition() <= child->lastPosition())
            deepest = std::max(deepest, frameDepth(child));
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Small bounds, so that short inputs reach them.
    const tk::html::Bounds bounds{.maxDepth = 6, .maxTableDepth = 2, .budget = 4096, .maxHeight = 1 << 22, .fontPixels = 16};
    const tk::html::Reduced out = tk::html::reduce(html, bounds);
    const std::string written = out.html.toStdString();
    fuzz::check(out.cost <= bounds.budget, "the work is over the budget", written);
    fuzz::check(out.height <= bounds.maxHeight, "the height is over its bound", written);
    fuzz::check(elementDepth(out.html) <= bounds.maxDepth, "elements nest deeper than the bound", written);
    fuzz::check(!out.html.contains(QStringLiteral("<!--")), "a comment is left", written);
    static const QRegularExpression script(QStringLiteral("<script[\\s/>]"), QRegularExpression::CaseInsensitiveOption);
    fuzz::check(!out.html.contains(script), "a script is left", written);
    if (!out.cut) {
        const tk::html::Reduced again = tk::html::reduce(out.html, bounds);
        fuzz::check(again.html == out.html, "reducing what was reduced changed it",
                    written + "\n----\n" + again.html.toStdString());
    }

    // Laid out as the view lays it out, with the font and line height the bound was counted for.
    QFont font;
    font.setPixelSize(bounds.fontPixels);
    const tk::html::Look look{font, QStringLiteral("h2 { font-weight: 700; }"), 1.4, false};
    for (const qreal width : {320.0, 24.0}) {
        const tk::html::Layout layout =
            tk::html::layOut(out.html, look, width, nullptr, nullptr, std::numeric_limits<double>::infinity());
        const std::string at = written + "\n---- at width " + std::to_string(int(width)) + ": height " +
                               std::to_string(layout.height) + ", bound " + std::to_string(out.height);
        fuzz::check(!layout.plain && layout.height <= qreal(out.height), "the layout is taller than its bound", at);
        fuzz::check(frameDepth(layout.document->rootFrame()) <= bounds.maxTableDepth + 1,
                    "tables nest deeper than the bound", at);
    }
    return 0;
}
