// The stories of units 4 to 6 on small stand-ins of their templates: a few checks each,
// from their edge cases (the step tables themselves are the stories' data).
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "shared/button_sizing.h"
#include "stories/do_you_like_apples_controller.h"
#include "stories/how_many_controller.h"
#include "stories/touch_your_head_controller.h"
#include "stories/touch_your_knee_controller.h"
#include "stories/touch_your_nose_controller.h"
#include "story_stage.h"

namespace pw {
namespace {

using test::StateOf;
using test::States;
using test::StoryStage;
using V = std::vector<std::string>;

// Adds the optional pulse that test::ElementsUnder lacks. That one has no using declaration here,
// because a call with three arguments would then fit both functions and be ambiguous.
std::vector<AnimatedElement*> ElementsUnder(GameObject* root, const std::string& name, int n,
                                            bool pulse = false) {
    std::vector<AnimatedElement*> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(StoryStage::Element(root, name + std::to_string(i)));
        // The pulse starts switched off, so a 1 from Pulsing can only mean that the story switched
        // it on.
        if (pulse) out.back()->gameObject()->AddComponent<ButtonSizing>()->SetEnabled(false);
    }
    return out;
}

// Which elements pulse, as 0 / 1 (- for one without a pulse).
std::string Pulsing(const std::vector<AnimatedElement*>& lyrics) {
    std::string out;
    for (AnimatedElement* l : lyrics) {
        auto* pulse = l->GetComponent<ButtonSizing>();
        // The missing component is tested first, as enabled() can't be called on a null pulse. One
        // character is added per element in list order, so "-1000000" is a first element without a
        // pulse followed by seven lines, the first of them pulsing.
        out += !pulse ? '-' : pulse->enabled() ? '1' : '0';
    }
    return out;
}

// The song clips are long enough for every cue.
template <class S>
struct Stage : test::StoryOf<S> {
    template <class Fill>
    Stage(const V& clips, Fill fill, double seconds = 1.0)
        : test::StoryOf<S>(clips, fill, [seconds](const std::string& clip) {
              // StoryOf passes the bare clip name here, before it puts the story's folder in
              // front, so comparing with "song" is enough. The latest time a test sets in a song
              // is 18.5 s, well inside these 25 s.
              return clip == "song" ? 25.0 : seconds;
          }) {}
};

TEST(TouchYourNose, TheSixWordsPileUpTwiceAndTheThirteenthPressStartsOver) {
    Stage<TouchYourNoseController> s(
        {"hair", "eye", "ear", "nose", "mouth", "face", "touch_your_hair", "touch_your_face"},
        [](TouchYourNoseController& t, GameObject* r) { t.gAuis = ElementsUnder(r, "Word", 6); });
    EXPECT_EQ(s.story->step(), 0);
    EXPECT_EQ(States(s.story->gAuis), V(6, "out"));
    s.Press(&StoryPlayer::Next, 6);
    EXPECT_EQ(States(s.story->gAuis), V(6, "in"));
    EXPECT_EQ(s.Voice(), "face");
    // Called directly instead of through Press, because Press settles after each call and the
    // moving states checked next would already have become in or out.
    s.story->Next();  // step 7: all go, the first comes back as a command
    EXPECT_EQ(States(s.story->gAuis),
              (V{"movingIn", "movingOut", "movingOut", "movingOut", "movingOut", "movingOut"}));
    EXPECT_EQ(s.Voice(), "touch_your_hair");
    s.Settle();
    // These five presses follow the step 7 press above: 6 + 1 + 5 = 12, the last command. The Next
    // after them is the thirteenth and lands on step 1, not on the 0 the story started from.
    s.Press(&StoryPlayer::Next, 5);
    EXPECT_EQ(States(s.story->gAuis), V(6, "in"));
    EXPECT_EQ(s.Voice(), "touch_your_face");
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(States(s.story->gAuis),
              (V{"movingIn", "movingOut", "movingOut", "movingOut", "movingOut", "movingOut"}));
    EXPECT_EQ(s.Voice(), "hair");
}

TEST(TouchYourKnee, PreviousFromTheFirstCommandBringsTheWordsBackButTheFirst) {
    Stage<TouchYourKneeController> s(
        {"knee", "foot", "toe", "leg", "touch_your_knee"},
        [](TouchYourKneeController& t, GameObject* r) { t.gAuis = ElementsUnder(r, "Word", 4); });
    // Four presses bring the four words and the fifth is the first command, which leaves the first
    // word alone in view. Previous therefore goes back to the fourth word, "leg".
    s.Press(&StoryPlayer::Next, 5);
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "out", "out", "out"}));
    s.story->Previous();
    EXPECT_EQ(States(s.story->gAuis), (V{"movingOut", "movingIn", "movingIn", "movingIn"}));
    EXPECT_EQ(s.Voice(), "leg");
    s.Settle();
    EXPECT_EQ(States(s.story->gAuis), (V{"out", "in", "in", "in"}));
}

