// The record button on a stage: a screen with a voice and looping music, a microphone
// fed from a WAV file of made-up speech (tone spans in a quiet room), frames of 1/60 s.
#include "say_it/say_it_yourself.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "backends/headless/file_microphone.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {
namespace {

ClipRef Tone(double seconds, float db, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = Spoken({{0.1, QUIET}, {seconds, db}, {0.1, QUIET}});
    return clip;
}

struct SayStage : Stage {
    SayStage() {
        rt.RegisterScene("Screen", [] {
            std::vector<std::unique_ptr<GameObject>> scene;
            auto voice = std::make_unique<GameObject>("Voice");
            voice->AddComponent<AudioSource>()->playOnAwake = false;
            auto music = std::make_unique<GameObject>("Music");
            auto* m = music->AddComponent<AudioSource>();
            m->loop = true;
            auto song = std::make_shared<AudioClip>();
            song->name = "music/background";
            song->samples = Spoken({{2, -20}});
            m->SetClip(song);
            scene.push_back(std::move(voice));
            scene.push_back(std::move(music));
            return scene;
        });
        rt.LoadSceneNow("Screen");
        Frames(1);
        root = rt.AddRoot(SayItYourself::Make({0, 75}));
        say = root->GetComponent<SayItYourself>();
        say->SetModel(model, voice());
    }
    ~SayStage() { std::filesystem::remove(wav); }
    AudioSource* voice() { return rt.FindObject("/Voice")->GetComponent<AudioSource>(); }
    AudioSource* music() { return rt.FindObject("/Music")->GetComponent<AudioSource>(); }
    AudioSource* player() { return root->GetComponent<AudioSource>(); }
    // What the microphone hears at every recording.
    void Hear(const std::vector<Span>& spans) {
        std::ofstream(wav, std::ios::binary) << Pcm16Wav(Spoken(spans));
        auto mic = FileMicrophone::Open(rt, wav);
        ASSERT_TRUE(mic) << mic.Error().Line();
        backend.FeedMicrophone(std::move(mic.Value()));
    }
    // Presses the button, through the notice the first time.
    void Record() {
        say->Press();
        if (say->state() == SayState::Notice) say->NoticeStart();
    }
    // Frames until the state is `state`; seconds it took, -1 after `limit`.
    double Until(SayState state, double limit = 10) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (say->state() == state) return i * DT;
            Frames(1);
        }
        return -1;
    }
    // The level of a block of what is heard, dB.
    float MixedDb() {
        std::vector<float> out(4800 * 2);
        audio.Mix(out.data(), 4800);
        double sum = 0;
        for (float v : out)
            sum += static_cast<double>(v) * v;
        return static_cast<float>(10 * std::log10(sum / static_cast<double>(out.size()) + 1e-12));
    }

    ClipRef model = Tone(1.0, -18, "listen_and_practise/unit1/lesson4/good_morning");
    std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                ("pw-say-" + std::to_string(getpid()) + "-" +
                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".wav");
    GameObject* root = nullptr;
    SayItYourself* say = nullptr;
};

TEST(SayItYourself, RecordsUntilTheChildIsQuietThenPlaysTheModelThenTheTakeOnce) {
    SayStage s;
    s.Hear({{0.4, QUIET}, {0.9, -30}, {3, QUIET}});
    s.voice()->SetClip(s.model);
    s.voice()->Play();
    s.Record();
    EXPECT_EQ(s.say->state(), SayState::Recording);
    EXPECT_FALSE(s.voice()->isPlaying());  // the model is never in the take
    // Speech ends at 1.3 s; 0.8 s of quiet later the model line plays.
    EXPECT_NEAR(s.Until(SayState::Model), 2.1, 0.05);
    EXPECT_EQ(s.player()->clip(), s.model);
    EXPECT_NEAR(s.Until(SayState::Own), s.model->length(), 0.05);
    ASSERT_TRUE(s.say->take());
    EXPECT_EQ(s.player()->clip(), s.say->take());
    // The take is the speech with a little room either side, at the model's loudness.
    EXPECT_NEAR(s.say->take()->length(), 0.15 + 0.9 + 0.3, 0.03);
    EXPECT_NEAR(LoudnessMatch::SpeechLevel(s.say->take()->Floats()), -18, 1);
    EXPECT_NEAR(s.Until(SayState::Done), s.say->take()->length(), 0.05);
    s.Frames(120);
    EXPECT_EQ(s.say->state(), SayState::Done);  // once
    EXPECT_FALSE(s.player()->isPlaying());
    EXPECT_EQ(s.say->stars(), 3);
    // The second button plays both again, in the same order.
    s.say->Replay();
    EXPECT_EQ(s.player()->clip(), s.model);
    EXPECT_GT(s.Until(SayState::Own), 0);
    EXPECT_GT(s.Until(SayState::Done), 0);
}

TEST(SayItYourself, RecordingStopsOnASecondPressOnQuietAfterSpeechOrAtSixSeconds) {
    struct Case {
        const char* what;
        std::vector<Span> heard;
        double pressAt;  // seconds after the first press; 0: no second press
        double stopsAt;
    };
    const Case cases[] = {
        {"second press", {{0.3, QUIET}, {5, -25}}, 1.0, 1.0},
        {"quiet after speech", {{0.2, QUIET}, {0.5, -25}, {5, QUIET}}, 0, 1.5},
        {"talking on and on", {{7, -25}}, 0, 6.0},
        {"nothing said", {{7, QUIET}}, 0, 6.0},
        {"too little said to end on", {{0.5, QUIET}, {0.2, -25}, {7, QUIET}}, 0, 6.0},
    };
    for (const Case& c : cases) {
        SayStage s;
        s.Hear(c.heard);
        s.Record();
        double stopped = -1;
        for (int i = 1; i <= 8 * 60 && stopped < 0; ++i) {
            if (c.pressAt > 0 && i == static_cast<int>(std::lround(c.pressAt * 60)))
                s.say->Press();
            else
                s.Frames(1);
            if (s.say->state() != SayState::Recording) stopped = i * DT;
        }
        EXPECT_NEAR(stopped, c.stopsAt, 0.05) << c.what;
        EXPECT_EQ(s.say->state(), SayState::Model) << c.what;
        EXPECT_LE(s.say->take()->length(), SayItYourself::LIMIT_SECONDS + 1e-9) << c.what;
    }
}

