// The progress recorder and the subtitles on a stage of empty lesson scenes, each with
// one audio source, so that a test plays the clips a screen would.
#include <gtest/gtest.h>

#include <string>

#include "grownups/grownups.h"
#include "grownups/progress_store.h"
#include "grownups/subtitles.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/label.h"
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {
namespace {

// Registers the scenes, then attaches the recorder and the subtitles, and only then loads the
// first scene, so the watchers are in place from the first load on.
struct WatchedStage : Stage {
    WatchedStage() {
        for (const char* name : {"1_Loading", "LettersOfTheWeek", "TeacherStudents", "SongsScene",
                                 "Pictionary", "ListenAndPractiseMenu"})
            rt.RegisterScene(name, [] {
                auto root = std::make_unique<GameObject>("Voice");
                // Nothing sounds by itself, so what the watchers hear is just what a test hands to
                // Play().
                root->AddComponent<AudioSource>()->playOnAwake = false;
                std::vector<std::unique_ptr<GameObject>> scene;
                scene.push_back(std::move(root));
                return scene;
            });
        AttachGrownUps(rt);
        rt.LoadSceneNow("1_Loading");
        Frames(1);
    }
    const Progress& progress() { return ProgressStore::Current()->progress(); }
    // Writes the unit and lesson before the load, because the recorder credits the lesson that the
    // preferences name when a scene comes in. The two frames let the load happen. Screens outside
    // the lessons pass 0, 0.
    void Enter(const char* scene, int32_t unit, int32_t lesson) {
        prefs.SetInt("UNIT_NUMBER", unit);
        prefs.SetInt("LESSON_NUMBER", lesson);
        rt.LoadScene(scene);
        Frames(2);
    }
    // The source is looked up each time, since each scene load builds a new Voice.
    void Play(ClipRef clip) {
        auto* voice = rt.FindObject("/Voice")->GetComponent<AudioSource>();
        voice->SetClip(std::move(clip));
        voice->Play();
    }
    // Null until a first subtitle has been shown; after that the object stays and is switched on
    // and off.
    GameObject* band() { return rt.FindObject("/Subtitles"); }
};

TEST(ProgressRecorder, ALessonIsOpenedWhenItsOwnSceneLoadsWithItsUnitAndLesson) {
    WatchedStage s;
    s.Enter("LettersOfTheWeek", 2, 2);
    EXPECT_TRUE(s.progress().Lesson(2, 2)->opened);
    s.Enter("TeacherStudents", 2, 2);  // not the route of unit 2, lesson 2
    s.Enter("LettersOfTheWeek", 9, 2);
    int opened = 0;
    // Counting over the whole course also catches a mark put on a wrong lesson.
    for (const auto& unit : s.progress().lessons)
        for (const auto& lesson : unit)
            opened += lesson.opened;
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(s.progress().Lesson(2, 2)->finished);  // no word heard
}

TEST(ProgressRecorder, ASongPlayedToItsEndFinishesItsLesson) {
    WatchedStage s;
    s.Enter("SongsScene", 4, 6);
    s.Play(Silence(6, "listen_and_practise/unit4/lesson6/song"));
    // The 6 second clip lasts 360 frames: after 300 a second is left, and the next 60 bring it to
    // its end.
    s.Frames(60 * 5);
    EXPECT_FALSE(s.progress().Lesson(4, 6)->finished);
    s.Frames(60);
    EXPECT_TRUE(s.progress().Lesson(4, 6)->finished);
    // A short clip on a song screen (a click) is no song.
    s.Enter("SongsScene", 5, 6);
    s.Play(Silence(0.3, "sounds/click"));
    // The click is over after 18 frames, so the lesson stays unfinished even though the clip has
    // played to its end.
    s.Frames(60);
    EXPECT_FALSE(s.progress().Lesson(5, 6)->finished);
}

TEST(ProgressRecorder, TimeCountsWhileNotPausedAndIsSavedEveryMinute) {
    WatchedStage s;
    s.Frames(60 * 59);
    EXPECT_TRUE(s.progress().secondsByDay.empty());  // under a minute: not saved yet
    // That makes 61 seconds: the full minute is stored and one second waits. The two paused
    // minutes add nothing, and the scene load below stores the waiting second.
    s.Frames(60 * 2);
    const int32_t today = ProgressStore::Current()->Today();
    EXPECT_EQ(s.progress().secondsByDay.at(today), 60);
    s.rt.SetPaused(true);
    s.Frames(60 * 120);
    s.rt.SetPaused(false);
    s.Enter("Pictionary", 0, 0);  // a scene load saves what is left
    EXPECT_EQ(s.progress().secondsByDay.at(today), 61);
}

TEST(ProgressRecorder, DictionaryWordsHeardAreKeptOnce) {
    WatchedStage s;
    s.Enter("Pictionary", 0, 0);
    for (const char* word : {"Cat", "Dog", "Cat"}) {
        s.Play(Silence(0.5, std::string("pictionary/") + word));
        s.Frames(40);
    }
    EXPECT_EQ(s.progress().wordsHeard, (std::set<std::string, std::less<>>{"Cat", "Dog"}));
}

TEST(Subtitles, TheWordShowsWhileItIsSpokenAndAtLeastTwoSecondsOnlyWhenSwitchedOn) {
    WatchedStage s;
    s.Enter("Pictionary", 0, 0);
    s.Play(Silence(0.5, "pictionary/Cat"));
    s.Frames(5);
    EXPECT_EQ(s.band(), nullptr);  // the setting is off
    ProgressStore::Current()->Change([](Progress& p) { return p.subtitles = true; });
    s.Play(Silence(0.5, "pictionary/Cat"));
    s.Frames(2);
    ASSERT_NE(s.band(), nullptr);
    EXPECT_TRUE(s.band()->activeSelf());
    EXPECT_EQ(s.band()->Find("Band/Line")->GetComponent<Label>()->text, "Cat");
    // 62 frames have now passed since Play(), beyond the clip's 30 but short of 120; the 70 after
    // them make 132, and the line goes.
    s.Frames(60);
    EXPECT_TRUE(s.band()->activeSelf());  // the clip ended, two seconds have not passed
    s.Frames(70);
    EXPECT_FALSE(s.band()->activeSelf());
    // A clip no subtitle is for shows none.
    s.Play(Silence(3, "sounds/click"));
    s.Frames(5);
    EXPECT_FALSE(s.band()->activeSelf());
}

TEST(Subtitles, AQuizClipShowsItsWholeSentence) {
    WatchedStage s;
    EXPECT_EQ(Subtitles::LineFor(s.rt, "learn_and_play/It is a drum"), "It is a drum");
    EXPECT_EQ(Subtitles::LineFor(s.rt, "pictionary/Ice cream"), "Ice cream");
    EXPECT_EQ(Subtitles::LineFor(s.rt, "listen_and_practise/unit1/lesson3/a"), std::nullopt);
}

}  // namespace
}  // namespace pw::test

