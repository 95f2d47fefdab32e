// A pack file larger than memory (a sparse file stands for one) is refused by its size
// cap with one line, by the checker and by the app, instead of being read whole.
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

TEST(OversizedPack, AScenePastItsCapIsOneLineInTheCheckerAndTheApp) {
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

}  // namespace
}  // namespace pw
