/*
 * Turns what happens in the app into entries in the ProgressStore. A scene load starts a visit: it
 * saves the time so far, clears the visit's state and works out which kind of lesson, if any, is
 * on. Each frame then adds time, collects the clips that started, and tests whether the lesson is
 * finished and whether stars or trophies rose. Writes go through ProgressStore::Change, which
 * saves when its lambda returns true, so the checks made each frame hold back until there is
 * something new.
 */
#include "grownups/progress_recorder.h"

#include <cmath>
#include <memory>
#include <vector>

#include "grownups/progress_store.h"
#include "learn_play/learn_and_play_manager.h"
#include "listen_practise/controller.h"
#include "listen_practise/listen_and_practise_menu.h"
#include "listen_practise/six_words_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/per_runtime.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "shared/audio_manager.h"
#include "shared/global_const.h"
#include "shared/scenes.h"
#include "stories/story_player.h"

namespace pw {

namespace {

constexpr double SAVE_EVERY = 60;  // seconds of time between saves
// A song counts as heard to its end once its position comes this close to the end; a
// frame or a device block is far shorter.
constexpr double END_MARGIN = 0.25;
constexpr double SONG_MIN_LENGTH = 5;  // shorter clips are effects and words, never songs
constexpr std::string_view DICTIONARY = "pictionary/";

// A clip without a sample rate gets length 0, which is under SONG_MIN_LENGTH, so it cannot finish
// a song lesson.
double Length(const AudioClip& clip) {
    return clip.sampleRate > 0 ? static_cast<double>(clip.frames()) / clip.sampleRate : 0;
}

}  // namespace

ProgressRecorder::ProgressRecorder(Runtime& runtime, ProgressStore* store)
    : _runtime(runtime), _store(store) {
    _sceneLoaded =
        runtime.AddSceneLoadedListener([this](const std::string& scene) { OnSceneLoaded(scene); });
    // After drawing: every source has advanced and every behaviour has run this frame.
    _frame = runtime.AddFrameHook(FramePhase::Draw, [this](double dt) { OnFrame(dt); });
}

ProgressRecorder::~ProgressRecorder() = default;

// Asked for at each use, since Current() follows the running runtime and can be nullptr; callers
// test the result.
ProgressStore* ProgressRecorder::store() {
    return _store ? _store : ProgressStore::Current();
}

void ProgressRecorder::OnSceneLoaded(const std::string& scene) {
    // Stands before the early returns, so that the time is saved on entering a scene that is no
    // lesson too.
    SaveTime();
    // Reset before the early returns, so that a scene that is no lesson leaves Kind::None and
    // CheckFinished does nothing there. _trophies is not reset: it follows a stored count, which
    // outlasts the scene.
    _kind = Kind::None;
    _heard.clear();
    _stars = 0;
    const PrefsStore* prefs = _runtime.services().prefs;
    if (!prefs) return;
    const int32_t unit = prefs->GetInt(GlobalConst::UNIT_NUMBER);
    const int32_t lesson = prefs->GetInt(GlobalConst::LESSON_NUMBER);
    // The stored unit and lesson may belong to an earlier choice; the visit counts only when the
    // menu would route them to this very scene.
    if (ListenAndPractiseMenu::RouteFor(unit, lesson) != scene) return;
    _unit = unit;
    _lesson = lesson;
    if (scene == Scenes::LISTEN_PRACTISE_STORIES)
        _kind = Kind::Story;
    else if (scene == Scenes::SONGS || scene == Scenes::ABC_SONG)
        _kind = Kind::Song;
    else
        _kind = Kind::Words;
    if (ProgressStore* s = store())
        s->Change([&](Progress& p) {
            LessonProgress* entry = p.Lesson(unit, lesson);
            // Returning false for a lesson already opened spares a file write on each later visit.
            if (!entry || entry->opened) return false;
            entry->opened = true;
            return true;
        });
}

void ProgressRecorder::OnFrame(double dt) {
    // NaN fails `dt > 0` and infinity fails isfinite; either would spoil both running sums for
    // good.
    if (!_runtime.paused() && dt > 0 && std::isfinite(dt)) {
        _unsaved += dt;
        _sinceSave += dt;
        if (_sinceSave >= SAVE_EVERY) SaveTime();
    }
    // Polled before CheckFinished, so that the last missing word counts in the same frame its clip
    // is reported.
    if (const AudioSystem* audio = _runtime.services().audio)
        _clips.Poll(*audio, [this](const AudioSource&, const AudioClip& clip) {
            OnClipStarted(clip.name);
        });
    CheckFinished();
    CheckStars();
}

void ProgressRecorder::SaveTime() {
    _sinceSave = 0;
    const auto whole = static_cast<int32_t>(std::floor(_unsaved));
    if (whole <= 0) return;
    // The fraction is carried over: 60.4 unsaved seconds save 60 and leave 0.4 for the next time.
    _unsaved -= whole;
    if (ProgressStore* s = store()) {
        // All the seconds go to the day of the save, even those that passed before midnight.
        const int32_t today = s->Today();
        s->Change([&](Progress& p) {
            p.AddSeconds(today, whole);
            return true;
        });
    }
}

void ProgressRecorder::OnClipStarted(std::string_view clip) {
    if (_kind == Kind::Words) _heard.emplace(clip);
    if (clip.starts_with(DICTIONARY)) {
        std::string word(clip.substr(DICTIONARY.size()));
        if (ProgressStore* s = store())
            s->Change([&](Progress& p) {
                // AddWord also returns true for a word it already has, so without this test each
                // replay of a dictionary clip would rewrite the file.
                if (p.wordsHeard.contains(word)) return false;
                return p.AddWord(word);
            });
    }
}

void ProgressRecorder::CheckFinished() {
    if (_kind == Kind::None) return;
    ProgressStore* s = store();
    if (!s) return;
    const LessonProgress* entry = s->progress().Lesson(_unit, _lesson);
    // Ends the check once the lesson is finished, so that the Change below does not save again on
    // every frame.
    if (!entry || entry->finished) return;
    bool finished = false;
    if (_kind == Kind::Story) {
        if (const auto* story = _runtime.FindBehaviour<StoryPlayer>())
            finished = story->stepCount() > 0 && story->step() == story->stepCount();
    } else if (_kind == Kind::Song) {
        const AudioManager* service = AudioManager::Instance;
        const AudioSource* music = service ? service->audioSourceMusic : nullptr;
        if (const AudioSystem* audio = _runtime.services().audio)
            for (const AudioSource* source : audio->sources()) {
                const ClipRef& clip = source->clip();
                // The music source plays behind the screen and must not finish the lesson by
                // reaching its own end.
                if (source == music || !clip || !source->isPlaying()) continue;
                const double length = Length(*clip);
                // A 60 s song counts from 59.75 s on, while its source is still playing.
                if (length >= SONG_MIN_LENGTH && source->time() >= length - END_MARGIN)
                    finished = true;
            }
    } else {
        std::vector<ClipRef> words;
        if (const auto* week = _runtime.FindBehaviour<Controller>(); week && week->weeklyWords())
            words = week->weeklyWords()->audioClips;
        if (const auto* six = _runtime.FindBehaviour<SixWordsController>(); six && six->sixWords())
            words = six->sixWords()->questionClips;
        // Without this, a screen with no words to show yet would be finished at once, as the loop
        // finds none missing. A null clip in the list keeps the lesson unfinished.
        finished = !words.empty();
        for (const ClipRef& clip : words)
            if (!clip || !_heard.contains(clip->name)) finished = false;
    }
    if (!finished) return;
    s->Change([&](Progress& p) {
        LessonProgress* lesson = p.Lesson(_unit, _lesson);
        if (!lesson) return false;
        lesson->opened = lesson->finished = true;
        return true;
    });
}

void ProgressRecorder::CheckStars() {
    ProgressStore* s = store();
    if (!s) return;
    int32_t newStars = 0;
    if (const auto* quiz = _runtime.FindBehaviour<LearnAndPlayManager>()) {
        // Going from 2 to 5 adds 3. A drop from 5 to 0 adds nothing but lowers the mark, so stars
        // won after it count again.
        if (quiz->starCount() > _stars) newStars = quiz->starCount() - _stars;
        _stars = quiz->starCount();
    }
    int32_t newTrophies = 0;
    if (const PrefsStore* prefs = _runtime.services().prefs) {
        const int32_t stored = prefs->GetInt(GlobalConst::TROPHY_COUNT);
        // The first look just sets the mark: with 7 stored, -1 becomes 7 and nothing is added; 8
        // later adds one.
        if (_trophies >= 0 && stored > _trophies) newTrophies = stored - _trophies;
        _trophies = stored;
    }
    if (newStars == 0 && newTrophies == 0) return;
    s->Change([&](Progress& p) {
        p.stars = std::min(Progress::MAX_COUNT, p.stars + newStars);
        p.trophies = std::min(Progress::MAX_COUNT, p.trophies + newTrophies);
        return true;
    });
}

}  // namespace pw
