/*
 * Checks the samples that playing sources add to an interleaved float block, and how far each
 * block moves their play positions. The mixer tests build a Desk, add sources over clips made in
 * memory, pull blocks from it and compare samples, positions or play state. Each block carries on
 * where the last one ended, so the order of Mix calls within a test matters. The last test calls
 * ResampleLinear directly, without a Desk.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/resample.h"
#include "platform/core/runtime.h"
#include "test_clips.h"

namespace pw {
namespace {

using test::Constant;
using test::MakeClip;
using test::Ramp;

// The member order matters: audio is built on rt, so rt has to be constructed first and destroyed
// last.
struct Desk {
    Runtime rt;
    AudioSystem audio{rt, AudioClock::Device};

    AudioSource* Add(ClipRef clip, float volume = 1, bool loop = false) {
        GameObject* o = rt.AddRoot(std::make_unique<GameObject>("S"));
        auto* src = o->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->SetClip(std::move(clip));
        src->volume = volume;
        src->loop = loop;
        src->Play();
        return src;
    }
    std::vector<float> Mix(int frames, int channels = 2, int rate = 48000) {
        // Filled with 99 so that a sample Mix fails to write shows up, even where silence is
        // expected.
        std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
        audio.Mix(out.data(), frames, channels, rate);
        return out;
    }
};

TEST(Mixer, SumsSourcesWithVolumeAcrossChannelsAndClamps) {
    Desk d;
    d.Add(Constant(1.0, 0.5f), 0.5f);
    auto stereo = MakeClip(48000, 48000, 2, [](long long, int c) { return c ? -0.2f : 0.2f; });
    d.Add(stereo);
    auto out = d.Mix(4);
    for (int i = 0; i < 4; ++i) {
        // The mono clip gives 0.5 * 0.5 = 0.25 to both channels; the stereo clip adds 0.2 on the
        // left and -0.2 on the right.
        EXPECT_FLOAT_EQ(out[2 * i], 0.25f + 0.2f);
        EXPECT_FLOAT_EQ(out[2 * i + 1], 0.25f - 0.2f);
    }
    // The stereo clip's share is (0.2 - 0.2) / 2 = 0, which leaves 0.25.
    auto mono = d.Mix(2, 1);
    EXPECT_FLOAT_EQ(mono[0], 0.25f) << "a stereo clip is averaged into mono output";

    d.Add(Constant(1.0, 0.9f));
    // The left channel would be 0.25 + 0.2 + 0.9 = 1.35.
    EXPECT_FLOAT_EQ(d.Mix(1)[0], 1.0f) << "the sum is clamped";
}

TEST(Mixer, BlocksAdvanceSourcesAndWrapOrEndMidBlock) {
    Desk d;
    AudioSource* looping = d.Add(Ramp(3), 1, true);
    auto out = d.Mix(7, 1);
    EXPECT_EQ(out, (std::vector<float>{0, 0.001f, 0.002f, 0, 0.001f, 0.002f, 0}));
    // Seven frames of a three-frame loop end at 7 % 3 = 1.
    EXPECT_EQ(looping->voice().frame(), 1);

    // Stopped so that its samples do not add to those of the next source.
    looping->Stop();
    AudioSource* once = d.Add(Ramp(5));
    d.Mix(3, 1);
    out = d.Mix(4, 1);
    EXPECT_EQ(out, (std::vector<float>{0.003f, 0.004f, 0, 0}));
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0);
}

TEST(Mixer, MutedSourceIsSilentButMoves) {
    Desk d;
    AudioSource* src = d.Add(Constant(1.0));
    src->mute = true;
    auto out = d.Mix(480);
    EXPECT_EQ(out, std::vector<float>(960, 0.0f));
    EXPECT_EQ(src->voice().frame(), 480);
    EXPECT_TRUE(src->isPlaying());
}

TEST(Mixer, ClipAtAnotherRateIsSteppedWithInterpolation) {
    Desk d;
    AudioSource* src = d.Add(Ramp(100, 24000));
    auto out = d.Mix(6, 1);
    EXPECT_EQ(out, (std::vector<float>{0, 0.0005f, 0.001f, 0.0015f, 0.002f, 0.0025f}));
    // The step is 24000 / 48000 = 0.5 clip frames per output frame, so six outputs reach frame 3.
    EXPECT_EQ(src->voice().frame(), 3);
    d.Mix(200 - 6, 1);
    EXPECT_FALSE(src->isPlaying()) << "100 frames at 24 kHz last 200 output frames";
}

// Mixing and the frame clock move positions by one rule: any split of the same frames
// ends at the same place.
TEST(Mixer, MixingAndAdvancingAgree) {
    for (int rate : {48000, 44100, 22050}) {
        Desk mixed, advanced;
        AudioSource* a = mixed.Add(Ramp(30000, rate), 1, true);
        AudioSource* b = advanced.Add(Ramp(30000, rate), 1, true);
        std::vector<float> out(2 * 1024);
        // Uneven block sizes would expose rounding that builds up per block instead of per frame.
        for (int block : {1, 7, 480, 1024, 333, 1000, 1024, 1024, 999}) {
            mixed.audio.Mix(out.data(), block);
            advanced.audio.Advance(block);
        }
        EXPECT_EQ(a->voice().frame(), b->voice().frame()) << rate;
        EXPECT_EQ(a->time(), b->time()) << rate;
    }
}

TEST(Resample, KeepsLengthAndChannelsAndInterpolates) {
    const std::vector<float> stereo = {0, 0, 1, -1, 2, -2, 3, -3};  // 4 frames
    auto up = ResampleLinear(stereo, 2, 24000, 48000);
    // The last output frame lies at 3.5, past the final input frame, so it repeats 3, -3.
    EXPECT_EQ(up, (std::vector<float>{0, 0, 0.5f, -0.5f, 1, -1, 1.5f, -1.5f, 2, -2, 2.5f, -2.5f, 3,
                                      -3, 3, -3}));
    auto down = ResampleLinear(std::vector<float>(44100, 0.5f), 1, 44100, 48000);
    EXPECT_EQ(down.size(), 48000u);
    EXPECT_EQ(down.back(), 0.5f);
    EXPECT_TRUE(ResampleLinear({}, 1, 22050, 48000).empty());
}

}  // namespace
}  // namespace pw
