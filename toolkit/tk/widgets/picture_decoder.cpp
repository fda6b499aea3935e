#include "tk/widgets/picture_decoder.h"

#include "tk/widgets/guarded_svg_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <zlib.h>

namespace tk {

namespace {

// 16 times the shown width and height: room for any picture a camera or a screenshot gives an
// attachment, while a picture that merely declares itself huge is refused before its pixels
// are read.
constexpr qint64 kPixelsPerShownPixel = 256;
// Avatars are small boxes; a picture of up to 2048 by 2048 is still taken for them.
constexpr qint64 kSmallestCountedBox = 128 * 128;
// What a decoder that unpacks the whole picture before scaling it (interlaced PNG, progressive
// JPEG, BMP, GIF) holds on its worker: 64 MiB at most.
constexpr qint64 kMostPixels = 4096LL * 4096;

bool isGzip(const QByteArray &bytes)
{
    return bytes.size() >= 2 && uchar(bytes[0]) == 0x1f && uchar(bytes[1]) == 0x8b;
}

// Text that opens with markup (after a UTF-8 byte order mark and blanks): an SVG, if anything.
bool opensWithMarkup(const QByteArray &bytes)
{
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r'))
        ++at;
    return at < bytes.size() && bytes[at] == '<';
}

QSize deviceSize(const PictureBox &box)
{
    return QSize(std::max(1, int(std::ceil(box.size.width() * box.ratio))),
                 std::max(1, int(std::ceil(box.size.height() * box.ratio))));
}

QSize atLeastOne(const QSizeF &size)
{
    return QSize(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())));
}

// A rectangle of `part` in the middle of `whole`.
QRect centred(const QSize &part, const QSize &whole)
{
    const QSize in = part.boundedTo(whole);
    return QRect(QPoint((whole.width() - in.width()) / 2, (whole.height() - in.height()) / 2), in);
}

QRect transposed(const QRect &r)
{
    return QRect(r.y(), r.x(), r.height(), r.width());
}

// A GIF's reader gives the size of its first frame, and draws it on the logical screen its
// header declares, which may be far larger.
QSize gifScreen(const QByteArray &bytes)
{
    if (bytes.size() < 10 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return {};
    auto word = [&bytes](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    return QSize(word(6), word(8));
}

// The engine's own ceiling for a picture it unpacks, for a header that gives one size and data
// that makes another (an icon's entry over a larger picture): what the decoders may allocate for
// one picture, set once for the process.
void limitAllocations()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(kMostPixels * 4 / (1024 * 1024))); });
}

DecodedPicture decodeSvg(const QByteArray &text, const PictureBox &box)
{
    DecodedPicture out;
    if (text.size() > GuardedSvgPicture::maxBytes) {
        out.outcome = DecodedPicture::Outcome::TooLarge;
        return out;
    }
    out.image = GuardedSvgPicture::renderIn(QString::fromUtf8(text), deviceSize(box), box.fit, &out.declared);
    if (out.image.isNull()) {
        out.declared = QSize();
        return out;
    }
    out.image.setDevicePixelRatio(box.ratio);
    out.outcome = DecodedPicture::Outcome::Drawn;
    return out;
}

DecodedPicture decodeRaster(const QByteArray &bytes, const PictureBox &box)
{
    DecodedPicture out;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The SVG reader would draw a document at the size it declares, and unchecked.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg"))
        return out;
    QSize raw = reader.size();
    if (format == "gif")
        raw = raw.expandedTo(gifScreen(bytes));
    if (!raw.isValid() || raw.isEmpty())
        return out;
    // Sizes below are as the picture is shown; the reader scales and cuts before it turns.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize own = turned ? raw.transposed() : raw;
    out.declared = own;
    if (qint64(own.width()) * own.height() > pictureAllowance(own, box)) {
        out.outcome = DecodedPicture::Outcome::TooLarge;
        return out;
    }

    const QSize device = deviceSize(box);
    const qreal sx = qreal(device.width()) / own.width(), sy = qreal(device.height()) / own.height();
    QSize expected = own; // as shown
    if (box.fit == BoxFit::Cover) {
        // Only what shows of it: the middle, in the box's shape.
        const qreal scale = std::max(sx, sy);
        if (scale < 1) {
            const QSize scaled = atLeastOne(QSizeF(own) * scale);
            const QRect cut = centred(device, scaled);
            reader.setScaledSize(turned ? scaled.transposed() : scaled);
            reader.setScaledClipRect(turned ? transposed(cut) : cut);
            expected = cut.size();
        } else {
            const QRect cut = centred(atLeastOne(QSizeF(device) / scale), own);
            reader.setClipRect(turned ? transposed(cut) : cut);
            expected = cut.size();
        }
    } else {
        const qreal scale = std::min(sx, sy);
        if (scale < 1) {
            expected = atLeastOne(QSizeF(own) * scale);
            reader.setScaledSize(turned ? expected.transposed() : expected);
        }
    }
    limitAllocations();
    out.image = reader.read();
    if (out.image.isNull()) {
        out.declared = QSize();
        return out;
    }
    // Data that makes a larger picture than its header declared is no picture to trust.
    if (out.image.width() > expected.width() || out.image.height() > expected.height()) {
        out = DecodedPicture{DecodedPicture::Outcome::TooLarge, {}, own};
        return out;
    }
    out.image.setDevicePixelRatio(box.ratio);
    out.outcome = DecodedPicture::Outcome::Drawn;
    return out;
}

} // namespace

qint64 pictureAllowance(const QSize &declared, const PictureBox &box)
{
    const QSizeF shown = box.fit == BoxFit::Cover
                             ? QSizeF(box.size)
                             : fittedRect(QSizeF(declared), QRectF(QPointF(0, 0), QSizeF(box.size)), BoxFit::Contain).size();
    const qint64 area = std::max<qint64>(kSmallestCountedBox, qint64(shown.width()) * qint64(shown.height()));
    return std::min(kMostPixels, kPixelsPerShownPixel * area);
}

std::optional<QByteArray> gunzipAtMost(const QByteArray &bytes, qsizetype limit)
{
    if (!isGzip(bytes) || bytes.size() > qsizetype(UINT_MAX) || limit < 0)
        return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    QByteArray out;
    int rc = Z_OK;
    // One byte past the limit tells a longer text from one that ends there.
    while (out.size() <= limit) {
        const qsizetype had = out.size();
        const qsizetype room = std::min<qsizetype>(64 * 1024, limit + 1 - had);
        out.resize(had + room);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + had);
        stream.avail_out = uInt(room);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.resize(had + room - qsizetype(stream.avail_out));
        if (rc != Z_OK)
            break;
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END && out.size() <= limit)
        return std::nullopt;
    return out;
}

DecodedPicture decodePicture(const QByteArray &bytes, const PictureBox &box)
{
    if (bytes.isEmpty() || box.size.isEmpty() || !(box.ratio > 0))
        return {};
    if (isGzip(bytes)) {
        const std::optional<QByteArray> text = gunzipAtMost(bytes, GuardedSvgPicture::maxBytes);
        if (!text || !opensWithMarkup(*text))
            return {};
        return decodeSvg(*text, box);
    }
    if (opensWithMarkup(bytes))
        return decodeSvg(bytes, box);
    return decodeRaster(bytes, box);
}

} // namespace tk
