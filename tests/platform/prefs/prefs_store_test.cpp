#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/runtime.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pw-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs";
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsStoreTest, NeverWrittenKeysReadTheirDefault) {
    PrefsStore store(file);
    EXPECT_EQ(store.GetInt("TrophyCount"), 0);
    EXPECT_EQ(store.GetFloat("MusicVol", 0.5f), 0.5f);
    EXPECT_FALSE(store.HasKey("MusicVol"));
    EXPECT_FALSE(fs::exists(file));  // reading writes nothing
}

TEST_F(PrefsStoreTest, ValuesSurviveARestartWithTheirTypes) {
    using namespace std::string_literals;
    const std::string oddKey = "key with spaces\\and\ttabs\nand lines\r\0and nul, \xc3\xa9"s;
    {
        PrefsStore store(file);
        store.SetInt("MusicMute", 1);
        store.SetFloat("MusicVol", 0.3f);
        store.SetInt("Negative", -2147483647 - 1);
        store.SetFloat("Tiny", 1e-38f);
        store.SetInt(std::string("a\0b", 3), 7);
        store.SetInt(oddKey, 42);
    }
    PrefsStore again(file);
    EXPECT_EQ(again.GetInt("MusicMute"), 1);
    EXPECT_EQ(again.GetFloat("MusicVol"), 0.3f);
    EXPECT_EQ(again.GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(again.GetFloat("Tiny"), 1e-38f);
    EXPECT_EQ(again.GetInt(std::string("a\0b", 3)), 7);
    EXPECT_EQ(again.GetInt(oddKey), 42);
    // A key read with the other type gives the default.
    EXPECT_EQ(again.GetFloat("MusicMute", 9), 9);
    EXPECT_EQ(again.GetInt("MusicVol", 9), 9);
    EXPECT_EQ(again.entries().size(), 6u);
}

TEST_F(PrefsStoreTest, ABadFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::vector<std::string> bad = {
        "",                                         // empty
        "pelliwink-prefs 1\ni MusicMute 1\n",       // no end line: truncated
        "pelliwink-prefs 1\ni MusicMute 1\ne",      // cut mid-line
        "pelliwink-prefs 1\ni MusicMute x\nend\n",  // bad number
        "pelliwink-prefs 1\nq MusicMute 1\nend\n",  // bad type
        "pelliwink-prefs 1\ni Bad\\q 1\nend\n",     // bad escape
        "garbage\n",
        std::string("\0\0\0\0", 4),
        // Well formed, but larger than any store the app writes.
        "pelliwink-prefs 1\n" + std::string(PrefsStore::MAX_FILE_BYTES, '\n') + "end\n",
    };
    for (const auto& text : bad) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteRaw(text);
        Runtime rt;
        std::vector<std::string> lines;
        rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("MusicMute"), 0);
        ASSERT_EQ(lines.size(), 1u) << "for " << text;
        auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].string().rfind("prefs.bad-", 0), 0u);
        std::ifstream kept(dir / files[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
        store.SetInt("MusicMute", 1);  // writing starts a fresh file
        EXPECT_EQ(PrefsStore(file).GetInt("MusicMute"), 1);
    }
}

// Only a regular file is read, renamed or replaced: anything else at the path stays as it
// is, the store keeps its values in memory and says so once.
TEST_F(PrefsStoreTest, APathThatIsNoRegularFileIsLeftAlone) {
    fs::create_directories(dir / "folder" / "inside");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const std::vector<std::pair<fs::path, fs::file_type>> cases = {
        {dir / "folder", fs::file_type::directory},
        {dir / "pipe", fs::file_type::fifo},  // opening it for reading would wait for good
        {"/dev/null", fs::file_type::character},
        {"/dev/zero", fs::file_type::character},  // reading it would never end
    };
    for (const auto& [path, type] : cases) {
        Runtime rt;
        std::vector<std::string> lines;
        rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
        PrefsStore store(path);
        store.SetInt("MusicMute", 1);
        EXPECT_EQ(store.GetInt("MusicMute"), 1) << path;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << path;
        EXPECT_FALSE(fs::exists(path.string() + ".tmp")) << path;
        EXPECT_EQ(lines, std::vector<std::string>{"Preferences file " + path.string() +
                                                  " is not a regular file; it is left alone "
                                                  "and nothing is stored."});
        EXPECT_FALSE(PrefsStore::CheckFile(path)) << path;
    }
    EXPECT_TRUE(fs::exists(dir / "folder" / "inside"));
    EXPECT_EQ(Files(), (std::vector<fs::path>{"folder", "pipe"}));

    EXPECT_EQ(PrefsStore::CheckFile(dir / "folder").Error().Line(),
              "the preferences file " + (dir / "folder").string() + " is a folder, not a file");
    EXPECT_EQ(PrefsStore::CheckFile("/dev/null").Error().Line(),
              "the preferences file /dev/null is not a regular file");
    EXPECT_EQ(
        PrefsStore::CheckFile(dir / "new" / "").Error().Line(),
        "the preferences file " + (dir / "new" / "").string() + " names a folder, not a file");
    EXPECT_TRUE(PrefsStore::CheckFile(file));  // nothing there yet
    WriteRaw("pelliwink-prefs 1\ni MusicMute 1\nend\n");
    fs::create_symlink(file, dir / "link");
    EXPECT_TRUE(PrefsStore::CheckFile(dir / "link"));
    EXPECT_EQ(PrefsStore(dir / "link").GetInt("MusicMute"), 1);
}

