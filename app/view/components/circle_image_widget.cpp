/*
 * Shows an avatar either as a gold-tinted SVG picture or as a circular network image, keeping at
 * most one of the two child views, in a grid layout without margins. setImagePath chooses by
 * whether the path contains "svg" and deletes the other view.
 */
#include "view/components/circle_image_widget.h"

#include "core/utils/color_resources.h"
#include "tk/widgets/network_image.h"
#include "view/components/custom_svg_picture.h"

#include <QGridLayout>
#include <cmath>

CircleImageWidget::CircleImageWidget(qreal width, qreal height, const QString &imagePath, QWidget *parent)
    : QWidget(parent), m_size(int(std::ceil(width)), int(std::ceil(height)))
{
    setObjectName(QStringLiteral("circleImageWidget"));
    setFixedSize(m_size);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setImagePath(imagePath);
}

void CircleImageWidget::setImagePath(const QString &path)
{
    const bool svg = path.contains(QLatin1String("svg"));
    // Nothing changes when the path is the same and its matching view already exists.
    if (path == m_imagePath && (svg ? m_svg != nullptr : m_network != nullptr))
        return;
    m_imagePath = path;
    if (svg) {
        delete m_network;
        m_network = nullptr;
        // The SVG view takes its path at construction, so it is created again for each new path.
        delete m_svg;
        m_svg = new CustomSvgPicture(path, m_size.width(), m_size.height(), ColorResources::gold, tk::BoxFit::Cover, this);
        layout()->addWidget(m_svg);
        return;
    }
    delete m_svg;
    m_svg = nullptr;
    // The network view is created once and then only has its URL changed.
    if (!m_network) {
        m_network = new tk::NetworkImage(m_size, this);
        m_network->setCircle(true);
        m_network->setFit(tk::BoxFit::Cover);
        m_network->setPlaceholderAsset(QStringLiteral("assets/images/profile.png"));
        layout()->addWidget(m_network);
    }
    m_network->setUrl(path);
}