// Returning the new stage directly builds it in the caller's variable, with no copy or move in
// between. The pointers the story and the stage hold into each other's objects thus stay valid.
auto HeadStage() {
    return Stage<TouchYourHeadController>({"head", "shoulder", "arm", "hand", "finger", "song"},
                                          [](TouchYourHeadController& t, GameObject* r) {
                                              t.girl = StoryStage::Element(r, "Girl");
                                              t.gAuis = ElementsUnder(r, "Word", 5);
                                              // These lyrics carry a pulse, switched off. The
                                              // words above have none, so Pulsing is meant for the
                                              // lyrics list.
                                              t.lyrics = ElementsUnder(r, "Lyric", 5, true);
                                          });
}

TEST(TouchYourHead, TheSongTakesTheStoryAwayAndLightsOneLineAtATime) {
    auto s = HeadStage();
    EXPECT_EQ(s.story->step(), 1);  // the girl, on start
    EXPECT_EQ(StateOf(s.story->girl), "movingIn");
    // Step 1 has already run on start, so five presses end on step 6 and the Next after them
    // starts the song. It isn't settled, which keeps the song at its beginning for the first row
    // of the cue table.
    s.Press(&StoryPlayer::Next, 5);
    s.story->Next();
    EXPECT_EQ(StateOf(s.story->girl), "movingOut");
    EXPECT_EQ(States(s.story->gAuis), V(5, "movingOut"));
    EXPECT_EQ(s.Voice(), "song");
    EXPECT_TRUE(s.story->songPlaying());
    struct Cue {
        double seconds;
        std::string pulsing;
        int cameIn;  // the lyric that comes in, or -1
    };
    // Some rows stand just before and at a change: at 0.4 nothing pulses and at 0.5 the first line
    // does, at 2.9 it still does and at 3.0 the second has taken over. The 14.0 row shows that the
    // last line goes on pulsing after its cue.
    for (Cue c : {Cue{0.0, "00000", -1}, Cue{0.4, "00000", -1}, Cue{0.5, "10000", 0},
                  Cue{2.9, "10000", -1}, Cue{3.0, "01000", 1}, Cue{6.2, "00100", 2},
                  Cue{9.0, "00010", 3}, Cue{11.0, "00001", 4}, Cue{14.0, "00001", -1}}) {
        s.At(c.seconds);
        EXPECT_EQ(Pulsing(s.story->lyrics), c.pulsing) << c.seconds;
        // Rows with -1 are those where no new line is due, and -1 must not be used as an index
        // into the lyrics.
        if (c.cameIn >= 0) {
            EXPECT_EQ(StateOf(s.story->lyrics[c.cameIn]), "movingIn") << c.seconds;
        }
    }
}

TEST(TouchYourHead, PreviousDuringTheSongBringsTheStoryBackAndSaysFinger) {
    auto s = HeadStage();
    s.Press(&StoryPlayer::Next, 6);
    // Press has already let the song run for 40 frames, about 0.67 s, which is past the first cue
    // at 0.5. Moving on to 3.0 adds the second line, so two lyrics are in view when the song is
    // left.
    s.At(3.0);
    s.Settle();
    s.story->Previous();
    EXPECT_FALSE(s.story->songPlaying());
    EXPECT_EQ(StateOf(s.story->girl), "movingIn");
    EXPECT_EQ(States(s.story->gAuis), V(5, "movingIn"));
    EXPECT_EQ(States(s.story->lyrics), (V{"movingOut", "movingOut", "out", "out", "out"}));
    EXPECT_EQ(s.Voice(), "finger");
    s.At(6.2);  // no cue any more; the line that pulsed goes on until the song again
    EXPECT_EQ(Pulsing(s.story->lyrics), "01000");
}

