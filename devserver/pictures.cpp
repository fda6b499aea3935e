/*
 * Builds PNG pictures, gzip streams and SVG drawings as byte strings in memory with zlib. png()
 * asks its callback for one row at a time, deflates each scanline into a single stream, then wraps
 * the result in IHDR, IDAT and IEND chunks that chunk() frames with a big-endian length and a CRC.
 * solidPng() is png() with a one-colour row, gzip() runs compressed() with a gzip wrapper, and
 * svgDrawing() draws from a fixed-seed generator so its text is the same for the same arguments.
 */
#include "pictures.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace devserver::pictures {

namespace {

// Most significant byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
void putBigEndian(std::string &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

// The length counts the data only, while the CRC covers the four type bytes and the data but not
// the length.
void chunk(std::string &png, const char *type, const std::string &data)
{
    putBigEndian(png, uint32_t(data.size()));
    // Exactly four bytes of `type` are taken, so it must hold a four-letter chunk name.
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    putBigEndian(png, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()))));
}

// Feeds `in` to the deflate stream, appending what it gives to `out`.
void deflateInto(z_stream &stream, const unsigned char *in, size_t size, int flush, std::string &out)
{
    // zlib's input pointer is not const, but deflate only reads through it.
    stream.next_in = const_cast<Bytef *>(in);
    stream.avail_in = uInt(size);
    unsigned char buffer[64 * 1024];
    // Runs again while the output buffer came back full (more may be waiting) or input is left, so
    // nothing stays inside zlib.
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        if (deflate(&stream, flush) == Z_STREAM_ERROR)
            throw std::runtime_error("deflate failed");
        out.append(reinterpret_cast<const char *>(buffer), sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0 || stream.avail_in > 0);
}

std::string compressed(const std::string &bytes, int windowBits)
{
    z_stream stream{};
    // Window bits of 16 plus MAX_WBITS ask zlib for a gzip header and trailer around the deflate
    // data; memory level 9 is its largest.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out;
    deflateInto(stream, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), Z_FINISH, out);
    deflateEnd(&stream);
    return out;
}

} // namespace

std::string png(int width, int height, const std::function<void(int y, Rgb *row)> &row)
{
    // One stream spans every row, so IDAT holds a single zlib stream however many rows there are.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::string data;
    std::vector<Rgb> pixels(static_cast<size_t>(width));
    // Each scanline is one filter-type byte plus three bytes a pixel: a width of 100 gives 301
    // bytes.
    std::vector<unsigned char> line(1 + size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        row(y, pixels.data());
        line[0] = 0; // no filter
        for (int x = 0; x < width; ++x) {
            line[1 + size_t(x) * 3] = pixels[size_t(x)].r;
            line[2 + size_t(x) * 3] = pixels[size_t(x)].g;
            line[3 + size_t(x) * 3] = pixels[size_t(x)].b;
        }
        // Only the last row finishes the stream; earlier rows let zlib hold data back and compress
        // across rows.
        deflateInto(stream, line.data(), line.size(), y + 1 == height ? Z_FINISH : Z_NO_FLUSH, data);
    }
    deflateEnd(&stream);

    // IHDR data is the width and height, each four bytes big-endian, then the five one-byte
    // fields.
    std::string header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", data);
    chunk(out, "IEND", {});
    return out;
}

std::string solidPng(int width, int height, Rgb colour)
{
    // Every row gets the same colour, so the rows repeat and deflate shrinks them to a few bytes
    // each.
    return png(width, height, [width, colour](int, Rgb *row) {
        for (int x = 0; x < width; ++x)
            row[x] = colour;
    });
}

std::string gzip(const std::string &bytes)
{
    return compressed(bytes, 16 + MAX_WBITS);
}

std::string svgDrawing(int width, int height, int shapes, int repeats)
{
    std::string svg;
    // A fixed starting seed, so the same arguments always give the same drawing.
    uint32_t seed = 2166136261u;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        // The low eight bits are dropped before the modulo; `below` caps the result, so next(6) is
        // 0 to 5.
        return (seed >> 8) % below;
    };
    static const char *const colours[] = {"#D4AF37", "#3B82F6", "#10B981", "#F59E0B", "#EF4444", "#8B5CF6"};
    for (int i = 0; i < shapes; ++i) {
        const std::string x = std::to_string(next(1000)), y = std::to_string(next(1000));
        const char *colour = colours[next(6)];
        // Odd indices draw circles and even ones rectangles: three shapes give a rectangle, a
        // circle, a rectangle.
        if (i % 2)
            svg += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + std::to_string(1 + next(40)) + "\" fill=\"" +
                   colour + "\"/>\n";
        else
            svg += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + std::to_string(1 + next(60)) + "\" height=\"" +
                   std::to_string(1 + next(60)) + "\" fill=\"" + colour + "\"/>\n";
    }
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 1000 1000\">\n";
    // A repeat count below 1 counts as 1, and the reserve holds every copy so the appends do not
    // regrow the string.
    out.reserve(out.size() + svg.size() * size_t(std::max(1, repeats)) + 8);
    for (int i = 0; i < std::max(1, repeats); ++i)
        out += svg;
    return out + "</svg>\n";
}

} // namespace devserver::pictures
