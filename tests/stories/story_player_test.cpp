// The player's mechanics on small fixture stories: bounds, the wrap, coming-back
// actions, clips, and the song at the end.
#include "stories/story_player.h"

#include <gtest/gtest.h>

#include "shared/button_sizing.h"
#include "stories/english_for_our_class_controller.h"
#include "stories/good_morning_controller.h"
#include "stories/hello_im_aye_aye_controller.h"
#include "stories/story_script.h"
#include "stories/voice_lines.h"
#include "story_stage.h"

namespace pw {
namespace {

using test::StateOf;
using test::StoryStage;

// Three lines that pile up; step 2 has no clip, step 3's clip is not in the pack. The
// wrap takes only line 3 away, so that step 1's coming-back action shows on its own.
template <StoryStart Start>
class Fixture final : public Story<Fixture<Start>> {
  public:
    static constexpr std::string_view TYPE = "Fixture";
    // Filled by the stage after the component is made. The rows refer to entries by index, counted
    // from 0, while steps count from 1.
    std::vector<AnimatedElement*> gAuis;
    RichTextLabel* label = nullptr;

    // The prefix goes before each row's clip name, so "one" is looked up as "fixture/one".
    Fixture() : Story<Fixture>("fixture/") {}
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Fixture>(*this); }
    void Describe(Describer& d) override {
        d.Field("gAuis", gAuis);
        // The base class depends on the template parameter, so its members are found only through
        // `this->`.
        d.State("counter", this->counter);
        d.State("previousCounter", this->previousCounter);
        this->DescribeButtons(d);
    }

    // Built once on first use and shared by all instances of this fixture type. That is why the
    // rows name fields through pointers to members: the same script must work on whichever object
    // runs it.
    static const StoryScript<Fixture>& Script() {
        using S = Fixture;
        static const StoryScript<S> script = [] {
            using namespace story;
            // The string is the name the content check prints, as in "gAuis: has 1 elements", so
            // it should match the field.
            const auto G = Elements(&S::gAuis, "gAuis");
            const auto Label = Name(&S::label, "label");
            return StoryScript<S>{
                .shape = {.steps = 3, .audio = StoryAudio::Added, .start = Start},
                .rows = {{1, {Out(G[1])}, {}, {Text(Label, "one")}, {G[0]}, "one"},
                         {2, {Out(G[2])}, {}, {Text(Label, "two")}, {G[1]}, ""},
                         {3, {}, {}, {}, {G[2]}, "three"}},
                .wrapCleanUp = {Out(G[2])},
            };
        }();
        return script;
    }
};

// Start decides whether step 1 shows by itself or waits for a button. The pack gets "one" alone,
// and the lines and label are set before the root is added, so the first step finds them when the
// frame runs.
template <StoryStart Start>
struct FixtureStage : StoryStage {
    FixtureStage() {
        Clip("fixture/one", 2.0);
        auto root = std::make_unique<GameObject>("Story");
        story = root->AddComponent<Fixture<Start>>();
        for (int i = 0; i < 3; ++i)
            story->gAuis.push_back(Element(root.get(), "Line" + std::to_string(i)));
        story->label = Label(root.get(), "Text");
        rt.AddRoot(std::move(root));
        Frames(1);
    }
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (AnimatedElement* e : story->gAuis)
            out.emplace_back(StateOf(e));
        return out;
    }
    Fixture<Start>* story;
};

using Starting = FixtureStage<StoryStart::FirstStep>;
using Waiting = FixtureStage<StoryStart::Nothing>;
using V = std::vector<std::string>;

TEST(StoryPlayer, CreationSwitchesTheAutomaticMoveInOffAndStartShowsStepOne) {
    Starting s;
    EXPECT_FALSE(AnimatedElement::AutoMoveIn());
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(s.States(), (V{"movingIn", "out", "out"}));
    EXPECT_EQ(s.Playing(), V{"fixture/one"});
    // An ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(s.story->voice(), nullptr);  // added on start, with default settings
    EXPECT_EQ(s.story->voice()->volume, 1);
    EXPECT_EQ(s.story->voice()->gameObject(), s.story->gameObject());
}

