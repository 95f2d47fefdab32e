#include "platform/audio/resample.h"

#include <cstdint>

namespace pw {

namespace {

// The source position of output frame i is i * fromRate / toRate, kept as a whole frame
// and a remainder in 1/toRate steps so that long clips do not drift; each step adds a
// whole part and a fraction, with no division in the loop. The channel count is a
// template parameter so that the inner loop unrolls.
template <int C>
void Interpolate(const float* in, int64_t inFrames, float* out, int64_t outFrames, int fromRate,
                 int toRate) {
    const int64_t stepWhole = fromRate / toRate;
    const int64_t stepRem = fromRate % toRate;
    const float invTo = 1.0f / static_cast<float>(toRate);
    const int64_t last = inFrames - 1;
    int64_t frame = 0;
    int64_t rem = 0;
    for (int64_t i = 0; i < outFrames; ++i) {
        const int64_t next = frame < last ? frame + 1 : last;
        const float t = static_cast<float>(rem) * invTo;
        for (int c = 0; c < C; ++c) {
            const float a = in[frame * C + c];
            out[i * C + c] = a + (in[next * C + c] - a) * t;
        }
        frame += stepWhole;
        rem += stepRem;
        if (rem >= toRate) {
            rem -= toRate;
            ++frame;
        }
        if (frame > last) {
            frame = last;
            rem = 0;
        }
    }
}

}  // namespace

std::vector<float> ResampleLinear(std::span<const float> samples, int channels, int fromRate,
                                  int toRate) {
    if (channels <= 0 || fromRate <= 0 || toRate <= 0) return {};
    const auto inFrames = static_cast<int64_t>(samples.size()) / channels;
    if (fromRate == toRate || inFrames == 0)
        return std::vector<float>(samples.begin(), samples.begin() + inFrames * channels);
    const int64_t outFrames = (inFrames * toRate + fromRate / 2) / fromRate;
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
    if (channels == 1) {
        Interpolate<1>(samples.data(), inFrames, out.data(), outFrames, fromRate, toRate);
    } else if (channels == 2) {
        Interpolate<2>(samples.data(), inFrames, out.data(), outFrames, fromRate, toRate);
    } else {
        // Not a layout clips come in; kept correct rather than fast.
        for (int c = 0; c < channels; ++c) {
            std::vector<float> in(static_cast<std::size_t>(inFrames));
            for (int64_t k = 0; k < inFrames; ++k)
                in[k] = samples[k * channels + c];
            std::vector<float> one(static_cast<std::size_t>(outFrames));
            Interpolate<1>(in.data(), inFrames, one.data(), outFrames, fromRate, toRate);
            for (int64_t k = 0; k < outFrames; ++k)
                out[k * channels + c] = one[k];
        }
    }
    return out;
}

}  // namespace pw
