#include "psola.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pw::content {

namespace {

// The tracker works on a copy at a quarter of the rate: plenty for voices' pitches, and
// sixteen times less work for the correlations.
constexpr int Decimation = 4;

// A frame is voiced when the voice repeats itself this well a period later, and is
// loud enough to matter.
constexpr double VoicedCorrelation = 0.6;
constexpr double SilentLevel = 0.005;

// Grains where the voice has no pitch: short, so noise stays noise.
constexpr double UnvoicedSpacing = 0.005;

std::vector<float> Decimate(const AudioBuffer& audio) {
    std::vector<float> out(audio.Frames() / Decimation);
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int k = 0; k < Decimation; ++k)
            sum += audio.samples[i * Decimation + static_cast<size_t>(k)];
        out[i] = sum / Decimation;
    }
    return out;
}

double Correlation(const std::vector<float>& x, size_t at, size_t length, size_t lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < length; ++i) {
        const double a = x[at + i], b = x[at + i + lag];
        xy += a * b, xx += a * a, yy += b * b;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

}  // namespace

std::vector<double> TrackPitch(const AudioBuffer& audio, double minHz, double maxHz) {
    const std::vector<float> x = Decimate(audio);
    const double rate = static_cast<double>(audio.rate) / Decimation;
    const size_t shortest = static_cast<size_t>(rate / maxHz);
    const size_t longest = static_cast<size_t>(std::ceil(rate / minHz));
    const size_t window = longest;
    const size_t hop = static_cast<size_t>(PitchHop * rate);
    const size_t frames = static_cast<size_t>(audio.Seconds() / PitchHop);
    std::vector<double> pitch(frames, 0.0);
    std::vector<double> score(longest + 2);
    for (size_t f = 0; f < frames; ++f) {
        // The window is centred on the frame's time.
        const long centre = static_cast<long>(f * hop);
        const long start = centre - static_cast<long>((window + longest) / 2);
        if (start < 0 || static_cast<size_t>(start) + window + longest + 1 >= x.size()) continue;
        const size_t at = static_cast<size_t>(start);
        double energy = 0;
        for (size_t i = 0; i < window; ++i)
            energy += x[at + i] * x[at + i];
        if (std::sqrt(energy / static_cast<double>(window)) < SilentLevel) continue;
        double best = 0;
        for (size_t lag = shortest; lag <= longest + 1; ++lag) {
            score[lag] = Correlation(x, at, window, lag);
            if (lag <= longest) best = std::max(best, score[lag]);
        }
        if (best < VoicedCorrelation) continue;
        // The shortest lag that is nearly as good as the best, so a period is never
        // taken for two.
        for (size_t lag = shortest + 1; lag <= longest; ++lag)
            if (score[lag] >= 0.9 * best && score[lag] >= score[lag - 1] &&
                score[lag] >= score[lag + 1]) {
                // A parabola through the peak places it between samples.
                const double a = score[lag - 1], b = score[lag], c = score[lag + 1];
                const double denominator = a - 2 * b + c;
                const double offset = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
                pitch[f] = rate / (static_cast<double>(lag) + std::clamp(offset, -0.5, 0.5));
                break;
            }
    }
    // A lone voiced or unvoiced frame is a tracking slip.
    for (size_t f = 1; f + 1 < frames; ++f)
        if ((pitch[f - 1] > 0) == (pitch[f + 1] > 0) && (pitch[f] > 0) != (pitch[f - 1] > 0))
            pitch[f] = pitch[f - 1] > 0 ? 0.5 * (pitch[f - 1] + pitch[f + 1]) : 0;
    return pitch;
}

