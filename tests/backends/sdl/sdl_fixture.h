// What the desktop backend's tests share: SDL's dummy video and disk audio drivers,
// set for the whole test process before anything starts SDL, and a small content pack
// made in a temporary folder (pack.json, the literacy font, solid-colour pictures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/png_codec.h"
#include "desktop_app.h"

namespace pw::test {

struct TempPack {
    std::filesystem::path root;

    // Damaged: a file of the font's name that is not a font.
    enum class Font { Included, Missing, Damaged };
    explicit TempPack(const std::string& name, Font font = Font::Included);
    ~TempPack();
    TempPack(const TempPack&) = delete;
    TempPack& operator=(const TempPack&) = delete;

    // Writes a `size` x `size` picture of one colour at resource path `name`.
    void AddPicture(const std::string& name, uint8_t r, uint8_t g, uint8_t b, int size = 8);
    std::filesystem::path File(const std::string& name) const { return root / name; }
};

// The desktop app on the built content pack, its preferences in `scratch`, seed 1; null,
// with the test failed, when it does not open.
std::unique_ptr<DesktopApp> OpenBuiltPack(const TempPack& scratch);

// The pixel at (x, y) of a PNG file, as 0xRRGGBB; decoding failures fail the test.
uint32_t PixelAt(const RgbaPixels& pixels, int x, int y);
RgbaPixels ReadPng(const std::filesystem::path& file);

// Where the disk audio driver writes, for this process.
std::filesystem::path DiskAudioFile();

}  // namespace pw::test
