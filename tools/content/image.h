// Pictures as the pipeline draws them: 8-bit RGBA with straight alpha, drawn with
// smooth edges, written as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "failure.h"

namespace pw::content {

constexpr int PictureSize = 256;
constexpr int FillEdge = 8;  // a fill drawing, all one colour

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;  // 0 to 1, alpha not premultiplied
};

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Colour> ParseColour(std::string_view text);
Colour Mix(Colour a, Colour b, float t);

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height)
        : _width(width), _height(height), _rgba(size_t(width) * height * 4) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    const uint8_t* Data() const { return _rgba.data(); }
    uint8_t* Data() { return _rgba.data(); }

    // Nine-slice borders in pixels, left, top, right, bottom (all 0: none); WritePng
    // stores them where the app's picture loader reads them.
    struct Borders {
        int left = 0, top = 0, right = 0, bottom = 0;
    } slice;

    Colour At(int x, int y) const;
    void Set(int x, int y, Colour colour);  // inside the image
    // Puts colour over the pixel, weighted by coverage (0 to 1).
    void Blend(int x, int y, Colour colour, float coverage);

  private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
};

// Signed distance from (x, y) to the edge of a rounded rectangle, negative inside.
double RoundedRectDistance(double x, double y, const Rect& rect, double radius);

// Fills where distance(x, y) < 0 with a one-pixel soft edge. The function gets pixel
// centres. softness widens the edge (for shadows).
void FillByDistance(Image& image, Colour colour,
                    const std::function<double(double, double)>& distance, double softness = 1.0);
void FillRoundedRect(Image& image, const Rect& rect, double radius, Colour colour);
void FillCircle(Image& image, double cx, double cy, double radius, Colour colour);
// Fills a polygon (even-odd rule), 4 x 4 samples a pixel.
void FillPolygon(Image& image, const std::vector<std::pair<double, double>>& points, Colour colour);

// Draws src scaled into dest with bilinear filtering on premultiplied colour.
void DrawScaled(Image& dest, const Image& src, const Rect& dest_rect);

// With nine-slice borders, a chunk "pwSl" right after IHDR holds them (8 bytes: left, top,
// right, bottom, 16 bits each, big-endian).
Status WritePng(const std::filesystem::path& file, const Image& image);
Result<Image> ReadPng(const std::filesystem::path& file);

}  // namespace pw::content
