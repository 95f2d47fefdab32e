// Unit 7, lesson 6: the action song. Four lyric boxes come in when the song starts; three
// times during the song they all stop and leave, then come back one by one, each
// pulsing from its cue until the next. The clip is the content's own, on the audio
// source of this object, which plays it by itself (and loops it, if the content says
// so). It logs its time, in tenths, every frame.
//
// Fields, in order: gAuis (the four boxes, animated elements with a ButtonSizing each),
// audioSource (the one on this object, taken on start).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "shared/song_timeline.h"

namespace pw {

class AnimatedElement;
class AudioSource;

class ActionSongController final : public Typed<ActionSongController, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ActionSongController";
    static constexpr std::size_t BOXES = 4;

    // Its rows: every box stops and leaves, or one box comes in and pulses alone.
    static std::span<const TimelineRow<LyricCue>> Timeline();

    std::vector<AnimatedElement*> gAuis;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void EnableCurrentLyric(int32_t index);
    void DisableBoxSizing();

  private:
    AudioSource* audioSource = nullptr;
};

}  // namespace pw
