/*
 * Parses and mixes colours, draws soft-edged shapes and scaled pictures into an 8-bit RGBA image,
 * and writes and reads such images as PNG. The fill functions and DrawScaled only work out how
 * much of a pixel is covered, then hand it to Blend, which clips to the image and composites.
 * Pixels hold straight alpha, so DrawScaled premultiplies for its filtering and divides again
 * before blending. Slice borders are not pixels: WritePng splices them into the encoded bytes as a
 * chunk of their own.
 */
#include "image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace pw::content {

// Takes #RRGGBB or #RRGGBBAA, hex digits in either case, and gives nullopt for anything else.
// "#ff8000" becomes 1, 128/255, 0 with alpha 1.
std::optional<Colour> ParseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float parts[4] = {0, 0, 0, 1};
    // Each pair starts at i + 1, past the '#'. Seven characters give i = 0, 2, 4, so the alpha
    // preset to 1 survives; nine add i = 6.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int value = 0;
        for (char c : text.substr(i + 1, 2)) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        parts[i / 2] = value / 255.0f;
    }
    return Colour{parts[0], parts[1], parts[2], parts[3]};
}

// t is not clamped: 0 gives a, 1 gives b, and values beyond extrapolate.
Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// There is no bounds check, so x and y must lie inside the image. Widening y first keeps the
// offset of a large image from overflowing int.
Colour Image::At(int x, int y) const {
    const uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Replaces the pixel, alpha included, with the same precondition as At. Channels are clamped
// before rounding, so 1.2 stores 255 instead of wrapping.
void Image::Set(int x, int y, Colour colour) {
    uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    const auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    p[0] = byte(colour.r), p[1] = byte(colour.g), p[2] = byte(colour.b), p[3] = byte(colour.a);
}

// Source-over compositing; points outside the image are ignored, so callers may draw past the
// edges.
void Image::Blend(int x, int y, Colour colour, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    const Colour d = At(x, y);
    // a is above 0 here, so outA is too and the division below is defined. Opaque red at coverage
    // 0.5 over opaque white gives outA 1 and green 0.5, stored as 128.
    const float outA = a + d.a * (1 - a);
    const auto channel = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    const auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    p[0] = byte(channel(colour.r, d.r));
    p[1] = byte(channel(colour.g, d.g));
    p[2] = byte(channel(colour.b, d.b));
    p[3] = byte(outA);
}

// Signed distance to the outline: negative inside, 0 on it, positive outside. For a 10 x 10 rect
// at the origin with radius 2, the centre gives -3 - 2 = -5 and (10, 5) gives 2 - 2 = 0.
double RoundedRectDistance(double x, double y, const Rect& rect, double radius) {
    const double hx = rect.w / 2 - radius, hy = rect.h / 2 - radius;
    const double qx = std::fabs(x - (rect.x + rect.w / 2)) - hx;
    const double qy = std::fabs(y - (rect.y + rect.h / 2)) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

void FillByDistance(Image& image, Colour colour,
                    const std::function<double(double, double)>& distance, double softness) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double d = distance(x + 0.5, y + 0.5);
            // The edge fades over a band softness wide, centred on the outline: coverage is 0.5 at
            // d = 0 and reaches 0 at d = softness / 2. Softness must be above 0.
            const double coverage = std::clamp(0.5 - d / softness, 0.0, 1.0);
            if (coverage > 0) image.Blend(x, y, colour, static_cast<float>(coverage));
        }
}

void FillRoundedRect(Image& image, const Rect& rect, double radius, Colour colour) {
    FillByDistance(image, colour,
                   [&](double x, double y) { return RoundedRectDistance(x, y, rect, radius); });
}

void FillCircle(Image& image, double cx, double cy, double radius, Colour colour) {
    FillByDistance(image, colour,
                   [&](double x, double y) { return std::hypot(x - cx, y - cy) - radius; });
}

// Even-odd fill: a sample is inside if a ray to its right crosses an odd number of edges. The last
// point joins the first, so the outline need not be closed by hand.
void FillPolygon(Image& image, const std::vector<std::pair<double, double>>& points,
                 Colour colour) {
    const auto inside = [&](double px, double py) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Comparing with > on both ends counts a shared corner once and skips horizontal
            // edges, so yj - yi is never 0 in the division.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    // Sixteen samples per pixel smooth the edge; 8 hits give coverage 0.5.
    constexpr int N = 4;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < N; ++sy)
                for (int sx = 0; sx < N; ++sx)
                    hits += inside(x + (sx + 0.5) / N, y + (sy + 0.5) / N);
            if (hits) image.Blend(x, y, colour, hits / float(N * N));
        }
}

