#include "grownups/progress_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/prefs/prefs_store.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

class ProgressStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pw-progress-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        prefsFile = dir / "prefs";
        file = ProgressStore::FileBeside(prefsFile);
    }
    void TearDown() override { fs::remove_all(dir); }
    static int32_t Day() { return 20000; }

    fs::path dir, prefsFile, file;
};

TEST_F(ProgressStoreTest, ItLivesBesideThePreferencesAndSurvivesARestart) {
    EXPECT_EQ(ProgressStore::FileBeside(dir / "prefs"), dir / "prefs.progress");
    EXPECT_EQ(ProgressStore::FileBeside(dir / "tour.prefs"), dir / "tour.progress");
    EXPECT_EQ(ProgressStore::FileBeside(dir / "x.progress"), dir / "x.progress.progress");
    EXPECT_EQ(ProgressStore::FileBeside({}), fs::path{});
    {
        ProgressStore store(file, Day);
        store.Change([](Progress& p) {
            p.Lesson(4, 3)->opened = true;
            p.AddSeconds(Day(), 90);
            return true;
        });
    }
    ProgressStore again(file, Day);
    EXPECT_TRUE(again.progress().Lesson(4, 3)->opened);
    EXPECT_EQ(again.progress().secondsByDay.at(Day()), 90);
    // Days that fell out of the window while the app was closed go on reading.
    ProgressStore later(file, [] { return Day() + 30; });
    EXPECT_TRUE(later.progress().secondsByDay.empty());
}

TEST_F(ProgressStoreTest, ABadFileIsKeptAsideAndTheStoreStartsAfresh) {
    std::ofstream(file) << "garbage\n";
    ProgressStore store(file, Day);
    EXPECT_EQ(store.progress(), Progress{});
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir))
        kept += e.path().filename().string().starts_with("prefs.progress.bad-") ? 1 : 0;
    EXPECT_EQ(kept, 1);
    // A file larger than the store ever writes is bad too.
    std::ofstream(file) << "pelliwink-progress 1\n" << std::string(Progress::MAX_FILE_BYTES, '#');
    ProgressStore big(file, Day);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ProgressStoreTest, APathThatIsNotARegularFileIsLeftAlone) {
    fs::create_directories(file);
    ProgressStore store(file, Day);
    store.Change([](Progress& p) { return p.AddWord("Cat"); });
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(store.progress().wordsHeard.contains("Cat"));  // kept in memory
}

TEST_F(ProgressStoreTest, ResetClearsProgressOnly) {
    std::ofstream(prefsFile) << "pelliwink-prefs 1\ni TrophyCount 3\nend\n";
    ProgressStore store(file, Day);
    store.Change([](Progress& p) {
        p.stars = 5;
        p.slowerVoice = true;
        return true;
    });
    store.Reset();
    EXPECT_EQ(ProgressStore(file, Day).progress().stars, 0);
    EXPECT_TRUE(ProgressStore(file, Day).progress().slowerVoice);
    EXPECT_EQ(PrefsStore(prefsFile).GetInt("TrophyCount"), 3);
}

// The preferences' kill test, with the progress store written beside them: a child
// writes both in a loop, going on from what is stored, and is killed at a random moment.
// Whenever the kill lands, each file parses and neither goes back to an older count.
// PELLIWINK_PREFS_KILLS=N runs N rounds (300 by default).
TEST_F(ProgressStoreTest, AKillAtAnyMomentLeavesTheOldOrTheNewFiles) {
    int rounds = 300;
    if (const char* n = std::getenv("PELLIWINK_PREFS_KILLS")) rounds = std::max(1, std::atoi(n));
    std::mt19937 random(4321);
    int32_t lastStars = 0, lastCount = 0;
    int killedMidRun = 0;
    for (int round = 0; round < rounds; ++round) {
        // The child says when its first round of writes is stored, so that a busy machine,
        // which may not run the child before the kill, still sees the counts go up.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            PrefsStore prefs(prefsFile);
            ProgressStore store(file, Day);
            for (int32_t i = prefs.GetInt("Counter") + 1;; ++i) {
                prefs.SetInt("Counter", i);
                store.Change([&](Progress& p) {
                    ++p.stars;
                    p.AddSeconds(Day(), 1);
                    return p.AddWord("w" + std::to_string(i % 500));
                });
                if (ready[1] >= 0) {
                    [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        [[maybe_unused]] auto n = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidRun;
        if (!fs::exists(file)) {
            ASSERT_EQ(lastStars, 0) << "round " << round << ": the progress file is gone";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::string problem;
        auto progress = Progress::Parse(text, &problem);
        ASSERT_TRUE(progress) << "round " << round << ": " << problem;
        ASSERT_NE(text.find("\nend\n"), std::string::npos) << "round " << round << ": torn";
        ASSERT_GE(progress->stars, lastStars) << "round " << round;
        lastStars = progress->stars;
        const int32_t count = PrefsStore(prefsFile).GetInt("Counter");
        ASSERT_GE(count, lastCount) << "round " << round;
        lastCount = count;
        for (auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".bad-"), std::string::npos);
    }
    EXPECT_GT(lastStars, 0);
    EXPECT_GT(killedMidRun, rounds / 2);
}

}  // namespace
}  // namespace pw
