#pragma once
// A gap of `space`, a 0.5 px line in the divider colour at 30 %, another gap of `space`.

#include <QWidget>

class CustomDivider : public QWidget {
    Q_OBJECT
public:
    explicit CustomDivider(qreal space = 0, QWidget *parent = nullptr);
    qreal space() const { return m_space; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_space;
};
