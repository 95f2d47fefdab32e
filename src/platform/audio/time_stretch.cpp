#include "platform/audio/time_stretch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"

namespace pw {

namespace {

const std::array<float, TimeStretch::WINDOW>& Hann() {
    static const auto window = [] {
        std::array<float, TimeStretch::WINDOW> w{};
        // Periodic: two windows half a window apart sum to exactly 1.
        for (int i = 0; i < TimeStretch::WINDOW; ++i)
            w[i] = 0.5f - 0.5f * static_cast<float>(
                                     std::cos(2 * std::numbers::pi * i / TimeStretch::WINDOW));
        return w;
    }();
    return window;
}

}  // namespace

float TimeStretch::At(const AudioClip& clip, int64_t frame, int channel) const {
    if (frame < 0 || frame >= clip.frames()) return 0;
    return clip.Sample(static_cast<std::size_t>(frame * clip.channels + channel));
}

void TimeStretch::Start(const AudioClip& clip, int64_t start, int64_t played) {
    const int64_t from = start + played * SPEED_NUM / SPEED_DEN;
    _valid = true;
    _channels = clip.channels;
    _sum.assign(static_cast<std::size_t>(WINDOW * _channels), 0.0f);
    // The second half of a window that ended where this one starts: the first output
    // frames come in at full level rather than fading in.
    const auto& w = Hann();
    for (int i = HOP; i < WINDOW; ++i)
        for (int c = 0; c < _channels; ++c)
            _sum[static_cast<std::size_t>((i - HOP) * _channels + c)] +=
                w[i] * At(clip, from - HOP + i, c);
    _natural = from;
    _ready = 0;
    _start = start;
    _played = played;
}

void TimeStretch::PlaceWindow(const AudioClip& clip, int64_t nominal) {
    // The offset where the clip most resembles the last window's natural continuation,
    // over the half they overlap, on the first channel: every fourth offset compared on
    // every fourth frame, then the best one's neighbours on every second frame.
    auto score = [&](int64_t at, int stride) {
        double dot = 0, energy = 1e-9;
        for (int i = 0; i < WINDOW - HOP; i += stride) {
            const float a = At(clip, _natural + i, 0);
            const float b = At(clip, at + i, 0);
            dot += static_cast<double>(a) * b;
            energy += static_cast<double>(b) * b;
        }
        return dot / std::sqrt(energy);
    };
    int64_t best = nominal;
    if (nominal != _natural) {
        double bestScore = -1e300;
        for (int64_t d = -SEARCH; d <= SEARCH; d += 4)
            if (const double sc = score(nominal + d, 4); sc > bestScore) {
                bestScore = sc;
                best = nominal + d;
            }
        const int64_t coarse = best;
        bestScore = -1e300;
        for (int64_t d = -3; d <= 3; ++d)
            if (const double sc = score(coarse + d, 2); sc > bestScore) {
                bestScore = sc;
                best = coarse + d;
            }
    }
    const auto& w = Hann();
    for (int i = 0; i < WINDOW; ++i)
        for (int c = 0; c < _channels; ++c)
            _sum[static_cast<std::size_t>(i * _channels + c)] += w[i] * At(clip, best + i, c);
    _natural = best + HOP;
    _ready = HOP;
}

void TimeStretch::Render(const AudioClip& clip, int64_t start, int64_t played, float* out,
                         int frames) {
    if (!_valid || start != _start || played != _played || clip.channels != _channels)
        Start(clip, start, played);
    const auto channels = static_cast<std::size_t>(_channels);
    int done = 0;
    while (done < frames) {
        if (_ready == 0) {
            // This window's middle lands half a window on in the output: read it from
            // where the clip is at that moment, at the slower pace.
            const int64_t nominal = _start + (_played + HOP) * SPEED_NUM / SPEED_DEN - HOP;
            PlaceWindow(clip, nominal);
        }
        const int n = std::min(_ready, frames - done);
        std::copy_n(_sum.begin(), static_cast<std::size_t>(n) * channels,
                    out + static_cast<std::size_t>(done) * channels);
        // Slide the sum on by what was given out.
        std::copy(_sum.begin() + static_cast<std::ptrdiff_t>(n * channels), _sum.end(),
                  _sum.begin());
        std::fill(_sum.end() - static_cast<std::ptrdiff_t>(n * channels), _sum.end(), 0.0f);
        _ready -= n;
        done += n;
        _played += n;
    }
}

}  // namespace pw
