/*
 * Decides whether an SVG document from outside may be drawn, and renders it. checked gates every
 * render with a size cap, an allowed opening, and then isSelfContained, which streams the XML and
 * rejects anything that reaches outside the document. rendererOf wraps the passed bytes in a
 * QSvgRenderer that keeps the aspect ratio. The widget keeps the text and an image pre-rendered in
 * device pixels, and redraws when the text, size or pixel ratio changes. render and renderIn are
 * static for callers that only need images.
 */
#include "tk/widgets/guarded_svg_picture.h"

#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace tk {

namespace {

// Elements that load something from elsewhere or carry a program.
bool isForbiddenElement(QStringView name)
{
    static const QSet<QString> forbidden{
        QStringLiteral("image"),  QStringLiteral("script"), QStringLiteral("foreignobject"),
        QStringLiteral("feimage"), QStringLiteral("iframe"), QStringLiteral("audio"),
        QStringLiteral("video"),  QStringLiteral("handler"), QStringLiteral("listener"),
    };
    // Lower-cased first, so "foreignObject" and "feImage" match the lower-case set.
    return forbidden.contains(name.toString().toLower());
}

bool isFragment(QStringView target)
{
    return target.trimmed().startsWith(u'#');
}

// Every url(...) in `text` names a fragment of the document.
bool urlsStayInside(QStringView text)
{
    qsizetype from = 0;
    while (true) {
        // Walks each url( case-insensitively; a single target not starting with '#' fails the
        // whole text.
        const qsizetype at = text.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive);
        if (at < 0)
            return true;
        const qsizetype start = at + 4;
        const qsizetype end = text.indexOf(u')', start);
        // An unclosed url( takes the rest of the text as its target and ends the walk after it.
        QStringView target = text.mid(start, end < 0 ? -1 : end - start).trimmed();
        if (target.startsWith(u'"') || target.startsWith(u'\''))
            target = target.mid(1);
        if (!isFragment(target))
            return false;
        if (end < 0)
            return true;
        from = end + 1;
    }
}

bool styleStaysInside(QStringView text)
{
    return !text.contains(QLatin1String("@import"), Qt::CaseInsensitive) && urlsStayInside(text);
}

bool isSelfContained(const QString &svg)
{
    QXmlStreamReader reader(svg);
    int styleDepth = 0;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // A plain document type passes; an internal subset (the '[') or any entity declaration
        // fails.
        case QXmlStreamReader::DTD:
            // Editors write the SVG document type by name; one with declarations of its own
            // could declare entities.
            if (reader.text().contains(u'[') || !reader.entityDeclarations().isEmpty())
                return false;
            break;
        // Entity references and processing instructions fail outright.
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::ProcessingInstruction:
            return false;
        case QXmlStreamReader::StartElement: {
            // The document is an SVG picture only when its root is one.
            if (!rootSeen && reader.name() != QLatin1String("svg"))
                return false;
            rootSeen = true;
            if (isForbiddenElement(reader.name()))
                return false;
            // Inside a style element every nested start counts, so the matching ends bring
            // styleDepth back to 0 exactly when the style element closes.
            if (styleDepth || reader.name().compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
                ++styleDepth;
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                const QStringView name = attribute.name();
                // name() is the local name, so xlink:href is caught as well as href.
                if (name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0 && !isFragment(attribute.value()))
                    return false;
                if (name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                    return false;
                // Every attribute value, style or not, is scanned for url( and @import.
                if (!styleStaysInside(attribute.value()))
                    return false;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (styleDepth)
                --styleDepth;
            break;
        case QXmlStreamReader::Characters:
            // Text inside a style element gets the same scan as attribute values.
            if (styleDepth && !styleStaysInside(reader.text()))
                return false;
            break;
        default:
            break;
        }
    }
    // Malformed or truncated XML fails even when nothing forbidden was seen.
    return !reader.hasError();
}

} // namespace

GuardedSvgPicture::GuardedSvgPicture(const QSize &size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("guardedSvgPicture"));
    setFixedSize(size);
}

