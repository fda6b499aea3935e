#pragma once
// The extended floating button of the list and detail screens: icon and label, white on the
// primary colour, radius 30. placeIn() keeps it at the bottom end of a page; setShown() fades
// and slides it out of the way (and back) over 300 ms. setColors() gives other colours; with
// an empty label the button is round and holds the icon alone.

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
    void setIconName(const QString &icon);
    QString iconName() const { return m_icon; }
    // Background and foreground (icon and label); invalid: the primary colour, white.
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
    QColor m_background;
    QColor m_foreground = Qt::white;
    std::function<void()> m_onPressed;
    QPointer<QWidget> m_page;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QVariantAnimation *m_animation = nullptr;
    qreal m_hidden = 0; // 0 shown, 1 hidden
    bool m_shown = true;
};