std::vector<PitchMark> FindPitchMarks(const AudioBuffer& audio, const std::vector<double>& pitch) {
    std::vector<PitchMark> marks;
    const double rate = audio.rate;
    const double frames = static_cast<double>(audio.Frames());
    const auto pitchAt = [&](double frame) {
        const size_t f = static_cast<size_t>(std::llround(frame / rate / PitchHop));
        return f < pitch.size() ? pitch[f] : 0.0;
    };
    // Each voiced mark sits on the biggest swing near where the period before puts it, so
    // the grains are cut at the same point of every period.
    double at = 0;
    while (at < frames) {
        const double f0 = pitchAt(at);
        if (f0 <= 0) {
            const double spacing = UnvoicedSpacing * rate;
            marks.push_back({at, spacing, false});
            at += spacing;
            continue;
        }
        const double period = rate / f0;
        double centre = at;
        if (marks.empty() || !marks.back().voiced) {
            // The first mark of a voiced stretch: the biggest swing within a period.
            centre = at + period / 2;
        }
        const long from = std::max(0L, static_cast<long>(centre - period * 0.3));
        const long to =
            std::min(static_cast<long>(frames) - 1, static_cast<long>(centre + period * 0.3));
        long best = static_cast<long>(centre);
        float peak = -1;
        for (long i = from; i <= to; ++i)
            if (audio.samples[static_cast<size_t>(i)] > peak)
                peak = audio.samples[static_cast<size_t>(i)], best = i;
        const double mark = std::max(static_cast<double>(best),
                                     marks.empty() ? 0.0 : marks.back().at + period * 0.5);
        marks.push_back({mark, period, true});
        at = mark + period;
    }
    return marks;
}

AudioBuffer Resynthesize(const AudioBuffer& audio, const std::vector<PitchMark>& marks,
                         const Resynthesis& plan) {
    AudioBuffer out;
    out.rate = audio.rate;
    const size_t length = static_cast<size_t>(std::max(0.0, std::round(plan.frames)));
    out.samples.assign(length, 0.0f);
    if (marks.empty() || length == 0) return out;
    std::vector<float> weight(length, 0.0f);
    const long inFrames = static_cast<long>(audio.Frames());
    double t = 0;
    while (t < plan.frames) {
        const double source = plan.inputFrame(t);
        // The mark nearest the input time.
        auto next = std::lower_bound(marks.begin(), marks.end(), source,
                                     [](const PitchMark& m, double v) { return m.at < v; });
        if (next == marks.end() ||
            (next != marks.begin() && source - (next - 1)->at < next->at - source))
            --next;
        const PitchMark& mark = *next;
        const double half = mark.period;
        const long centre = static_cast<long>(std::lround(mark.at));
        const long outCentre = static_cast<long>(std::lround(t));
        const long span = static_cast<long>(half);
        for (long k = -span; k <= span; ++k) {
            const long from = centre + k, to = outCentre + k;
            if (from < 0 || from >= inFrames || to < 0 || to >= static_cast<long>(length)) continue;
            const float w = static_cast<float>(
                0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / (half + 1)));
            out.samples[static_cast<size_t>(to)] += w * audio.samples[static_cast<size_t>(from)];
            weight[static_cast<size_t>(to)] += w;
        }
        t += mark.voiced ? std::max(1.0, plan.period(t, mark.period)) : mark.period;
    }
    // Where grains pile up (a raised pitch), their sum is brought back to the input's level.
    for (size_t i = 0; i < length; ++i)
        if (weight[i] > 1) out.samples[i] /= weight[i];
    return out;
}

AudioBuffer ShiftVoice(const AudioBuffer& audio, double semitones, double formants) {
    // Overlap-add makes the clip formants times longer at the pitch it needs, and playing
    // that formants times faster raises formants and pitch alike to where they belong.
    const double ratio = std::pow(2.0, semitones / 12.0);
    const std::vector<PitchMark> marks = FindPitchMarks(audio, TrackPitch(audio));
    const AudioBuffer slow = Resynthesize(
        audio, marks,
        {static_cast<double>(audio.Frames()) * formants,
         [formants](double t) { return t / formants; },
         [ratio, formants](double, double period) { return period * formants / ratio; }});
    if (formants == 1) return slow;
    AudioBuffer out;
    out.rate = audio.rate;
    out.samples.resize(audio.Frames());
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double at = static_cast<double>(i) * formants;
        const size_t k = static_cast<size_t>(at);
        if (k + 1 >= slow.samples.size()) break;
        const double u = at - static_cast<double>(k);
        out.samples[i] = static_cast<float>((1 - u) * slow.samples[k] + u * slow.samples[k + 1]);
    }
    return out;
}

}  // namespace pw::content