TEST(SayItYourself, StarsCountHowMuchOfTheLineWasSpokenAndNeverFewerThanOne) {
    struct Case {
        std::vector<Span> heard;
        int stars;
    };
    // The model line speaks for 1 s.
    const Case cases[] = {
        {{{7, QUIET}}, 1},
        {{{0.3, QUIET}, {0.4, -30}, {2, QUIET}}, 2},
        {{{0.3, QUIET}, {0.7, -30}, {2, QUIET}}, 3},
        {{{0.3, QUIET}, {1.6, -30}, {2, QUIET}}, 3},
    };
    for (const Case& c : cases) {
        SayStage s;
        s.Hear(c.heard);
        s.Record();
        ASSERT_GT(s.Until(SayState::Done, 20), 0);
        EXPECT_EQ(s.say->stars(), c.stars) << c.heard.size();
        // Nothing said: a second of the room is played back, not the six seconds heard.
        if (c.stars == 1) {
            EXPECT_NEAR(s.say->take()->length(), 1.0, 1e-6);
        }
    }
}

TEST(SayItYourself, TheMusicIsDuckedWhileRecordingAndListeningAndComesBackAfter) {
    SayStage s;
    s.Hear({{0.3, QUIET}, {0.6, -30}, {3, QUIET}});
    const float before = s.MixedDb();
    s.Record();
    s.Frames(10);
    EXPECT_LE(s.MixedDb(), before - 12);
    ASSERT_GT(s.Until(SayState::Model), 0);
    s.music()->mute = true;
    s.Frames(12);  // into the line, past its lead-in
    // The model line itself keeps its level: heard as loud as the screen plays it.
    EXPECT_NEAR(s.MixedDb(), -18, 1.5);
    s.music()->mute = false;
    s.Frames(1);
    EXPECT_LE(s.audio.ducking(), std::pow(10.0f, -12.0f / 20));
    ASSERT_GT(s.Until(SayState::Done), 0);
    s.player()->Stop();
    EXPECT_NEAR(s.MixedDb(), before, 0.5);
    // Leaving the screen in the middle of a recording brings it back too.
    s.Record();
    s.Frames(5);
    s.rt.Destroy(*s.root);
    s.Frames(1);
    EXPECT_EQ(s.audio.ducking(), 1.0f);
}

TEST(SayItYourself, TheNoticeForParentsComesBeforeTheFirstRecordingOfARunOnly) {
    SayStage s;
    s.Hear({{3, QUIET}});
    GameObject* notice = s.root->Find("Notice");
    s.say->Press();
    EXPECT_EQ(s.say->state(), SayState::Notice);
    EXPECT_TRUE(notice->activeSelf());
    s.say->NoticeNotNow();
    EXPECT_EQ(s.say->state(), SayState::Ready);
    EXPECT_FALSE(notice->activeSelf());
    s.say->Press();
    s.say->NoticeStart();
    EXPECT_EQ(s.say->state(), SayState::Recording);
    // A new line, or a new screen, in the same run records at once.
    s.say->SetModel(Tone(0.8, -18, "listen_and_practise/unit1/lesson4/hello"), s.voice());
    s.say->Press();
    EXPECT_EQ(s.say->state(), SayState::Recording);
}

TEST(SayItYourself, ANewLineDropsTheTakeAndNoLineHidesTheButton) {
    SayStage s;
    s.Hear({{0.3, QUIET}, {0.6, -30}, {3, QUIET}});
    s.Record();
    ASSERT_GT(s.Until(SayState::Own), 0);
    // The same line again (a story's Repeat loads it afresh) keeps the take.
    s.say->SetModel(Tone(1.0, -18, s.model->name), s.voice());
    EXPECT_EQ(s.say->state(), SayState::Own);
    s.say->SetModel(Tone(0.8, -18, "listen_and_practise/unit1/lesson4/hello"), s.voice());
    EXPECT_EQ(s.say->state(), SayState::Ready);
    EXPECT_FALSE(s.say->take());
    EXPECT_FALSE(s.player()->isPlaying());
    s.say->SetModel(nullptr, s.voice());
    EXPECT_EQ(s.say->state(), SayState::Hidden);
    EXPECT_FALSE(s.root->Find("Group")->activeSelf());
}

TEST(SayItYourself, ARefusedMicrophoneHidesTheButtonWithOneLogLine) {
    SayStage s;
    s.backend.FeedMicrophone(FileMicrophone::Refusing(s.rt));
    s.Record();
    EXPECT_EQ(s.say->state(), SayState::Hidden);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0],
              "Say it yourself: permission to use the microphone was refused; the record button "
              "is hidden.");
    // A microphone that goes while recording is let go: the button waits for the next press.
    s.Hear({{7, -25}});
    s.say->SetModel(Tone(0.8, -18, "listen_and_practise/unit1/lesson4/hello"), s.voice());
    s.Record();
    s.Frames(5);
    s.backend.FeedMicrophone(nullptr);
    s.Frames(1);
    EXPECT_EQ(s.say->state(), SayState::Ready);
}

}  // namespace
}  // namespace pw::test