TEST(StoryPlayer, BeforeTheFirstStepRepeatDoesNothingAndNextOrPreviousShowStepOne) {
    // Each pass takes a new stage, since one press already leaves step 0. Previous does not go
    // below the first step: from 0 it moves up to 1, just as Next does.
    for (bool next : {true, false}) {
        Waiting s;
        EXPECT_EQ(s.States(), (V{"out", "out", "out"}));
        s.story->Repeat();
        s.Frames(1);
        EXPECT_EQ(s.story->step(), 0);
        EXPECT_EQ(s.States(), (V{"out", "out", "out"}));
        EXPECT_TRUE(s.Playing().empty());
        next ? s.story->Next() : s.story->Previous();
        EXPECT_EQ(s.story->step(), 1);
        EXPECT_EQ(s.States(), (V{"movingIn", "out", "out"}));
        EXPECT_EQ(s.Playing(), V{"fixture/one"});
    }
}

TEST(StoryPlayer, CountersFollowTheButtonsWithinTheirBounds) {
    Waiting s;
    struct Press {
        void (StoryPlayer::*op)();
        int32_t step, previous;
    };
    // `previous` is the step the player stood on before the press. Next from 3 gives step 1 with
    // previous 3, Repeat at 2 gives 2 and 2, and Previous at 1 stays at 1 and sets previous to 1.
    // The presses run on one story, so each line starts from the result of the one before.
    const Press presses[] = {
        {&StoryPlayer::Next, 1, 0},     {&StoryPlayer::Next, 2, 1}, {&StoryPlayer::Repeat, 2, 2},
        {&StoryPlayer::Next, 3, 2},     {&StoryPlayer::Next, 1, 3},  // wraps
        {&StoryPlayer::Previous, 1, 1}, {&StoryPlayer::Next, 2, 1}, {&StoryPlayer::Previous, 1, 2},
        {&StoryPlayer::Previous, 1, 1},
    };
    int n = 0;
    for (const Press& p : presses) {
        (s.story->*p.op)();
        EXPECT_EQ(s.story->step(), p.step) << "press " << n;
        EXPECT_EQ(s.story->previousStep(), p.previous) << "press " << n;
        ++n;
    }
}

TEST(StoryPlayer, TheWrapCleansUpThenStepOneRunsItsComingBackActions) {
    Starting s;
    s.story->Next();
    s.story->Next();
    // All three lines must be fully in before the wrap, so that a line leaving afterwards is seen
    // as movingOut.
    s.Settle();
    EXPECT_EQ(s.States(), (V{"in", "in", "in"}));
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    // The wrap took line 3; step 1, coming back from 3, took line 2.
    EXPECT_EQ(s.States(), (V{"in", "movingOut", "movingOut"}));
    EXPECT_EQ(s.story->label->text, "one");
}

TEST(StoryPlayer, PreviousAtStepOneReplaysItWithoutComingBackActions) {
    Starting s;
    s.story->Next();
    s.Settle();
    s.story->Previous();  // from 2: line 2 leaves
    EXPECT_EQ(s.States(), (V{"in", "movingOut", "out"}));
    s.Settle();
    s.story->gAuis[1]->MoveIn();
    s.Settle();
    s.story->Previous();  // at 1: previous counter 1 is not greater than the step
    EXPECT_EQ(s.States(), (V{"in", "in", "out"}));
    EXPECT_EQ(s.Playing(), V{"fixture/one"});
}

TEST(StoryPlayer, RepeatReplaysTheStepsClipFromItsStart) {
    Starting s;
    // Plays far enough into the clip that a restart can be told from playing on.
    s.Frames(30);
    ASSERT_GT(s.story->voice()->time(), 0.4);
    s.story->Repeat();
    s.Frames(1);
    // One frame after Repeat the time is a single frame from 0, where without a restart it would
    // be above 0.4 s.
    EXPECT_LT(s.story->voice()->time(), 0.02);
    EXPECT_EQ(s.Playing(), V{"fixture/one"});
}

