/*
 * Once a frame, in the Draw phase, turns what a screen's voice source plays into the record
 * button's model line. OnFrame finds the scene in a fixed table, makes, shows or hides the
 * button's root, and compares the voice with what it saw a frame earlier. A new start hands
 * SayItYourself either the clip or nothing. The remembered values are reset on each scene load,
 * and the watch itself is held in a slot of the runtime.
 */
#include "say_it/say_it_watch.h"

#include <memory>

#include "grownups/progress_store.h"
#include "listen_practise/dialogue_manager.h"
#include "listen_practise/six_words_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/microphone.h"
#include "platform/backend.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "say_it/say_it_yourself.h"
#include "stories/story_player.h"

namespace pw {

namespace {

// Spoken lines in the pack last at most a few seconds; songs and ambiences far longer.
constexpr double LONGEST_LINE = 10;

AudioSource* StoryVoice(Runtime& rt) {
    auto* story = rt.FindBehaviour<StoryPlayer>();
    return story ? story->voice() : nullptr;
}
bool SpokenLine(Runtime&, const AudioClip& clip) {
    return clip.length() < LONGEST_LINE;
}

AudioSource* DialogueVoice(Runtime& rt) {
    auto* dialogue = rt.FindBehaviour<DialogueManager>();
    return dialogue ? dialogue->GetComponent<AudioSource>() : nullptr;
}

AudioSource* SixWordsVoice(Runtime& rt) {
    auto* six = rt.FindBehaviour<SixWordsController>();
    return six ? six->GetComponent<AudioSource>() : nullptr;
}
// Compares names, not pointers, so the same answer reached through another clip object still
// matches. Empty entries are skipped.
bool SixWordsAnswer(Runtime& rt, const AudioClip& clip) {
    auto* six = rt.FindBehaviour<SixWordsController>();
    if (!six || !six->sixWords()) return false;
    for (const ClipRef& answer : six->sixWords()->answerClips)
        if (answer && answer->name == clip.name) return true;
    return false;
}

// Left of each screen's own buttons and pictures, where nothing else takes a press.
constexpr SayItScreen SCREENS[] = {
    {"ListenAndSayStory", {-210, 75}, StoryVoice, SpokenLine},
    {"Dialogue", {-60, 160}, DialogueVoice, SpokenLine},
    {"TeacherStudents", {-310, 75}, SixWordsVoice, SixWordsAnswer},
};

}  // namespace

std::span<const SayItScreen> SayItWatch::Screens() {
    return SCREENS;
}

SayItWatch::SayItWatch(Runtime& runtime) : _runtime(runtime) {
    _frame = runtime.AddFrameHook(FramePhase::Draw, [this](double) { OnFrame(); });
    // The old pointers are only compared, but a new object could reuse an old address and pass for
    // it. With _playing false, the first clip heard counts as a start whatever _time holds, and -1
    // means no step seen yet.
    _sceneLoaded = runtime.AddSceneLoadedListener([this](const std::string&) {
        _voice = nullptr;
        _clip = nullptr;
        _playing = false;
        _step = _previousStep = -1;
    });
}

bool SayItWatch::Offered(Runtime& runtime) {
    // Without a store the setting counts as on, as it does in SayItSetting::Start.
    if (const ProgressStore* store = ProgressStore::Current();
        store && !store->progress().sayItYourself)
        return false;
    if (SayItYourself::RefusedInRun(runtime)) return false;
    Backend* backend = runtime.services().backend;
    Microphone* mic = backend ? backend->microphone() : nullptr;
    return mic && mic->state() != MicrophoneState::Refused;
}

void SayItWatch::OnFrame() {
    const SayItScreen* screen = nullptr;
    for (const SayItScreen& s : SCREENS)
        if (s.scene == _runtime.sceneName()) screen = &s;
    if (!screen) return;
    GameObject* root = _runtime.FindObject("/" + std::string(SayItYourself::ROOT));
    if (!Offered(_runtime)) {
        if (root && root->activeSelf()) root->SetActive(false);
        return;
    }
    AudioSource* voice = screen->voice(_runtime);
    if (!voice) return;
    if (!root) root = _runtime.AddRoot(SayItYourself::Make(screen->place));
    if (!root->activeSelf()) root->SetActive(true);
    auto* say = root->GetComponent<SayItYourself>();
    if (!say) return;

    const ClipRef& clip = voice->clip();
    const bool playing = voice->isPlaying();
    const double time = voice->time();
    // A clip restarted between two frames is never seen stopped, so time running backwards gives
    // it away: 2.4 s in the last frame and 0.1 s now is a new start.
    const bool started =
        playing && clip && (voice != _voice || !_playing || clip.get() != _clip || time < _time);
    _voice = voice;
    _clip = clip.get();
    _time = time;
    _playing = playing;
    if (started) {
        // An empty model hides the button. The clip already in use leaves a round in progress
        // alone, see SetModel.
        say->SetModel(screen->isLine(_runtime, *clip) ? clip : ClipRef{}, voice);
    } else if (auto* story = _runtime.FindBehaviour<StoryPlayer>()) {
        // A step that brought no line of its own has nothing to say after.
        if ((_step >= 0 && story->step() != _step) ||
            (_previousStep >= 0 && story->previousStep() != _previousStep))
            say->SetModel(nullptr, voice);
    }
    if (auto* story = _runtime.FindBehaviour<StoryPlayer>()) {
        _step = story->step();
        _previousStep = story->previousStep();
    }
}

void AttachSayItYourself(Runtime& runtime) {
    // The address of key names the slot; its value is not used.
    static const int key = 0;
    runtime.Slot<std::shared_ptr<SayItWatch>>(&key, nullptr) =
        std::make_shared<SayItWatch>(runtime);
}

}  // namespace pw
