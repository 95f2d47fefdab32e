/*
 * Makes throwaway content packs in the temporary folder, opens the app on the built one, and reads
 * PNG files back for checks on single pixels. The SDL driver settings are made during static
 * initialisation, ahead of any test body. A pack's folder lives only as long as its TempPack, so
 * an app that keeps its preferences there should be gone first.
 */
#include "sdl_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pw::test {

namespace fs = std::filesystem;

namespace {

// Before main, so before any test starts SDL: no screen, no sound card needed.
const bool driversSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", DiskAudioFile().c_str(), 1);
    return true;
}();

}  // namespace

std::unique_ptr<DesktopApp> OpenBuiltPack(const TempPack& scratch) {
    AppOptions options;
    options.content = PELLIWINK_TEST_CONTENT_DIR;
    options.prefs = scratch.root / "prefs";
    options.seed = 1;
    auto opened = DesktopApp::Open(options, LinkHandling::ReportOnly);
    EXPECT_TRUE(opened) << opened.Error().Line();
    if (!opened) return nullptr;
    return std::move(opened.Value());
}

fs::path DiskAudioFile() {
    return fs::temp_directory_path() / ("pw-sdl-audio-" + std::to_string(getpid()) + ".raw");
}

// Two live packs of one name in a process would share a folder, and the second would wipe the
// first's here.
TempPack::TempPack(const std::string& name, Font font)
    : root(fs::temp_directory_path() / ("pw-sdl-" + name + "-" + std::to_string(getpid()))) {
    (void)driversSet;
    fs::remove_all(root);
    fs::create_directories(root / "fonts");
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything reads it. The font is listed in all three cases; with Missing the entry points at
    // no file.
    std::ofstream(root / "pack.json")
        << R"({"name": "fixture", "fonts": {"literacy": "fonts/Andika-Regular.ttf"}})";
    if (font == Font::Included) {
        const fs::path system = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
        const fs::path built = fs::path(PELLIWINK_TEST_CONTENT_DIR) / "fonts/Andika-Regular.ttf";
        std::error_code ec;
        fs::copy_file(fs::exists(built) ? built : system, root / "fonts/Andika-Regular.ttf", ec);
        EXPECT_FALSE(ec) << "no Andika font to copy: " << ec.message();
    }
    if (font == Font::Damaged)
        std::ofstream(root / "fonts/Andika-Regular.ttf") << std::string(200, 'x');
}

TempPack::~TempPack() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
}

void TempPack::AddPicture(const std::string& name, uint8_t r, uint8_t g, uint8_t b, int size) {
    RgbaPixels p;
    p.width = p.height = size;
    for (int i = 0; i < size * size; ++i)
        p.bytes.insert(p.bytes.end(), {r, g, b, 255});
    fs::create_directories((root / name).parent_path());
    auto written = PngCodec::Write(p, root / (name + ".png"));
    ASSERT_TRUE(written) << written.Error().Line();
}

RgbaPixels ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = PngCodec::Decode(bytes);
    EXPECT_TRUE(decoded) << file << ": " << decoded.Error().Line();
    RgbaPixels p = decoded ? decoded.Value() : RgbaPixels{};
    return p;
}

// Outside the picture the result is 0xFFFFFFFF, which no pixel can give, as the top byte is
// otherwise 0. With a width of 8, (3, 2) starts at byte (2 * 8 + 3) * 4 = 76.
uint32_t PixelAt(const RgbaPixels& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0xFFFFFFFF;
    const uint8_t* px = &p.bytes[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | px[2];
}

}  // namespace pw::test