TEST(TouchYourHead, NextDuringTheSongStopsItAndShowsTheGirlAlone) {
    auto s = HeadStage();
    s.Press(&StoryPlayer::Next, 6);
    s.At(3.0);
    s.Settle();
    // The song is the last step, so Next wraps to step 1. That step speaks nothing, and the empty
    // voice below shows that the song was stopped, as 25 s of it would otherwise still be playing.
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_FALSE(s.story->songPlaying());
    EXPECT_EQ(s.Voice(), "");
    EXPECT_EQ(StateOf(s.story->girl), "movingIn");
    EXPECT_EQ(States(s.story->lyrics), (V{"movingOut", "movingOut", "out", "out", "out"}));
    // The words left when the song began and have settled since, so they are out and not moving
    // out.
    EXPECT_EQ(States(s.story->gAuis), V(5, "out"));
}

auto ApplesStage() {
    return Stage<DoYouLikeApplesController>(
        {"dialog_1", "dialog_2", "song"}, [](DoYouLikeApplesController& a, GameObject* r) {
            a.dialogScene = ElementsUnder(r, "Dialog", 3);
            // The title goes in first and without a pulse, which puts lyric line n at
            // songLyrics[n], counted from 1, and gives the list eight elements for seven lines.
            a.songLyrics = ElementsUnder(r, "Title", 1);
            for (AnimatedElement* line : ElementsUnder(r, "Lyric", 7, true))
                a.songLyrics.push_back(line);
        });
}

TEST(DoYouLikeApples, TheTitleComesInWithTheFirstLineAndNeverPulses) {
    auto s = ApplesStage();
    s.Press(&StoryPlayer::Next, 2);
    s.story->Next();
    EXPECT_EQ(States(s.story->dialogScene), V(3, "movingOut"));
    EXPECT_EQ(s.Voice(), "song");
    s.At(0.0);
    EXPECT_EQ(Pulsing(s.story->songLyrics), "-0000000");
    s.At(1.0);
    EXPECT_EQ(States(s.story->songLyrics),
              (V{"movingIn", "movingIn", "out", "out", "out", "out", "out", "out"}));
    EXPECT_EQ(Pulsing(s.story->songLyrics), "-1000000");
    s.At(15.0);
    // The two times stand on either side of the last change: at 18.4 the sixth line pulses, at
    // 18.5 the seventh.
    s.At(18.4);
    EXPECT_EQ(Pulsing(s.story->songLyrics), "-0000010");
    s.At(18.5);
    EXPECT_EQ(Pulsing(s.story->songLyrics), "-0000001");
}

TEST(DoYouLikeApples, RepeatAfterComingBackFromTheSongUndoesItAgain) {
    auto s = ApplesStage();
    s.Press(&StoryPlayer::Next, 3);
    s.At(3.0);
    s.Settle();
    s.Press(&StoryPlayer::Previous);
    EXPECT_EQ(s.story->previousStep(), 4);
    // Something the song would leave: a line in view, the picture gone.
    s.story->songLyrics[2]->MoveIn();
    s.story->dialogScene[0]->MoveOut();
    // Settling ends the two moves made by hand, so the line is fully in and the picture fully out.
    // The opposite moves seen after Repeat can then come from Repeat alone.
    s.Settle();
    s.story->Repeat();
    EXPECT_EQ(s.story->previousStep(), 4);  // kept from Previous
    // Just the element that was out has to move; the two that were still in view stay as they are.
    EXPECT_EQ(States(s.story->dialogScene), (V{"movingIn", "in", "in"}));
    EXPECT_EQ(StateOf(s.story->songLyrics[2]), "movingOut");
    EXPECT_EQ(s.Voice(), "dialog_2");
    EXPECT_FALSE(s.story->songPlaying());
}

