#pragma once
// The small settings button of the legacy overview's bar: a 35 square with a white settings
// icon, then a gap of 10; a tap runs `pressed`.

#include <QAbstractButton>
#include <functional>

class ActionButtonIconWidget : public QAbstractButton {
    Q_OBJECT
public:
    explicit ActionButtonIconWidget(std::function<void()> pressed, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {45, 35}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    bool hitButton(const QPoint &pos) const override;

private:
    std::function<void()> m_pressed;
};
