// The files the server keeps beside its API: the pictures attached to ticket comments, under
// "/files/timeline_files/". The demo has no uploads on disk, so each name gets a picture drawn
// for it: a small window with a title bar and lines of content, its accent picked by the name.

#include "../modules.h"
#include "../pictures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace devserver {

namespace {

using pictures::Rgb;

// A name's own number, for the accent and the lengths of the lines.
uint32_t hashOf(const std::string &name, uint32_t seed = 0)
{
    return uint32_t(crc32(seed, reinterpret_cast<const Bytef *>(name.data()), uInt(name.size())));
}

std::string attachmentPicture(const std::string &name)
{
    constexpr int w = 480, h = 300;
    static const Rgb accents[] = {{0xD4, 0xAF, 0x37}, {0x3B, 0x82, 0xF6}, {0x10, 0xB9, 0x81}, {0xF5, 0x9E, 0x0B}};
    const Rgb accent = accents[hashOf(name) % 4];
    std::vector<Rgb> px(size_t(w) * h, Rgb{0x1E, 0x1E, 0x1E});
    auto fill = [&px](int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                px[size_t(y) * w + size_t(x)] = c;
    };
    fill(0, 0, w, 36, {0x2A, 0x2A, 0x2A});
    fill(0, 36, w, 39, accent);
    for (int i = 0; i < 3; ++i)
        fill(14 + i * 20, 12, 26 + i * 20, 24, {0x55, 0x55, 0x55});
    fill(24, 64, 24 + 180, 80, accent);
    const uint32_t seed = hashOf(name, 7);
    for (int line = 0; line < 8; ++line) {
        const int length = 160 + int((seed >> (line * 3)) % 240);
        fill(24, 104 + line * 22, 24 + length, 114 + line * 22, {0x4A, 0x4A, 0x4A});
    }
    fill(w - 140, h - 56, w - 24, h - 24, accent);
    return pictures::png(w, h, [&px](int y, Rgb *row) { std::copy_n(px.begin() + y * w, w, row); });
}

} // namespace

void registerFileRoutes(Routes &routes, Data &)
{
    routes.get(
        R"(/files/timeline_files/([A-Za-z0-9_.-]+\.png))",
        [](const Request &req, Data &) { return Reply{200, attachmentPicture(req.match[1]), "image/png"}; },
        Access::Public);
}

} // namespace devserver
