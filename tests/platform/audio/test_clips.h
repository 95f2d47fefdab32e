// Small clips made in memory for the audio tests.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace pw::test {

// `frames` frames at `rate`; sample k of channel c is `value(k, c)`.
template <class F>
ClipRef MakeClip(long long frames, int rate, int channels, F value,
                 std::string name = "test/clip") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.resize(static_cast<std::size_t>(frames * channels));
    for (long long k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            clip->samples[static_cast<std::size_t>(k * channels + c)] = value(k, c);
    return clip;
}

inline ClipRef Constant(double seconds, float value = 0.5f, int rate = 48000) {
    return MakeClip(static_cast<long long>(seconds * rate), rate, 1,
                    [value](long long, int) { return value; });
}

// Sample k is k / 1000: a mixed sample says which clip frame it came from.
inline ClipRef Ramp(long long frames, int rate = 48000, int channels = 1) {
    return MakeClip(frames, rate, channels, [](long long k, int c) {
        return static_cast<float>(k) / 1000.0f * (c == 0 ? 1.0f : -1.0f);
    });
}

}  // namespace pw::test
