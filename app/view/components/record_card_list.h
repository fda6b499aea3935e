#pragma once
// Record cards on screen: a painted list for the CRM list screens (a model and a delegate over
// the cards a module declares, so ten thousand rows open and scroll like ten) and a single card
// as a widget for pages that show a few cards among other widgets.
//
// Both open a record the same way: a click, Enter or Space on a card whose id is not empty, or
// its press action in the accessibility tree, emits opened(id); a card without id opens
// nothing and offers no press.

#include "tk/row_cache.h"
#include "tk/widgets/accessible_rows.h"
#include "view/components/record_card.h"

#include <QAbstractListModel>
#include <QListView>
#include <QWidget>
#include <deque>
#include <functional>

// The rows of a list: how many, and the card of each row, made the first time the row is
// painted or read and kept for it until the next setCards() (a reload, another currency, a new
// theme or language), so a row never shown costs nothing and a row painted again makes nothing.
// The laid-out texts of a card are kept for the last `laidOutRows` rows painted.
class RecordCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    using CardOf = std::function<RecordCard(int row)>;
    enum Role { IdRole = Qt::UserRole + 1 };
    static constexpr std::size_t laidOutRows = 96;

    using QAbstractListModel::QAbstractListModel;

    void setCards(int count, CardOf cardOf);
    // The card of `row` (an empty card for a row the list does not have).
    const RecordCard &card(int row) const { return prepared(row).card(); }
    const PreparedCard &prepared(int row) const;
    // How many rows have their card made now.
    std::size_t cardsMade() const { return m_cards.made(); }
    // Paints the card of `row` into `box`.
    void paint(QPainter &painter, int row, const QRectF &box, RecordCardPainter::State state,
               Qt::LayoutDirection direction) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display and accessible text: the card's texts; IdRole: the record's id.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int m_count = 0;
    CardOf m_cardOf;
    mutable tk::RowCache<PreparedCard> m_cards;
    // The rows whose card holds its laid-out texts, the oldest first.
    mutable std::deque<int> m_laidOut;
};

class RecordCardList : public QListView, public tk::AccessibleRows {
    Q_OBJECT
public:
    // The space between two cards, and between the cards and the list's edges.
    static constexpr int cardGap = 10;
    static constexpr int edgeMargin = 15;

    explicit RecordCardList(QWidget *parent = nullptr);

    RecordCardModel *cards() const { return m_model; }
    // Where the card of `row` is drawn, in the viewport.
    QRect cardRect(int row) const;

signals:
    void opened(const QString &id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool rowActivates(const QModelIndex &index) const override;
    void activateRow(const QModelIndex &index) override { open(index); }

private:
    void open(const QModelIndex &index);

    RecordCardModel *m_model;
};

// One card as a widget of its own: focusable, opened by a click, Enter or Space.
class RecordCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit RecordCardWidget(QWidget *parent = nullptr);

    void setCard(RecordCard card);
    const RecordCard &card() const { return m_card.card(); }
    // What a click does: opened(id) when the card has an id.
    void open();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void opened(const QString &id);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void focusInEvent(QFocusEvent *) override { update(); }
    void focusOutEvent(QFocusEvent *) override { update(); }

private:
    PreparedCard m_card;
    bool m_pressed = false;
};
