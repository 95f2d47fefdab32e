// PNG in and out for the desktop backend: pictures of the pack are decoded to RGBA
// pixels when they are first drawn, and screenshots are written as PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace pw {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom (BGRA when
// decoded so).
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    bool empty() const { return width <= 0 || height <= 0; }
};

class PngCodec {
  public:
    enum class ByteOrder { Rgba, Bgra };
    // The pixels of a PNG file's bytes, or why they do not decode.
    static Result<RgbaPixels> Decode(std::string_view fileBytes, ByteOrder order = ByteOrder::Rgba);
    // Writes the pixels as a PNG file, or says why it cannot.
    static Result<> Write(const RgbaPixels& pixels, const std::filesystem::path& file);
};

}  // namespace pw
