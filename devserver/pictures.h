#pragma once
// Pictures as a server sends them, made in memory: the attachments the local server draws, and
// the shapes tests and benchmarks send through it (a picture that declares a poster's size, an
// SVG drawing of many shapes, gzip-compressed text).

#include <functional>
#include <string>

namespace devserver::pictures {

struct Rgb {
    unsigned char r, g, b;
};

// An RGB picture as PNG bytes, its rows given one by one (`row` fills `width` pixels of row
// `y`) and compressed as they come, so a picture costs its bytes on the wire, not its pixels.
std::string png(int width, int height, const std::function<void(int y, Rgb *row)> &row);
// A picture of one colour: a few hundred bytes a megapixel on the wire.
std::string solidPng(int width, int height, Rgb colour);

// The bytes as a gzip stream (as a compressed SVG file, ".svgz", holds its text).
std::string gzip(const std::string &bytes);

// An SVG drawing that declares `width` by `height` and draws `shapes` circles and rectangles
// in many colours over its view box, about 60 bytes of text a shape, `repeats` times over (the
// same shapes again: a text that compresses to almost nothing a repeat).
std::string svgDrawing(int width, int height, int shapes, int repeats = 1);

} // namespace devserver::pictures
