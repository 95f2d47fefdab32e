/*
 * Shows the text of certain spoken clips in a band near the bottom of the screen. Each frame asks
 * the clip watch for new starts, has LineFor turn a clip's name into its line, and shows that
 * line; the same frame step then decides whether the line has been up long enough to hide. The
 * band is built when a scene first needs it, and a scene load clears the state that referred to
 * the old one.
 */
#include "grownups/subtitles.h"

#include <algorithm>
#include <memory>

#include "grownups/progress_store.h"
#include "learn_play/learn_and_play_manager.h"
#include "listen_practise/six_words_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace pw {

namespace {

constexpr std::string_view DICTIONARY = "pictionary/";
constexpr std::string_view QUIZ = "learn_and_play/";
constexpr float FONT_SIZE = 56;
constexpr int32_t ON_TOP = 1000;  // the band's canvas sorts over every screen's

std::unique_ptr<GameObject> Band() {
    auto root = std::make_unique<GameObject>(std::string(Subtitles::ROOT));
    root->AddComponent<Canvas>()->sortingOrder = ON_TOP;
    auto* full = root->AddComponent<RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    GameObject* band = root->AddChild(std::make_unique<GameObject>("Band"));
    auto* rect = band->AddComponent<RectTransform>();
    // Both anchors sit at the bottom centre, so the band keeps its size and stands 16 units above
    // the edge.
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 16};
    rect->sizeDelta = {1160, 96};
    auto* shade = band->AddComponent<Image>();
    shade->color = {0.1f, 0.12f, 0.22f, 0.82f};
    // Neither the shade nor the label takes the pointer, so touches reach what lies under the
    // band.
    shade->raycastTarget = false;
    GameObject* text = band->AddChild(std::make_unique<GameObject>("Line"));
    auto* textRect = text->AddComponent<RectTransform>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    textRect->sizeDelta = {-40, 0};
    auto* label = text->AddComponent<Label>();
    label->fontSize = FONT_SIZE;
    label->alignment = Alignment::MiddleCenter;
    label->color = {1, 1, 1, 1};
    label->raycastTarget = false;
    return root;
}

}  // namespace

Subtitles::Subtitles(Runtime& runtime) : _runtime(runtime) {
    _frame = runtime.AddFrameHook(FramePhase::Draw, [this](double) { OnFrame(); });
    // The band went with the last scene.
    _sceneLoaded = runtime.AddSceneLoadedListener([this](const std::string&) {
        _shown = false;
        _speaking = nullptr;
    });
}

std::optional<std::string> Subtitles::LineFor(Runtime& runtime, std::string_view clip) {
    if (clip.starts_with(DICTIONARY)) return std::string(clip.substr(DICTIONARY.size()));
    if (clip.starts_with(QUIZ)) {
        // The clip is named by its sentence without the last character.
        const std::string_view spoken = clip.substr(QUIZ.size());
        // The match gives back the full sentence with its last character: a clip ending in "It is
        // red" shows "It is red." if the quiz holds that. With no match the clip's own name is
        // shown.
        if (const auto* quiz = runtime.FindBehaviour<LearnAndPlayManager>())
            for (const std::string& sentence : quiz->sentences())
                if (!sentence.empty() &&
                    std::string_view(sentence).substr(0, sentence.size() - 1) == spoken)
                    return sentence;
        return std::string(spoken);
    }
    if (const auto* six = runtime.FindBehaviour<SixWordsController>(); six && six->sixWords()) {
        const SixWords& set = *six->sixWords();
        // Clips and strings are paired by index; the double bound keeps to the shorter list, and
        // null clips are passed over.
        for (std::size_t i = 0; i < set.questionClips.size() && i < set.questionStrings.size(); ++i)
            if (set.questionClips[i] && set.questionClips[i]->name == clip)
                return set.questionStrings[i];
    }
    // No line means no subtitle, and OnFrame then leaves a line already showing as it is.
    return std::nullopt;
}

void Subtitles::OnFrame() {
    const AudioSystem* audio = _runtime.services().audio;
    if (!audio) return;
    const ProgressStore* store = ProgressStore::Current();
    const bool on = store && store->progress().subtitles;
    // Polled with the setting off too, but a start reported then gets no line. When several clips
    // with lines are reported at once, the last one stays.
    _clips.Poll(*audio, [&](const AudioSource& source, const AudioClip& clip) {
        if (!on) return;
        if (auto line = LineFor(_runtime, clip.name)) {
            _speaking = &source;
            _clip = &clip;
            _shownAt = _runtime.time().time;
            Show(*line);
        }
    });
    if (!_shown) return;
    const auto& sources = audio->sources();
    // _speaking is not owned and its source may be gone, so it must be found among the live
    // sources before it is used. The clip is compared as well, because a source that has moved on
    // to another clip no longer speaks this line.
    const bool speaking = _speaking &&
                          std::find(sources.begin(), sources.end(), _speaking) != sources.end() &&
                          _speaking->isPlaying() && _speaking->clip().get() == _clip;
    // Turning the setting off hides the line at once. Otherwise a 1 s clip shown at 10 s stays
    // until 12 s, and a 3 s clip until it ends at 13 s.
    if (!on || (!speaking && _runtime.time().time - _shownAt >= MIN_SECONDS)) Hide();
}

void Subtitles::Show(const std::string& line) {
    // Looked up by path at each use rather than held, since the band goes with its scene.
    GameObject* root = _runtime.FindObject("/" + std::string(ROOT));
    if (!root) root = _runtime.AddRoot(Band());
    root->SetActive(true);
    if (GameObject* text = root->Find("Band/Line"))
        if (auto* label = text->GetComponent<Label>()) label->text = line;
    _shown = true;
}

void Subtitles::Hide() {
    // The band is switched off, not removed, and may already be gone; the state below is cleared
    // either way.
    if (GameObject* root = _runtime.FindObject("/" + std::string(ROOT))) root->SetActive(false);
    _shown = false;
    _speaking = nullptr;
}

}  // namespace pw
