/*
 * Cuts samples into blocks, stores a dB level for each and tracks the quietest stretch as the
 * floor. Feed() changes this state; the queries judge the stored levels again on every call, so a
 * later drop of the floor can turn earlier blocks into speech. LoudnessMatch puts whole recordings
 * through the same test and compares the power of their speech.
 */
#include "platform/audio/voice_activity.h"

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

float PowerDb(double meanSquare) {
    // Negated so that NaN also reads as quiet. 1e-10 is -100 dB, so the scale has no jump here.
    if (!(meanSquare > 1e-10)) return VoiceActivity::QUIET_DB;
    return static_cast<float>(10 * std::log10(meanSquare));
}

double MeanSquare(std::span<const float> s) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : sum / static_cast<double>(s.size());
}

}  // namespace

void VoiceActivity::Feed(std::span<const float> samples) {
    while (!samples.empty()) {
        // _pending is shorter than BLOCK here, so each pass takes at least one sample: 1000
        // samples on an empty buffer make two blocks and leave 40.
        const std::size_t take = std::min(BLOCK - _pending.size(), samples.size());
        _pending.insert(_pending.end(), samples.begin(), samples.begin() + take);
        samples = samples.subspan(take);
        if (_pending.size() < BLOCK) return;
        _levels.push_back(PowerDb(MeanSquare(_pending)));
        _pending.clear();
        // The floor: the quietest three blocks in a row, as power; a lone dropout is no room.
        const std::size_t n = _levels.size();
        float window = _levels.back();
        if (n >= 3) {
            double p = 0;
            for (std::size_t i = n - 3; i < n; ++i)
                p += std::pow(10.0, _levels[i] / 10.0);
            // Powers are averaged, not dB: -60, -60 and -30 give about -34.8, not -50.
            window = PowerDb(p / 3);
        }
        _floor = n == 1 ? window : std::min(_floor, window);
    }
}

bool VoiceActivity::IsSpeech(std::size_t block) const {
    if (block >= _levels.size()) return false;
    const float l = _levels[block];
    return l >= SPEECH_MIN_DB && l >= _floor + MARGIN_DB;
}

double VoiceActivity::speechSeconds() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < _levels.size(); ++i)
        n += IsSpeech(i) ? 1 : 0;
    return static_cast<double>(n) * BLOCK_SECONDS;
}

bool VoiceActivity::SpeechBlocks(std::size_t& first, std::size_t& last) const {
    bool any = false;
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        if (!IsSpeech(i)) continue;
        if (!any) first = i;
        last = i;
        any = true;
    }
    return any;
}

double VoiceActivity::spokenSpan() const {
    std::size_t first = 0, last = 0;
    if (!SpeechBlocks(first, last)) return 0;
    return static_cast<double>(last - first + 1) * BLOCK_SECONDS;
}

bool VoiceActivity::ended() const {
    // 80 blocks; rounded, as the division may land just below a whole number.
    const auto quiet = static_cast<std::size_t>(std::lround(SILENCE_ENDS / BLOCK_SECONDS));
    if (_levels.size() < quiet) return false;
    for (std::size_t i = _levels.size() - quiet; i < _levels.size(); ++i)
        if (IsSpeech(i)) return false;
    // The small allowance lets exactly 30 speech blocks pass despite floating-point rounding.
    return speechSeconds() + 1e-9 >= SPEECH_NEEDED;
}

VoiceActivity VoiceActivity::Of(std::span<const float> samples) {
    VoiceActivity v;
    v.Feed(samples);
    return v;
}

float LoudnessMatch::SpeechLevel(std::span<const float> samples) {
    const VoiceActivity v = VoiceActivity::Of(samples);
    std::size_t first = 0, last = 0;
    if (!v.SpeechBlocks(first, last)) return PowerDb(MeanSquare(samples));
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t b = first; b <= last; ++b) {
        if (!v.IsSpeech(b)) continue;
        sum += std::pow(10.0, v.levelAt(b) / 10.0);
        ++count;
    }
    // count is at least 1, because SpeechBlocks() found a block.
    return PowerDb(sum / static_cast<double>(count));
}

float LoudnessMatch::Gain(std::span<const float> take, std::span<const float> model) {
    if (take.empty() || model.empty()) return 1;
    const float wanted = SpeechLevel(model);
    const float heard = SpeechLevel(take);
    if (heard <= VoiceActivity::QUIET_DB || wanted <= VoiceActivity::QUIET_DB) return 1;
    const float db = std::clamp(wanted - heard, -MAX_GAIN_DB, MAX_GAIN_DB);
    // Divided by 20 because the gain scales amplitude, not power: 12 dB gives about 3.98.
    float gain = std::pow(10.0f, db / 20);
    float peak = 0;
    for (float v : take)
        peak = std::max(peak, std::abs(v));
    // A peak of 0.5 times 3.98 would reach 1.99, so the gain drops to 1.96. The test can only pass
    // with a peak above 0, so the division holds.
    if (peak * gain > PEAK) gain = PEAK / peak;
    return gain;
}

}  // namespace pw
