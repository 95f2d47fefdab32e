// Unit 4, lesson 6: the body song. Four lyric lines, sung six times over a looping clip;
// each line pulses from its cue until the next line's cue (lyric_song.h).
#pragma once

#include "stories/lyric_song.h"

namespace pw {

class HeadShoulderKneesToesController final
    : public Typed<HeadShoulderKneesToesController, LyricSong> {
  public:
    static constexpr std::string_view TYPE = "HeadShoulderKneesToesController";

    HeadShoulderKneesToesController();
};

}  // namespace pw
