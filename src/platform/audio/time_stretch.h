// Slower speech with its pitch kept: a clip played at 4/5 of its speed by waveform-
// similarity overlap-add (WSOLA). Output is built from windows of the clip (N frames,
// Hann-shaped, half-overlapping); each next window is read from where the clip's
// position has got to at 4/5 speed, moved by up to SEARCH frames to where it best
// continues the last one, so the voice's waveform runs on without clicks or a change of
// pitch. The play position itself moves as the voice says (Voice::Advance at its pace,
// counted from where the slower pace began): the stretcher follows that count and starts
// afresh whenever the voice jumped (Play, SetTime, a loop's wrap).
//
// A stretcher belongs to one voice and runs wherever that voice is mixed, under the
// same lock; it holds a window's worth of state.
#pragma once

#include <cstdint>
#include <vector>

namespace pw {

class AudioClip;

class TimeStretch {
  public:
    static constexpr int WINDOW = 1024;  // 21 ms at 48 kHz: a few pitch periods
    static constexpr int HOP = WINDOW / 2;
    static constexpr int SEARCH = 192;  // 4 ms either way
    // The pace: input frames per output frame.
    static constexpr int64_t SPEED_NUM = 4;
    static constexpr int64_t SPEED_DEN = 5;

    // Writes `frames` frames of `clip` (its own channels, interleaved) into `out`: the
    // slower pace began at clip frame `start`, and `played` output frames ago.
    void Render(const AudioClip& clip, int64_t start, int64_t played, float* out, int frames);
    // Forgets the last window: the next Render starts afresh.
    void Reset() { _valid = false; }

  private:
    void Start(const AudioClip& clip, int64_t start, int64_t played);
    void PlaceWindow(const AudioClip& clip, int64_t nominal);
    float At(const AudioClip& clip, int64_t frame, int channel) const;

    bool _valid = false;
    int _channels = 1;
    std::vector<float> _sum;  // WINDOW frames of overlap-add; the first _ready are final
    int _ready = 0;
    int64_t _natural = 0;  // where the last window would have gone on in the clip
    int64_t _start = 0;    // as Render's arguments: where the pace began
    int64_t _played = 0;   // and the output frames since then
};

}  // namespace pw
