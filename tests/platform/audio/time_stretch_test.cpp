#include "platform/audio/time_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/mixer.h"
#include "test_clips.h"

namespace pw::test {
namespace {

constexpr int RATE = 48000;

ClipRef Tone(double seconds, double hz, int channels = 1) {
    return MakeClip(static_cast<long long>(seconds * RATE), RATE, channels, [hz](long long k, int) {
        return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * k / RATE));
    });
}

// Plays `voice` to its end in blocks of `block` frames, mono out; the output.
std::vector<float> PlayOut(Voice& voice, int block) {
    std::vector<float> all, out(static_cast<std::size_t>(block));
    MixInput input{&voice, 1.0f, Looping::Off};
    for (int guard = 0; voice.playing() && guard < 100000; ++guard) {
        Mixer::Render(std::span(&input, 1), out.data(), block, 1, RATE);
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Upward zero crossings per second over [from, to).
double Pitch(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings * static_cast<double>(RATE) / static_cast<double>(to - from);
}

TEST(TimeStretch, ASlowerVoiceLastsFiveQuartersWithItsPitchAndLevelKept) {
    for (int block : {256, 1000, 4096}) {
        SCOPED_TRACE("block " + std::to_string(block));
        Voice voice;
        voice.SetClip(Tone(1.0, 220));
        voice.Play();
        voice.SetPace(Pace::Slower);
        const auto out = PlayOut(voice, block);
        // 60,000 output frames take the clip's 48,000 to its end; the last block rounds up.
        EXPECT_GE(out.size(), 60000u);
        EXPECT_LT(out.size(), 60000u + static_cast<std::size_t>(block));
        EXPECT_NEAR(Pitch(out, 4800, 55200), 220, 3);
        // Steady all through: every 10 ms stretch of the middle within 6 % of the tone's level.
        const double level = 0.5 / std::sqrt(2.0);
        for (std::size_t at = 4800; at + 480 <= 55200; at += 480)
            ASSERT_NEAR(Rms(out, at, at + 480), level, 0.06 * level) << "at " << at;
    }
}

TEST(TimeStretch, ThePositionRunsAtFourFifthsAndAJumpStartsAfresh) {
    Voice voice;
    voice.SetClip(Tone(2.0, 300, 2));  // stereo too
    voice.Play();
    voice.SetPace(Pace::Slower);
    std::vector<float> out(2 * 1000);
    MixInput input{&voice, 1.0f, Looping::Off};
    for (int i = 0; i < 30; ++i)
        Mixer::Render(std::span(&input, 1), out.data(), 1000, 2, RATE);
    EXPECT_EQ(voice.frame(), 24000);  // 30,000 output frames
    voice.SetTime(1.5);
    Mixer::Render(std::span(&input, 1), out.data(), 1000, 2, RATE);
    EXPECT_EQ(voice.frame(), 72000 + 800);
    // The first frames after a jump come in at full level, not faded in.
    EXPECT_GT(std::abs(out[2 * 10]) + std::abs(out[2 * 11]), 0.01f);
    // The frame clock moves a slower voice the same way.
    voice.Play();
    voice.Advance(800, RATE, Looping::Off);
    EXPECT_EQ(voice.frame(), 640);
    voice.SetPace(Pace::Normal);
    voice.Advance(800, RATE, Looping::Off);
    EXPECT_EQ(voice.frame(), 1440);
}

}  // namespace
}  // namespace pw::test
