/*
 * Checks Progress on its own, without a file: that Parse() reads back what Format() writes, that
 * it copes with odd text, and that the limits on days, words and counts hold. In these cases
 * Parse() refuses a text only for its first line; a bad line further down is skipped or its value
 * clamped, and the rest is still read. Most comparisons of a whole Progress use ==, so a field
 * lost on the way shows up.
 */
#include "grownups/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

// Moves fields of each kind away from their defaults, so that one dropped by Format() or Parse()
// breaks the comparison. slowerVoice stays off, and the clearing test switches it on for itself.
Progress Sample() {
    Progress p;
    p.Lesson(1, 1)->opened = true;
    *p.Lesson(8, 6) = {true, true};
    p.AddSeconds(20000, 125);
    p.AddSeconds(20001, 60);
    p.stars = 7;
    p.trophies = 2;
    p.AddWord("Apple");
    p.AddWord("ice cream");  // a space, escaped in the file
    p.subtitles = true;
    return p;
}

TEST(Progress, ItsTextFormReadsBackTheSame) {
    const Progress p = Sample();
    std::string problem;
    auto back = Progress::Parse(Progress::Format(p), &problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, p);
}

// What an older version wrote (fewer lines), a later one (lines this one does not know)
// and a hostile hand: each reads as sound progress.
TEST(Progress, OlderNewerAndHostileFilesReadSafely) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const Progress&)> check;
    };
    const std::vector<Case> cases = {
        {"an older file without settings or days", "pelliwink-progress 1\nlesson 2 3 1 0\nend\n",
         [](const Progress& p) {
             EXPECT_TRUE(p.Lesson(2, 3)->opened);
             EXPECT_FALSE(p.slowerVoice);
             EXPECT_TRUE(p.secondsByDay.empty());
         }},
        {"a later version's lines",
         "pelliwink-progress 7\nbadge gold 3\nstars 4\nlesson 1 1 1 1 extra\nend\n",
         [](const Progress& p) {
             EXPECT_EQ(p.stars, 4);
             EXPECT_FALSE(p.Lesson(1, 1)->opened);  // a line of another shape is skipped
         }},
        {"lessons outside the course",
         "pelliwink-progress 1\nlesson 0 1 1 1\nlesson 9 1 1 1\nlesson 1 7 1 1\nlesson -1 -1 1 "
         "1\nlesson 99999999999999999999 1 1 1\nend\n",
         [](const Progress& p) { EXPECT_EQ(p, Progress{}); }},
        {"flags other than 0 and 1",
         "pelliwink-progress 1\nlesson 1 2 2 1\nsetting subtitles 5\nend\n",
         [](const Progress& p) {
             EXPECT_FALSE(p.Lesson(1, 2)->finished);
             EXPECT_FALSE(p.subtitles);
         }},
        {"finished but never opened", "pelliwink-progress 1\nlesson 3 3 0 1\nend\n",
         [](const Progress& p) {
             // A finished lesson counts as opened, so the 1 for finished overrules the 0 for
             // opened.
             EXPECT_EQ(*p.Lesson(3, 3), (LessonProgress{true, true}));
         }},
        {"counts out of range",
         "pelliwink-progress 1\nstars -5\ntrophies 99999999999\nday 5 -3\nday 6 999999999\nday -4 "
         "10\nend\n",
         [](const Progress& p) {
             EXPECT_EQ(p.stars, 0);
             // 99999999999 does not fit in 32 bits, so the reader must clamp it to the limit and
             // neither wrap nor drop the line.
             EXPECT_EQ(p.trophies, Progress::MAX_COUNT);
             // Day 5 goes for its negative seconds and day -4 for its negative number; only day 6
             // stays, cut to the limit for a day.
             EXPECT_EQ(p.secondsByDay,
                       (std::map<int32_t, int32_t>{{6, Progress::MAX_DAY_SECONDS}}));
         }},
        {"a day written twice", "pelliwink-progress 1\nday 6 80000\nday 6 80000\nend\n",
         [](const Progress& p) { EXPECT_EQ(p.secondsByDay.at(6), Progress::MAX_DAY_SECONDS); }},
        {"a hundred days",
         [] {
             std::string t = "pelliwink-progress 1\n";
             for (int d = 1; d <= 100; ++d)
                 t += "day " + std::to_string(d) + " 60\n";
             return t + "end\n";
         }(),
         [](const Progress& p) {
             // A failed ASSERT leaves only this lambda, but that keeps begin() from being read on
             // an empty map. Of days 1 to 100 the last 30 stay, so the first is 100 - 30 + 1 = 71.
             ASSERT_EQ(p.secondsByDay.size(), 30u);
             EXPECT_EQ(p.secondsByDay.begin()->first, 71);
         }},
        {"words too long, badly escaped or too many",
         [] {
             std::string t =
                 "pelliwink-progress 1\nword " + std::string(41, 'a') + "\nword bad\\q\n";
             for (int i = 0; i < 1000; ++i)
                 t += "word w" + std::to_string(i) + "\n";
             return t + "end\n";
         }(),
         [](const Progress& p) { EXPECT_EQ(p.wordsHeard.size(), Progress::MAX_WORDS); }},
        {"no end line, stray bytes, carriage returns",
         "pelliwink-progress 1\nstars 3\r\n\x01\xff\nstars 2",
         [](const Progress& p) { EXPECT_EQ(p.stars, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        auto p = Progress::Parse(c.text, &problem);
        ASSERT_TRUE(p) << problem;
        c.check(*p);
    }
}

TEST(Progress, OnlyAProgressFileIsRead) {
    for (const char* text : {"", "pelliwink-prefs 1\nend\n", "pelliwink-progress\nend\n",
                             "pelliwink-progress 0\nend\n", "pelliwink-progress x\nend\n"}) {
        std::string problem;
        EXPECT_FALSE(Progress::Parse(text, &problem)) << text;
        EXPECT_EQ(problem, "not a progress file");
    }
}

// Everything at its fullest, with thirty days, still writes a small file.
TEST(Progress, TheFullestProgressStaysUnder64KB) {
    Progress p;
    for (auto& unit : p.lessons)
        for (auto& lesson : unit)
            lesson = {true, true};
    // 40 days go in and each call drops what falls out of the window, so 30010 to 30039 stay.
    for (int d = 0; d < 40; ++d)
        p.AddSeconds(30000 + d, Progress::MAX_DAY_SECONDS);
    p.stars = p.trophies = Progress::MAX_COUNT;
    // A backslash starts an escape in the file, so it must be escaped itself and takes more room
    // there than in memory. The number in front keeps the words distinct; with up to six digits a
    // word still fits MAX_WORD_BYTES. If words were refused, the set would never fill and the loop
    // would not end.
    for (std::size_t i = 0; p.wordsHeard.size() < Progress::MAX_WORDS; ++i)
        p.AddWord(std::to_string(i) + std::string(Progress::MAX_WORD_BYTES - 6, '\\'));
    EXPECT_EQ(p.secondsByDay.size(), 30u);
    const std::string text = Progress::Format(p);
    EXPECT_LT(text.size(), Progress::MAX_FILE_BYTES);
    auto back = Progress::Parse(text, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
}

TEST(Progress, TheLastThirtyDaysAreKeptAndAClockSetBackDropsTheFuture) {
    Progress p;
    p.AddSeconds(100, 60);
    // The window is 30 days with today in it: on day 129 it reaches back to 100, on day 130 only
    // to 101.
    p.AddSeconds(129, 60);
    EXPECT_EQ(p.secondsByDay.size(), 2u);
    p.AddSeconds(130, 60);  // day 100 is now 30 days back
    EXPECT_FALSE(p.secondsByDay.contains(100));
    p.KeepLastDays(129);
    EXPECT_FALSE(p.secondsByDay.contains(130));
}

TEST(Progress, ClearingKeepsTheSettings) {
    Progress p = Sample();
    p.slowerVoice = true;
    p.ClearProgress();
    Progress expected;
    // Only the two settings are set here, so lessons, days, stars, trophies and words must all be
    // back at their defaults.
    expected.slowerVoice = expected.subtitles = true;
    EXPECT_EQ(p, expected);
}

}  // namespace
}  // namespace pw
