// The play head of one clip: which clip, whether it runs, and how far it has got.
//
// The position is a whole number of clip frames plus a remainder in 1/outputRate steps,
// so advancing by frame time or by mixed blocks never drifts, whatever the clip's rate:
// 60 frames of 1/60 s at 48 kHz put a 48 kHz clip at exactly frame 48000, 1 s. Every
// change of position, by the mixer or by the frame clock, goes through Advance().
//
// At the slower pace (a setting for voices) the clip moves on by 4/5 of a frame per
// output frame, counted from where that pace began so that no rounding accumulates,
// and the mixer stretches its sound to match (time_stretch.h): the position, and
// everything timed by it, follows the slower voice.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/time_stretch.h"

namespace pw {

enum class Looping { Off, On };
enum class Pace { Normal, Slower };
enum class Ducking { Ducked, Kept };

class Voice {
  public:
    const ClipRef& clip() const { return _clip; }
    // A new clip ends whatever was playing, also when it is the same clip.
    void SetClip(ClipRef clip);

    // From the start; a voice without a clip, or with an empty one, does not start.
    void Play();
    // Stops and rewinds to the start.
    void Stop();
    bool playing() const { return _playing; }

    int64_t frame() const { return _frame; }
    // Seconds: frames played / the clip's rate.
    double time() const;
    // Moves to `seconds`, clamped to the clip (0 to its length); NaN counts as 0.
    void SetTime(double seconds);

    // Moves on by `outFrames` frames of output at `outRate`. Reaching the end stops and
    // rewinds, or wraps to the start when looping.
    void Advance(int64_t outFrames, int outRate, Looping looping);

    Pace pace() const { return _pace; }
    // From the current position on.
    void SetPace(Pace pace);

  private:
    friend class Mixer;
    void SyncRate(int outRate);
    void RestartPace();

    // A copy of a voice starts without the stretcher's state.
    struct StretchSlot {
        StretchSlot() = default;
        StretchSlot(const StretchSlot&) {}
        StretchSlot& operator=(const StretchSlot&) { return *this; }
        std::unique_ptr<TimeStretch> stretch;
    };

    ClipRef _clip;
    bool _playing = false;
    int64_t _frame = 0;
    int64_t _phase = 0;      // fraction of a clip frame, in 1/_phaseRate steps
    int64_t _phaseRate = 0;  // the output rate the phase is counted in
    Pace _pace = Pace::Normal;
    int64_t _paceStart = 0;   // the clip frame where the slower pace began
    int64_t _pacePlayed = 0;  // output frames played since then
    StretchSlot _stretch;
};

}  // namespace pw
