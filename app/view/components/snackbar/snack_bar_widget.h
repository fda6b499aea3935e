#pragma once
// The floating bar both snack bars are drawn as: rounded, coloured, and dismissed by a
// sideways swipe (a mouse drag); a short drag springs back.

#include <QColor>
#include <QFrame>

class QLabel;
class QVariantAnimation;

class SnackBarWidget : public QFrame {
    Q_OBJECT
public:
    SnackBarWidget(const QColor &background, qreal radius, QWidget *parent = nullptr);
    QColor background() const { return m_background; }
    // A white, wrapping line of plain text under the ones added before.
    QLabel *addText(const QString &text, const QString &objectName, int pixelSize, QFont::Weight weight = QFont::Normal);
    // Past this share of its width a released drag dismisses the bar.
    static constexpr qreal dismissShare() { return 0.25; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setDrag(qreal offset);

    QColor m_background;
    qreal m_radius;
    bool m_dragging = false;
    qreal m_pressX = 0;
    qreal m_offset = 0;
    QVariantAnimation *m_settle;
};
