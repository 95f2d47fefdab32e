#include "platform/audio/resample.h"

#include <cstdint>

namespace pw {

std::vector<float> ResampleLinear(std::span<const float> samples, int channels, int fromRate,
                                  int toRate) {
    if (channels <= 0 || fromRate <= 0 || toRate <= 0) return {};
    const auto inFrames = static_cast<int64_t>(samples.size()) / channels;
    if (fromRate == toRate || inFrames == 0)
        return std::vector<float>(samples.begin(), samples.begin() + inFrames * channels);
    const int64_t outFrames = (inFrames * toRate + fromRate / 2) / fromRate;
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
    // The source position of output frame i is i * fromRate / toRate, kept as a whole
    // frame and a remainder in 1/toRate steps so that long clips do not drift.
    int64_t frame = 0;
    int64_t rem = 0;
    const float invTo = 1.0f / static_cast<float>(toRate);
    for (int64_t i = 0; i < outFrames; ++i) {
        const int64_t next = frame + 1 < inFrames ? frame + 1 : inFrames - 1;
        const float t = static_cast<float>(rem) * invTo;
        const float* a = &samples[static_cast<std::size_t>(frame * channels)];
        const float* b = &samples[static_cast<std::size_t>(next * channels)];
        float* o = &out[static_cast<std::size_t>(i * channels)];
        for (int c = 0; c < channels; ++c)
            o[c] = a[c] + (b[c] - a[c]) * t;
        rem += fromRate;
        frame += rem / toRate;
        rem %= toRate;
        if (frame >= inFrames) {
            frame = inFrames - 1;
            rem = 0;
        }
    }
    return out;
}

}  // namespace pw