namespace pw::test {
namespace {

TEST(SlowerVoice, VoicesStartAtTheSlowerPaceAndSongsKeepTheirTempo) {
    WatchedStage s;
    s.Enter("SongsScene", 4, 6);
    auto* voice = s.rt.FindObject("/Voice")->GetComponent<AudioSource>();
    auto lasts = [&](ClipRef clip) {
        s.Play(std::move(clip));
        int frames = 0;
        // The limit of 3600 frames turns a clip that never stops into a wrong count instead of a
        // test that hangs.
        while (voice->isPlaying() && frames < 60 * 60) {
            s.Frames(1);
            ++frames;
        }
        return frames;
    };
    const auto line = [] { return Silence(2, "listen_and_practise/unit4/lesson3/line"); };
    EXPECT_EQ(lasts(line()), 120);
    ProgressStore::Current()->Change([](Progress& p) { return p.slowerVoice = true; });
    // The slower pace makes a voice last a quarter longer: 120 frames become 150, and the word
    // below goes from 60 to 75.
    EXPECT_EQ(lasts(line()), 150);
    EXPECT_EQ(voice->voice().pace(), Pace::Slower);
    EXPECT_EQ(lasts(Silence(1, "pictionary/Cat")), 75);
    EXPECT_EQ(lasts(Silence(1, "sounds/click")), 60);
    // This song lies in the same folder as the line above, so the folder alone cannot decide the
    // pace.
    EXPECT_EQ(lasts(Silence(16, "listen_and_practise/unit4/lesson3/song")), 16 * 60);
}

}  // namespace
}  // namespace pw::test
