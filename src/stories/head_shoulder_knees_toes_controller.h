// Unit 4, lesson 6: the body song. Four lyric lines, sung six times over a looping clip;
// each line pulses from its cue until the next line's cue (lyric_song.h).
#pragma once

#include "stories/lyric_song.h"

namespace pw {

class HeadShoulderKneesToesController final : public LyricSong {
  public:
    static constexpr std::string_view TYPE = "HeadShoulderKneesToesController";

    HeadShoulderKneesToesController();

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<HeadShoulderKneesToesController>(*this);
    }
};

}  // namespace pw
