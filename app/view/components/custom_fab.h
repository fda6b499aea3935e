#pragma once
// The extended floating button of the list and detail screens: icon and label, white on the
// primary colour, radius 30. placeIn() keeps it at the bottom end of a page; setShown() fades
// and slides it out of the way (and back) over 300 ms.

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

class CustomFAB : public QAbstractButton {
    Q_OBJECT
public:
    // `label` arrives translated; `icon` is a Material icon name.
    CustomFAB(const QString &label, const QString &icon, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // The button's fill and its icon and label colour (white on the primary colour unless set).
    void setColors(const QColor &background, const QColor &foreground);
    // Floats the button over `page`, 16 from its bottom and end edges, following its size.
    void placeIn(QWidget *page);
    // Fades in place (opacity 1) or out, sliding down by twice its height (linear, 300 ms).
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    void place();

    QString m_icon;
    std::function<void()> m_onPressed;
    QColor m_background; // invalid: the theme's primary colour
    QColor m_foreground = Qt::white;
    QPointer<QWidget> m_page;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QVariantAnimation *m_animation = nullptr;
    qreal m_hidden = 0; // 0 shown, 1 hidden
    bool m_shown = true;
};