TEST(StoryPlayer, AStepWithoutAClipLetsTheOneBeforePlayOn) {
    Starting s;
    s.Frames(30);
    s.story->Next();  // step 2 has no clip
    s.Frames(1);
    EXPECT_EQ(s.Playing(), V{"fixture/one"});
    // The time has gone on from the 30 frames before the press, so the clip was neither stopped
    // nor restarted by the empty name.
    EXPECT_GT(s.story->voice()->time(), 0.5);
    EXPECT_EQ(s.story->label->text, "two");
}

TEST(StoryPlayer, AMissingClipLeavesTheSourceSilentAndTheRestOfTheRowRuns) {
    Starting s;
    s.story->Next();
    s.story->Next();  // step 3's clip is not in the pack
    // A clip name that is not found sets the source's clip to null and so silences the clip from
    // step 1, where step 2's empty name leaves the source alone.
    EXPECT_EQ(s.story->voice()->clip(), nullptr);
    EXPECT_TRUE(s.Playing().empty());
    EXPECT_EQ(s.story->gAuis[2]->state(), ElementState::MovingIn);
    EXPECT_TRUE(s.log.empty());  // stories write no log line
    EXPECT_TRUE(s.errors.empty());
}

TEST(StoryPlayer, ClipsAreReadFromThePackOnEveryStep) {
    Starting s;
    EXPECT_NEAR(s.story->voice()->clip()->length(), 2.0, 1e-3);
    // Writes a shorter clip under the same path. A clip kept from the first read would still be
    // 2.0 s long after Repeat.
    s.Clip("fixture/one", 0.5);
    s.story->Repeat();
    EXPECT_NEAR(s.story->voice()->clip()->length(), 0.5, 1e-3);
}

TEST(StoryPlayer, FastPressesRunEveryRowAndNeverLeaveTwoVoicesPlaying) {
    Starting s;
    // With this clip in the pack steps 1 and 3 both start a voice, so two could overlap if a step
    // did not replace the one before.
    s.Clip("fixture/three", 2.0);
    for (int i = 0; i < 20; ++i) {
        s.story->Next();
        s.Frames(1);
        EXPECT_LE(s.Playing().size(), 1u) << "press " << i;
    }
    EXPECT_EQ(s.story->step(), 3);  // 1 + 20 presses, three steps a round
    EXPECT_EQ(s.Playing(), V{"fixture/three"});
}

TEST(StoryPlayer, ARowNamingWhatTheContentLacksSkipsItAndTheCheckerSaysWhat) {
    Starting s;
    // The content is cut down after step 1 has run, so the steps below meet the gaps.
    s.story->gAuis.resize(1);  // lines 2 and 3 are missing
    s.story->label = nullptr;
    s.story->Next();
    s.story->Next();
    s.story->Previous();
    s.story->Next();
    s.story->Next();  // wraps
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(StateOf(s.story->gAuis[0]), "movingIn");
    std::vector<std::string> problems;
    s.story->CheckContent(problems);
    EXPECT_EQ(problems, (V{"gAuis: has 1 elements, the story uses [1]",
                           "gAuis: has 1 elements, the story uses [2]", "label: not set"}));
}

TEST(StoryPlayer, TheCheckerWarnsOfTheClipsThePackLacks) {
    Starting s;  // the pack holds "one" only
    std::vector<std::string> warnings;
    // Step 2's empty clip name gives no warning, since it stands for a step without a clip.
    s.story->CheckContentWarnings(warnings);
    EXPECT_EQ(warnings, V{"no audio clip at \"fixture/three\""});
}

// Song at the end: step 2 hides the line and plays the song; its cues bring lyrics in.
// A row that shows its clip's line, for a clip the voices list lacks.
class SaidFixture final : public Story<SaidFixture> {
  public:
    static constexpr std::string_view TYPE = "SaidFixture";  // not in the course table
    RichTextLabel* label = nullptr;

