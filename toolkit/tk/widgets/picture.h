#pragma once
// Pictures from the assets (PNG, JPEG or SVG), drawn at a size with a box fit and, optionally,
// tinted: every drawn pixel painted in one colour, its own alpha kept (a source-in tint).

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace tk {

enum class BoxFit { Fill, Contain, Cover, FitWidth, FitHeight, None, ScaleDown };

// Where a picture of `source` size lands in `target` for `fit` (centred); for Cover the
// result is larger than `target` and is meant to be clipped to it.
QRectF fittedRect(const QSizeF &source, const QRectF &target, BoxFit fit);

// `image` with every pixel in `color`, alpha kept.
QImage tinted(const QImage &image, const QColor &color);

// The asset's natural size in logical pixels (an SVG's view box), or an empty size.
QSize assetSize(const QString &key);

// Draws the asset into `target`, clipped to it. An asset that cannot be read draws nothing.
void paintAsset(QPainter &painter, const QRectF &target, const QString &key, BoxFit fit = BoxFit::Contain,
                std::optional<QColor> tint = std::nullopt);

// The asset rendered into a `size` picture (cached), at the device pixel ratio given.
QPixmap assetPixmap(const QString &key, const QSize &size, BoxFit fit = BoxFit::Contain,
                    std::optional<QColor> tint = std::nullopt, qreal devicePixelRatio = 0);

// An asset picture as a widget of a fixed size.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(const QString &key, const QSize &size, BoxFit fit = BoxFit::Contain,
            std::optional<QColor> tint = std::nullopt, QWidget *parent = nullptr);
    QString key() const { return m_key; }
    void setKey(const QString &key);
    void setTint(std::optional<QColor> tint);
    std::optional<QColor> tint() const { return m_tint; }
    void setPictureSize(const QSize &size);
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_key;
    QSize m_size;
    BoxFit m_fit;
    std::optional<QColor> m_tint;
};

} // namespace tk
