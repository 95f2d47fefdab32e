// Pitch-synchronous overlap-add: a voice's pitch and timing changed without moving its
// formants, so a shifted voice stays clear (sox's pitch effect resamples, and the
// formants move with the pitch, which costs a lot of clarity).
//
// The voice is cut into grains two periods long, centred on its pitch marks (one a
// period where it is voiced, one every few milliseconds where it is not); the grains are
// laid down again at the new pitch's spacing, each taken from the input time that the
// time map gives for its output time.
#pragma once

#include <functional>
#include <vector>

#include "wav.h"

namespace pw::content {

// Fundamental frequency in Hz every PitchHop seconds, 0 where the voice is unvoiced or
// silent. Looks for pitches between minHz and maxHz.
constexpr double PitchHop = 0.01;
std::vector<double> TrackPitch(const AudioBuffer& audio, double minHz = 60, double maxHz = 600);

struct PitchMark {
    double at = 0;      // frame of the grain's centre
    double period = 0;  // frames; the spacing of unvoiced marks where voiced is false
    bool voiced = false;
};

std::vector<PitchMark> FindPitchMarks(const AudioBuffer& audio, const std::vector<double>& pitch);

struct Resynthesis {
    double frames = 0;                         // the output's length
    std::function<double(double)> inputFrame;  // output frame -> input frame, rising
    // The period in output frames wanted at an output frame, for a voiced grain whose
    // own period is given; return it unchanged to keep the pitch.
    std::function<double(double outFrame, double period)> period;
};

AudioBuffer Resynthesize(const AudioBuffer& audio, const std::vector<PitchMark>& marks,
                         const Resynthesis& plan);

// The whole clip's pitch raised (or lowered, for negative values) by semitones and its
// formants scaled by formants (above 1, the voice of a smaller speaker), same length.
AudioBuffer ShiftVoice(const AudioBuffer& audio, double semitones, double formants);

}  // namespace pw::content
