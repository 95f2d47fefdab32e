// The three action songs on small stand-ins of their templates: their first cues, a
// cue missed between frames, halves of a tenth, the loop back to 0, the log of t.
#include <gtest/gtest.h>

#include <array>

#include "platform/anim/animated_element.h"
#include "shared/animation_curve.h"
#include "shared/button_sizing.h"
#include "stories/action_song_controller.h"
#include "stories/give_me_some_bananas_controller.h"
#include "stories/head_shoulder_knees_toes_controller.h"
#include "story_stage.h"

namespace pw {
namespace {

using test::StoryStage;
using Ints = std::vector<int>;

// A lyric line: a UI element with a pulse that rises over a second, animated or not.
enum class Animated { No, Yes };
// The curve takes the scale from 1 at 0 s to 1.2 at 1 s. An animated line uses one offset for both
// moves, so it comes in from 1400 units to the left and leaves to the same place.
std::unique_ptr<GameObject> Lyric(const std::string& name, Animated animated) {
    auto lyric = std::make_unique<GameObject>(name);
    lyric->AddComponent<RectTransform>()->sizeDelta = {600, 100};
    if (animated == Animated::Yes) {
        auto* element = lyric->AddComponent<AnimatedElement>();
        element->moveIn.offset = element->moveOut.offset = {-1400, 0};
    }
    auto* pulse = lyric->AddComponent<ButtonSizing>();
    pulse->aCurve = AnimationCurve({{0, 1}, {1, 1.2f}});
    // Off from the start, so a pulse found enabled later was switched on by the song.
    pulse->SetEnabled(false);
    return lyric;
}

// Which of `lyrics` pulse, by index.
template <class L>
Ints Pulsing(const std::vector<L*>& lyrics) {
    Ints on;
    // L may be GameObject or AnimatedElement, as both offer GetComponent. Each entry must carry a
    // ButtonSizing, because the result is dereferenced; indices come out in rising order.
    for (std::size_t k = 0; k < lyrics.size(); ++k)
        if (lyrics[k]->template GetComponent<ButtonSizing>()->enabled())
            on.push_back(static_cast<int>(k));
    return on;
}

// Lets a test jump to a moment of the song. The time is set before the frame, so Update reads that
// value and the audio moves on by one frame afterwards; cues between the old time and the new one
// are not run.
struct SongStage : StoryStage {
    // One frame whose Update reads the source at `seconds`.
    void At(AudioSource& source, double seconds) {
        source.SetTime(static_cast<float>(seconds));
        Frames(1);
    }
};

// A lyric song on its own root, with `lines` lyric lines and the pack holding its clip
// (`seconds` long) when `seconds` > 0.
template <class Song>
struct LyricSongStage : SongStage {
    LyricSongStage(const std::string& clip, double seconds, int lines) {
        // The clip has to be in the pack before the song starts, since the song loads it by path
        // itself. A length of 0 leaves it out, for the tests that want no clip.
        if (seconds > 0) Clip(clip, seconds);
        auto root = std::make_unique<GameObject>("Song");
        song = root->AddComponent<Song>();
        for (int k = 0; k < lines; ++k)
            song->lyrics.push_back(
                root->AddChild(Lyric("Lyric" + std::to_string(k), Animated::No)));
        // The root is added once the lyric list is full, so the song finds all its lines when it
        // starts; the frame that follows lets it start and play.
        rt.AddRoot(std::move(root));
        Frames(1);
    }
    AudioSource& source() { return *song->source(); }
    Ints pulsing() { return Pulsing(song->lyrics); }
    Song* song;
};

// Four lyrics and a clip of 106 s, long enough for the jump to 90.4 s below.
struct BodySong : LyricSongStage<HeadShoulderKneesToesController> {
    BodySong() : LyricSongStage("listen_and_practise/unit4/lesson6/song", 106, 4) {}
};
// Seven lyrics and a clip of 70 s; the loop test works out its jump from that length, so the two
// must change together.
struct FruitSong : LyricSongStage<GiveMeSomeBananasController> {
    FruitSong() : LyricSongStage("listen_and_practise/unit6/lesson6/give_me_some_bananas", 70, 7) {}
};

TEST(LyricSongs, StartPlaysTheLessonsClipInALoopFromTheStart) {
    BodySong body;
    EXPECT_EQ(body.source().clip()->name, "listen_and_practise/unit4/lesson6/song");
    EXPECT_TRUE(body.source().loop);
    EXPECT_TRUE(body.source().isPlaying());
    // The stage has run one frame, so a song that began at 0 now stands one frame in.
    EXPECT_NEAR(body.source().time(), test::DT, 1e-9);
    FruitSong fruit;
    EXPECT_EQ(fruit.source().clip()->name,
              "listen_and_practise/unit6/lesson6/give_me_some_bananas");
    EXPECT_TRUE(fruit.source().loop);
}

TEST(LyricSongs, EachCueMakesItsLyricPulseAloneAndTheOthersStopWhereTheyAre) {
    BodySong s;
    // One tenth before the first cue, to show that the pulse does not come early.
    s.At(s.source(), 14.9);
    EXPECT_EQ(s.pulsing(), Ints{});
    s.At(s.source(), 15.0);
    EXPECT_EQ(s.pulsing(), Ints{0});
    s.Frames(20);  // the pulse moves on, between cues nothing changes
    EXPECT_EQ(s.pulsing(), Ints{0});
    // Kept to compare after the next cue: a pulse that is switched off must neither snap back to
    // scale 1 nor grow on.
    const Vector3 grown = s.song->lyrics[0]->transform().localScale;
    EXPECT_GT(grown.x, 1.0f);
    s.At(s.source(), 19.0);
    EXPECT_EQ(s.pulsing(), Ints{1});
    s.Frames(5);
    EXPECT_EQ(s.song->lyrics[0]->transform().localScale, grown);
    // The sixth pass comes in at 90.4 s, not 90.0 s.
    s.At(s.source(), 90.0);
    EXPECT_EQ(s.pulsing(), Ints{1});
    s.At(s.source(), 90.4);
    EXPECT_EQ(s.pulsing(), Ints{0});
}

TEST(LyricSongs, ACueBetweenTwoFramesIsMissedAndHalvesGoToTheEvenTenth) {
    BodySong s;
    s.At(s.source(), 18.0);  // lyric 0 from its cue on
    // The jump to 18.0 s passed over the cue at 15.0 s, so lyric 0's pulse is switched on by hand.
    s.song->EnableCurrentButtonSizing(0);
    // Times are rounded to whole tenths, and a cue runs when its exact tenth is read. 18.94 s is
    // 189.4, which goes to 189, and 19.06 s is 190.6, which goes to 191, so lyric 1's cue at 190
    // is passed over and lyric 0 pulses on.
    s.At(s.source(), 18.94);  // 189
    s.At(s.source(), 19.06);  // 191: no frame read 190
    EXPECT_EQ(s.pulsing(), Ints{0});
    // 21.45 s is 214.5 tenths, which goes to 214, not 215.
    s.At(s.source(), 21.45);
    EXPECT_EQ(s.pulsing(), Ints{0});
    s.At(s.source(), 21.5);
    EXPECT_EQ(s.pulsing(), Ints{2});
}

TEST(LyricSongs, LoopingBackToZeroStopsEveryPulseAndTheTimelineRunsAgain) {
    FruitSong s;
    s.At(s.source(), 65.0);
    EXPECT_EQ(s.pulsing(), Ints{6});
    // Update still reads a time just before the end. The audio then moves on a whole frame, wraps
    // and lands about half a frame after 0, so it takes the next frame's Update to read tenth 0
    // and stop the pulses.
    s.At(s.source(), 70.0 - test::DT / 2);  // the clip wraps in this frame's audio phase
    s.Frames(1);
    EXPECT_LT(s.source().time(), 0.05);
    EXPECT_EQ(s.pulsing(), Ints{});
    // Plays on frame by frame instead of jumping, so that lyric 0's cue is reached the way it
    // would be in a real second round.
    while (s.source().time() < 4.05)
        s.Frames(1);
    EXPECT_EQ(s.pulsing(), Ints{0});
}

TEST(LyricSongs, TheFruitSongsLaterLinesComeInTheSecondPassAndItLogsItsTimeEveryFrame) {
    FruitSong s;
    struct Case {
        double seconds;
        Ints pulsing;
    };
    // The cases run in order on one song and each builds on the one before. At 11.9 s lyric 1
    // still pulses from 8.0 s, and at 31.9 s lyric 3 still pulses from 13.0 s, so a line holds
    // until the next cue.
    for (Case c :
         {Case{8.0, {1}}, Case{11.9, {1}}, Case{12.0, {2}}, Case{12.9, {2}}, Case{13.0, {3}},
          Case{31.9, {3}}, Case{32.0, {4}}, Case{34.0, {5}}, Case{38.0, {6}}}) {
        s.At(s.source(), c.seconds);
        EXPECT_EQ(s.pulsing(), c.pulsing) << c.seconds;
    }
    // This song has logged on each frame so far, so the log is emptied to leave just the three
    // frames below.
    s.log.clear();
    // 12.34 s is 123.4 tenths and is logged as 123; the two frames after it read times past 12.35
    // s, which round to 124.
    s.At(s.source(), 12.34);
    s.Frames(2);
    EXPECT_EQ(s.log, (std::vector<std::string>{"123", "124", "124"}));
    BodySong body;
    body.Frames(3);
    EXPECT_TRUE(body.log.empty());
}

TEST(LyricSongs, AMissingClipLeavesTheSongSilentAndStill) {
    // Length 0 keeps the clip out of the pack, while the four lyrics are complete, so the clip is
    // the one thing left to warn about.
    LyricSongStage<HeadShoulderKneesToesController> s("listen_and_practise/unit4/lesson6/song", 0,
                                                      4);
    s.Frames(60);
    EXPECT_FALSE(s.source().clip());
    EXPECT_FALSE(s.source().isPlaying());
    EXPECT_EQ(s.pulsing(), Ints{});
    std::vector<std::string> warnings;
    s.song->CheckContentWarnings(warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "no audio clip at \"listen_and_practise/unit4/lesson6/song\""});
}

// Here the stage puts the clip on the source itself, as the content does, where the lyric songs
// load theirs by path. The boxes are animated lines, because this song moves them in and out as
// well as making them pulse.
struct ActionSong : SongStage {
    ActionSong() {
        auto root = std::make_unique<GameObject>("Song");
        source = root->AddComponent<AudioSource>();
        source->SetClip(test::Silence(66, "listen_and_practise/unit7/lesson6/action_song"));
        source->loop = true;
        song = root->AddComponent<ActionSongController>();
        for (int k = 0; k < 4; ++k)
            song->gAuis.push_back(root->AddChild(Lyric("Box" + std::to_string(k), Animated::Yes))
                                      ->GetComponent<AnimatedElement>());
        rt.AddRoot(std::move(root));
        Frames(1);
    }
    std::vector<ElementState> states() {
        std::vector<ElementState> out;
        for (AnimatedElement* box : song->gAuis)
            out.push_back(box->state());
        return out;
    }
    AudioSource* source;
    ActionSongController* song;
};

TEST(ActionSong, TheBoxesComeInOnStartLeaveAtEachCycleAndComeBackOneByOne) {
    ActionSong s;
    using E = ElementState;
    // With the automatic move-in off, the MovingIn states below are the song's own doing.
    EXPECT_FALSE(AnimatedElement::AutoMoveIn());
    EXPECT_EQ(s.states(), (std::vector<E>{E::MovingIn, E::MovingIn, E::MovingIn, E::MovingIn}));
    EXPECT_TRUE(s.source->isPlaying());  // the content's clip, playing by itself
    // Gives the boxes time to arrive, as each cycle expects all four to be In just before they
    // leave.
    s.Frames(60);
    struct Cycle {
        double out;
        std::array<double, 4> in;  // box k comes back at in[k]
    };
    for (const Cycle& c :
         {Cycle{9.5, {11.5, 14.0, 17.0, 19.5}}, Cycle{29.0, {32.5, 35.0, 37.5, 40.5}},
          Cycle{48.5, {53.0, 56.0, 58.5, 61.0}}}) {
        SCOPED_TRACE(c.out);
        // A tenth before the leave, at 9.4 s in the first cycle, nothing may have moved yet.
        s.At(*s.source, c.out - 0.1);
        EXPECT_EQ(s.states(), (std::vector<E>{E::In, E::In, E::In, E::In}));
        s.At(*s.source, c.out);
        EXPECT_EQ(Pulsing(s.song->gAuis), Ints{});
        EXPECT_EQ(s.states(),
                  (std::vector<E>{E::MovingOut, E::MovingOut, E::MovingOut, E::MovingOut}));
        // Lets the boxes finish leaving before the first return cue, so that MovingIn later can
        // come from that cue alone.
        s.Frames(60);
        EXPECT_EQ(s.states(), (std::vector<E>{E::Out, E::Out, E::Out, E::Out}));
        for (int box = 0; box < 4; ++box) {
            s.At(*s.source, c.in[box]);
            EXPECT_EQ(Pulsing(s.song->gAuis), Ints{box}) << box;
            // Only this box and the one after it are checked. Each jump takes a single frame, so
            // the boxes before it may still be on their way in.
            EXPECT_EQ(s.states()[box], E::MovingIn) << box;
            if (box < 3) {
                EXPECT_EQ(s.states()[box + 1], E::Out) << box;
            }
        }
        // Lets the last box arrive, since the next cycle starts by expecting all four In.
        s.Frames(60);
    }
    s.log.clear();
    s.At(*s.source, 19.5);
    EXPECT_EQ(s.log, std::vector<std::string>{"195"});
}

TEST(LyricSongs, TheContentCheckWantsEveryLyricWithItsPulse) {
    struct Case {
        int pulsing;
        bool plainLine;  // one more line, without a pulse
        std::vector<std::string> problems;
    };
    for (const Case& c :
         {Case{4, false, {}}, Case{3, false, {"lyrics: 3 entries, the song needs 4"}},
          Case{3, true, {"lyrics[3]: no ButtonSizing on Plain"}}}) {
        // No clip is put in the pack, yet the first case expects no problems: a clip that is not
        // there is a warning, and CheckContent reports problems alone.
        LyricSongStage<HeadShoulderKneesToesController> s("listen_and_practise/unit4/lesson6/song",
                                                          0, c.pulsing);
        // The extra line brings the count to the four the song needs, so the complaint is about
        // the pulse at index 3 and no longer about the number.
        if (c.plainLine)
            s.song->lyrics.push_back(s.rt.AddRoot(std::make_unique<GameObject>("Plain")));
        std::vector<std::string> problems;
        s.song->CheckContent(problems);
        EXPECT_EQ(problems, c.problems) << c.pulsing;
    }
}

}  // namespace
}  // namespace pw
