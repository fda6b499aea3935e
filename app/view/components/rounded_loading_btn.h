#pragma once
// The submit button while a form is being sent: gold, radius 8, a white spinning ring. It looks
// enabled, and a press does nothing, so nothing is sent twice.

#include <QAbstractButton>

namespace tk {
class RingSpinner;
}

class RoundedLoadingBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit RoundedLoadingBtn(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {110, 20 + 2 * 15}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    tk::RingSpinner *m_ring;
};
