#pragma once
// A round avatar. An SVG asset path (any path containing "svg") is drawn from the assets,
// tinted gold, and never fetched; anything else is a URL loaded through the network image
// cache, showing "assets/images/profile.png" while it loads and when it fails.

#include <QWidget>

namespace tk {
class NetworkImage;
}
class CustomSvgPicture;

class CircleImageWidget : public QWidget {
    Q_OBJECT
public:
    CircleImageWidget(qreal width, qreal height, const QString &imagePath, QWidget *parent = nullptr);

    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &path);
    // The view that shows the picture (one of the two is null).
    tk::NetworkImage *networkImage() const { return m_network; }
    CustomSvgPicture *svgPicture() const { return m_svg; }

private:
    QString m_imagePath;
    QSize m_size;
    tk::NetworkImage *m_network = nullptr;
    CustomSvgPicture *m_svg = nullptr;
};
