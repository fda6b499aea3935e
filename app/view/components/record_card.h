#pragma once
// The cards of the CRM lists (invoices, payments, estimates, proposals, contracts, projects,
// tickets ...), declared as data and painted: a list of ten thousand cards costs what is on
// screen, and the same card can stand alone as a widget (a project's invoices tab).
//
// A module declares its card as a RecordCard: the record's id (a tap opens its details; no id,
// no tap), the colour of the 5 px edge at the card's start, the corner radius and its rows from
// top to bottom. A row holds one text at the start, cut with an ellipsis when the row is too
// narrow, and one at the end; rows are separated by plain space or a CustomDivider:
//
//     RecordCard card;
//     card.id = invoice.id.value_or(QString());
//     card.edge = ColorResources::invoiceStatusColor(invoice.status.value_or(QString()));
//     card.rows = {CardRow::texts({displayId, 14}, {amount, 13}),
//                  CardRow::space(5),
//                  CardRow::texts({note, 11, QFont::Normal, RecordCard::secondaryText()},
//                                 {label, 13, QFont::Light, card.edge}),
//                  CardRow::divider(10),
//                  CardRow::texts({company, 11, ..., "account_circle"}, {date, 11, ..., "calendar_month"})};
//
// What a person sees is also what assistive technology reads: accessibleText() joins the
// card's texts, and the list model gives it as the row's display and accessible text.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRectF;

struct CardText {
    CardText(QString text = {}, int pixelSize = 11, QFont::Weight weight = QFont::Normal, QColor color = {},
             QString icon = {}, bool outlined = false)
        : text(std::move(text)), pixelSize(pixelSize), weight(weight), color(std::move(color)), icon(std::move(icon)),
          outlined(outlined)
    {
    }

    QString text;
    int pixelSize = 11;
    QFont::Weight weight = QFont::Normal;
    // Invalid: the theme's body text colour.
    QColor color;
    // A Material icon drawn before the text (16 px, gold, 4 px before the text); "" for none.
    QString icon;
    // A rounded 1 px outline in the text's colour around it (a status chip).
    bool outlined = false;
    // The icon's colour; invalid: gold.
    QColor iconColor;
    // The most of the window's width a start text may take, as a share (a description cut at
    // half the window's width); 0: no bound but the row's, all that the end text leaves.
    qreal windowShare = 0;
};

struct CardRow {
    enum class Kind { Texts, Space, Divider };
    Kind kind = Kind::Texts;
    CardText start;
    CardText end;
    // Space: its height; Divider: the gap above and below the line.
    qreal space = 0;

    static CardRow texts(CardText start, CardText end = {});
    static CardRow gap(qreal height);
    static CardRow divider(qreal space);
};

struct RecordCard {
    QString id;
    QColor edge;
    qreal radius = 5;
    QList<CardRow> rows;

    // The card's texts in reading order, joined with ", " (empty texts left out).
    QString accessibleText() const;

    // The inner spacing of every card, between its box and its rows.
    static constexpr int padding = 15;
    static constexpr int edgeWidth = 5;

    // The secondary text colour of the current theme (notes, dates, companies).
    static QColor secondaryText();
};

// A card made ready to paint: made once for its row (or its widget) and kept with it, so that a
// card painted again measures nothing and makes no text again. It holds the card's texts, its
// height and accessible text, the font and natural width of every text and, once painted, each
// text cut to its slot and laid out for the width it was painted at (made again only when that
// width changes). The laid-out texts are the large part: a long list keeps them for the rows it
// painted last only (RecordCardModel), the rest of the card for every row it painted.
class PreparedCard {
public:
    PreparedCard();
    explicit PreparedCard(RecordCard card);
    PreparedCard(PreparedCard &&) noexcept;
    PreparedCard &operator=(PreparedCard &&) noexcept;
    ~PreparedCard();

    const RecordCard &card() const { return m_card; }
    int height() const { return m_height; }
    const QString &accessibleText() const { return m_accessibleText; }

    bool isLaidOut() const { return m_laid != nullptr; }
    // Forgets the laid-out texts; the next paint lays them out again.
    void dropLayout() const;

    // What the painting keeps of the card (its own business).
    struct Measured;
    struct Laid;

private:
    friend class RecordCardPainter;

    RecordCard m_card;
    QString m_accessibleText;
    int m_height = 0;
    // Per row of the card: its height and its start and end texts measured.
    std::vector<Measured> m_rows;
    mutable std::unique_ptr<Laid> m_laid;
};

// The painting of a card; the list delegate and the card widget both draw through it.
class RecordCardPainter {
public:
    RecordCardPainter() = delete;

    struct State {
        bool hovered = false;
        bool pressed = false;
        bool focused = false;
        // The logical width of the window the card is shown in; 0: not known (no window share).
        int windowWidth = 0;
    };

    // The card's height: its rows do not wrap, so it does not depend on the width.
    static int height(const RecordCard &card);
    // Paints `card` into `box`, laying its texts out first when they are not laid out for this
    // width and direction; true when it laid them out.
    static bool paint(QPainter &painter, const QRectF &box, const PreparedCard &card, State state,
                      Qt::LayoutDirection direction);
};

// The status label of a card or detail page: the server's status, translated, capitalised word
// by word (split at single blanks; each word an upper-case first letter and the rest in lower
// case) and, for the modules that ask for it, every "_" turned into a blank. No status, no label.
class StatusLabel {
public:
    StatusLabel() = delete;

    enum class Underscores { Kept, ToBlanks };

    static QString of(const std::optional<QString> &status, Underscores underscores);
    // The capitalising alone: "partially_PAID now" -> "Partially_paid Now".
    static QString capitalizeWords(const QString &text);
};
