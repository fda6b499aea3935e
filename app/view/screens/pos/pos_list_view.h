#pragma once
// What the counter's two painted lists share: the list itself (no frame or fill of its own,
// smooth scrolling, hover tracking, the current row kept on the selected one, so a row chosen
// through the accessibility tree is the row the keys act on), and a delegate base for rows
// that paint their own buttons and report which was clicked.
//
// The search field is the scanner's field: a click on a row or its buttons leaves the keyboard
// focus where it was, and the lists leave typed text to the counter, which hands it to the
// field. Tab still reaches them, and their own keys still act on the current row.

#include <QListView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QKeyEvent;

namespace pos {

// A key that types text (a scanner's digit, a letter, a blank), not a chord or a control key.
bool isTypedText(const QKeyEvent *event);

class PosListView : public QListView {
    Q_OBJECT
public:
    PosListView(const QString &objectName, const QString &accessibleName, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class ButtonRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // While a sale is being completed the buttons are off.
    void setFrozen(bool frozen) { m_frozen = frozen; }
    bool isFrozen() const { return m_frozen; }
    // Whether a click of button `part` of the row does something now.
    virtual bool partEnabled(const QModelIndex &index, int part) const;

signals:
    // A press and release on the same button of the row; `part` is the row's own number.
    void buttonClicked(const QModelIndex &index, int part);

protected:
    // The button of the row under `pos` (0: none); rows lie mirrored right to left.
    virtual int partAt(const QRect &rowRect, Qt::LayoutDirection direction, const QPoint &pos) const = 0;
    bool isPressed(const QModelIndex &index, int part) const { return m_pressed == index && m_pressedPart == part; }
    bool isHovered(const QModelIndex &index, int part) const { return m_hovered == index && m_hoveredPart == part; }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool m_frozen = false;
    QPersistentModelIndex m_pressed;
    int m_pressedPart = 0;
    QPersistentModelIndex m_hovered;
    int m_hoveredPart = 0;
};

} // namespace pos
