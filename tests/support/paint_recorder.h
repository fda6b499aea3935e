#pragma once
// What a widget draws, as marks: each run of text (and each icon glyph), each picture and each
// filled or outlined shape, with the box it covers in the widget's coordinates. Tests compare
// where things are drawn without comparing pixels: a row laid out right to left is the mirror
// image of the same row left to right when every mark of the one has its mirrored twin in the
// other.

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

namespace testing {

struct Mark {
    enum class Kind { Text, Picture, Shape };
    Kind kind = Kind::Shape;
    QString text; // Text: the characters of the run ("" for an icon glyph)
    QRectF box;
};

// Renders `widget` with its children, as it shows now, and returns what it drew.
QList<Mark> recordMarks(QWidget *widget);

// The marks of `a` that have no twin in `b` once `a` is mirrored about the vertical middle of a
// box `width` wide: a twin is of the same kind and text and covers the mirrored box to within
// `slack` pixels. An icon glyph is a run without text and its box is its ink (a quarter of its
// size is slack for it), so an icon that points along the row (an arrow, a chevron) may point
// the other way. Empty when `b` is the mirror image of `a`.
QList<Mark> marksWithoutMirroredTwin(const QList<Mark> &a, const QList<Mark> &b, qreal width, qreal slack = 1.5);

// The marks, one a line, for a failure's message.
QString describe(const QList<Mark> &marks);

} // namespace testing
