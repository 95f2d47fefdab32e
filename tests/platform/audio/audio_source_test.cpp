/*
 * Checks the playback of audio sources against the time fed to the runtime, without listening to
 * any sound. Stage holds a runtime and an audio system, and its sources play constant test clips;
 * a test runs frames with a known step and reads the position as seconds or as clip frames. The
 * position has to follow the sum of the steps exactly, as many checks compare without a tolerance.
 * Further tests cover what starts, stops or resets playback, what a clone takes along, the fields
 * and operations shown to content, and a source that outlives its audio system.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/core/runtime.h"
#include "platform/core/type_registry.h"
#include "test_clips.h"

namespace pw {
namespace {

using test::Constant;

constexpr double DT = 1.0 / 60;

struct Stage {
    Runtime rt;
    // Built from rt and declared after it, so it is destroyed while the runtime still exists.
    AudioSystem audio{rt};

    AudioSource* AddSource(ClipRef clip, bool playOnAwake = false, std::string name = "Source") {
        auto object = std::make_unique<GameObject>(std::move(name));
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        // Set before the object joins the runtime, since a source added with playOnAwake may begin
        // to play at its start.
        source->playOnAwake = playOnAwake;
        rt.AddRoot(std::move(object));
        return source;
    }
    void Frames(int n, double dt = DT) {
        for (int i = 0; i < n; ++i)
            rt.Frame(dt);
    }
};

// The tenths the song screens compare: halves go to the even neighbour.
long Tenths(double seconds) {
    // lrint follows the current rounding mode, by default to the nearest with halves to even: 0.25
    // s gives 2, not 3.
    return std::lrint(seconds * 10);
}

TEST(AudioSource, FrameClockAdvancesInWholeFramesAndEndsAtTheClipsEnd) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(16.0));
    src->Play();
    EXPECT_EQ(src->time(), 0);
    s.Frames(60);
    EXPECT_EQ(src->time(), 1.0);
    EXPECT_EQ(src->voice().frame(), 48000);
    // 954 / 60 is 15.9 s, just short of the clip's 16 s, so the source still plays and shows 159
    // tenths.
    s.Frames(894);  // 954 frames of 1/60 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(Tenths(src->time()), 159);
    // Now 964 / 60, about 16.07 s, is past the end: the source stops by itself and its time
    // returns to 0.
    s.Frames(10);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
}

TEST(AudioSource, UnevenFrameTimesDoNotDrift) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(600.0, 0.5f, 1000));  // a slow rate: phases matter
    src->Play();
    double total = 0;
    for (int i = 0; i < 5000; ++i) {
        // The steps repeat in a cycle of seven, from 7 ms to about 18 ms, and few of them are a
        // whole number of clip frames. The sum is about 63 s, well inside the clip.
        const double dt = 0.007 + 0.013 * (i % 7) / 7.0;
        s.rt.Frame(dt);
        total += dt;
    }
    // The total is rounded once, to 1/48000 s, and then divided by 48 because one frame of a 1000
    // Hz clip lasts that long. Rounding at each step instead would add up an error over the 5000
    // steps.
    EXPECT_EQ(src->voice().frame(), static_cast<long long>(std::llround(total * 48000)) / 48);
}

TEST(AudioSource, LoopingWrapsToTheStartAndKeepsPlaying) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(0.5));
    src->loop = true;
    src->Play();
    s.Frames(40);  // 2/3 s into a 1/2 s clip
    EXPECT_TRUE(src->isPlaying());
    // 40 frames are 32000 clip frames and the clip has 24000, so the position is 8000: the part
    // beyond the end is carried over, not dropped.
    EXPECT_EQ(src->voice().frame(), 32000 - 24000);
}

TEST(AudioSource, MutedSourceKeepsPlayingAndMoving) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(2.0));
    src->mute = true;
    src->Play();
    s.Frames(30);
    EXPECT_TRUE(src->isPlaying());
    // Muting leaves the clock running, so a song stays in step with whatever follows its time when
    // the sound comes back.
    EXPECT_EQ(src->time(), 0.5);
    src->mute = false;
    s.Frames(30);
    EXPECT_EQ(src->time(), 1.0);
}

TEST(AudioSource, NewClipEndsTheOldOneAndPlayRestartsFromTheBeginning) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(2.0));
    src->Play();
    s.Frames(30);
    // Play on a source that is already playing goes back to the start; it neither resumes nor is
    // ignored.
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);

    s.Frames(30);
    // A new clip stops the source and resets its time, and it takes another Play to hear it.
    src->SetClip(Constant(1.0));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);

    src->SetClip(nullptr);
    src->Play();
    EXPECT_FALSE(src->isPlaying()) << "nothing to play";
}

TEST(AudioSource, SetTimeMovesWithinTheClip) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(2.0));
    src->Play();
    src->SetTime(1.25f);
    EXPECT_EQ(src->time(), 1.25);
    // Times outside the clip are clamped: -3 becomes 0 and 99 becomes the length, 2.0.
    src->SetTime(-3);
    EXPECT_EQ(src->time(), 0);
    src->SetTime(99);
    EXPECT_EQ(src->time(), 2.0);
    s.Frames(1);
    EXPECT_FALSE(src->isPlaying()) << "set to its end, it ends on the next step";
}

TEST(AudioSource, PlayOnAwakePlaysWhenTheSceneStartsAndAgainWhenReenabled) {
    Runtime rt;
    AudioSystem audio(rt);
    ClipRef song = Constant(3.0);
    // The lambda captures song by value, so the scene factory holds its own ClipRef whenever it is
    // called.
    rt.RegisterScene("Song", [song] {
        std::vector<std::unique_ptr<GameObject>> roots;
        for (bool onAwake : {true, false}) {
            auto o = std::make_unique<GameObject>(onAwake ? "Auto" : "Quiet");
            auto* src = o->AddComponent<AudioSource>();
            src->SetClip(song);
            src->playOnAwake = onAwake;
            roots.push_back(std::move(o));
        }
        return roots;
    });
    rt.LoadSceneNow("Song");
    auto* autoSrc = rt.FindObject("/Auto")->GetComponent<AudioSource>();
    auto* quiet = rt.FindObject("/Quiet")->GetComponent<AudioSource>();
    // No frame has run since the load: playOnAwake takes effect within LoadSceneNow.
    EXPECT_TRUE(autoSrc->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());

    rt.Frame(DT);
    autoSrc->gameObject()->SetActive(false);
    EXPECT_FALSE(autoSrc->isPlaying()) << "disabling stops";
    autoSrc->Play();
    EXPECT_FALSE(autoSrc->isPlaying()) << "an inactive source does not play";
    // Activating the object again counts as waking, so the source starts by itself, from 0 and not
    // from where it was stopped.
    autoSrc->gameObject()->SetActive(true);
    EXPECT_TRUE(autoSrc->isPlaying());
    EXPECT_EQ(autoSrc->time(), 0);
}

TEST(AudioSource, AddedAtRunTimeHasDefaultsAndLeavesWhenDestroyed) {
    Stage s;
    GameObject* story = s.rt.AddRoot(std::make_unique<GameObject>("Story"));
    auto* src = story->AddComponent<AudioSource>();
    EXPECT_EQ(src->volume, 1);
    EXPECT_FALSE(src->mute);
    EXPECT_FALSE(src->loop);
    EXPECT_FALSE(src->isPlaying());
    // The source is registered with the audio system as soon as it is added to a live object,
    // before any frame.
    EXPECT_EQ(s.audio.sources(), std::vector<AudioSource*>{src});

    src->SetClip(Constant(1.0));
    src->Play();
    GameObject::Destroy(story);
    // The object goes during this frame and must take its entry in the audio system along; src is
    // not used after that.
    s.Frames(1);
    EXPECT_TRUE(s.audio.sources().empty());
    s.Frames(1);  // nothing dangles
}

TEST(AudioSource, CloneTakesSettingsButNotPlayback) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(2.0));
    src->volume = 0.25f;
    src->mute = true;
    src->loop = true;
    src->Play();
    s.Frames(10);
    // Clone returns the base type, so the cast also proves that the copy is an AudioSource. Both
    // share the same clip, but the copy starts stopped at 0.
    auto copy = src->Clone();
    auto* c = dynamic_cast<AudioSource*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), src->clip());
    EXPECT_EQ(c->volume, 0.25f);
    EXPECT_TRUE(c->mute);
    EXPECT_TRUE(c->loop);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->time(), 0);
}

TEST(AudioSource, FieldTableShowsTheLiveStateInOrder) {
    Stage s;
    AudioSource* src = s.AddSource(Constant(2.0));
    src->volume = 0.5f;
    src->Play();
    // 15 frames make 0.25 s. The dump is compared as text, so renaming, adding or reordering a
    // field breaks this test.
    s.Frames(15);
    EXPECT_EQ(FieldsToJson(*src).dump(),
              R"({"clip":"test/clip","playing":true,"time":0.25,"volume":0.5,"mute":false,)"
              R"("loop":false,"playOnAwake":false})");
    EXPECT_EQ(src->DumpKey(), "audioSource");

    auto stop = FindOperation(*src, "Stop");
    ASSERT_TRUE(stop);
    EXPECT_TRUE(stop->call({}));
    EXPECT_FALSE(src->isPlaying());
    auto setTime = FindOperation(*src, "SetTime");
    ASSERT_TRUE(setTime);
    // The source was stopped just before: its position can be set without playing.
    EXPECT_TRUE(setTime->call(OperationArg(0.5f)));
    EXPECT_EQ(src->time(), 0.5);
}

TEST(AudioSource, RegisteredForContent) {
    TypeRegistry registry;
    RegisterAudioTypes(registry);
    // Content creates components by type name, and this works once RegisterAudioTypes has filled
    // the registry.
    auto c = registry.Create("AudioSource");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TypeName(), "AudioSource");
}

TEST(AudioSource, OutlivingItsAudioSystemIsSafe) {
    Runtime rt;
    AudioSource* src = nullptr;
    {
        // The inner block ends the audio system while the runtime and the source live on. The
        // system enters itself in the runtime's services when built and clears that entry when
        // destroyed.
        AudioSystem audio(rt);
        GameObject* o = rt.AddRoot(std::make_unique<GameObject>("O"));
        src = o->AddComponent<AudioSource>();
        EXPECT_EQ(rt.services().audio, &audio);
    }
    EXPECT_EQ(rt.services().audio, nullptr);
    src->SetClip(Constant(1.0));
    // Without a system the calls must still be accepted; the time stays at 0 because nothing
    // advances the source.
    src->Play();
    rt.Frame(DT);  // the audio phase hook of the gone system does nothing
    EXPECT_EQ(src->time(), 0);
}

}  // namespace
}  // namespace pw
