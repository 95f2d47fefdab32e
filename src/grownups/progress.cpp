/*
 * Turns a Progress into line-based text and back, and holds the rules that keep its values in
 * range. Format writes the entries in a fixed order; Parse takes them in whatever order they come,
 * splits each line at its spaces and skips what does not fit. Parse goes through Lesson and
 * AddWord, so their limits hold for file data as for live changes. KeepLastDays likewise serves
 * both AddSeconds and Parse.
 */
#include "grownups/progress.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/prefs/escaped_text.h"

namespace pw {

namespace {

constexpr std::string_view MAGIC = "pelliwink-progress";
constexpr std::string_view FOOTER = "end";

// The views point into `line`, so they last only as long as its text. Two spaces in a row give an
// empty word between them, which changes the word count Parse checks; a single space at the end
// adds none, and an empty line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        std::size_t space = line.find(' ');
        out.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return out;
}

// The whole text must be the number: "12" gives 12, while "12x", "+5" and a value too large for
// int64 give nothing.
std::optional<int64_t> Number(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<bool> Flag(std::string_view text) {
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

int32_t Clamp(int64_t value, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, high));
}

}  // namespace

LessonProgress* Progress::Lesson(int32_t unit, int32_t lesson) {
    if (unit < 1 || unit > UNITS || lesson < 1 || lesson > LESSONS) return nullptr;
    // Numbers from 1 become indexes from 0: unit 8, lesson 6 is lessons[7][5].
    return &lessons[unit - 1][lesson - 1];
}

const LessonProgress* Progress::Lesson(int32_t unit, int32_t lesson) const {
    // The cast lets both overloads share one bounds check; the other overload changes nothing
    // itself.
    return const_cast<Progress*>(this)->Lesson(unit, lesson);
}

void Progress::AddSeconds(int32_t day, int32_t seconds) {
    if (seconds <= 0) return;
    int32_t& total = secondsByDay[day];
    // Capping `seconds` before the sum keeps it at 172800 or less for a total in range, well
    // inside int32. 86000 stored plus 1000 ends at 86400.
    total = std::min(MAX_DAY_SECONDS, total + std::min(seconds, MAX_DAY_SECONDS));
    KeepLastDays(day);
}

void Progress::KeepLastDays(int32_t today) {
    // A day after today comes from a clock set back: it is dropped too.
    std::erase_if(secondsByDay, [today](const auto& entry) {
        // With today 100, days 71 to 100 stay and day 70 goes, being 30 days back. The subtraction
        // is done in 64 bits because a negative day could overflow 32.
        return entry.first > today || static_cast<int64_t>(today) - entry.first >= DAYS;
    });
}

bool Progress::AddWord(std::string_view word) {
    if (word.empty() || word.size() > MAX_WORD_BYTES) return false;
    // Comes before the size check, so that a word already kept still gives true when the list is
    // full.
    if (wordsHeard.contains(word)) return true;
    if (wordsHeard.size() >= MAX_WORDS) return false;
    wordsHeard.emplace(word);
    return true;
}

void Progress::ClearProgress() {
    // The settings must be copied before the assignment, which puts every member back to its
    // default; sayItYourself would otherwise come back on. A new setting has to be carried over
    // here too.
    const bool slower = slowerVoice;
    const bool subtitled = subtitles;
    const bool recording = sayItYourself;
    *this = Progress{};
    slowerVoice = slower;
    subtitles = subtitled;
    sayItYourself = recording;
}

