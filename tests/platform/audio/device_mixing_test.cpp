// The device path: blocks mixed by a device, driven here block by block (and, in the
// last test, from a thread of its own), while the main thread runs frames.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "test_clips.h"

namespace pw {
namespace {

using test::Constant;
using test::Ramp;

constexpr int BLOCK = 256;

struct Device {
    Runtime rt;
    AudioSystem audio{rt, AudioClock::Device};
    int64_t given = 0;

    AudioSource* Add(ClipRef clip) {
        GameObject* o = rt.AddRoot(std::make_unique<GameObject>("S"));
        auto* src = o->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->SetClip(std::move(clip));
        return src;
    }
    // What the device thread does: one block with the settings published last.
    std::vector<float> Block(int frames = BLOCK) {
        std::vector<float> out(static_cast<std::size_t>(2 * frames), 99.0f);
        audio.MixPublished(out.data(), frames);
        given += frames;
        return out;
    }
};

TEST(DeviceMixing, PositionsFollowTheBlocksMixedAndNotTheFrames) {
    Device d;
    AudioSource* src = d.Add(Ramp(48000));
    src->Play();
    d.rt.Frame(0.5);  // frame time moves nothing: only the device does
    EXPECT_EQ(src->voice().frame(), 0);
    // A sound started between two blocks is in the next one from its first sample.
    auto out = d.Block();
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.001f);
    EXPECT_FLOAT_EQ(out[2 * (BLOCK - 1)], (BLOCK - 1) / 1000.0f);
    for (int i = 0; i < 9; ++i)
        d.Block();
    EXPECT_EQ(src->voice().frame(), 10 * BLOCK);
    EXPECT_DOUBLE_EQ(src->time(), 10.0 * BLOCK / 48000);
}

TEST(DeviceMixing, SettingsReachTheDeviceAtTheAudioPhaseOrOnPlay) {
    Device d;
    AudioSource* src = d.Add(Constant(1.0, 0.5f));
    src->volume = 0.5f;
    src->Play();  // published with it: the first block is at its volume
    EXPECT_FLOAT_EQ(d.Block()[0], 0.25f);
    src->mute = true;
    EXPECT_FLOAT_EQ(d.Block()[0], 0.25f) << "not published before the frame's audio phase";
    d.rt.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(d.Block()[0], 0.0f);
    EXPECT_EQ(src->voice().frame(), 3 * BLOCK) << "a muted source moves on";

    // A source that ends mid-block stops there; the main thread sees it stopped.
    AudioSource* once = d.Add(Constant(100.0 / 48000));
    once->Play();
    d.Block();
    EXPECT_FALSE(once->isPlaying());
}

// The device's thread mixes while the main thread starts, stops, moves, swaps and
// destroys sources and runs frames: nothing is torn or used after it goes (run under
// the sanitizers), and the device never waits on more than a short hold.
TEST(DeviceMixing, AThreadMixingBesideTheFramesSeesConsistentSources) {
    Device d;
    std::atomic<bool> stop{false}, outOfRange{false};
    std::atomic<int64_t> blocks{0};
    std::thread device([&] {
        std::vector<float> out(2 * BLOCK);
        while (!stop) {
            d.audio.MixPublished(out.data(), BLOCK);
            for (float v : out)
                if (!(v >= -1 && v <= 1)) outOfRange = true;
            ++blocks;
            std::this_thread::yield();
        }
    });
    AudioSource* song = d.Add(Ramp(48000 * 3));
    song->loop = true;
    song->Play();
    for (int i = 0; i < 2000; ++i) {
        AudioSource* s = d.Add(i % 2 ? Constant(0.01) : Ramp(300, 24000));
        s->Play();
        if (i % 3 == 0) s->SetTime(0.001f);
        if (i % 5 == 0) s->SetClip(Constant(0.02));
        if (i % 7 == 0) s->Stop();
        (void)s->time();
        d.rt.Frame(1.0 / 60);
        GameObject::Destroy(s->gameObject());
    }
    // The device has mixed blocks meanwhile; wait for one more after the last frame.
    const int64_t seen = blocks;
    while (blocks < seen + 2)
        std::this_thread::yield();
    stop = true;
    device.join();
    EXPECT_FALSE(outOfRange);
    EXPECT_TRUE(song->isPlaying());
    EXPECT_GT(blocks.load(), 0);
}

}  // namespace
}  // namespace pw
