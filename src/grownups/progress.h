// What a parent or teacher sees in the grown-ups' corner, and the corner's own settings:
// per lesson whether it was opened and finished, the seconds spent on each of the last
// days, the stars and trophies won, the dictionary's words heard.
//
// The text form, one entry a line (words escaped as preference keys are):
//   pelliwink-progress 1
//   lesson UNIT LESSON OPENED FINISHED
//   day DAY SECONDS            (DAY: days since 1970-01-01 in local time)
//   stars N
//   trophies N
//   word WORD
//   setting slower-voice 0/1
//   setting subtitles 0/1
//   setting say-it-yourself 0/1   (the record button; on unless turned off)
//   end
// Parse reads any version: a line it does not know (a later version's) is skipped, a
// line it lacks (an earlier version's file) keeps its default, and a value out of range
// is left out or held to its range, so a hostile file gives sound progress. Only a file
// that is not a progress file at all is refused. Whatever it reads, Format writes at most
// MAX_FILE_BYTES.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pw {

struct LessonProgress {
    bool opened = false;
    bool finished = false;
    bool operator==(const LessonProgress&) const = default;
};

struct Progress {
    static constexpr int UNITS = 8;
    static constexpr int LESSONS = 6;
    static constexpr int DAYS = 30;  // days of time kept, today included
    static constexpr int32_t MAX_DAY_SECONDS = 86400;
    static constexpr int32_t MAX_COUNT = 1000000;  // stars, trophies
    static constexpr std::size_t MAX_WORDS = 600;  // the dictionary has a few hundred
    static constexpr std::size_t MAX_WORD_BYTES = 40;
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    std::array<std::array<LessonProgress, LESSONS>, UNITS> lessons{};
    std::map<int32_t, int32_t> secondsByDay;
    int32_t stars = 0;
    int32_t trophies = 0;
    std::set<std::string, std::less<>> wordsHeard;
    // The corner's settings, kept here rather than among the preferences.
    bool slowerVoice = false;
    bool subtitles = false;
    bool sayItYourself = true;  // the record button where a screen speaks a line to say after

    bool operator==(const Progress&) const = default;

    // Units and lessons from 1; nullptr outside the course.
    LessonProgress* Lesson(int32_t unit, int32_t lesson);
    const LessonProgress* Lesson(int32_t unit, int32_t lesson) const;
    // Adds to `day`'s time and drops the days that fall out of the last DAYS before it.
    void AddSeconds(int32_t day, int32_t seconds);
    void KeepLastDays(int32_t today);
    // False when the word is not kept (too long, or the list is full).
    bool AddWord(std::string_view word);
    // Everything but the settings back to nothing.
    void ClearProgress();

    static std::string Format(const Progress& progress);
    // Nothing when `text` is not a progress file; `problem` then says why.
    static std::optional<Progress> Parse(std::string_view text, std::string* problem);
};

}  // namespace pw
