#pragma once
// The painted list of the operations screens: rows (ops::Row) in a model, drawn by one
// delegate, so a statement of thousands of lines costs what is on screen. The list keeps an
// outer padding and a gap between rows, can centre itself at a maximum width on wide windows,
// and hands back the key of a tappable card when it is clicked or, with the keyboard focus on
// it, Enter or Space is pressed. Each row's texts are its accessible name.
//
//   auto *list = new OpsCardList;                  // 15 of padding, 8 between rows
//   list->setRows({ops::Row::ofCard(card, id)});
//   connect(list, &OpsCardList::rowActivated, this, [](const QVariant &id) { ... });

#include "tk/widgets/accessible_rows.h"
#include "view/components/operations/ops_rows.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace ops {

class RowModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KeyRole = Qt::UserRole + 1, TappableRole };
    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<Row> m_rows;
};

} // namespace ops

class OpsCardList : public QListView, public tk::AccessibleRows {
    Q_OBJECT
public:
    explicit OpsCardList(QWidget *parent = nullptr);

    void setRows(QList<ops::Row> rows);
    const QList<ops::Row> &rows() const { return m_model->rows(); }
    ops::RowModel *rowModel() const { return m_model; }

    // Room around the rows (15 on every side unless set) and between them (8).
    void setPadding(const QMargins &padding);
    QMargins padding() const { return m_padding; }
    void setGap(int gap);
    int gap() const { return m_gap; }
    // From a window `fromWidth` wide on, the list (its padding included) is at most `maxWidth`
    // wide and centred; below it it takes the whole width. 0 (the default) never limits it.
    void setMaxContentWidth(int maxWidth, int fromWidth);
    // The horizontal band the rows take at the list's current width.
    QRect contentBand() const;
    // Where the row's content is painted (without its padding and gap).
    QRect contentRect(int row) const;

signals:
    void rowActivated(const QVariant &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool rowActivates(const QModelIndex &index) const override
    {
        return index.data(ops::RowModel::TappableRole).toBool();
    }
    void activateRow(const QModelIndex &index) override { activate(index); }

private:
    friend class OpsRowDelegate;
    void activate(const QModelIndex &index);

    ops::RowModel *m_model;
    QMargins m_padding{15, 15, 15, 15};
    int m_gap = 8;
    int m_maxWidth = 0;
    int m_fromWidth = 0;
};

class OpsRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit OpsRowDelegate(OpsCardList *list);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The room above a row's content and below it (padding, gap, a card's shadow room).
    int spaceAbove(int row) const;
    int spaceBelow(int row) const;

private:
    OpsCardList *m_list;
};
