#pragma once
// Server HTML brought down to what the rich-text engine lays out in bounded time, before the
// engine sees it. The engine's cost grows exponentially with nested tables and quadratically with
// nesting depth, and per character it differs forty-fold between scripts, so a document is bounded
// by its structure and by an estimate of the engine's work, not by its length alone:
//
//  - tables nested deeper than `maxTableDepth` keep their cells' text (cells apart by a blank,
//    rows by a line break) but not their table structure;
//  - an element that would open deeper than `maxDepth` is flattened into its parent (its tags
//    go, its content stays); past 4,096 open elements a start tag counts as closing itself, so
//    that what is kept to match end tags stays small;
//  - a document whose work exceeds `budget` is cut after its last block (paragraph, item, row
//    ...) that fits, or else its last element or word that fits; its open elements are closed,
//    and a paragraph "…" follows.
//
// The work is counted in units of roughly a microsecond of the engine on a busy machine: a
// character is one unit, two in the scripts from Hebrew to the South-East Asian ones, 40 in the
// ideographic and syllabic scripts (from U+2E80), four times as much beyond the 256th character
// of one word; an element 32, an inline one 16, a table part 48, a list item 64, an image 256;
// everything inside a table counts twice, four times inside two, eight times inside three; and
// every element costs a 16th of a unit per character of style sheet in the document, since the
// engine matches every rule against every element.
//
// What comes out is written afresh from what was read, so that the engine reads the same tree:
// tags and attribute values quoted anew, every element closed where it ends (also where the
// engine would close it by itself: a paragraph by the next, a cell by the next cell or row),
// table parts outside a table left out (their text stays), a "<" that starts no tag written as
// text. Comments, declarations, scripts with their content and <link> elements are left out;
// style sheets keep their rules. A document within the bounds reads to the same rich text as
// before.
//
// Pure and thread-safe: large documents are reduced on the worker.

#include <QString>
#include <QStringView>

namespace tk::html {

struct Bounds {
    int maxDepth = 32;
    int maxTableDepth = 3;
    qint64 budget = 64 * 1024;
};

struct Reduced {
    QString html;
    // The estimated work of laying `html` out, in the units above.
    qint64 cost = 0;
    // Whether the document was cut.
    bool cut = false;
};

Reduced reduce(QStringView html, const Bounds &bounds = {});

} // namespace tk::html