// Stretches src over r with bilinear filtering and blends it onto dest.
void DrawScaled(Image& dest, const Image& src, const Rect& r) {
    // Premultiply first so transparent neighbours do not bleed their colour into edges.
    std::vector<float> pre(size_t(src.Width()) * src.Height() * 4);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const Colour c = src.At(x, y);
            float* p = &pre[(size_t(y) * src.Width() + x) * 4];
            p[0] = c.r * c.a, p[1] = c.g * c.a, p[2] = c.b * c.a, p[3] = c.a;
        }
    // Clamping repeats the border texels, so the filter can reach one step outside src.
    const auto texel = [&](int x, int y, int k) {
        x = std::clamp(x, 0, src.Width() - 1);
        y = std::clamp(y, 0, src.Height() - 1);
        return pre[(size_t(y) * src.Width() + x) * 4 + k];
    };
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(dest.Width(), static_cast<int>(std::ceil(r.x + r.w)));
    const int y1 = std::min(dest.Height(), static_cast<int>(std::ceil(r.y + r.h)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Pixel centres map to texel centres, hence both halves. With 4 texels over 8 pixels,
            // the first pixel gives u = -0.25, between texels -1 and 0, which clamp to the same
            // one.
            const double u = (x + 0.5 - r.x) / r.w * src.Width() - 0.5;
            const double v = (y + 0.5 - r.y) / r.h * src.Height() - 0.5;
            if (u < -1 || v < -1 || u > src.Width() || v > src.Height()) continue;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const float fu = static_cast<float>(u - iu), fv = static_cast<float>(v - iv);
            float out[4];
            for (int k = 0; k < 4; ++k) {
                const float top = texel(iu, iv, k) * (1 - fu) + texel(iu + 1, iv, k) * fu;
                const float bottom =
                    texel(iu, iv + 1, k) * (1 - fu) + texel(iu + 1, iv + 1, k) * fu;
                out[k] = top * (1 - fv) + bottom * fv;
            }
            if (out[3] <= 0) continue;
            // Undoes the premultiplication, which needs the zero-alpha skip above, and passes the
            // alpha as coverage so it is applied once.
            dest.Blend(x, y, {out[0] / out[3], out[1] / out[3], out[2] / out[3], 1.0f}, out[3]);
        }
}

namespace {

// The checksum PNG requires for chunks, worked bit by bit.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Big-endian, as PNG stores its integers: 8 goes out as 0, 0, 0, 8.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The slice chunk, whole: length, type, data, checksum.
std::vector<uint8_t> SliceChunk(const Image::Borders& b) {
    std::vector<uint8_t> chunk;
    PutU32(chunk, 8);
    // Letter case carries meaning in PNG: the lower-case p marks the chunk as ancillary, so
    // decoders that do not know it can skip it.
    for (char c : {'p', 'w', 'S', 'l'})
        chunk.push_back(static_cast<uint8_t>(c));
    // Two bytes per border, high byte first, making the 8 data bytes declared above; a border must
    // fit in 0 to 65535.
    for (int v : {b.left, b.top, b.right, b.bottom}) {
        chunk.push_back(static_cast<uint8_t>(v >> 8));
        chunk.push_back(static_cast<uint8_t>(v));
    }
    // The checksum covers type and data, 4 + 8 bytes, but not the length field.
    PutU32(chunk, Crc32(chunk.data() + 4, 12));
    return chunk;
}

}  // namespace

Status WritePng(const std::filesystem::path& file, const Image& image) {
    std::error_code ec;
    // The error code is not examined; a folder that could not be made shows up as a failed write
    // at the end.
    std::filesystem::create_directories(file.parent_path(), ec);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call encodes.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Data(), 0, nullptr))
        return Failure{file.string(), std::string("cannot write the PNG: ") + png.message};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Data(), 0, nullptr))
        return Failure{file.string(), std::string("cannot write the PNG: ") + png.message};
    bytes.resize(size);
    const Image::Borders& b = image.slice;
    // An image with all borders 0 gets no extra chunk.
    if (b.left || b.top || b.right || b.bottom) {
        // After the signature and IHDR (8 + 25 bytes).
        const std::vector<uint8_t> chunk = SliceChunk(b);
        bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return Failure{file.string(), "cannot write the PNG"};
    return {};
}

Result<Image> ReadPng(const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        return Failure{file.string(), std::string("cannot read the PNG: ") + png.message};
    // Set between the two read calls, this makes libpng convert any PNG to the four-channel, 8-bit
    // layout Image holds.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Data(), 0, nullptr))
        return Failure{file.string(), std::string("cannot read the PNG: ") + png.message};
    return image;
}

}  // namespace pw::content
