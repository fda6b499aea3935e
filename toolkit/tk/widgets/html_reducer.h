#pragma once
// Server HTML brought down to what the rich-text engine lays out in bounded time and room,
// before the engine sees it. The engine's cost does not follow the bytes: a table cell spanning
// 3,000 columns makes a block for every column of every row, tables nested four deep are laid
// out dozens of times, one number can push the layout past the 2^23 pixels where the engine's
// layout never ends, and per character the work differs forty-fold between scripts. So a
// document is read as the engine reads it (its tree, its entities, its quoting) and bounded by
// what the engine will make of it:
//
//  - tables nested deeper than `maxTableDepth` keep their cells' text (cells apart by a blank,
//    rows by a line break) but not their table structure. The depth is the one the engine
//    gives: it puts whatever stands between a table's rows into the last cell it filled, so a
//    table written after the rows of another nests in it;
//  - a cell spans at most 32 columns or rows, and no more columns than the other rows of its
//    table use (a title row of colspan 99 over rows of two cells spans two);
//  - every number that multiplies the engine's work or the laid-out size is held to a sane
//    range, in attributes (widths, heights, cellpadding, cellspacing, borders, spans, font
//    sizes, list numbers) and in style attributes and sheets (margins, paddings, borders,
//    indents, font sizes, line heights, letter and word spacing, widths and heights), written
//    as the engine reads them (references, exponents, comments and escapes seen through); a
//    value that is not a finite number is left out, and so are page breaks (the view lays out
//    one endless page) and a style attribute with a "{" in it;
//  - an element that would open deeper than `maxDepth` is flattened into its parent (its tags
//    go, its content stays); past 4,096 open elements a start tag counts as closing itself, so
//    that what is kept to match end tags stays small;
//  - a document whose work exceeds `budget`, or whose height could pass `maxHeight` at some
//    width, is cut after its last block (paragraph, item, row ...) that fits, or else its last
//    element or word that fits; its open elements are closed, and a paragraph "…" follows.
//
// The work is counted in units of roughly a microsecond of the engine on a busy machine: a code
// point is one unit, two in the scripts from Hebrew to the South-East Asian ones, 40 in the
// ideographic and syllabic scripts (from U+2E80) and beyond U+FFFF, four times as much beyond
// the 256th code point of one word; an entity costs what it stands for; an element 32, an
// inline one 16, a table part 48, a list item 64, an image 256 (its box, not its source); a cell
// the engine adds to even out a table's rows 48; an attribute value a 16th of a unit per
// character, a style attribute one unit per character; everything inside a table counts twice,
// four times inside two, eight times inside three; and every element costs a 16th of a unit
// per character of style sheet in the document, since the engine matches every rule against
// every element.
//
// The height is an upper bound over all widths: a code point can end up alone on its line (a
// run of white space counts once, each line break in it once), every block, row and cell adds
// a line and its margins, paddings and borders, an image and a table their heights, a line is
// 3.5 times its font size (the tallest script's font at a line height of 1.4) or its own line
// height; fonts are `fontPixels` unless the document sets
// them (headings and <font> in the engine's steps), and a style sheet's largest font, line
// height and box apply to every element after it.
//
// What comes out is written afresh from what was read, so that the engine reads the same tree:
// tags and attribute values quoted anew with what they meant (an entity in a single-quoted
// value stays as written, "&amp;" stays "&amp;"), every element closed where it ends (also
// where the engine would close it by itself: a paragraph by the next, a cell by the next cell
// or row), table parts outside a table left out (their text stays), a "<" that starts no tag
// written as text. Comments, declarations, scripts with their content (up to their end tag:
// the name followed by white space, "/" or ">") and <link> elements are left out; style sheets
// keep their rules. Values the offline view never uses are left out: image sources (which it
// never loads: a data: URI of a pasted picture costs nothing), backgrounds, alternative texts,
// tooltips, and any other value over 2,048 characters. A document within the bounds reads to
// the same rich text as before.
//
// Pure and thread-safe: large documents are reduced on a worker.

#include <QString>
#include <QStringView>

namespace tk::html {

struct Bounds {
    int maxDepth = 32;
    int maxTableDepth = 3;
    qint64 budget = 64 * 1024;
    // Half the engine's limit: a step of its layout past the other half is caught before it
    // can reach the limit.
    qint64 maxHeight = qint64(1) << 22;
    // The font the text takes where the document sets none.
    int fontPixels = 16;
};

struct Reduced {
    QString html;
    // The estimated work of laying `html` out, in the units above.
    qint64 cost = 0;
    // The most the laid-out height can be, at any width, in pixels.
    qint64 height = 0;
    // Whether the document was cut.
    bool cut = false;
};

Reduced reduce(QStringView html, const Bounds &bounds = {});

// Whether the engine reads "&name;" as a character.
bool isNamedEntity(QStringView name);

} // namespace tk::html
