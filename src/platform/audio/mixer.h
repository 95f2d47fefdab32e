// The portable mixer: renders a block of output frames from a set of voices.
//
// Output is interleaved float, `channels` channels at `rate` frames per second. A mono
// clip goes to every channel; a stereo clip to the first two (averaged for mono
// output). Each voice is scaled by its gain and advanced by exactly the frames it
// rendered; a voice at gain 0 (muted) is not rendered but advances all the same, so
// unmuting lets it be heard from wherever it has got to. The sum is clamped to -1..1.
// Clips at another rate than the output are stepped with linear interpolation; loaded
// clips are already at the mixer's rate and take the plain copying path. A voice at the
// slower pace is time-stretched (time_stretch.h) when its clip is at the output rate.
#pragma once

#include <span>

#include "platform/audio/voice.h"

namespace pw {

// What the mixer needs of one source for one block.
struct MixInput {
    Voice* voice = nullptr;
    float gain = 1;  // 0 to 1
    Looping looping = Looping::Off;
};

class Mixer {
  public:
    // Clears `out` (frames × channels samples) and renders every playing input into it.
    static void Render(std::span<const MixInput> inputs, float* out, int frames, int channels,
                       int rate);

  private:
    static void RenderVoice(const MixInput& input, float* out, int frames, int channels, int rate);
    static void RenderStepped(const MixInput& input, float* out, int frames, int channels,
                              int rate);
    static void RenderSlower(const MixInput& input, float* out, int frames, int channels, int rate);
};

}  // namespace pw
