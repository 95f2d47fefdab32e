// One row of the picture dictionary's word list: touched, it speaks its word through
// the audio service and highlights its letter tiles (scale 1, opaque green) for as long
// as the clip lasts, then puts them back (scale 0.9, opaque white). The row's name is
// its word; the clip is "pictionary/" + ClipName(name), loaded once on start.
//
// Only one word speaks at a time on the whole screen: PictionaryManager::Instance's
// isPlaying is the guard, set here on a touch and cleared when the highlight ends.
// Children named exactly "EntryImage" (the picture) or "EntryText" are never touched.
//
// A row without a clip still highlights, for MISSING_CLIP_SECONDS, so that the guard
// is always released. A row destroyed while it speaks releases the guard as it goes:
// otherwise the screen would ignore every touch from then on.
//
// Fields, in order: _button, _audioClip.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace pw {

class Button;

class PictionaryItem final : public Typed<PictionaryItem, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "PictionaryItem";
    static constexpr std::string_view CLIP_FOLDER = "pictionary/";
    static constexpr double MISSING_CLIP_SECONDS = 1.0;
    static constexpr float RESTING_SCALE = 0.9f;

    PictionaryItem() = default;
    // A copy finds its own button and loads its own clip on start.
    PictionaryItem(const PictionaryItem& other) : Typed(other) {}

    void Describe(Describer& d) override;

    void Start() override;
    void OnDestroy() override;

    void OnClickItem();

    // The row's name with every letter lower-cased and then the first character
    // upper-cased: "apple", "Apple" and "APPLE" all give "Apple". Only ASCII letters
    // change case.
    static std::string ClipName(std::string_view rowName);

    const ClipRef& audioClip() const { return _audioClip; }
    bool isHighlighted() const { return _highlighted; }

  private:
    Routine Enlarge();
    enum class Look { Highlighted, Resting };
    void SetTiles(Look look);

    Button* _button = nullptr;
    ClipRef _audioClip;
    bool _highlighted = false;
};

}  // namespace pw
