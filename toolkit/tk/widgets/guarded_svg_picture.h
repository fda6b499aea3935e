#pragma once
// The one picture for SVG documents that come from the server (the fiscal QR codes of invoices
// and receipts as text; avatars and attachments through the picture decoder), drawn at the size
// the caller gives, aspect kept, centred.
//
// The document is outside input, so it is drawn only when it is plainly a self-contained SVG:
//
//  - at most 256 KiB of text;
//  - its root is the svg element, with only an XML declaration, comments and a document type
//    before it;
//  - it is well-formed XML without processing instructions, and a document type, if it has
//    one, only names its type (no declarations of its own, so no entities);
//  - it refers to nothing outside itself: every href (plain or xlink:) names a fragment of the
//    document ("#..."), every url(...) in an attribute or a style element does the same, no
//    @import, no event attributes (on...), and none of the elements that pull content in or
//    run it (image, script, foreignObject, feImage, iframe, audio, video, handler, listener).
//
// Anything else draws nothing: the picture keeps its size and stays empty, so the page around
// it still shows.
//
//     auto *qr = new tk::GuardedSvgPicture(QSize(140, 140));
//     qr->setSvg(invoice.fbrQrSvg.value_or(QString()));

#include "tk/widgets/picture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

namespace tk {

class GuardedSvgPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype maxBytes = 256 * 1024;

    explicit GuardedSvgPicture(const QSize &size, QWidget *parent = nullptr);

    void setSvg(const QString &svg);
    // Whether the document passed the checks and is drawn.
    bool isDrawn() const { return !m_picture.isNull(); }

    void setPictureSize(const QSize &size);
    QSize pictureSize() const { return m_size; }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

    // The document as bytes when it may be drawn, else nothing (see above).
    static std::optional<QByteArray> checked(const QString &svg);
    // The document drawn into a picture of `size` (device pixels), or a null image when it may
    // not be drawn or does not render.
    static QImage render(const QString &svg, const QSize &size);
    // The document drawn by `fit` in a box of `box` device pixels, whatever size it declares:
    // for Cover the box filled, the document centred and cut at its edges; otherwise a picture
    // of the document's own shape that fits the box. `declared` receives the document's own
    // size. A null image when it may not be drawn or does not render.
    static QImage renderIn(const QString &svg, const QSize &box, BoxFit fit, QSize *declared = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void draw();

    QSize m_size;
    QString m_svg;
    QImage m_picture;
};

} // namespace tk