std::string Progress::Format(const Progress& p) {
    std::string out(MAGIC);
    out += " 1\n";
    for (int u = 1; u <= UNITS; ++u)
        for (int l = 1; l <= LESSONS; ++l) {
            const LessonProgress& lesson = *p.Lesson(u, l);
            // An untouched lesson needs no line, since Parse starts with both flags false.
            if (!lesson.opened && !lesson.finished) continue;
            out += "lesson " + std::to_string(u) + " " + std::to_string(l) + " " +
                   (lesson.opened ? "1" : "0") + " " + (lesson.finished ? "1" : "0") + "\n";
        }
    for (const auto& [day, seconds] : p.secondsByDay)
        out += "day " + std::to_string(day) + " " + std::to_string(seconds) + "\n";
    out += "stars " + std::to_string(p.stars) + "\n";
    out += "trophies " + std::to_string(p.trophies) + "\n";
    for (const std::string& word : p.wordsHeard)
        out += "word " + EscapeText(word) + "\n";
    out += std::string("setting slower-voice ") + (p.slowerVoice ? "1" : "0") + "\n";
    out += std::string("setting subtitles ") + (p.subtitles ? "1" : "0") + "\n";
    out += std::string("setting say-it-yourself ") + (p.sayItYourself ? "1" : "0") + "\n";
    out += FOOTER;
    out += '\n';
    return out;
}

std::optional<Progress> Progress::Parse(std::string_view text, std::string* problem) {
    auto fail = [&](std::string what) {
        if (problem) *problem = std::move(what);
        return std::nullopt;
    };
    if (text.size() > MAX_FILE_BYTES) return fail("larger than 64 KB");
    const std::size_t firstEnd = text.find('\n');
    const auto header = Words(text.substr(0, firstEnd));
    if (header.size() != 2 || header[0] != MAGIC || !Number(header[1]) || *Number(header[1]) < 1)
        return fail("not a progress file");
    text.remove_prefix(firstEnd == std::string_view::npos ? text.size() : firstEnd + 1);

    Progress p;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Whatever follows the footer is ignored. A missing footer is no error: a text cut short
        // still gives the lines before the cut.
        if (line == FOOTER) break;
        const auto w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "lesson" && w.size() == 5) {
            auto unit = Number(w[1]), lesson = Number(w[2]);
            auto opened = Flag(w[3]), finished = Flag(w[4]);
            if (!unit || !lesson || !opened || !finished || *unit > UNITS || *lesson > LESSONS)
                continue;
            if (LessonProgress* entry =
                    p.Lesson(static_cast<int32_t>(*unit), static_cast<int32_t>(*lesson))) {
                // A finished lesson was opened, whatever the file says.
                entry->finished = *finished;
                entry->opened = *opened || *finished;
            }
        } else if (w[0] == "day" && w.size() == 3) {
            auto day = Number(w[1]), seconds = Number(w[2]);
            if (!day || !seconds || *day < 0 || *day > INT32_MAX || *seconds <= 0) continue;
            // Repeated lines for one day add up to the cap, whereas a repeated lesson, stars or
            // trophies line replaces the earlier one.
            int32_t& total = p.secondsByDay[static_cast<int32_t>(*day)];
            total = std::min<int64_t>(MAX_DAY_SECONDS, total + Clamp(*seconds, MAX_DAY_SECONDS));
        } else if (w[0] == "stars" && w.size() == 2) {
            // -5 becomes 0 and 2000000 becomes 1000000; a word that is no number leaves the count
            // as it was.
            if (auto n = Number(w[1])) p.stars = Clamp(*n, MAX_COUNT);
        } else if (w[0] == "trophies" && w.size() == 2) {
            if (auto n = Number(w[1])) p.trophies = Clamp(*n, MAX_COUNT);
        } else if (w[0] == "word" && w.size() == 2) {
            // A word AddWord turns down is left out and reading goes on.
            if (auto word = UnescapeText(w[1])) p.AddWord(*word);
        } else if (w[0] == "setting" && w.size() == 3) {
            auto on = Flag(w[2]);
            if (!on) continue;
            if (w[1] == "slower-voice") p.slowerVoice = *on;
            if (w[1] == "subtitles") p.subtitles = *on;
            if (w[1] == "say-it-yourself") p.sayItYourself = *on;
        }
    }
    // Days beyond the kept window, counted from the latest day the file holds.
    if (p.secondsByDay.size() > static_cast<std::size_t>(DAYS))
        p.KeepLastDays(p.secondsByDay.rbegin()->first);
    return p;
}

}  // namespace pw