    // With an empty prefix the clip name in the row is the whole path.
    SaidFixture() : Story<SaidFixture>("") {}
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SaidFixture>(*this);
    }
    void Describe(Describer&) override {}

    static const StoryScript<SaidFixture>& Script() {
        using S = SaidFixture;
        static const StoryScript<S> script = [] {
            using namespace story;
            const auto Label = Name(&S::label, "label");
            // Said takes the label's text from the voices list, using the clip of its own row as
            // the key, so a clip the list does not hold leaves it without a line.
            return StoryScript<S>{
                .shape = {.steps = 1, .audio = StoryAudio::Added},
                .rows = {{1, {}, {}, {Said(Label)}, {}, "no_such_clip"}},
                .wrapCleanUp = {},
            };
        }();
        return script;
    }
};

TEST(StoryPlayer, ARowShowingItsClipsLineNamesAClipTheVoicesListLacks) {
    RichTextLabel label;
    label.text = "before";
    // The content check needs no runtime and no scene, so a bare story and a label on the stack
    // are enough.
    SaidFixture s;
    s.label = &label;
    Problems problems;
    s.CheckContent(problems);
    EXPECT_EQ(problems, V{"label: no line in voices.tsv for the clip \"no_such_clip\""});
}

// The stories that show their clips' lines find every one of them in the voices list.
TEST(StoryPlayer, EveryLineARowShowsIsInTheVoicesList) {
    // Checks the lookup both ways first. If it found nothing at all, or accepted any name, the
    // loop below would prove little.
    EXPECT_EQ(VoiceLineOf("listen_and_practise/unit1/lesson4/dialog_1"), "Good morning.");
    EXPECT_EQ(VoiceLineOf("listen_and_practise/unit1/lesson4/no_such_clip"), std::nullopt);
    Problems problems;
    // These stories are made without content, so they report unset fields as well; the loop
    // therefore looks just for problems that mention voices.tsv. The list collects from all three.
    GoodMorningController().CheckContent(problems);
    HelloImAyeAyeController().CheckContent(problems);
    EnglishForOurClassController().CheckContent(problems);
    for (const std::string& p : problems)
        EXPECT_EQ(p.find("voices.tsv"), std::string::npos) << p;
}

class SongFixture final : public Story<SongFixture> {
  public:
    static constexpr std::string_view TYPE = "SongFixture";
    std::vector<AnimatedElement*> gAuis;
    std::vector<AnimatedElement*> lyrics;

    SongFixture() : Story("song/") {}
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SongFixture>(*this);
    }
    void Describe(Describer& d) override {
        d.State("isSongPlaying", isSongPlaying);
        DescribeButtons(d);
    }
    static const StoryScript<SongFixture>& Script() {
        using S = SongFixture;
        static const StoryScript<S> script = [] {
            using namespace story;
            const auto G = Elements(&S::gAuis, "gAuis");
            const auto L = Elements(&S::lyrics, "lyrics");
            // Step 2 hides the line and sets the song flag before its clip starts. Step 1, on
            // coming back, and the wrap's clean-up both clear the flag and send every lyric out.
            // Cue times are in tenths of a second: Cue(5, {0}, 0) brings lyric 0 in at 0.5 s and
            // makes it pulse, while Cue(30, {1, 2}, 2) brings two lyrics in at 3.0 s and lets
            // lyric 2 alone pulse.
            return StoryScript<S>{
                .shape = {.steps = 2},
                .rows =
                    {{1, {In(G[0]), Out(L.Every()), SongPlaying(false)}, {}, {}, {G[0]}, "line"},
                     {2, {}, {G[0]}, {}, {}, "song", {SongPlaying(true)}, OtherAt::BeforeClip}},
                .wrapCleanUp = {Out(L.Every()), SongPlaying(false)},
                .lyrics = &S::lyrics,
                .cues = {Cue(5, {0}, 0), Cue(30, {1, 2}, 2)},
            };
        }();
        return script;
    }
};

