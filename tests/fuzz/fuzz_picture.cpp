// The picture decoder on arbitrary bytes, as a server may send them for an avatar or an
// attachment, in the boxes the screens show them in: whatever the bytes, what it draws is held
// at its box (the box itself or less for Cover; inside the box and never above the picture's
// own size for Contain) in the box's device pixels; an SVG it draws is one the SVG picture
// takes; a raster it draws declares no more than its box allows. libFuzzer's time limit for one
// input (`make fuzz` gives 2 s) bounds the work the engine's decoders do with what is let
// through.

#include "fuzz_support.h"
#include "tk/widgets/guarded_svg_picture.h"
#include "tk/widgets/picture_decoder.h"

#include <QImage>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

std::string describe(const tk::PictureBox &box, const tk::DecodedPicture &picture)
{
    return "box " + std::to_string(box.size.width()) + "x" + std::to_string(box.size.height()) + " at " +
           std::to_string(box.ratio) + (box.fit == tk::BoxFit::Cover ? " cover" : " contain") + ": drew " +
           std::to_string(picture.image.width()) + "x" + std::to_string(picture.image.height()) + ", declared " +
           std::to_string(picture.declared.width()) + "x" + std::to_string(picture.declared.height());
}

bool opensWithMarkup(const QByteArray &bytes)
{
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return text.trimmed().startsWith('<');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // An avatar, an attachment, and a small avatar on a dense screen.
    const tk::PictureBox boxes[] = {{QSize(80, 80), tk::BoxFit::Cover, 1.0},
                                    {QSize(1920, 200), tk::BoxFit::Contain, 1.0},
                                    {QSize(30, 30), tk::BoxFit::Cover, 2.0}};
    for (const tk::PictureBox &box : boxes) {
        const tk::DecodedPicture picture = tk::decodePicture(bytes, box);
        const std::string what = describe(box, picture);
        if (picture.outcome != tk::DecodedPicture::Outcome::Drawn) {
            fuzz::check(picture.image.isNull(), "a refused picture holds pixels", what);
            continue;
        }
        const QSize device(int(std::ceil(box.size.width() * box.ratio)), int(std::ceil(box.size.height() * box.ratio)));
        fuzz::check(!picture.image.isNull() && picture.declared.isValid(), "a drawn picture is empty", what);
        fuzz::check(picture.image.width() <= device.width() && picture.image.height() <= device.height(),
                    "the picture is larger than its box", what);
        fuzz::check(picture.image.devicePixelRatio() == box.ratio, "the picture is not in the box's pixels", what);
        if (bytes.startsWith("\x1f\x8b") || opensWithMarkup(bytes)) {
            if (opensWithMarkup(bytes))
                fuzz::check(tk::GuardedSvgPicture::checked(QString::fromUtf8(bytes)).has_value(),
                            "an SVG the SVG picture refuses is drawn", what);
            continue;
        }
        const qint64 declared = qint64(picture.declared.width()) * picture.declared.height();
        fuzz::check(declared <= tk::pictureAllowance(picture.declared, box), "a raster beyond its allowance is drawn", what);
        if (box.fit != tk::BoxFit::Cover)
            fuzz::check(picture.image.width() <= picture.declared.width() &&
                            picture.image.height() <= picture.declared.height(),
                        "a raster is drawn larger than its own size", what);
    }
    return 0;
}
