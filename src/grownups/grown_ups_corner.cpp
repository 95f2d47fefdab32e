/*
 * Shows the child's progress as a grid, a bar chart and lines of text, and changes two settings.
 * Start builds the cells and bars once from their samples, sets the toggles, then calls Refresh,
 * which fills everything from the current ProgressStore. Refresh finds cells and bars by index, so
 * it depends on the order in which Build appended them. With no store it shows an empty Progress,
 * and the settings do nothing.
 */
#include "grownups/grown_ups_corner.h"

#include <algorithm>
#include <cmath>

#include "grownups/progress_store.h"
#include "listen_practise/listen_and_practise_menu.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "shared/scenes.h"
#include "startup/animated_ui.h"

namespace pw {

namespace {

constexpr std::string_view TICK = "\u2713";
// Marks an opened lesson in the grid and also leads each line of the next steps.
constexpr std::string_view DOT = "\u2022";
constexpr Color FINISHED{0.55f, 0.85f, 0.45f, 1};
constexpr Color OPENED{1.0f, 0.88f, 0.45f, 1};
constexpr Color UNTOUCHED{0.92f, 0.92f, 0.92f, 1};
constexpr float CELL_GAP = 8;
constexpr float BAR_GAP = 4;

// The kind is read from the scene the menu routes the lesson to, so it follows the routing; a
// scene not listed here is just "a lesson".
std::string_view KindOf(int32_t unit, int32_t lesson) {
    const std::string_view scene = ListenAndPractiseMenu::RouteFor(unit, lesson);
    if (scene == Scenes::LISTEN_PRACTISE_STORIES) return "a story";
    if (scene == Scenes::SONGS) return "an action song";
    if (scene == Scenes::ABC_SONG) return "the alphabet song";
    if (scene == Scenes::LETTERS_OF_THE_WEEK) return "letters of the week";
    if (scene == Scenes::TEACHER_STUDENTS) return "six words";
    return "a lesson";
}

std::string LessonName(int32_t unit, int32_t lesson) {
    return "unit " + std::to_string(unit) + ", lesson " + std::to_string(lesson) + " (" +
           std::string(KindOf(unit, lesson)) + ")";
}

// Without `many` the plural is `one` plus "s": 0 and "star" give "0 stars", while 1 with "trophy",
// "trophies" gives "1 trophy".
std::string Count(int64_t n, std::string_view one, std::string_view many = {}) {
    std::string word(n == 1 ? one : many.empty() ? std::string(one) + "s" : std::string(many));
    return std::to_string(n) + " " + word;
}

// Takes a null object and returns null when the child or its Label is absent, so callers test only
// the result.
Label* LabelBelow(GameObject* object) {
    GameObject* child = object ? object->Find("Label") : nullptr;
    return child ? child->GetComponent<Label>() : nullptr;
}

}  // namespace

void GrownUpsCorner::Describe(Describer& d) {
    d.Field("grid", grid);
    d.Field("cell", cell);
    d.Field("chart", chart);
    d.Field("bar", bar);
    d.Field("chartCaption", chartCaption);
    d.Field("summary", summary);
    d.Field("nextSteps", nextSteps);
    d.Field("toggleSlowerVoice", toggleSlowerVoice);
    d.Field("toggleSubtitles", toggleSubtitles);
    d.Field("panelConfirm", panelConfirm);
    d.State("_ticks", _ticks);
    d.Op("OnClickBack", this, &GrownUpsCorner::OnClickBack);
    d.Op("OnClickReset", this, &GrownUpsCorner::OnClickReset);
    d.Op("OnClickCancelReset", this, &GrownUpsCorner::OnClickCancelReset);
    d.Op("OnClickConfirmReset", this, &GrownUpsCorner::OnClickConfirmReset);
    d.Op("SetSlowerVoice", this, &GrownUpsCorner::SetSlowerVoice);
    d.Op("SetSubtitles", this, &GrownUpsCorner::SetSubtitles);
}

// The texts, toggles and confirm panel are not reported here: the code that uses them skips a null
// one.
void GrownUpsCorner::CheckContent(std::vector<std::string>& problems) const {
    if (!grid || !cell) problems.push_back("grid, cell: the lesson grid needs both");
    if (cell && !LabelBelow(cell)) problems.push_back("cell: no child \"Label\" with a Label");
    if (!chart || !bar) problems.push_back("chart, bar: the chart needs both");
}

// Fills the list by priority: up to two opened but unfinished lessons, one unopened lesson, then
// the hints about stars and words while there is room. With nothing done yet it gives "Start unit
// 1, lesson 1", the stars hint and the dictionary hint with 0 words.
std::vector<std::string> GrownUpsCorner::NextSteps(const Progress& p) {
    std::vector<std::string> steps;
    int unfinished = 0;
    for (int32_t u = 1; u <= Progress::UNITS; ++u)
        for (int32_t l = 1; l <= Progress::LESSONS; ++l) {
            const LessonProgress& lesson = *p.Lesson(u, l);
            // Stopping at two leaves the third line for something new.
            if (lesson.opened && !lesson.finished && unfinished < 2) {
                steps.push_back("Finish " + LessonName(u, l) + ".");
                ++unfinished;
            }
        }
    // Only the first unopened lesson in unit order is suggested; `found` ends the inner loop and
    // the break below ends the outer one.
    for (int32_t u = 1; u <= Progress::UNITS && steps.size() < 3; ++u) {
        bool found = false;
        for (int32_t l = 1; l <= Progress::LESSONS && !found; ++l)
            if (!p.Lesson(u, l)->opened) {
                steps.push_back("Start " + LessonName(u, l) + ".");
                found = true;
            }
        if (found) break;
    }
    if (steps.size() < 3 && p.stars == 0)
        steps.push_back("Play Learn & Play: every right answer wins a star.");
    if (steps.size() < 3 && p.wordsHeard.size() < 20)
        steps.push_back("Listen to words in the picture dictionary (" +
                        std::to_string(p.wordsHeard.size()) + " heard so far).");
    // The list is empty only when every lesson is opened and finished, a star is won and at least
    // 20 words are heard, so the sentence holds.
    if (steps.empty())
        steps.push_back("Every lesson is finished. Well done! Sing the songs again.");
    if (steps.size() > 3) steps.resize(3);
    return steps;
}

void GrownUpsCorner::Start() {
    // Build has to come before Refresh, which fills the cells and bars it makes.
    Build();
    if (ProgressStore* store = ProgressStore::Current()) {
        // Set without notifying, so that showing the stored setting is not taken for a change of
        // it.
        if (toggleSlowerVoice)
            toggleSlowerVoice->SetIsOnWithoutNotify(store->progress().slowerVoice);
        if (toggleSubtitles) toggleSubtitles->SetIsOnWithoutNotify(store->progress().subtitles);
    }
    Refresh();
}

void GrownUpsCorner::Build() {
    if (grid && cell) {
        // The sample is hidden before it is copied, and each copy is then made active by itself.
        cell->SetActive(false);
        const auto* rect = cell->GetComponent<RectTransform>();
        const Vector2 size = rect ? rect->sizeDelta : Vector2{60, 40};
        const Vector2 origin = rect ? rect->anchoredPosition : Vector2{};
        for (int u = 0; u < Progress::UNITS; ++u)
            for (int l = 0; l < Progress::LESSONS; ++l) {
                GameObject* copy = Instantiate(*cell, grid);
                copy->SetName("Cell" + std::to_string(u + 1) + std::to_string(l + 1));
                copy->SetActive(true);
                // Units go down and lessons go right. With a 60 by 40 cell, unit 3, lesson 2 (u =
                // 2, l = 1) sits 68 right of the sample's place and 96 below it.
                if (auto* r = copy->GetComponent<RectTransform>())
                    r->anchoredPosition = {origin.x + l * (size.x + CELL_GAP),
                                           origin.y - u * (size.y + CELL_GAP)};
                // Appended unit by unit, lesson by lesson; Refresh computes its index from this
                // order.
                _cells.push_back(copy);
            }
    }
    if (chart && bar) {
        bar->SetActive(false);
        const auto* rect = bar->GetComponent<RectTransform>();
        const Vector2 size = rect ? rect->sizeDelta : Vector2{12, 100};
        const Vector2 origin = rect ? rect->anchoredPosition : Vector2{};
        // Bars differ only in x here; their heights are set by Refresh.
        for (int day = 0; day < Progress::DAYS; ++day) {
            GameObject* copy = Instantiate(*bar, chart);
            copy->SetName("Bar" + std::to_string(day + 1));
            copy->SetActive(true);
            if (auto* r = copy->GetComponent<RectTransform>())
                r->anchoredPosition = {origin.x + day * (size.x + BAR_GAP), origin.y};
            _bars.push_back(copy);
        }
    }
}

void GrownUpsCorner::Refresh() {
    ProgressStore* store = ProgressStore::Current();
    // Declared at this level because `p` may refer to it until the end of the method.
    const Progress empty;
    const Progress& p = store ? store->progress() : empty;

    _ticks.clear();
    for (int32_t u = 1; u <= Progress::UNITS; ++u) {
        std::string row;
        for (int32_t l = 1; l <= Progress::LESSONS; ++l) {
            const LessonProgress& lesson = *p.Lesson(u, l);
            // Finished wins over opened, here and in the colour below.
            const std::string_view mark = lesson.finished ? TICK : lesson.opened ? DOT : "-";
            if (l > 1) row += ' ';
            row += mark;
            const std::size_t i = static_cast<std::size_t>((u - 1) * Progress::LESSONS + (l - 1));
            // Without `grid` or `cell` there are no cells, yet the row is still gathered for
            // _ticks; so this test comes after the mark is added. With six lessons to a unit, unit
            // 2, lesson 3 is index 8.
            if (i >= _cells.size()) continue;
            if (auto* image = _cells[i]->GetComponent<Image>())
                image->color = lesson.finished ? FINISHED : lesson.opened ? OPENED : UNTOUCHED;
            // An untouched lesson has a blank label, though its mark in _ticks is "-".
            if (Label* label = LabelBelow(_cells[i]))
                label->text = lesson.finished || lesson.opened ? std::string(mark) : "";
        }
        _ticks.push_back(row);
    }

    const int32_t today = store ? store->Today() : 0;
    int32_t most = 0;
    int64_t total = 0;
    // Takes in every day in the map: the longest one sets the scale of the bars, and both figures
    // go into the caption.
    for (const auto& [day, seconds] : p.secondsByDay) {
        most = std::max(most, seconds);
        total += seconds;
    }
    // The full height is taken from the sample, which Refresh leaves alone, and not from the
    // copies, whose heights it overwrites. It is 100 when there is no bar or no RectTransform.
    const float full =
        bar ? (bar->GetComponent<RectTransform>() ? bar->GetComponent<RectTransform>()->sizeDelta.y
                                                  : 100)
            : 100;
    for (std::size_t i = 0; i < _bars.size(); ++i) {
        // The last bar is today: of 30 bars, index 29 is today and index 0 is 29 days ago.
        const int32_t day = today - static_cast<int32_t>(_bars.size() - 1 - i);
        auto it = p.secondsByDay.find(day);
        const int32_t seconds = it == p.secondsByDay.end() ? 0 : it->second;
        // Scaled to the longest day: with a full height of 100 and a longest day of 1200 seconds,
        // 300 seconds give 25. The floor of 3 keeps short and empty days visible, and testing
        // `most` first avoids dividing by zero.
        if (auto* r = _bars[i]->GetComponent<RectTransform>())
            r->sizeDelta.y = most > 0 && seconds > 0 ? std::max(3.0f, full * seconds / most) : 3.0f;
    }
    // Adding 30 rounds to the nearest minute: 89 seconds give 1, 90 give 2.
    const int64_t minutes = (total + 30) / 60;
    if (chartCaption)
        chartCaption->text =
            "Minutes a day: " + Count(minutes, "minute") + " in all" +
            (most > 0 ? ", at most " + std::to_string((most + 30) / 60) + " in a day." : ".");

    int finished = 0;
    for (const auto& unit : p.lessons)
        for (const LessonProgress& lesson : unit)
            finished += lesson.finished ? 1 : 0;
    // The 48 is Progress::UNITS times Progress::LESSONS written out, so it has to change along
    // with them.
    if (summary)
        summary->text = std::to_string(finished) +
                        " of 48 lessons finished.\nLearn & Play: " + Count(p.stars, "star") + ", " +
                        Count(p.trophies, "trophy", "trophies") + ".\nPicture dictionary: " +
                        Count(static_cast<int64_t>(p.wordsHeard.size()), "word") + " heard.";
    if (nextSteps) {
        std::string text;
        // The line break goes before each step but the first, so the text does not end with an
        // empty line.
        for (const std::string& step : NextSteps(p)) {
            if (!text.empty()) text += '\n';
            text += DOT;
            text += ' ';
            text += step;
        }
        nextSteps->text = text;
    }
}

void GrownUpsCorner::OnClickBack() {
    SceneManager::LoadScene(Scenes::LOADING);
}

// Only opens the question; nothing is erased until OnClickConfirmReset.
void GrownUpsCorner::OnClickReset() {
    if (auto* popup = panelConfirm ? panelConfirm->GetComponent<AnimatedUI>() : nullptr)
        popup->Show({});
}

void GrownUpsCorner::OnClickCancelReset() {
    if (auto* popup = panelConfirm ? panelConfirm->GetComponent<AnimatedUI>() : nullptr)
        popup->Hide({});
}

// Refresh follows the reset so that the grid, chart and texts show the cleared progress; then the
// popup is hidden just as by a cancel.
void GrownUpsCorner::OnClickConfirmReset() {
    if (ProgressStore* store = ProgressStore::Current()) store->Reset();
    Refresh();
    OnClickCancelReset();
}

void GrownUpsCorner::SetSlowerVoice(bool on) {
    // The function given to Change returns whether it altered anything, so setting the value
    // already stored reports no change.
    if (ProgressStore* store = ProgressStore::Current())
        store->Change([on](Progress& p) {
            if (p.slowerVoice == on) return false;
            p.slowerVoice = on;
            return true;
        });
}

void GrownUpsCorner::SetSubtitles(bool on) {
    if (ProgressStore* store = ProgressStore::Current())
        store->Change([on](Progress& p) {
            if (p.subtitles == on) return false;
            p.subtitles = on;
            return true;
        });
}

}  // namespace pw