// Holds both clips, so the voice source plays the line at step 1 and the song at step 2. The
// song's 5.0 s leave room for the jump to 3.0 s.
struct SongStage : StoryStage {
    SongStage() {
        Clip("song/line", 1.0);
        Clip("song/song", 5.0);
        auto root = std::make_unique<GameObject>("Story");
        story = root->AddComponent<SongFixture>();
        story->gAuis.push_back(Element(root.get(), "Line"));
        for (int i = 0; i < 3; ++i) {
            AnimatedElement* lyric = Element(root.get(), "Lyric" + std::to_string(i));
            // Every lyric needs its pulse component, as Pulsing dereferences it.
            lyric->gameObject()->AddComponent<ButtonSizing>();
            story->lyrics.push_back(lyric);
        }
        rt.AddRoot(std::move(root));
        Frames(1);
    }
    // Which lyrics pulse, as 0 / 1.
    std::string Pulsing() const {
        // One character for each lyric in list order, so "001" means that the third pulses alone.
        std::string out;
        for (AnimatedElement* l : story->lyrics)
            out += l->GetComponent<ButtonSizing>()->enabled() ? '1' : '0';
        return out;
    }
    // One frame whose song check reads the source at `seconds`.
    void At(double seconds) {
        story->voice()->SetTime(static_cast<float>(seconds));
        Frames(1);
    }
    SongFixture* story;
};

TEST(StoryPlayer, TheSongsCuesBringLyricsInAndLetExactlyOnePulse) {
    SongStage s;
    s.story->Next();
    // Stops the test here if the song flag is not set, since the cue checks below depend on it.
    ASSERT_TRUE(s.story->songPlaying());
    EXPECT_EQ(s.Playing(), V{"song/song"});
    s.At(0.0);
    EXPECT_EQ(s.Pulsing(), "000");  // t = 0: no lyric pulses
    s.At(0.44);                     // 4.4 tenths rounds to 4: not yet
    EXPECT_EQ(StateOf(s.story->lyrics[0]), "out");
    s.At(0.45);  // 4.5 rounds to the even 4
    EXPECT_EQ(StateOf(s.story->lyrics[0]), "out");
    s.At(0.5);
    EXPECT_EQ(StateOf(s.story->lyrics[0]), "movingIn");
    EXPECT_EQ(s.Pulsing(), "100");
    s.At(2.0);  // between cues the last lyric keeps pulsing
    EXPECT_EQ(s.Pulsing(), "100");
    s.At(3.0);
    EXPECT_EQ(StateOf(s.story->lyrics[1]), "movingIn");
    EXPECT_EQ(StateOf(s.story->lyrics[2]), "movingIn");
    // The cue brought two lyrics in, but it names one to pulse, and that one also takes over from
    // lyric 0.
    EXPECT_EQ(s.Pulsing(), "001");
}

TEST(StoryPlayer, GoingBackFromTheSongOrWrappingEndsTheSongCheck) {
    for (bool wrap : {false, true}) {
        SongStage s;
        s.story->Next();
        s.At(0.5);
        // Both presses end at step 1. Previous gets there from step 2 and runs row 1's coming-back
        // actions; Next goes past the last step, so the wrap's clean-up runs as well.
        wrap ? s.story->Next() : s.story->Previous();
        EXPECT_FALSE(s.story->songPlaying());
        EXPECT_EQ(StateOf(s.story->lyrics[0]), "movingOut");
        EXPECT_EQ(s.Playing(), V{"song/line"});
        s.At(3.0);  // no cue is looked up any more
        // 3.0 s is the second cue's time, so lyric 1 would be moving in if the cues were still
        // followed.
        EXPECT_EQ(StateOf(s.story->lyrics[1]), "out");
        EXPECT_EQ(s.Pulsing(), "100");  // the pulse that was on stays until the song again
    }
}

}  // namespace
}  // namespace pw