auto HowManyStage() {
    V clips;
    for (int k = 1; k <= 10; ++k)
        clips.push_back("dialog_" + std::to_string(k));
    // Ten questions share five clips, one for each fruit, while each of the ten answers has a clip
    // of its own.
    for (const char* fruit : {"banana", "papaya", "apple", "mango", "orange"})
        clips.push_back(std::string("question_") + fruit);
    return Stage<HowManyController>(clips, [](HowManyController& h, GameObject* r) {
        // Element 0 holds the fruit picture, element 1 the teacher's question and element 2 the
        // student's answer.
        h.gAuis = ElementsUnder(r, "Element", 3);
        h.currentFruit = h.gAuis[0]->gameObject()->AddComponent<Image>();
        h.tmpTeacher = StoryStage::Label(h.gAuis[1]->gameObject(), "TmpTeacher");
        h.tmpStudent = StoryStage::Label(h.gAuis[2]->gameObject(), "TmpStudent");
        for (int k = 0; k < 10; ++k)
            h.fruits.push_back(test::PictureNamed("fruit" + std::to_string(k)));
    });
}

TEST(HowMany, TheSixthAndSeventhQuestionsAskAboutMangoesAndOrangesAgain) {
    auto s = HowManyStage();
    struct Step {
        int step;
        std::string picture, question, answer, voice;
    };
    // From step 1, nine presses lead to step 10, the fifth answer. Questions are the odd steps and
    // answers the even ones, and the picture index is (step - 1) / 2 rounded down: 5 for steps 11
    // and 12, 6 for step 13.
    s.Press(&StoryPlayer::Next, 9);
    for (const Step& c :
         {Step{11, "fruit5", "How many mangoes\nare there?", "5 oranges", "question_mango"},
          Step{12, "fruit5", "How many mangoes\nare there?", "6 mangoes", "dialog_6"},
          Step{13, "fruit6", "How many oranges\nare there?", "6 mangoes", "question_orange"}}) {
        s.story->Next();
        EXPECT_EQ(s.story->step(), c.step);
        EXPECT_EQ(s.story->currentFruit->sprite->name, c.picture) << c.step;
        EXPECT_EQ(s.story->tmpTeacher->text, c.question) << c.step;
        // A question step leaves the student's text as it was, so step 11 still holds "5 oranges"
        // and step 13 "6 mangoes" while the bubble moves away.
        EXPECT_EQ(s.story->tmpStudent->text, c.answer) << c.step;
        EXPECT_EQ(s.Voice(), c.voice) << c.step;
        // A question takes the last answer away; an answer brings its bubble in.
        EXPECT_EQ(StateOf(s.story->gAuis[2]), c.step % 2 ? "movingOut" : "movingIn") << c.step;
        s.Settle();
    }
}

TEST(HowMany, PreviousFromTheSecondQuestionRebuildsTheFirstAnswer) {
    auto s = HowManyStage();
    s.Press(&StoryPlayer::Next, 2);
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "in", "out"}));
    EXPECT_EQ(s.story->currentFruit->sprite->name, "fruit1");
    s.story->Previous();
    EXPECT_EQ(s.story->step(), 2);
    EXPECT_EQ(s.story->currentFruit->sprite->name, "fruit0");
    EXPECT_EQ(s.story->tmpTeacher->text, "How many bananas\nare there?");
    EXPECT_EQ(s.story->tmpStudent->text, "1 banana");
    // All three move in, even the two that were already in view, since going back to an answer
    // builds the whole scene anew.
    EXPECT_EQ(States(s.story->gAuis), (V{"movingIn", "movingIn", "movingIn"}));
    EXPECT_EQ(s.Voice(), "dialog_1");
    // Previous left the story on step 2, so 18 presses reach step 20, the tenth answer, and the
    // next one wraps to step 1.
    s.Press(&StoryPlayer::Next, 18);  // to the tenth answer, then round to the start
    EXPECT_EQ(s.story->tmpStudent->text, "10 apples");
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(StateOf(s.story->gAuis[2]), "movingOut");
    EXPECT_EQ(s.Voice(), "question_banana");
}

}  // namespace
}  // namespace pw
