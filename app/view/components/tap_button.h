#pragma once
// The base of the tappable rows, cards and chips that paint themselves: a pointing cursor, the
// keyboard's focus, Enter and Return as well as Space to press, a repaint as the pointer comes
// and goes, and the hover wash and gold focus ring most of them draw.

#include <QAbstractButton>

class TapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapButton(QWidget *parent = nullptr);

protected:
    // A faint white wash while hovered or pressed and a gold ring while focused, on `box`.
    void paintHoverAndFocus(QPainter &painter, const QRectF &box, qreal radius) const;

    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
};
