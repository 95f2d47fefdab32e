// The loudness meter against the standard's reference signals, and setting a clip's level
// without letting its peaks over the ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "loudness.h"

namespace pw::content::testing {
namespace {

AudioBuffer Sine(int rate, double hz, double amplitude, double seconds, double phase = 0) {
    AudioBuffer audio;
    audio.rate = rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    for (size_t n = 0; n < frames; ++n)
        audio.samples.push_back(static_cast<float>(
            amplitude *
            std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate + phase)));
    return audio;
}

TEST(Loudness, ASineAtFullScaleIsMinusThreeLufsAtAnyRate) {
    struct Case {
        int rate;
        double amplitude, lufs;
    };
    // A 997 Hz sine at 0 dBFS reads -3.01 LUFS; 20 dB down, 20 LU less.
    const Case cases[] = {
        {48000, 1.0, -3.01}, {48000, 0.1, -23.01}, {44100, 1.0, -3.01}, {22050, 0.1, -23.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_NEAR(IntegratedLoudness(Sine(c.rate, 997, c.amplitude, 5)), c.lufs, 0.05);
    }
}

TEST(Loudness, SilenceIsGatedOutAndAShortClipIsOneBlock) {
    AudioBuffer withSilence = Sine(48000, 997, 0.1, 2);
    withSilence.samples.resize(withSilence.samples.size() + 48000 * 10, 0.0f);
    // Ungated it would read 7.8 LU less; the blocks across the tone's end still count.
    EXPECT_NEAR(IntegratedLoudness(withSilence), -23.01, 0.5);
    EXPECT_NEAR(IntegratedLoudness(Sine(48000, 997, 0.1, 0.2)), -23.01, 0.1);
    EXPECT_TRUE(std::isinf(IntegratedLoudness(AudioBuffer{})));
    AudioBuffer silent;
    silent.samples.assign(48000, 0.0f);
    EXPECT_TRUE(std::isinf(IntegratedLoudness(silent)));
}

TEST(Loudness, TheTruePeakLiesBetweenTheSamples) {
    // A quarter of the rate, 45 degrees on: every sample at 0.707, the wave at 1.
    const AudioBuffer between = Sine(48000, 12000, 1.0, 0.5, std::numbers::pi / 4);
    EXPECT_NEAR(TruePeak(between), 0.0, 0.3);
    EXPECT_NEAR(TruePeak(Sine(48000, 997, 0.5, 0.5)), -6.02, 0.1);
}

// A tone with a loud click every 100 ms: its peaks stand far over its loudness.
AudioBuffer Spiky() {
    AudioBuffer audio = Sine(48000, 220, 0.05, 2);
    for (size_t n = 0; n < audio.samples.size(); n += 4800)
        for (size_t k = 0; k < 24 && n + k < audio.samples.size(); ++k)
            audio.samples[n + k] += 0.9f * static_cast<float>(1 - k / 24.0);
    return audio;
}

TEST(Loudness, TheLevelIsSetAndThePeaksKeptUnderTheCeiling) {
    AudioBuffer limited = Spiky();
    SetLoudness(limited, {-16, -1, Peaks::Limit});
    EXPECT_NEAR(IntegratedLoudness(limited), -16, 0.2);
    EXPECT_LE(TruePeak(limited), -1.0);

    // Scaled down instead, the clip keeps its shape: every sample the same part of before.
    const AudioBuffer before = Spiky();
    AudioBuffer scaled = before;
    SetLoudness(scaled, {-16, -1, Peaks::ScaleDown});
    EXPECT_NEAR(TruePeak(scaled), -1.0, 0.01);
    const double gain = scaled.samples[0] / before.samples[0];
    for (size_t n = 0; n < before.samples.size(); n += 997)
        EXPECT_NEAR(scaled.samples[n], before.samples[n] * gain, 1e-5);

    AudioBuffer quiet = Sine(48000, 997, 0.01, 2);
    SetLoudness(quiet, {-27, -1, Peaks::ScaleDown});
    EXPECT_NEAR(IntegratedLoudness(quiet), -27, 0.05);
}

TEST(Loudness, DcIsRemovedAndTheEndsFade) {
    AudioBuffer audio = Sine(48000, 997, 0.5, 1);
    for (float& s : audio.samples)
        s += 0.03f;
    RemoveDc(audio);
    double sum = 0;
    for (float s : audio.samples)
        sum += s;
    EXPECT_NEAR(sum / static_cast<double>(audio.samples.size()), 0.0, 1e-6);
    FadeEnds(audio, 0.005);
    EXPECT_EQ(audio.samples.front(), 0.0f);
    EXPECT_LT(std::fabs(audio.samples.back()), 0.5f / 240);
    EXPECT_NEAR(std::fabs(audio.samples[120]), std::fabs(Sine(48000, 997, 0.5, 1).samples[120]) / 2,
                0.02);
}

}  // namespace
}  // namespace pw::content::testing
