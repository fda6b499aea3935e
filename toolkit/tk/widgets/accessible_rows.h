#pragma once
// Painted lists as assistive technology meets them. Qt shows a row of an item view only as a
// cell that can be selected; a list whose rows open something when clicked, or that paints
// buttons inside its rows, says so through AccessibleRows and its rows then read:
//
//   - a list item named by the row's accessible text, with its state (focused, selected, and
//     unavailable when the model disables it);
//   - a "Press" action when a click of the row does something (opens the record, taps the
//     card), and "Toggle" when the view itself selects rows;
//   - one button child per button the row paints, named after what it does and to what,
//     unavailable when a click of it would do nothing, pressed by its "Press" action.
//
//   class CardList : public QListView, public tk::AccessibleRows {
//   public:
//       CardList() { ...; adoptAccessibleRows(this); }   // last, once the list is whole
//   protected:
//       bool rowActivates(const QModelIndex &) const override { return true; }
//       void activateRow(const QModelIndex &index) override { open(index); }
//   };

#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <optional>

class QAbstractItemView;

namespace tk {

class AccessibleRows {
public:
    // A button painted inside a row.
    struct Part {
        int id = 0;          // the list's own number for it
        QString name;        // "Add Green Tea to cart"
        QRect rect;          // where it is drawn, in the view's viewport
        bool enabled = true; // false: a click of it does nothing now
    };

    virtual ~AccessibleRows() = default;

    // Whether a press of the row does something, and doing it (what its click does).
    virtual bool rowActivates(const QModelIndex &index) const;
    virtual void activateRow(const QModelIndex &index);
    // Whether the row is shown as the selected one, for lists that keep their own selection;
    // none: the view's selection says.
    virtual std::optional<bool> rowSelected(const QModelIndex &index) const;
    // The buttons the row paints, in reading order, and pressing one.
    virtual QList<Part> rowParts(const QModelIndex &index) const;
    virtual void pressPart(const QModelIndex &index, int part);

protected:
    // Call at the end of the list's constructor (see tk::adoptAccessible).
    static void adoptAccessibleRows(QAbstractItemView *view);
};

} // namespace tk
