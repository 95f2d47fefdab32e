// Unit 6, lesson 6: the fruit song. Seven lyric lines over a looping clip: the first four
// in every pass, the last three from the second pass on; each line pulses from its cue
// until the next (lyric_song.h). It logs its time, in tenths, every frame.
#pragma once

#include "stories/lyric_song.h"

namespace pw {

class GiveMeSomeBananasController final : public Typed<GiveMeSomeBananasController, LyricSong> {
  public:
    static constexpr std::string_view TYPE = "GiveMeSomeBananasController";

    GiveMeSomeBananasController();
};

}  // namespace pw
