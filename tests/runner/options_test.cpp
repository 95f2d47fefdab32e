#include "options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pw {
namespace {

TEST(Options, ReadsTheCommandLine) {
    auto parsed = ParseOptions({"--headless", "--content", "pack", "--prefs", "p", "--scene",
                                "2_MainMenu", "--script", "-", "--dt", "0.02", "--seed", "42"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& o = std::get<AppOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.content, "pack");
    EXPECT_EQ(o.scene, "2_MainMenu");
    EXPECT_EQ(*o.script, "-");
    EXPECT_EQ(o.dt, 0.02);
    EXPECT_EQ(*o.seed, 42u);

    const auto defaults = std::get<AppOptions>(ParseOptions({}));
    EXPECT_EQ(defaults.scene, "1_Loading");
    EXPECT_EQ(defaults.dt, 1.0 / 60);
    EXPECT_FALSE(defaults.seed);
}

TEST(Options, BadArgumentsSayWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "unknown argument '--frobnicate'"},
        {{"--headless", "--content"}, "--content needs a value"},
        {{"--headless", "--dt", "0"},
         "--dt takes a frame time in seconds, above 0 and at most 1, not '0'"},
        {{"--headless", "--dt", "fast"},
         "--dt takes a frame time in seconds, above 0 and at most 1, not 'fast'"},
        {{"--headless", "--seed", "-1"},
         "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "1"}, "--dt and --seed go with --headless"},
        {{"--script", "-"}, "--script - (standard input) goes with --headless"},
    };
    for (const auto& [args, message] : cases) {
        auto parsed = ParseOptions(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << message;
        EXPECT_EQ(std::get<std::string>(parsed), message);
    }
}

// The program itself: status 2 and one line for what cannot even start.
TEST(Options, TheProgramExitsWithStatusTwoWhenItCannotStart) {
    namespace fs = std::filesystem;
    const std::string app = std::string(PELLIWINK_BINARY_DIR) + "/pelliwink";
    const fs::path empty = fs::temp_directory_path() / "pw-no-pack";
    fs::create_directories(empty);
    const std::vector<std::string> commands = {
        app + " --bogus",
        app + " --headless --content /nonexistent/pack",
        app + " --headless --content " + empty.string() + " --script /nonexistent/script",
    };
    for (const auto& command : commands) {
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
    }
}

}  // namespace
}  // namespace pw
