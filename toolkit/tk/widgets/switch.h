#pragma once
// An on/off switch: a track with a round thumb that slides across (Qt has only check boxes).

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

namespace tk {

class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);
    // Track and thumb while on, and while off.
    void setColors(const QColor &onTrack, const QColor &onThumb, const QColor &offTrack, const QColor &offThumb);
    QSize sizeHint() const override { return {46, 28}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void animateTo(bool on);

    QColor m_onTrack{0xD4, 0xAF, 0x37};
    QColor m_onThumb{Qt::black};
    QColor m_offTrack{0x3A, 0x3A, 0x3A};
    QColor m_offThumb{0x88, 0x88, 0x88};
    qreal m_position = 0; // 0 off, 1 on
    QVariantAnimation *m_animation;
};

} // namespace tk
