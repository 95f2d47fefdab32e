// Packs the checker refuses still never stop the app: a pack file larger than memory (a
// sparse file stands for one), refused by its size cap with one line, and AR cards whose
// pictures are missing or absurd, seen through a camera.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_run.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

TEST(HostilePack, AScenePastItsCapIsOneLineInTheCheckerAndTheApp) {
    const fs::path dir = fs::temp_directory_path() / ("pw-oversized-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "pack" / "scenes");
    std::ofstream(dir / "pack" / "pack.json") << "{}";
    std::ofstream(dir / "pack" / "scenes" / "Huge.json") << R"({"objects": []})";
    fs::resize_file(dir / "pack" / "scenes" / "Huge.json", std::uintmax_t{1} << 30);
    std::ofstream(dir / "script") << "scene\nquit\n";
    const std::string line =
        "Pack file scenes/Huge.json is larger than 16 MB, the most a file of its kind may be; it "
        "is not read.";

    test::ProgramRun check = test::RunProgram(
        std::string(PELLIWINK_BINARY_DIR) + "/pelliwink-check-content " + (dir / "pack").string(),
        dir);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, line + "\n");

    test::ProgramRun app =
        test::RunProgram(std::string(PELLIWINK_BINARY_DIR) + "/pelliwink --headless --content " +
                             (dir / "pack").string() + " --prefs " + (dir / "prefs").string() +
                             " --scene Huge --script " + (dir / "script").string(),
                         dir);
    EXPECT_EQ(app.status, 0) << app.err;
    EXPECT_NE(app.out.find(line), std::string::npos) << app.out << app.err;
    EXPECT_EQ(std::count(app.out.begin(), app.out.end(), '\n') +
                  std::count(app.err.begin(), app.err.end(), '\n'),
              4)
        << app.out << app.err;
    fs::remove_all(dir);
}

// The checker's fixture of bad cards (tests/check/card_pack), its scene run with a camera
// picture so that every card's face is made.
TEST(HostilePack, MissingAndAbsurdCardPicturesDoNotStopTheApp) {
    const fs::path dir = fs::temp_directory_path() / ("pw-cards-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script") << "frames 5\nquit\n";
    const fs::path pack = fs::path(PELLIWINK_SOURCE_DIR) / "tests/check/card_pack";
    test::ProgramRun app = test::RunProgram(
        std::string(PELLIWINK_BINARY_DIR) + "/pelliwink --headless --content " + pack.string() +
            " --prefs " + (dir / "prefs").string() + " --scene Cards --camera " +
            (pack / "ar/card.png").string() + " --script " + (dir / "script").string(),
        dir);
    EXPECT_EQ(app.status, 0) << app.out << app.err;
    EXPECT_NE(app.out.find("\nquit\n"), std::string::npos) << app.out;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pw
