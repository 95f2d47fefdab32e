// Loudness as listeners hear it (ITU-R BS.1770): K-weighted power in 400 ms blocks, gated
// at -70 LUFS and 10 LU under the ungated mean, and the true peak of the signal between
// its samples (four times oversampled). Every clip of the pack is set against this one
// scale, so a voice, a song and a chime sound as loud as they are meant to.
#pragma once

#include "wav.h"

namespace pw::content {

// Integrated loudness in LUFS; -inf for silence. A clip shorter than a block is one block.
double IntegratedLoudness(const AudioBuffer& audio);

// The highest level between and on the samples, in dBTP.
double TruePeak(const AudioBuffer& audio);

// What is done where the level would take the true peak over the ceiling: a look-ahead
// limiter lowers the loud moments and the level is set again, or (for a mix whose parts
// must stay as they are) the whole is scaled down until the peak fits.
enum class Peaks { Limit, ScaleDown };

struct LoudnessTarget {
    double lufs = -16;
    double ceiling = -1;  // dBTP
    Peaks peaks = Peaks::Limit;
};

// Scales audio to target.lufs, keeping its true peak at most target.ceiling.
void SetLoudness(AudioBuffer& audio, const LoudnessTarget& target);

// The mean taken out of each channel.
void RemoveDc(AudioBuffer& audio);

// Linear fades over the first and last seconds of the audio.
void FadeEnds(AudioBuffer& audio, double seconds);

}  // namespace pw::content
