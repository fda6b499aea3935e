#pragma once
// Pictures from the server, read from their bytes: what kind of picture they are and how large
// they say they are is read first, from their header alone; then they are decoded at the size
// they are shown in, never at the size they declare.
//
//  - A raster (PNG, JPEG, GIF ...) is refused when it declares far more pixels than its box
//    shows: more than 256 times the box's logical area (16 times its width and height), counted
//    for a box of at least 128 by 128 so that small avatars still take ordinary pictures, and
//    never more than 4096 by 4096 (the engine's own allocation limit for a picture is set to that
//    too, for data that makes more than its header declares). What is taken is decoded straight
//    to the box's device pixels (the decoders scale while they read), never above its own size;
//    a picture that decodes larger than its header said is refused.
//  - An SVG, plain or gzip-compressed, goes through the one SVG picture (GuardedSvgPicture): at
//    most its text bound once unpacked (unpacking stops there), self-contained, and drawn at
//    its box whatever size it declares.
//
// Pure and safe on any thread; NetworkImage calls it on a worker.
//
//     const tk::DecodedPicture p = tk::decodePicture(bytes, {QSize(80, 80), tk::BoxFit::Cover, 2.0});
//     if (p.outcome == tk::DecodedPicture::Outcome::Drawn) show(p.image); // 160 x 160 device pixels

#include "tk/widgets/picture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace tk {

// The box a picture is shown in: its logical size, how the picture fills it (Contain or Cover;
// the other fits are taken as Contain) and the screen's device pixels per logical pixel.
struct PictureBox {
    QSize size;
    BoxFit fit = BoxFit::Contain;
    qreal ratio = 1;
};

struct DecodedPicture {
    enum class Outcome {
        Drawn,
        NotAPicture, // no picture the decoders read, or an SVG the SVG picture does not draw
        TooLarge,    // declared far beyond its box, or an SVG whose text is over its bound
    };
    Outcome outcome = Outcome::NotAPicture;
    // In device pixels, with the box's ratio as its device pixel ratio. Cover: at most the box,
    // cut to its shape; Contain: the picture's own shape inside the box.
    QImage image{};
    // The picture's own size as it is shown (turned as its header asks; an SVG's default
    // size), when its header could be read.
    QSize declared{};
};

DecodedPicture decodePicture(const QByteArray &bytes, const PictureBox &box);

// The most pixels a raster shown in `box` may declare.
qint64 pictureAllowance(const QSize &declared, const PictureBox &box);

// The bytes of a gzip stream unpacked, or nothing when they are no gzip stream or unpack to
// more than `limit` bytes (unpacking stops there).
std::optional<QByteArray> gunzipAtMost(const QByteArray &bytes, qsizetype limit);

} // namespace tk
