#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace pw::content {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting, from the standard's analogue prototype, so that any
// rate gets the same curve (at 48 kHz these are the standard's own coefficients).
Biquad Shelf(int rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double q = 0.7071752369554196;
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double Lufs(double power) {
    return -0.691 + 10 * std::log10(power);
}

// Four phases of a windowed sinc: the samples between the samples.
constexpr int Phases = 4;
constexpr int Taps = 24;  // a phase

const std::array<std::array<double, Taps>, Phases>& Interpolator() {
    static const auto filter = [] {
        std::array<std::array<double, Taps>, Phases> f{};
        for (int p = 0; p < Phases; ++p)
            for (int t = 0; t < Taps; ++t) {
                const double x = t - Taps / 2 + 1 - static_cast<double>(p) / Phases;
                const double sinc =
                    x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double w = (x + Taps / 2.0) / Taps;  // 0..1 across the window
                const double blackman = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * w) +
                                        0.08 * std::cos(4 * std::numbers::pi * w);
                f[p][t] = sinc * blackman;
            }
        return f;
    }();
    return filter;
}

// The true peak near each frame, as a linear level (the largest over its channels).
std::vector<float> PeakEnvelope(const AudioBuffer& audio) {
    const auto& filter = Interpolator();
    const size_t frames = audio.Frames();
    const int channels = audio.channels;
    std::vector<float> peak(frames, 0);
    for (int c = 0; c < channels; ++c)
        for (size_t n = 0; n < frames; ++n) {
            float top = std::fabs(audio.samples[n * channels + c]);
            for (int p = 1; p < Phases; ++p) {
                double sum = 0;
                for (int t = 0; t < Taps; ++t) {
                    const long i = static_cast<long>(n) + t - Taps / 2 + 1;
                    if (i < 0 || i >= static_cast<long>(frames)) continue;
                    sum += filter[p][t] * audio.samples[static_cast<size_t>(i) * channels + c];
                }
                top = std::max(top, static_cast<float>(std::fabs(sum)));
            }
            peak[n] = std::max(peak[n], top);
        }
    return peak;
}

// Gain that keeps every true peak under ceiling: reached over the attack before a peak,
// let go over the release after it.
void Limit(AudioBuffer& audio, double ceiling) {
    const std::vector<float> peak = PeakEnvelope(audio);
    const size_t frames = peak.size();
    // Short, so that a single word's few loud periods are lowered and not the whole word.
    const size_t attack = static_cast<size_t>(0.002 * audio.rate);
    const double release = std::exp(-1.0 / (0.03 * audio.rate));
    std::vector<double> need(frames, 1);
    for (size_t n = 0; n < frames; ++n)
        if (peak[n] > ceiling) need[n] = ceiling / peak[n];
    // The least gain needed within the attack ahead, then ramps from it.
    std::vector<double> gain(frames, 1);
    std::deque<size_t> window;  // indices of need, increasing values
    for (size_t n = frames; n-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[n])
            window.pop_back();
        window.push_back(n);
        while (window.front() > n + attack)
            window.pop_front();
        gain[n] = need[window.front()];
    }
    double held = 1;
    for (size_t n = 0; n < frames; ++n) {
        held = std::min(gain[n], 1 - (1 - held) * release);
        gain[n] = held;
    }
    // Smoothed once more backwards, so the gain falls ahead of a peak rather than at it.
    const double fall = std::exp(-1.0 / (0.002 * audio.rate));
    for (size_t n = frames; n-- > 1;)
        gain[n - 1] = std::min(gain[n - 1], 1 - (1 - gain[n]) * fall);
    for (size_t n = 0; n < frames; ++n)
        for (int c = 0; c < audio.channels; ++c)
            audio.samples[n * audio.channels + c] *= static_cast<float>(gain[n]);
}

void Scale(AudioBuffer& audio, double decibels) {
    const float gain = static_cast<float>(std::pow(10.0, decibels / 20));
    for (float& s : audio.samples)
        s *= gain;
}

}  // namespace

double IntegratedLoudness(const AudioBuffer& audio) {
    const size_t frames = audio.Frames();
    const int channels = audio.channels;
    if (frames == 0 || channels == 0) return -std::numeric_limits<double>::infinity();
    std::vector<double> power(frames, 0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = Shelf(audio.rate), high = HighPass(audio.rate);
        for (size_t n = 0; n < frames; ++n) {
            const double y = high.Run(shelf.Run(audio.samples[n * channels + c]));
            power[n] += y * y;
        }
    }
    const size_t block = static_cast<size_t>(0.4 * audio.rate);
    const size_t step = static_cast<size_t>(0.1 * audio.rate);
    std::vector<double> sums(frames + 1, 0);
    for (size_t n = 0; n < frames; ++n)
        sums[n + 1] = sums[n] + power[n];
    std::vector<double> blocks;
    if (frames < block)
        blocks.push_back(sums[frames] / static_cast<double>(frames));
    else
        for (size_t start = 0; start + block <= frames; start += step)
            blocks.push_back((sums[start + block] - sums[start]) / static_cast<double>(block));

    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double b : blocks)
            if (b > 0 && Lufs(b) > gate) {
                sum += b;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return -std::numeric_limits<double>::infinity();
    const double relative = gatedMean(std::max(-70.0, Lufs(absolute) - 10));
    return Lufs(relative);
}

double TruePeak(const AudioBuffer& audio) {
    float top = 0;
    for (float p : PeakEnvelope(audio))
        top = std::max(top, p);
    return top > 0 ? 20 * std::log10(top) : -std::numeric_limits<double>::infinity();
}

void SetLoudness(AudioBuffer& audio, const LoudnessTarget& target) {
    const double ceiling = std::pow(10.0, target.ceiling / 20);
    // A limited clip is a little quieter, and the next round's gain lifts its peaks again,
    // so each round limits a little under the ceiling.
    for (int round = 0; round < 8; ++round) {
        const double now = IntegratedLoudness(audio);
        if (!std::isfinite(now)) return;
        Scale(audio, target.lufs - now);
        if (TruePeak(audio) <= target.ceiling || target.peaks == Peaks::ScaleDown) break;
        Limit(audio, ceiling * 0.9);
    }
    // Still over: the peak wins over the level.
    const double over = TruePeak(audio) - target.ceiling;
    if (over > 0) Scale(audio, -over);
}

void RemoveDc(AudioBuffer& audio) {
    const size_t frames = audio.Frames();
    if (frames == 0) return;
    for (int c = 0; c < audio.channels; ++c) {
        double sum = 0;
        for (size_t n = 0; n < frames; ++n)
            sum += audio.samples[n * audio.channels + c];
        const float mean = static_cast<float>(sum / static_cast<double>(frames));
        for (size_t n = 0; n < frames; ++n)
            audio.samples[n * audio.channels + c] -= mean;
    }
}

void FadeEnds(AudioBuffer& audio, double seconds) {
    const size_t frames = audio.Frames();
    const size_t fade = std::min(frames / 2, static_cast<size_t>(seconds * audio.rate));
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < audio.channels; ++c) {
            audio.samples[i * audio.channels + c] *= g;
            audio.samples[(frames - 1 - i) * audio.channels + c] *= g;
        }
    }
}

}  // namespace pw::content
