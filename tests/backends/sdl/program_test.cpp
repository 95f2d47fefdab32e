// The program itself in its window: `--script` with `screenshot`, and the exit status
// when nothing can be shown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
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

TEST(Program, ExitsWithStatusTwoWhenNoWindowCanBeShown) {
    test::TempPack pack("nowindow");
    Result r = RunProgram(
        "SDL_VIDEODRIVER=no-such-driver",
        "--content " + pack.root.string() + " --prefs " + (pack.root / "prefs").string());
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace pw
