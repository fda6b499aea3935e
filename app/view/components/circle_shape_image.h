#pragma once
// A 35 by 35 dark circle holding an asset icon at half its size, tinted.

#include <QWidget>

namespace tk {
class Picture;
}

class CircleShapeImage : public QWidget {
    Q_OBJECT
public:
    CircleShapeImage(const QString &image, const QColor &imageColor, QWidget *parent = nullptr);
    void setImageColor(const QColor &color);
    QColor imageColor() const;
    QSize sizeHint() const override { return {35, 35}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    tk::Picture *m_picture;
};
