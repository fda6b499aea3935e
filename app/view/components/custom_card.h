#pragma once
// The card frame of list cards and detail panels: the child inset by 15 on the screen colour,
// a 1 px border 0xFF3A3A3A, radius 8, and the card shadow (for which it keeps a few pixels of
// room around the box).

#include <QPointer>
#include <QWidget>

class QPainter;

class CustomCard : public QWidget {
    Q_OBJECT
public:
    explicit CustomCard(QWidget *child = nullptr, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Replaces (and deletes) the child.
    void setChild(QWidget *child);
    // The card's box inside the widget (without the shadow's room).
    QRect boxRect() const;

    // Paints the card's shadow, fill and border around `box` (painted lists draw their cards so).
    static void paintBox(QPainter &painter, const QRectF &box, const QWidget *context = nullptr);
    // The room the shadow takes around the box.
    static QMargins shadowRoom();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<QWidget> m_child;
};
