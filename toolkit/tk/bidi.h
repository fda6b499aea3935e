#pragma once
// Right to left, mirrored once. A row's sides are placed either by its layout's direction or by
// its own code, never both; and every text reads in its own direction wherever it stands: a
// company name, an amount, a date or a code shows as written inside an Arabic row, and an Arabic
// name as written inside an English one.

#include <QMargins>
#include <QString>
#include <QStringView>
#include <Qt>

class QLabel;
class QPainter;
class QRectF;
class QWidget;

namespace tk::bidi {

// The direction `text` reads in: that of its first letter that has one (Arabic and Hebrew right
// to left, Latin and the other scripts left to right); left to right when none has (a figure, a
// date, a code).
Qt::LayoutDirection directionOf(QStringView text);

// `text` as it is laid out in a paragraph of `direction`: right to left, every figure (an id
// with its "#", a date, an amount, a phone number) and every stretch of left-to-right words is
// set apart from the sentence around it, so that it reads as written ("#12", not "12#", and
// "2026-03-10", not "10-03-2026"); the sentence's own punctuation after it stays the sentence's.
// Left to right, and for a text with embeddings of its own, `text` as it is.
QString shown(const QString &text, Qt::LayoutDirection direction);

// `text` set apart as a whole (a first-strong isolate), for a text from the server that is put
// into a translated sentence: its own closing punctuation ("Faisal Packaging Co.", "Rs.") stays
// with it. Put in by the code that composes the sentence; plain() takes it out again.
QString isolated(const QString &text);
// `text` without the marks isolated() puts in: what a person reads, and what assistive
// technology is told.
QString plain(const QString &text);

// The flags for QPainter::drawText() that draw `text` where `flags` places it in a painter laid
// out in `painterDirection` (a leading alignment is the start of that direction), read in the
// text's own direction. Flags that already force a direction are kept.
int ownDirection(int flags, QStringView text, Qt::LayoutDirection painterDirection);
// QPainter::drawText(rect, flags, text), with the text in its own direction and shown() for it.
void drawText(QPainter &painter, const QRectF &rect, int flags, const QString &text);

// Sets a label's text composed with isolated() parts: the label holds (and assistive technology
// reads) the plain text, and draws the composed one.
void setText(QLabel *label, const QString &composed);
// What a label that setText() was given draws for `text`: the composed text while `text` is
// still its plain form, else `text`.
QString composedText(const QLabel *label, const QString &text);

// The margins of a layout of `row` named by the row's start and end: a layout mirrors where its
// items stand, not its own margins, so a row whose start is not as wide as its end gives them
// here for the direction it is built in.
QMargins alongRow(const QWidget *row, int start, int top, int end, int bottom);

} // namespace tk::bidi
