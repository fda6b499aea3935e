/*
 * Declares RoundedButton. It keeps the untranslated source text apart from the translated text it
 * shows and calls `press` on each click; colours and action can be changed after construction.
 */
#pragma once
// The wide submit button of the forms and dialogs: flat, radius 10, the label translated,
// 15 px semi-bold; a press runs `press`.

#include <QAbstractButton>
#include <QColor>
#include <functional>

class RoundedButton : public QAbstractButton {
    Q_OBJECT
public:
    RoundedButton(const QString &text, std::function<void()> press, const QColor &color, const QColor &textColor,
                  qreal horizontalPadding = 35, qreal verticalPadding = 16, QWidget *parent = nullptr);

    QString sourceText() const { return m_source; }
    void setSourceText(const QString &text);
    // Replaces the action; an empty function makes clicks do nothing.
    void setPress(std::function<void()> press) { m_press = std::move(press); }
    void setColors(const QColor &color, const QColor &textColor);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString m_source;
    std::function<void()> m_press;
    QColor m_color;
    QColor m_textColor;
    qreal m_hPad;
    qreal m_vPad;
};