TEST_F(PrefsStoreTest, AFailedWriteLogsOnceAndKeepsTheValueInMemory) {
    Runtime rt;
    std::vector<std::string> lines;
    rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    fs::path blocker = dir / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    PrefsStore blocked(blocker / "prefs");
    blocked.SetInt("A", 1);
    blocked.SetInt("A", 2);
    EXPECT_EQ(blocked.GetInt("A"), 2);
    EXPECT_EQ(lines.size(), 1u);
}

// A child process writes in a loop, going on from the stored count, and is killed at a
// random moment: whatever moment the kill lands on, the file parses, holds a pair of
// values that were written together or one after the other, and never goes back to an
// older count than the last round saw. 1,000 kills by default (a few seconds);
// PELLIWINK_PREFS_KILLS=N runs N.
TEST_F(PrefsStoreTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    int rounds = 1000;
    if (const char* n = std::getenv("PELLIWINK_PREFS_KILLS")) rounds = std::max(1, std::atoi(n));
    std::mt19937 random(1234);
    int32_t lastCount = 0;
    int killedMidRun = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore store(file);
            // A kill between the two writes left Half one step behind: catch it up first.
            const int32_t from = store.GetInt("Counter");
            if (store.GetFloat("Half") != static_cast<float>(from) / 2)
                store.SetFloat("Half", static_cast<float>(from) / 2);
            for (int32_t i = from + 1;; ++i) {
                store.SetInt("Counter", i);
                store.SetFloat("Half", static_cast<float>(i) / 2);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidRun;

        std::ifstream in(file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        if (lastCount == 0 && !fs::exists(file)) continue;  // killed before the first rename
        ASSERT_TRUE(fs::exists(file)) << "round " << round << ": the file is gone";
        std::string problem;
        auto values = PrefsStore::Parse(text, &problem);
        ASSERT_TRUE(values) << "round " << round << ": " << problem;
        PrefsStore reread(file);
        const int32_t count = reread.GetInt("Counter");
        const float half = reread.GetFloat("Half");
        ASSERT_GE(count, lastCount) << "round " << round;
        ASSERT_TRUE(half == static_cast<float>(count) / 2 ||
                    half == static_cast<float>(count - 1) / 2)
            << "round " << round << ": Counter " << count << ", Half " << half;
        lastCount = count;
        for (auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".bad-"), std::string::npos);
    }
    EXPECT_GT(lastCount, 0);
    EXPECT_GT(killedMidRun, rounds / 2);
}

// Two instances write the same file while a third reads it and others open it: every
// read is a whole file, no instance ever moves it aside, and no temporary file is left.
TEST_F(PrefsStoreTest, TwoWritersAndAReaderOnOneFileNeverSeeAPartialFile) {
    int writes = 500;
    if (const char* n = std::getenv("PELLIWINK_PREFS_RACE_WRITES"))
        writes = std::max(1, std::atoi(n));
    PrefsStore(file).SetInt("Start", 1);
    std::atomic<int> running{2};
    auto writer = [&](const char* key) {
        PrefsStore store(file);
        // Long keys make each write span several pages, as a torn write would show.
        const std::string padded = std::string(key) + std::string(3000, 'x');
        for (int i = 1; i <= writes; ++i)
            store.SetInt(padded + std::to_string(i % 7), i);
        --running;
    };
    std::thread a(writer, "A"), b(writer, "B");
    int reads = 0, movedAside = 0;
    std::string firstProblem;
    while (running > 0) {
        std::ifstream in(file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::string problem;
        if (!PrefsStore::Parse(text, &problem) && firstProblem.empty())
            firstProblem = "read " + std::to_string(reads) + ": " + problem;
        ++reads;
        if (reads % 16 == 0) movedAside += !PrefsStore(file).HasKey("Start");
    }
    a.join();
    b.join();
    EXPECT_EQ(firstProblem, "");
    EXPECT_EQ(movedAside, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(Files(), std::vector<fs::path>{"prefs"});
    // The last writer wins, with all of its own values.
    PrefsStore last(file);
    const std::string suffix = std::string(3000, 'x') + std::to_string(writes % 7);
    EXPECT_TRUE(last.GetInt("A" + suffix) == writes || last.GetInt("B" + suffix) == writes);
}

}  // namespace
}  // namespace pw
