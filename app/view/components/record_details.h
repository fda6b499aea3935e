#pragma once
// The building blocks of the CRM details pages. Each is made once and refreshed with new texts;
// the blocks whose number of rows depends on the record (line items, totals, payments) make
// their rows again only when that number or their order of kinds changes. Server texts are
// shown as plain text.

#include "view/components/custom_card.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TableItem;

namespace details {

// A plain-text label in the application font.
QLabel *label(const QString &objectName, int pixelSize, QFont::Weight weight = QFont::Normal,
              const QColor &color = QColor());

// `start` and `end` in one row with the free space spread evenly around them and 15 more
// between them: the author and the date under a comment, the method and the date of a payment.
QHBoxLayout *spreadRow(QWidget *start, QWidget *end);

// Text or `fallback` when it is absent.
inline QString orText(const std::optional<QString> &text, const QString &fallback = QString())
{
    return text.value_or(fallback);
}

} // namespace details

// A gold Material icon (16 px) and a small text (11 px, one line) 4 px after it. The pair is
// named by its text for assistive technology.
class IconText : public QWidget {
    Q_OBJECT
public:
    IconText(const QString &icon, const QColor &textColor, const QString &text = QString(), QWidget *parent = nullptr);
    void setText(const QString &text);
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};

// The header row of a details page: the record's title at the start, its status label at the
// end in the status colour (optionally in a rounded 1 px outline, a chip). An empty status
// shows no label.
class DetailsHeader : public QWidget {
    Q_OBJECT
public:
    explicit DetailsHeader(int titleSize = 14, int statusSize = 13, bool chip = false, QWidget *parent = nullptr);
    void set(const QString &title, const QString &status, const QColor &statusColor);
    QLabel *title() const { return m_title; }
    QLabel *status() const { return m_status; }

private:
    QLabel *m_title;
    QLabel *m_status;
    bool m_chip;
};

// A card of caption rows over value rows, ends apart, pairs separated by a CustomDivider of 10:
// "Company Name" / "Project" over their values, then "Invoice Date" / "Due Date" ...
class FieldPairsCard : public CustomCard {
    Q_OBJECT
public:
    // `pairs` caption-and-value pairs of rows; captions are translated.
    FieldPairsCard(const QList<std::pair<QString, QString>> &captions, const QString &objectName,
                   QWidget *parent = nullptr);
    void setValues(int pair, const QString &start, const QString &end);
    void setCaptions(int pair, const QString &start, const QString &end);
    QLabel *value(int pair, bool end) const;
    QLabel *caption(int pair, bool end) const;

private:
    void retranslate();

    QList<std::pair<QString, QString>> m_captions;
    QList<std::pair<QLabel *, QLabel *>> m_captionLabels;
    QList<std::pair<QLabel *, QLabel *>> m_valueLabels;
};

// The line items of an invoice, estimate or proposal: one TableItem per item, a CustomDivider of
// 10 between two. No items: the card stands empty.
class LineItemsCard : public CustomCard {
    Q_OBJECT
public:
    struct Line {
        QString title, quantity, unitType, rate, total;
    };

    explicit LineItemsCard(QWidget *parent = nullptr);
    void setLines(const QList<Line> &lines, const QString &currency);
    QList<TableItem *> items() const { return m_items; }

    template <class Item>
    static QList<Line> linesOf(const std::optional<QList<Item>> &items)
    {
        QList<Line> lines;
        if (items)
            for (const Item &item : *items)
                lines.push_back({item.title.value_or(QString()), item.quantity.value_or(QString()),
                                 item.unitType.value_or(QString()), item.rate.value_or(QString()),
                                 item.total.value_or(QString())});
        return lines;
    }

private:
    QVBoxLayout *m_column;
    QList<TableItem *> m_items;
};

// The totals block: rows with the ends apart, captions 13 light and amounts 13, each after its
// space; a CustomDivider of 10 before the closing row, which is larger (caption 14, amount 14
// medium) unless told otherwise.
class TotalsBlock : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString caption; // shown as given (callers translate)
        QString amount;
        qreal spaceAbove = 0;
        QString objectName;
    };

    explicit TotalsBlock(QWidget *parent = nullptr);
    // `closing` comes after the divider.
    void setRows(const QList<Row> &rows, const Row &closing);
    // Whether the closing row is larger than the others.
    void setClosingEmphasis(bool emphasis);
    // The rows as shown: caption and amount, closing row last.
    QList<std::pair<QString, QString>> shown() const;

private:
    void build(const QList<Row> &rows);

    QVBoxLayout *m_column;
    QList<std::pair<QLabel *, QLabel *>> m_rows;
    QList<QWidget *> m_parts;
    QStringList m_shape;
    bool m_emphasis = true;
};

// A card with a caption in the theme's large body text, a thin divider and a text (11 light;
// `fallback` when absent): the note of a record.
class NoteCard : public CustomCard {
    Q_OBJECT
public:
    explicit NoteCard(const QString &caption = QStringLiteral("Note"), QWidget *parent = nullptr);
    void setNote(const std::optional<QString> &note, const QString &fallback = QStringLiteral("-"));
    QLabel *note() const { return m_note; }

private:
    QString m_caption;
    QLabel *m_captionLabel;
    QLabel *m_note;
};

// A section heading of a page ("Items", "Payments"): 14 medium gold, 10 above and below.
QWidget *sectionHeading(const QString &text, const QString &objectName, QLabel **label = nullptr);
