// The HTML reducer on arbitrary text: whatever the document, what it writes nests no deeper than
// its bounds, holds no comment or script, costs no more than its budget, and, when nothing had to
// be cut, reads back to itself.

#include "fuzz_support.h"
#include "tk/widgets/html_reducer.h"

#include <QRegularExpression>
#include <QString>
#include <cstdint>

namespace {

struct Nesting {
    int elements = 0;
    int tables = 0;
};

// Walks what the reducer wrote: every element it opens it closes, attribute values are in double
// quotes, a "<" in text is written as a reference and style sheets hold none, so tags are found
// by their brackets.
Nesting nestingOf(const QString &html)
{
    Nesting deepest, open;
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
        const bool table = tag == u"table" || tag.startsWith(u"table ");
        if (tag.startsWith(u'/')) {
            --open.elements;
            if (tag == u"/table")
                --open.tables;
        } else if (!tag.endsWith(u'/')) {
            ++open.elements;
            open.tables += table ? 1 : 0;
            deepest.elements = std::max(deepest.elements, open.elements);
            deepest.tables = std::max(deepest.tables, open.tables);
        }
        if (open.elements < 0)
            fuzz::fail("an element is closed that was not open", html.toStdString());
    }
    if (open.elements != 0)
        fuzz::fail("an element is left open", html.toStdString());
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Small bounds, so that short inputs reach them.
    const tk::html::Bounds bounds{.maxDepth = 6, .maxTableDepth = 2, .budget = 4096};
    const tk::html::Reduced out = tk::html::reduce(html, bounds);
    const std::string written = out.html.toStdString();
    fuzz::check(out.cost <= bounds.budget, "the work is over the budget", written);
    const Nesting nesting = nestingOf(out.html);
    fuzz::check(nesting.elements <= bounds.maxDepth, "elements nest deeper than the bound", written);
    fuzz::check(nesting.tables <= bounds.maxTableDepth, "tables nest deeper than the bound", written);
    fuzz::check(!out.html.contains(QStringLiteral("<!--")), "a comment is left", written);
    static const QRegularExpression script(QStringLiteral("<script[\\s/>]"), QRegularExpression::CaseInsensitiveOption);
    fuzz::check(!out.html.contains(script), "a script is left", written);
    if (!out.cut) {
        const tk::html::Reduced again = tk::html::reduce(out.html, bounds);
        fuzz::check(again.html == out.html, "reducing what was reduced changed it",
                    written + "\n----\n" + again.html.toStdString());
    }
    return 0;
}