void GuardedSvgPicture::setSvg(const QString &svg)
{
    // The same text keeps the current image and skips a re-render.
    if (svg == m_svg)
        return;
    m_svg = svg;
    draw();
}

void GuardedSvgPicture::setPictureSize(const QSize &size)
{
    m_size = size;
    setFixedSize(size);
    draw();
}

std::optional<QByteArray> GuardedSvgPicture::checked(const QString &svg)
{
    QByteArray bytes = svg.toUtf8();
    // The cap counts UTF-8 bytes, so non-ASCII text reaches it with fewer characters.
    if (bytes.size() > maxBytes)
        return std::nullopt;
    // An XML declaration may come first (QR generators write one), and comments and the
    // document type that editors write; what they hold is for the reader below.
    const QString start = svg.trimmed();
    static const QLatin1String openings[] = {QLatin1String("<svg"), QLatin1String("<?xml "), QLatin1String("<!--"),
                                             QLatin1String("<!DOCTYPE")};
    // Leading whitespace is ignored; any other first token is rejected before the XML is parsed.
    if (std::none_of(std::begin(openings), std::end(openings), [&](QLatin1String o) { return start.startsWith(o); }))
        return std::nullopt;
    if (!isSelfContained(svg))
        return std::nullopt;
    return bytes;
}

namespace {

// The renderer of a document the checks let through, or nothing.
std::unique_ptr<QSvgRenderer> rendererOf(const QString &svg)
{
    const std::optional<QByteArray> bytes = GuardedSvgPicture::checked(svg);
    if (!bytes)
        return nullptr;
    auto renderer = std::make_unique<QSvgRenderer>(*bytes);
    // Bytes that pass the checks but that QSvgRenderer cannot load still draw nothing.
    if (!renderer->isValid())
        return nullptr;
    renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    return renderer;
}

} // namespace

QImage GuardedSvgPicture::render(const QString &svg, const QSize &size)
{
    const std::unique_ptr<QSvgRenderer> renderer = size.isEmpty() ? nullptr : rendererOf(svg);
    if (!renderer)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage GuardedSvgPicture::renderIn(const QString &svg, const QSize &box, BoxFit fit, QSize *declared)
{
    const std::unique_ptr<QSvgRenderer> renderer = box.isEmpty() ? nullptr : rendererOf(svg);
    if (!renderer)
        return {};
    // A document that gives no size of its own takes the box's.
    const QSize own = renderer->defaultSize().isEmpty() ? box : renderer->defaultSize();
    if (declared)
        *declared = own;
    const QRectF whole(QPointF(0, 0), QSizeF(box));
    // Cover passes through; every other fit is computed as Contain.
    QRectF target = fittedRect(QSizeF(own), whole, fit == BoxFit::Cover ? BoxFit::Cover : BoxFit::Contain);
    QSize size = box;
    if (fit != BoxFit::Cover) {
        // For a fit other than Cover, the image shrinks to the fitted rect (at least 1×1 px), so
        // it has no empty margins. Cover keeps the box size, and the clip cuts what spills over.
        size = QSize(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
        target = QRectF(QPointF(0, 0), QSizeF(size));
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    renderer->render(&painter, target);
    return image;
}

void GuardedSvgPicture::draw()
{
    const qreal ratio = devicePixelRatioF();
    // Rounded up to whole device pixels: 140 logical px gives 175 at ratio 1.25 and 210 at ratio
    // 1.5.
    m_picture = render(m_svg, QSize(int(std::ceil(m_size.width() * ratio)), int(std::ceil(m_size.height() * ratio))));
    m_picture.setDevicePixelRatio(ratio);
    update();
}

void GuardedSvgPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    // A change of pixel ratio, as on another screen, re-renders before painting so the image keeps
    // one image pixel per device pixel.
    if (!qFuzzyCompare(m_picture.devicePixelRatio(), devicePixelRatioF())) {
        draw();
        if (m_picture.isNull())
            return;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
}

} // namespace tk
