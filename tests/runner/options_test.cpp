/*
 * Checks how the app reads its command line, where it keeps its preferences file, and how it ends
 * when either is unusable. ParseOptions and PrefsFileIn are called directly with tables of cases,
 * while behaviour that needs a real start is tested by running the built program as a child
 * process. RunOnEmptyPack serves the tests that need a minimal pack: it writes the pack and a
 * script, then returns the status, output and error text. It uses one folder per test process and
 * overwrites the script on each call, so its runs must follow one another.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/program_run.h"

namespace pw {
namespace {

TEST(Options, ReadsTheCommandLine) {
    auto parsed = ParseOptions({"--headless", "--content", "pack", "--prefs", "p", "--scene",
                                "2_MainMenu", "--script", "-", "--dt", "0.02", "--seed", "42"});
    // The result holds either the options or an error message. This has to be an ASSERT, since
    // std::get on the wrong alternative throws.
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
    // The seed is optional, so "not given" stays distinct from a given seed of 0.
    EXPECT_FALSE(defaults.seed);
    EXPECT_EQ(defaults.windowWidth, 1280);
    EXPECT_EQ(defaults.windowHeight, 720);

    const auto tablet = std::get<AppOptions>(ParseOptions({"--window", "2560x1440"}));
    EXPECT_EQ(tablet.windowWidth, 2560);
    EXPECT_EQ(tablet.windowHeight, 1440);
}

TEST(Options, BadArgumentsSayWhatIsWrong) {
    // Each row must break just one rule. The --dt and --seed rows with bad values therefore carry
    // --headless, or the rule that ties them to it could answer instead. A seed of -1 must be
    // refused, not wrapped round to 4294967295, and 99999x1440 fails on its width alone.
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
        {{"--window", "2560"},
         "--window takes WIDTHxHEIGHT in pixels, 320x180 to 7680x4320, not '2560'"},
        {{"--window", "2560x"},
         "--window takes WIDTHxHEIGHT in pixels, 320x180 to 7680x4320, not '2560x'"},
        {{"--window", "99999x1440"},
         "--window takes WIDTHxHEIGHT in pixels, 320x180 to 7680x4320, not '99999x1440'"},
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
    // This folder exists but holds no pack.json, unlike the path in the second command, which does
    // not exist at all.
    const fs::path empty = fs::temp_directory_path() / "pw-no-pack";
    fs::create_directories(empty);
    const std::vector<std::string> commands = {
        app + " --bogus",
        app + " --headless --content /nonexistent/pack",
        app + " --headless --content " + empty.string() + " --script /nonexistent/script",
    };
    for (const auto& command : commands) {
        // std::system returns a wait status, not the exit code, so it has to be unpacked.
        // WEXITSTATUS means something only once WIFEXITED holds.
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
    }
}

using test::ProgramRun;

// The program on a pack of nothing but pack.json (its first scene is empty).
ProgramRun RunOnEmptyPack(const std::string& args, const std::string& script) {
    namespace fs = std::filesystem;
    // The folder is the same for each call in one process. Creating it again does no harm, and the
    // files in it are written afresh.
    const fs::path root = fs::temp_directory_path() / ("pw-options-" + std::to_string(::getpid()));
    fs::create_directories(root / "pack");
    std::ofstream(root / "pack" / "pack.json") << "{}";
    std::ofstream(root / "script") << script;
    // The caller's arguments go last, after the content and script options. Without --prefs among
    // them the program picks its own preferences file.
    return test::RunProgram(std::string(PELLIWINK_BINARY_DIR) + "/pelliwink --headless --content " +
                                (root / "pack").string() + " --script " +
                                (root / "script").string() + " " + args,
                            root);
}

// Only a regular file is ever the store: anything else is a bad argument, untouched.
TEST(Options, APreferencesPathThatIsNoRegularFileIsABadArgument) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("pw-options-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // Opening a pipe for reading waits until somebody writes to it, so the app has to look at the
    // file's type before it opens the path, or this run would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A folder, a pipe, a device, and a path whose trailing slash names a folder that is not
    // there.
    for (const std::string& path : {(dir / "folder").string(), (dir / "pipe").string(),
                                    std::string("/dev/null"), (dir / "new").string() + "/"}) {
        ProgramRun run = RunOnEmptyPack("--prefs " + path, "quit\n");
        EXPECT_EQ(run.status, 2) << path;
        // Empty output shows that the refusal came before the script started, as even a lone quit
        // prints a line.
        EXPECT_EQ(run.out, "") << path;
        EXPECT_NE(run.err.find("pelliwink: the preferences file " + path), std::string::npos)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // After the refusals each path is still what it was, and the missing one has not been created.
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_FALSE(fs::exists(dir / "new"));
    fs::remove_all(dir);
}

// Said while the app is set up, before the runner listens: the line still reaches it.
TEST(Options, AnUnreadablePreferencesFileIsSaidInTheRunnersOutput) {
    namespace fs = std::filesystem;
    const fs::path prefs =
        fs::temp_directory_path() / ("pw-options-bad-" + std::to_string(::getpid()));
    std::ofstream(prefs) << "garbage\n";
    ProgramRun run = RunOnEmptyPack("--prefs " + prefs.string(), "quit\n");
    EXPECT_EQ(run.status, 0);
    // The expected text stops at ".bad-" because the rest of the kept file's name is not fixed
    // here.
    const std::string said = "log Preferences file " + prefs.string() +
                             " is unreadable (line 1: not a preferences file); kept as " +
                             prefs.string() + ".bad-";
    // rfind with position 0 can match only at the very start, so this asks that the log line be
    // the first thing printed.
    EXPECT_EQ(run.out.rfind(said, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nscene 1_Loading\nquit\n"), std::string::npos) << run.out;
    fs::remove(prefs);
    // The kept copy's full name is not known, so it is found by its prefix and removed.
    for (const auto& entry : fs::directory_iterator(prefs.parent_path()))
        if (entry.path().filename().string().rfind(prefs.filename().string() + ".bad-", 0) == 0)
            fs::remove(entry.path());
}

TEST(Options, TheDefaultPreferencesFileIsUnderAnAbsoluteHomeOnly) {
    // The folders are tried in the order of the fields, and one that is null, empty or relative is
    // passed over. With "x", "/h" and "/u" the first is relative, so /h is used. The first folder
    // takes pelliwink/prefs directly; the other two get .local/share in between.
    const struct Row {
        HomeFolders folders;
        const char* file;  // "" for none: the app refuses to start
    } rows[] = {
        {{"/x", "/h", "/u"}, "/x/pelliwink/prefs"},
        {{"x", "/h", "/u"}, "/h/.local/share/pelliwink/prefs"},
        {{"", "/h", "/u"}, "/h/.local/share/pelliwink/prefs"},
        {{nullptr, "h", "/u"}, "/u/.local/share/pelliwink/prefs"},
        {{nullptr, nullptr, "/u"}, "/u/.local/share/pelliwink/prefs"},
        {{"x", "h", "u"}, ""},
        {{nullptr, nullptr, nullptr}, ""},
    };
    // A null folder is shown as "-", since streaming a null char pointer is undefined.
    for (const Row& row : rows)
        EXPECT_EQ(PrefsFileIn(row.folders), std::filesystem::path(row.file))
            << (row.folders.xdgDataHome ? row.folders.xdgDataHome : "-") << " "
            << (row.folders.home ? row.folders.home : "-") << " "
            << (row.folders.userHome ? row.folders.userHome : "-");
}

// Without a usable home the app never takes the working folder for one: files there that
// look like its own are left as they are, in the window and headless alike.
TEST(Options, WithoutAHomeNoFileInTheWorkingFolderIsTouched) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("pw-options-home-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "pack");
    std::ofstream(dir / "pack" / "pack.json") << "{}";
    std::ofstream(dir / "script") << "quit\n";
    const fs::path work = dir / "work";
    // These are the places a mistake would lead to: a bare name in the working folder, or "rel"
    // from the environment below taken as a data folder or as a home.
    const std::vector<fs::path> strangers = {"prefs", "pelliwink-prefs", "rel/pelliwink/prefs",
                                             "rel/.local/share/pelliwink/prefs"};
    for (const auto& file : strangers) {
        fs::create_directories((work / file).parent_path());
        std::ofstream(work / file) << "not the app's\n";
    }
    // No --prefs is passed, so the program has to choose the place itself.
    const std::string program = std::string(PELLIWINK_BINARY_DIR) + "/pelliwink --content " +
                                (dir / "pack").string() + " --script " + (dir / "script").string();
    for (const std::string env : {"-u HOME -u XDG_DATA_HOME", "-u HOME XDG_DATA_HOME=rel",
                                  "-u XDG_DATA_HOME HOME=rel", "HOME=rel XDG_DATA_HOME=rel"}) {
        for (const std::string mode : {"--headless", ""}) {
            // The cd makes the relative folders resolve inside work. SDL's dummy drivers let the
            // windowed mode run without a display or sound device.
            const std::string command = "cd " + work.string() + " && env " + env +
                                        " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + program +
                                        " " + mode;
            test::ProgramRun run = test::RunProgram(command, dir);
            EXPECT_EQ(run.status, 0) << command << run.err;
            // None of the planted files is a valid preferences file, so reading one would show up
            // as this log line.
            EXPECT_EQ(run.out.find("Preferences file"), std::string::npos) << command << run.out;
            // The count catches files added or removed, such as a kept ".bad-" copy; the loop
            // after it catches a planted file that was rewritten in place.
            std::size_t files = 0;
            for (const auto& entry : fs::recursive_directory_iterator(work))
                files += entry.is_regular_file();
            EXPECT_EQ(files, strangers.size()) << command;
            for (const auto& file : strangers) {
                std::ifstream in(work / file);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the app's\n")
                    << command << " " << file;
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pw
