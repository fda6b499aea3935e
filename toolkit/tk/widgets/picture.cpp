/*
 * Draws asset pictures, raster or SVG, into a box by a fit rule, with an optional source-in tint.
 * assetPixmap does the work: it places the asset with fittedRect, renders it onto a transparent
 * canvas at the device pixel ratio, clips it to the box, tints it, and caches the result in
 * QPixmapCache under a key built from every input. paintAsset and the Picture widget both draw
 * through it. Raster files are decoded once into a static hash that assetSize and assetPixmap
 * share, while an SVG is opened again for each render.
 */
#include "tk/widgets/picture.h"

#include "tk/assets.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace tk {

namespace {

bool isSvg(const QString &key)
{
    return key.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// Rasters are decoded once per run; SVGs are drawn anew at every size.
const QImage &rasterOf(const QString &key)
{
    // No entry is ever removed, and a failed read is stored as a null image, so an unreadable file
    // is not read again.
    static QHash<QString, QImage> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImageReader reader(Assets::path(key));
        it = cache.insert(key, reader.read());
    }
    return *it;
}

} // namespace

QRectF fittedRect(const QSizeF &source, const QRectF &target, BoxFit fit)
{
    // An empty source or box returns the box unchanged, which also keeps FitWidth and FitHeight
    // from dividing by a zero width or height.
    if (source.isEmpty() || target.isEmpty())
        return target;
    QSizeF size = source;
    switch (fit) {
    case BoxFit::Fill:
        size = target.size();
        break;
    case BoxFit::Contain:
        size = source.scaled(target.size(), Qt::KeepAspectRatio);
        break;
    case BoxFit::Cover:
        size = source.scaled(target.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case BoxFit::FitWidth:
        // Example: a 200x100 source in a box 50 wide gives 50x25, whatever the box's height.
        size = QSizeF(target.width(), source.height() * target.width() / source.width());
        break;
    case BoxFit::FitHeight:
        size = QSizeF(source.width() * target.height() / source.height(), target.height());
        break;
    case BoxFit::None:
        break;
    case BoxFit::ScaleDown:
        // ScaleDown shrinks like Contain only when a side overflows; a smaller picture keeps its
        // own size, as with None.
        if (source.width() > target.width() || source.height() > target.height())
            size = source.scaled(target.size(), Qt::KeepAspectRatio);
        break;
    }
    // The chosen size is centred on the box; for Cover, or an oversized None, the origin goes
    // negative and the caller's clip trims the overflow.
    return QRectF(target.center().x() - size.width() / 2, target.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QImage tinted(const QImage &image, const QColor &color)
{
    // SourceIn keeps each pixel's alpha and replaces its colour with the fill, so the image needs
    // an alpha channel, which the conversion gives it.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

QSize assetSize(const QString &key)
{
    if (isSvg(key)) {
        QSvgRenderer svg(Assets::path(key));
        return svg.isValid() ? svg.defaultSize() : QSize();
    }
    const QImage &img = rasterOf(key);
    if (img.isNull())
        return {};
    // Dividing by the image's own ratio gives logical pixels: a 64x64 image with ratio 2 reports
    // 32x32.
    return (QSizeF(img.size()) / img.devicePixelRatio()).toSize();
}

QPixmap assetPixmap(const QString &key, const QSize &size, BoxFit fit, std::optional<QColor> tint, qreal devicePixelRatio)
{
    // A ratio of zero or less means the caller gave none, so the application's is used, or 1 when
    // no QGuiApplication exists.
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : (qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    // Every input that changes the output is in the key, so calls that differ only in tint or
    // ratio get separate pixmaps.
    const QString cacheKey = QStringLiteral("tk-asset:%1:%2x%3:%4:%5:%6")
                                 .arg(key)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(int(fit))
                                 .arg(tint ? tint->name(QColor::HexArgb) : QString())
                                 .arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(cacheKey, &pm))
        return pm;
    // The image holds device pixels while the painter works in logical ones: 24x24 at ratio 2
    // gives a 48x48 image.
    QImage canvas(size * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRectF target(QPointF(0, 0), QSizeF(size));
        p.setClipRect(target);
        if (isSvg(key)) {
            QSvgRenderer svg(Assets::path(key));
            if (svg.isValid()) {
                // fittedRect has already chosen the aspect, so the renderer must fill that
                // rectangle exactly rather than fit again inside it.
                svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
                svg.render(&p, fittedRect(svg.defaultSize(), target, fit));
            }
        } else {
            const QImage &img = rasterOf(key);
            if (!img.isNull())
                p.drawImage(fittedRect(QSizeF(img.size()) / img.devicePixelRatio(), target, fit), img);
        }
    }
    // Tinting comes after drawing so that the fill takes the picture's antialiased alpha.
    if (tint)
        canvas = tinted(canvas, *tint);
    pm = QPixmap::fromImage(canvas);
    pm.setDevicePixelRatio(dpr);
    QPixmapCache::insert(cacheKey, pm);
    return pm;
}

void paintAsset(QPainter &painter, const QRectF &target, const QString &key, BoxFit fit, std::optional<QColor> tint)
{
    if (target.isEmpty())
        return;
    // The ratio comes from the painter's device, so a high-DPI widget gets a pixmap at full
    // resolution.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // toSize rounds the box, so a fractional target is drawn at the nearest whole size from its
    // top-left corner.
    const QSize size = target.size().toSize();
    painter.drawPixmap(target.topLeft(), assetPixmap(key, size, fit, tint, dpr));
}

Picture::Picture(const QString &key, const QSize &size, BoxFit fit, std::optional<QColor> tint, QWidget *parent)
    : QWidget(parent), m_key(key), m_size(size), m_fit(fit), m_tint(tint)
{
    // Clicks pass through to what lies beneath, so a picture never blocks its parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size);
}

void Picture::setKey(const QString &key)
{
    if (key != m_key) {
        m_key = key;
        update();
    }
}

void Picture::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

void Picture::setPictureSize(const QSize &size)
{
    m_size = size;
    setFixedSize(size);
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Paints at the widget's current size; setFixedSize keeps that equal to m_size.
    paintAsset(p, QRectF(QPointF(0, 0), QSizeF(size())), m_key, m_fit, m_tint);
}

} // namespace tk
