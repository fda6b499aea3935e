#pragma once
// The lines of the open sale as the cart panel shows them: a model over the counter's cart and
// the painted line with its minus and plus buttons, so a long sale costs what is on screen.

#include "tk/widgets/accessible_rows.h"
#include "view/screens/pos/cart_item.h"
#include "view/screens/pos/pos_list_view.h"

#include <QAbstractListModel>
#include <QListView>

namespace pos {

class CartModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { QuantityRole = Qt::UserRole + 1, LineTotalRole, IdRole };

    // Shows `cart`, which the counter owns; the counter reports each change below.
    explicit CartModel(const QList<CartItem> *cart, QObject *parent = nullptr);

    void setCurrency(const QString &currency);
    void lineAppended();
    void lineChanged(int row);
    void lineRemoved(int row);
    void reset();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const QList<CartItem> *m_cart;
    QString m_currency;
    int m_shown = 0;
};

// One cart line: the title (one line, cut with an ellipsis), a grey minus, the quantity, a
// gold plus and the line total.
class CartLineDelegate : public ButtonRowDelegate {
    Q_OBJECT
public:
    static constexpr int lineHeight = 44;
    static constexpr int minusButton = 1;
    static constexpr int plusButton = 2;

    using ButtonRowDelegate::ButtonRowDelegate;

    // Where button `part` of the line in `rowRect` lies; a right-to-left line is mirrored.
    static QRect buttonRect(const QRect &rowRect, int part, Qt::LayoutDirection direction = Qt::LeftToRight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    int partAt(const QRect &rowRect, Qt::LayoutDirection direction, const QPoint &pos) const override;
};

// The cart's line list: "+" raises and "-" lowers the current line, as its buttons do; the
// accessibility tree shows them as "Decrease <title>" and "Increase <title>".
class CartList : public PosListView, public tk::AccessibleRows {
    Q_OBJECT
public:
    explicit CartList(QWidget *parent = nullptr);

signals:
    void stepRequested(const QModelIndex &index, int step);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QList<Part> rowParts(const QModelIndex &index) const override;
    void pressPart(const QModelIndex &index, int part) override;
};

} // namespace pos
