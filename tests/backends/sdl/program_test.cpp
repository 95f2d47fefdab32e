// The program itself in its window: `--script` with `screenshot`, and the exit status
// when nothing can be shown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "sdl_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
};

Result RunProgram(const std::string& env, const std::string& args) {
    const std::string app = std::string(PELLIWINK_BINARY_DIR) + "/pelliwink";
    const std::string command = env + " " + app + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        r.out.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Program, AScriptDrivesTheWindowAndSavesScreenshots) {
    test::TempPack pack("program");
    const fs::path shot = pack.root / "shot.png";
    std::ofstream(pack.root / "script.txt") << "frames 2\n"
                                            << "screenshot " << shot.string() << "\n"
                                            << "screenshot /no/such/folder/shot.png\n"
                                            << "scene\n";
    Result r = RunProgram("", "--content " + pack.root.string() + " --prefs " +
                                  (pack.root / "prefs").string() + " --script " +
                                  (pack.root / "script.txt").string());
    EXPECT_EQ(r.status, 1) << r.out;  // one command failed
    EXPECT_NE(r.out.find("error line 3: screenshot /no/such/folder/shot.png"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("current-scene 1_Loading"), std::string::npos) << r.out;
    RgbaPixels p = test::ReadPng(shot);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
}

// The start-up screen of the built pack: its caution panel on the screen and its
// background music in the sound device's output.
TEST(Program, TheStartUpScreenShowsItsCautionPanelAndPlaysItsMusic) {
    const fs::path content = PELLIWINK_TEST_CONTENT_DIR;
    if (!fs::exists(content / "scenes/1_Loading.json"))
        GTEST_SKIP() << "no built content pack at " << content;
    test::TempPack scratch("startup");
    const fs::path shot = scratch.root / "startup.png";
    const fs::path audio = scratch.root / "startup.raw";
    std::ofstream(scratch.root / "script.txt") << "wait 1.5\n"
                                               << "screenshot " << shot.string() << "\n";
    Result r = RunProgram("SDL_DISKAUDIOFILE=" + audio.string(),
                          "--content " + content.string() + " --prefs " +
                              (scratch.root / "prefs").string() + " --script " +
                              (scratch.root / "script.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The panel has grown to its full size over the middle of the screen: mostly white.
    RgbaPixels p = test::ReadPng(shot);
    int white = 0, total = 0;
    for (int y = 160; y < 580; y += 4)
        for (int x = 240; x < 1040; x += 4, ++total)
            white += test::PixelAt(p, x, y) == 0xFFFFFFu;
    EXPECT_GT(white, total / 3);
    // And the music was heard: the disk driver's output is far from silent.
    std::ifstream in(audio, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), {});
    float peak = 0;
    for (std::size_t i = 0; i + sizeof(float) <= raw.size(); i += sizeof(float)) {
        float v;
        std::memcpy(&v, raw.data() + i, sizeof v);
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(raw.size(), 48000u * 8 / 2);  // at least half a second of stereo floats
    EXPECT_GT(peak, 0.05f);
}

TEST(Program, ExitsWithStatusTwoWhenNoWindowCanBeShown) {
    test::TempPack pack("nowindow");
    Result r = RunProgram(
        "SDL_VIDEODRIVER=no-such-driver",
        "--content " + pack.root.string() + " --prefs " + (pack.root / "prefs").string());
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace pw
