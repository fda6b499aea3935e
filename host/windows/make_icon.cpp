// Writes the program icon: a gold emblem (a ring around an "N") on a charcoal tile, drawn
// here at 16, 24, 32, 48, 64, 128 and 256 pixels into one .ico file of 32-bit images.
//
//   make_icon <output.ico>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Channels hold 0 to 255 values as doubles, so the gradient and the averaging stay fractional
// until render rounds them; a is coverage from 0 to 1.
struct Colour {
    double r, g, b, a;
};

constexpr Colour charcoal{0x1F, 0x1F, 0x24, 1.0};
constexpr Colour goldLight{0xE9, 0xC8, 0x62, 1.0};
constexpr Colour goldDeep{0xB8, 0x93, 0x2C, 1.0};

// Projects the point onto the line through a and b and clamps the parameter t to [0, 1], so a
// point beyond an end is measured to that end. The ends must differ: with equal ends the divisor
// is zero.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A rounded square filling the unit square with corner radius 0.2. Clamping the point into the
// inner square [0.2, 0.8] gives distance zero along the straight edges and the corner distance
// near corners. For example, (0.05, 0.05) clamps to (0.2, 0.2), about 0.212 away, so it falls
// outside and stays transparent.
bool insideTile(double x, double y)
{
    constexpr double radius = 0.2;
    const double cx = std::clamp(x, radius, 1 - radius), cy = std::clamp(y, radius, 1 - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

// Unit-square coordinates with y growing downward, since render passes the row position as y. The
// ring is the band of radii 0.35 to 0.41 about the centre. The letter is two bars 0.08 wide at x
// 0.365 and 0.635 and a stroke of the same half-width from (0.365, 0.33) down to (0.635, 0.67).
// All three are cut to y 0.31 to 0.69, so the stroke's round ends stay within the stems.
bool onEmblem(double x, double y)
{
    const double ring = std::hypot(x - 0.5, y - 0.5);
    if (ring >= 0.35 && ring <= 0.41)
        return true;
    constexpr double half = 0.04;
    const bool leftStem = std::abs(x - 0.365) <= half && y >= 0.31 && y <= 0.69;
    const bool rightStem = std::abs(x - 0.635) <= half && y >= 0.31 && y <= 0.69;
    const bool diagonal = distanceToSegment(x, y, 0.365, 0.33, 0.635, 0.67) <= half && y >= 0.31 && y <= 0.69;
    return leftStem || rightStem || diagonal;
}

// Unit-square sample: charcoal tile, gold emblem shaded from light at the top to deep below.
Colour sample(double x, double y)
{
    if (!insideTile(x, y))
        return {0, 0, 0, 0};
    if (!onEmblem(x, y))
        return charcoal;
    // Linear blend by y from goldLight at y 0 to goldDeep at y 1. At y 0.5 the red is 233 + (184 −
    // 233) · 0.5 = 208.5.
    return {goldLight.r + (goldDeep.r - goldLight.r) * y, goldLight.g + (goldDeep.g - goldLight.g) * y,
            goldLight.b + (goldDeep.b - goldLight.b) * y, 1.0};
}

// Straight (non-premultiplied) BGRA rows, top row first, four by four samples per pixel.
std::vector<std::uint8_t> render(int size)
{
    constexpr int grid = 4;
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    // Samples sit at the centres of a 4 × 4 grid of sub-cells. For size 16, pixel
                    // 0's first sample is at (0.5 / 4) / 16 = 0.0078125 on each axis.
                    const Colour c = sample((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size);
                    // Colours are weighted by alpha and later divided by the alpha sum. Without
                    // this, the black transparent samples outside the tile would darken the edge
                    // pixels.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            std::uint8_t *out = &pixels[(std::size_t(py) * size + px) * 4];
            // Dividing by a averages only the covered samples; a pixel with no covered sample is
            // black. Bytes go out as B, G, R, A, the order of a 32-bit bitmap.
            out[0] = std::uint8_t(a > 0 ? std::lround(b / a) : 0);
            out[1] = std::uint8_t(a > 0 ? std::lround(g / a) : 0);
            out[2] = std::uint8_t(a > 0 ? std::lround(r / a) : 0);
            // Alpha is the covered fraction of the 16 samples: 12 covered gives lround(191.25) =
            // 191.
            out[3] = std::uint8_t(std::lround(255.0 * a / (grid * grid)));
        }
    return pixels;
}

// Writes low byte first, as the icon and bitmap formats store integers. Only the low 16 bits of
// value are kept.
void put16(std::vector<std::uint8_t> &out, unsigned value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One icon image: a bitmap header of double height, the colour rows bottom-up, then the
// one-bit transparency mask, rows padded to four bytes.
std::vector<std::uint8_t> iconImage(int size)
{
    const std::vector<std::uint8_t> pixels = render(size);
    // Each mask row is one bit per pixel, rounded up to whole 32-bit words. Size 24 gives (24 +
    // 31) / 32 · 4 = 4 bytes; size 256 gives 32.
    const int maskStride = ((size + 31) / 32) * 4;
    std::vector<std::uint8_t> image;
    // A 40-byte info header. The height is doubled because an icon bitmap's height counts the
    // colour rows and the mask rows together. Then come one plane, 32 bits per pixel and
    // compression 0.
    put32(image, 40);
    put32(image, std::uint32_t(size));
    put32(image, std::uint32_t(size * 2));
    put16(image, 1);
    put16(image, 32);
    put32(image, 0);
    // Colour bytes plus mask bytes; for size 16 that is 16 · 16 · 4 + 4 · 16 = 1088.
    put32(image, std::uint32_t(size * size * 4 + maskStride * size));
    for (int i = 0; i < 4; ++i)
        put32(image, 0);
    // Bitmaps store rows bottom-up, so rows are copied from the last rendered row to the first.
    for (int row = size - 1; row >= 0; --row)
        image.insert(image.end(), pixels.begin() + std::ptrdiff_t(row) * size * 4,
                     pixels.begin() + std::ptrdiff_t(row + 1) * size * 4);
    // The mask also runs bottom-up, with the most significant bit first in each byte. A set bit
    // marks a pixel of alpha 0. Partly covered edge pixels keep bit 0 and rely on their alpha.
    for (int row = size - 1; row >= 0; --row) {
        std::vector<std::uint8_t> mask(std::size_t(maskStride), 0);
        for (int x = 0; x < size; ++x)
            if (pixels[(std::size_t(row) * size + x) * 4 + 3] == 0)
                mask[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
        image.insert(image.end(), mask.begin(), mask.end());
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <output.ico>\n");
        return 2;
    }
    // The directory holds width and height in one byte each, so 256 is written there as 0 below.
    constexpr std::array sizes{16, 24, 32, 48, 64, 128, 256};
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : sizes)
        images.push_back(iconImage(size));

    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, unsigned(sizes.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: 6 + 16 · 7 = 118.
    std::uint32_t offset = std::uint32_t(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        file.push_back(std::uint8_t(sizes[i] == 256 ? 0 : sizes[i]));
        file.push_back(std::uint8_t(sizes[i] == 256 ? 0 : sizes[i]));
        // A colour count of 0 (no palette) and a reserved zero byte.
        file.push_back(0);
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, std::uint32_t(images[i].size()));
        put32(file, offset);
        // The running offset places the images back to back, in the same order as their entries,
        // matching the loop that appends them.
        offset += std::uint32_t(images[i].size());
    }
    for (const auto &image : images)
        file.insert(file.end(), image.begin(), image.end());

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
    // The stream's state after the write catches a failure to open as well as a failure to write.
    // Exit status 1 means the write failed; 2 means wrong usage.
    if (!out) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
