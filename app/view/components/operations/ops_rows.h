#pragma once
// What an operations screen shows in its lists, declared as data: a screen turns each JSON map
// into a Row (a card with its icon, title, lines and amounts, a row of summary tiles, a heading
// or a message), and one painter draws every kind, for the painted list (OpsCardList) and for
// the plain card widget (OpsCardWidget) alike. All texts are plain text, shown as given.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QPainter;
class QWidget;

namespace ops {

// A small label in a box (an order's status).
struct Chip {
    QString text;
    QColor color;
    QColor fill;
    QColor border; // invalid: none
    QFont::Weight weight = QFont::DemiBold;
};

// One card: the shared card frame holding a list tile.
struct Card {
    QString icon;     // a Material icon name; "" for none
    QColor iconColor;
    QColor iconFill;  // a 40 circle under the icon; invalid: the bare icon
    QString title;
    QColor titleColor = Qt::white;
    QFont::Weight titleWeight = QFont::Bold;
    QStringList lines; // small light lines under the title
    QColor linesColor = QColor(0xB0, 0xB0, 0xB0);
    QString amount;    // at the end, bold; "" for none
    QColor amountColor = Qt::white;
    QString note;      // under the amount, small
    QColor noteColor = QColor(0x9E, 0x9E, 0x9E);
    std::optional<Chip> chip; // under the amount
    bool tappable = false;
};

// One of the equal tiles of a summary row: a small label over a bold amount.
struct Tile {
    QString label;
    QString amount;
    QColor text;
    QColor fill;
    QColor border;
};

struct Row {
    enum class Kind { Card, Tiles, Heading, Message };
    Kind kind = Kind::Card;
    Card card;
    QList<Tile> tiles;
    QString text;        // Heading and Message
    QColor textColor = Qt::white;
    int spaceAbove = 0;  // Heading and Message: room above and below the text
    int spaceBelow = 0;
    int gapAfter = -1;   // the gap to the next row; -1: the list's spacing
    QVariant key;        // what an activation of the row hands back

    static Row ofCard(Card card, QVariant key = {});
    static Row ofTiles(QList<Tile> tiles);
    static Row heading(const QString &text, int above, int below);
    static Row message(const QString &text, const QColor &color, int above, int below);

    // Everything the row shows, for assistive technology ("title, line, amount ...").
    QString accessibleText() const;
};

// Paints and measures rows. A card is painted as the box itself: its shadow falls outside the
// rect (callers keep CustomCard::shadowRoom() free around it). `focused` draws the keyboard focus ring, `hovered` the wash of a
// tappable card under the pointer.
class RowPainter {
public:
    RowPainter() = delete;
    static int height(const Row &row, int width);
    static void paint(QPainter &painter, const QRect &rect, const Row &row, Qt::LayoutDirection direction,
                      bool focused = false, bool hovered = false, const QWidget *context = nullptr);
};

} // namespace ops
