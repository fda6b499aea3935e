// The files the server keeps beside its API: the pictures attached to ticket comments, under
// "/files/timeline_files/". The demo has no uploads on disk, so each name gets a picture drawn
// for it: a small window with a title bar and lines of content, its accent picked by the name.

#include "../modules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

namespace {

uint32_t crc32(const std::string &bytes, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBigEndian(std::string &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void chunk(std::string &png, const char *type, const std::string &data)
{
    putBigEndian(png, uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    putBigEndian(png, crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: no compressor needed, and the pictures are
// small enough for a local server.
std::string zlibStored(const std::string &raw)
{
    std::string out("\x78\x01", 2);
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        out.push_back(char(n & 0xFF));
        out.push_back(char(n >> 8));
        out.push_back(char(~n & 0xFF));
        out.push_back(char((~n >> 8) & 0xFF));
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

struct Rgb {
    unsigned char r, g, b;
};

// An RGB picture as PNG bytes.
std::string png(int width, int height, const std::vector<Rgb> &pixels)
{
    std::string raw;
    raw.reserve(size_t(height) * (1 + size_t(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const Rgb &p = pixels[size_t(y) * size_t(width) + size_t(x)];
            raw.push_back(char(p.r));
            raw.push_back(char(p.g));
            raw.push_back(char(p.b));
        }
    }
    std::string header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

std::string attachmentPicture(const std::string &name)
{
    constexpr int w = 480, h = 300;
    static const Rgb accents[] = {{0xD4, 0xAF, 0x37}, {0x3B, 0x82, 0xF6}, {0x10, 0xB9, 0x81}, {0xF5, 0x9E, 0x0B}};
    const Rgb accent = accents[crc32(name) % 4];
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
    const uint32_t seed = crc32(name, 7);
    for (int line = 0; line < 8; ++line) {
        const int length = 160 + int((seed >> (line * 3)) % 240);
        fill(24, 104 + line * 22, 24 + length, 114 + line * 22, {0x4A, 0x4A, 0x4A});
    }
    fill(w - 140, h - 56, w - 24, h - 24, accent);
    return png(w, h, px);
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
