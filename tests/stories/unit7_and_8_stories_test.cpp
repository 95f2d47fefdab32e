// The stories of units 7 and 8 on small stand-ins of their templates: a few checks each,
// from their edge cases (the step tables themselves are the stories' data).
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "shared/button_sizing.h"
#include "stories/english_for_our_class_controller.h"
#include "stories/his_her_name_is_controller.h"
#include "stories/how_old_are_you_controller.h"
#include "stories/ihave_a_an_controller.h"
#include "stories/look_at_the_picture_controller.h"
#include "stories/my_family_controller.h"
#include "stories/this_is_my_family_controller.h"
#include "stories/touch_your_friend_controller.h"
#include "story_stage.h"

namespace pw {
namespace {

using test::ElementsUnder;
using test::StateOf;
using test::States;
using test::StoryStage;
using V = std::vector<std::string>;

// Both ends are included: Dialogs(1, 6) gives six names, and a `from` above `to` gives none.
V Dialogs(int from, int to) {
    V out;
    for (int k = from; k <= to; ++k)
        out.push_back("dialog_" + std::to_string(k));
    return out;
}

// Sets nothing but the name, which is what the tests compare to tell which picture is shown.
PictureRef NamedPicture(const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    return p;
}

// A picture that isn't set reads as an empty name, so a check on it fails with a message instead
// of dereferencing null.
std::string NameOf(const PictureRef& p) {
    return p ? p->name : "";
}

// Takes over the constructors of StoryOf unchanged, so a stage here may leave out the clip length
// and get 1 s, or pass a number of its own.
template <class S>
struct Stage : test::StoryOf<S> {
    using test::StoryOf<S>::StoryOf;
};

// --- Unit 7, lesson 1: the commands and the class picture's fade ---

struct ClassStage : Stage<EnglishForOurClassController> {
    ClassStage()
        : Stage(Dialogs(1, 6), [](EnglishForOurClassController& c, GameObject* r) {
              // Element 0 carries the class picture and element 1 is the teacher's bubble, the one
              // whose moves the tests follow.
              c.gAuis = ElementsUnder(r, "Element", 2);
              c.studentImage = c.gAuis[0]->gameObject()->AddComponent<Image>();
              c.tmpTeacherDialog = StoryStage::Label(r, "Teacher");
              // Index 0 is the class before the command and index 1 the class doing it. The fade
              // goes from the first to the second, so the order within a pair matters.
              auto pair = [](const std::string& command) {
                  return std::vector<PictureRef>{NamedPicture(command + " before"),
                                                 NamedPicture(command + " after")};
              };
              c.sitDown = pair("sit down");
              c.standUp = pair("stand up");
              c.raiseYourHand = pair("raise your hand");
              c.clapYourHand = pair("clap your hands");
              c.openYourBook = pair("open your book");
              c.closeYourBook = pair("close your book");
          }) {}
    float Alpha() const { return story->studentImage->color.a; }
    std::string Picture() const { return NameOf(story->studentImage->sprite); }
    // Frames until `seconds` of frame time have passed.
    void For(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST(EnglishForOurClass, TheCommandFadesTheClassOutIntoItsDoingAndBackIn) {
    ClassStage s;
    EXPECT_EQ(s.Picture(), "sit down before");
    s.story->Next();
    // The first colour is set within the step's own call.
    EXPECT_EQ(s.Alpha(), 1.0f);
    EXPECT_EQ(s.story->tmpTeacherDialog->text, "Sit down.");
    EXPECT_EQ(StateOf(s.story->gAuis[1]), "movingIn");
    EXPECT_EQ(s.Voice(), "dialog_1");
    // Half a second takes the alpha from 1 to about 0.5, so each half of the fade lasts about one
    // second.
    s.For(0.5);
    EXPECT_NEAR(s.Alpha(), 0.5f, 0.02f);
    EXPECT_EQ(s.Picture(), "sit down before");
    // Together with the 0.5 s above this is 1.05 s, just after the swap, so the new picture has
    // had about 0.05 s to come back and its alpha is still below 0.1.
    s.For(0.55);  // past 0: the picture is swapped and comes back from transparent
    EXPECT_EQ(s.Picture(), "sit down after");
    EXPECT_LT(s.Alpha(), 0.1f);
    s.For(1.5);
    EXPECT_GT(s.Alpha(), 0.95f);
    EXPECT_LE(s.Alpha(), 1.0f);
    // The fade may end a little below 1, so the later check compares with the value it reached and
    // not with 1 itself.
    const float settled = s.Alpha();
    s.For(0.5);
    EXPECT_EQ(s.Alpha(), settled);  // ended: nothing sets the alpha any more
}

TEST(EnglishForOurClass, AQuickNextShowsTheNextClassAndTheFadeStillPutsItsPictureIn) {
    ClassStage s;
    s.story->Next();
    s.Frames(2);
    s.story->Next();  // step 3 while step 2's fade is still fading out
    EXPECT_EQ(s.Picture(), "stand up before");
    EXPECT_EQ(StateOf(s.story->gAuis[1]), "movingOut");
    // With the two frames above this is 68 frames, past the one second of fading out. The fade
    // started by step 2 keeps running through step 3 and puts its own picture over the one that
    // step 3 had set.
    s.For(1.1);
    EXPECT_EQ(s.Picture(), "sit down after");
    s.For(1.5);
    EXPECT_GT(s.Alpha(), 0.95f);
}

TEST(EnglishForOurClass, PreviousFromTheNextClassRunsTheCommandAgainWithANewFade) {
    ClassStage s;
    s.story->Next();
    // Long enough for both halves of the fade, about 2 s, so the fade checked after Previous is
    // the new one and not a leftover of this one.
    s.For(2.5);
    s.story->Next();
    s.Settle();
    s.story->Previous();  // step 2 as going forward
    EXPECT_EQ(s.story->step(), 2);
    EXPECT_EQ(s.Alpha(), 1.0f);
    // Step 2 doesn't put the "sit down before" picture back: the class that step 3 showed is what
    // fades out, and the swap comes when it has gone.
    EXPECT_EQ(s.Picture(), "stand up before");
    EXPECT_EQ(StateOf(s.story->gAuis[1]), "movingIn");
    EXPECT_EQ(s.Voice(), "dialog_1");
    s.For(1.1);
    EXPECT_EQ(s.Picture(), "sit down after");
}

TEST(EnglishForOurClass, TheWrapTakesTheBubbleOutButPreviousToStepOneLeavesIt) {
    ClassStage s;
    // Six commands of two steps each make twelve steps. From step 1, eleven presses reach the last
    // command, and the next one wraps.
    s.Press(&StoryPlayer::Next, 11);
    EXPECT_EQ(s.story->tmpTeacherDialog->text, "Close your book.");
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(StateOf(s.story->gAuis[1]), "movingOut");
    EXPECT_EQ(s.Picture(), "sit down before");
    s.Settle();
    s.story->Next();
    s.Settle();
    s.story->Previous();
    // The bubble has time to finish any move here, so the "in" below means that the way back to
    // step 1 never sent it out.
    s.Settle();
    EXPECT_EQ(StateOf(s.story->gAuis[1]), "in");
}

TEST(EnglishForOurClass, NoFadeOutlivesTheStory) {
    ClassStage s;
    s.story->Next();
    s.Frames(3);
    s.story->Next();
    // Step 2 started the first fade, and this call reaches step 4, which starts the second while
    // the first is still running.
    s.story->Next();  // two fades running
    // The stage's story and root pointers refer to what is destroyed here, so nothing after this
    // may read them. The check below uses the stage's own error list.
    GameObject::Destroy(s.root);
    // At 60 frames a second this is 2.5 s, longer than a whole fade, so both fades would have
    // passed their swap and their end.
    s.Frames(150);  // the sanitizers see a fade that touched what went
    EXPECT_TRUE(s.errors.empty());
}

// --- Unit 7, lessons 3 and 5: the slideshows ---

template <class S>
struct SlideStage : Stage<S> {
    // The clips last 5 s because the tests expect a line to be heard on later steps too. Two
    // presses settle for 80 frames, about 1.33 s, and a clip of 1 s would have ended by then.
    SlideStage()
        : Stage<S>(
              Dialogs(1, 6),
              [](S& c, GameObject* r) {
                  c.backgrounds = ElementsUnder(r, "Picture", 6);
                  c.dialogs = ElementsUnder(r, "Line", 6);
              },
              5.0) {}
};

TEST(LookAtThePicture, PreviousFromTheSecondPictureBringsTheFirstBackWithItsLine) {
    SlideStage<LookAtThePictureController> s;
    // Picture steps and line steps alternate, so two presses from step 1 pass the first line and
    // stop at the second picture, step 3.
    s.Press(&StoryPlayer::Next, 2);
    EXPECT_EQ(States(s.story->backgrounds), (V{"out", "in", "out", "out", "out", "out"}));
    EXPECT_EQ(s.Voice(), "dialog_1");  // the picture step spoke nothing
    s.story->Previous();
    EXPECT_EQ(States(s.story->backgrounds),
              (V{"movingIn", "movingOut", "out", "out", "out", "out"}));
    EXPECT_EQ(StateOf(s.story->dialogs[0]), "movingIn");
    EXPECT_EQ(s.Voice(), "dialog_1");
    EXPECT_EQ(s.story->folder(), "listen_and_practise/unit7/lesson5/");
}

TEST(TouchYourFriend, NextAfterTheLastLineStartsOverWithoutAClip) {
    SlideStage<TouchYourFriendController> s;
    // Six pictures with a line each make twelve steps, and eleven presses from step 1 reach the
    // last line.
    s.Press(&StoryPlayer::Next, 11);
    EXPECT_EQ(States(s.story->backgrounds), (V{"out", "out", "out", "out", "out", "in"}));
    EXPECT_EQ(States(s.story->dialogs), (V{"out", "out", "out", "out", "out", "in"}));
    EXPECT_EQ(s.Voice(), "dialog_6");
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(States(s.story->backgrounds),
              (V{"movingIn", "out", "out", "out", "out", "movingOut"}));
    EXPECT_EQ(States(s.story->dialogs), (V{"out", "out", "out", "out", "out", "movingOut"}));
    EXPECT_EQ(s.Voice(), "dialog_6");  // plays on: step 1 has no clip
    EXPECT_EQ(s.story->folder(), "listen_and_practise/unit7/lesson3/");
}

// --- Unit 8 ---

struct FamilyStage : Stage<MyFamilyController> {
    FamilyStage()
        : Stage(Dialogs(1, 8), [](MyFamilyController& c, GameObject* r) {
              // Each of the four boxes gets a label of its own, and tmpTexts keeps the order of
              // the boxes so that one index serves both lists.
              c.gAuis = ElementsUnder(r, "Box", 4);
              for (AnimatedElement* box : c.gAuis)
                  c.tmpTexts.push_back(StoryStage::Label(box->gameObject(), "Text"));
          }) {}
    std::string Text(int k) const { return story->tmpTexts[k]->text; }
};

TEST(MyFamily, PreviousFromTheSecondWordSpeaksTheFirstAndLeavesTheSecondInView) {
    FamilyStage s;
    s.Press(&StoryPlayer::Next, 2);
    EXPECT_EQ(s.Text(1), "mother");
    // Goes back from step 3 to step 2, which speaks the first word but moves no box, so the second
    // box stays where step 3 put it.
    s.story->Previous();
    EXPECT_EQ(s.Voice(), "dialog_1");
    s.Settle();
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "in", "out", "out"}));
}

TEST(MyFamily, TheSentencesAndTheWrapEachStartFromTheFirstBoxAlone) {
    FamilyStage s;
    // Four words and then four sentences take two steps each, 16 in all. Every pass makes 7 + 1 =
    // 8 presses: the first goes from step 1 to step 9, where the sentences start, and the second
    // from there round to step 1.
    for (const char* first : {"This is my father.", "father"}) {
        s.Press(&StoryPlayer::Next, 7);
        EXPECT_EQ(States(s.story->gAuis), (V{"in", "in", "in", "in"}));
        s.story->Next();
        EXPECT_EQ(States(s.story->gAuis), (V{"movingIn", "movingOut", "movingOut", "movingOut"}));
        EXPECT_EQ(s.Text(0), first);
        s.Settle();
    }
    EXPECT_EQ(s.story->step(), 1);
}

struct NameStage : Stage<HisHerNameIsController> {
    NameStage()
        : Stage(Dialogs(1, 6), [](HisHerNameIsController& c, GameObject* r) {
              for (AnimatedElement* e : ElementsUnder(r, "Member", 6)) {
                  // Switched off here, so the first "100000" in the tests already shows the work
                  // of step 1.
                  e->gameObject()->AddComponent<ButtonSizing>()->SetEnabled(false);
                  c.characters.push_back(e->gameObject());
              }
              c.dialog = StoryStage::Element(r, "Bubble");
              c.tmpText = StoryStage::Label(c.dialog->gameObject(), "Text");
          }) {}
    // Which members pulse, as 0 / 1.
    std::string Pulsing() const {
        // Reads the pulse of each member without a null check, so it must not be called once a
        // test has put in a member that has none.
        std::string out;
        for (GameObject* o : story->characters)
            out += o->GetComponent<ButtonSizing>()->enabled() ? '1' : '0';
        return out;
    }
};

TEST(HisHerNameIs, ComingBackToAnAnswerMakesItsMemberPulseAgain) {
    NameStage s;
    EXPECT_EQ(s.Pulsing(), "100000");
    s.Press(&StoryPlayer::Next, 1);
    EXPECT_EQ(s.Pulsing(), "100000");  // kept through its answer
    s.Press(&StoryPlayer::Next, 1);
    EXPECT_EQ(s.Pulsing(), "010000");
    EXPECT_EQ(StateOf(s.story->dialog), "out");
    // From the second member back to the first one's answer. The pulse has moved on by then, so
    // the answer step must set it again and can't rely on the step before it.
    s.story->Previous();
    EXPECT_EQ(s.Pulsing(), "100000");
    EXPECT_EQ(StateOf(s.story->dialog), "movingIn");
    EXPECT_EQ(s.story->tmpText->text, "father");
    EXPECT_EQ(s.Voice(), "dialog_1");
}

TEST(HisHerNameIs, NextAfterTheGrandmotherPointsAtTheFatherAgain) {
    NameStage s;
    s.Press(&StoryPlayer::Next, 11);
    EXPECT_EQ(s.Pulsing(), "000001");
    EXPECT_EQ(s.story->tmpText->text, "grandmother");
    s.story->Next();
    EXPECT_EQ(s.Pulsing(), "100000");
    EXPECT_EQ(StateOf(s.story->dialog), "movingOut");
}

TEST(HisHerNameIs, TheCheckerNamesAMemberThatCannotPulse) {
    NameStage s;
    // This makes two different problems: member 3 exists but has no pulse, and dropping the last
    // one leaves index 5 empty. The checker must report both in list order and not stop at the
    // first.
    s.story->characters[3] = StoryStage::Element(s.root, "Member3")->gameObject();  // no pulse
    s.story->characters.pop_back();
    Problems problems;
    s.story->CheckContent(problems);
    EXPECT_EQ(problems, (V{"characters[3]: no ButtonSizing on Member3", "characters[5]: not set"}));
}

struct HaveStage : Stage<IhaveAAnController> {
    HaveStage()
        : Stage(Dialogs(1, 8), [](IhaveAAnController& c, GameObject* r) {
              // Element 0 is the picture, element 1 the teacher's bubble and element 2 the
              // student's, each of the last two with its label inside.
              c.gAuis = ElementsUnder(r, "Element", 3);
              c.imageHolder = c.gAuis[0]->gameObject()->AddComponent<Image>();
              c.tmpTeacher = StoryStage::Label(c.gAuis[1]->gameObject(), "Text");
              c.tmpStudent = StoryStage::Label(c.gAuis[2]->gameObject(), "Text");
              c.sister = NamedPicture("sister");
              c.brother = NamedPicture("brother");
              c.uncle = NamedPicture("uncle");
              c.aunt = NamedPicture("aunt");
              c.txtSister = "I have a sister.";
              c.txtBrother = "I have a brother.";
              c.txtUncle = "I have an uncle.";
              c.txtAunt = "I have an aunt.";
          }) {}
};

TEST(IhaveAAn, PreviousFromTheBrotherRebuildsTheSisterWhole) {
    HaveStage s;
    // Each relative takes three steps: the picture, the teacher's line and the student's line.
    // Three presses from step 1 reach step 4, the brother's picture, and Previous goes back to
    // step 3 with both of the sister's lines in view.
    s.Press(&StoryPlayer::Next, 3);
    EXPECT_EQ(NameOf(s.story->imageHolder->sprite), "brother");
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "out", "out"}));
    s.story->Previous();
    // The picture element is shared by all relatives, so it stays in and just its sprite changes,
    // while the two bubbles have to come back.
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "movingIn", "movingIn"}));
    EXPECT_EQ(NameOf(s.story->imageHolder->sprite), "sister");
    EXPECT_EQ(s.story->tmpStudent->text, "I have a sister.");
    EXPECT_EQ(s.Voice(), "dialog_2");
}

TEST(IhaveAAn, NextAfterTheAuntStartsOverWithTheSisterAlone) {
    HaveStage s;
    // Four relatives of three steps make twelve, so eleven presses reach the aunt's last line,
    // which speaks dialog_8.
    s.Press(&StoryPlayer::Next, 11);
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "in", "in"}));
    EXPECT_EQ(s.story->tmpTeacher->text, "I have an aunt.");
    s.story->Next();
    EXPECT_EQ(States(s.story->gAuis), (V{"movingIn", "movingOut", "movingOut"}));
    EXPECT_EQ(NameOf(s.story->imageHolder->sprite), "sister");
    EXPECT_EQ(s.Voice(), "dialog_8");  // the picture step speaks nothing
}

struct AgeStage : Stage<HowOldAreYouController> {
    // The flag leaves the AudioSource off the root for the checker's test. The story still starts
    // and runs its first frame without it.
    explicit AgeStage(bool withSource = true)
        : Stage(Dialogs(1, 4), [withSource](HowOldAreYouController& c, GameObject* r) {
              // Element 0 is the card with photo, name and age, and element 2 holds the answer.
              // One card serves all three people, so a step changes its content and not the
              // element.
              c.gAuis = ElementsUnder(r, "Element", 3);
              c.photo = c.gAuis[0]->gameObject()->AddComponent<Image>();
              c.tmpName = StoryStage::Label(c.gAuis[0]->gameObject(), "Name");
              c.age = StoryStage::Label(c.gAuis[0]->gameObject(), "Age");
              c.answerAge = StoryStage::Label(c.gAuis[2]->gameObject(), "Answer");
              c.firstImage = NamedPicture("Aye Aye");
              c.firstName = "Aye Aye";
              c.firstAge = "6";
              c.secondImage = NamedPicture("Tun Tun");
              c.secondName = "Tun Tun";
              c.secondAge = "7";
              c.thirdImage = NamedPicture("Grandma");
              c.thirdName = "Grandma";
              c.thirdAge = "70";
              if (withSource) r->AddComponent<AudioSource>()->playOnAwake = false;
          }) {}
};

TEST(HowOldAreYou, TheQuestionsShareOneClipOnTheStorysOwnSource) {
    AgeStage s;
    EXPECT_EQ(s.story->voice(), s.root->GetComponent<AudioSource>());
    int sources = 0;
    // Counts the sources on the root, because a story that added one of its own beside the one it
    // was given would still be able to speak.
    for (const auto& c : s.root->components())
        sources += dynamic_cast<const AudioSource*>(c.get()) != nullptr;
    EXPECT_EQ(sources, 1);
    V questions;
    // The number of presses is worked out from the current step: one from 1 to 2, then three each
    // to 5 and 8. Each person takes three steps, and the question is the second of them.
    for (int question : {2, 5, 8}) {
        s.Press(&StoryPlayer::Next, question - s.story->step());
        questions.push_back(s.Voice());
    }
    EXPECT_EQ(questions, V(3, "dialog_1"));
    s.Press(&StoryPlayer::Next);
    EXPECT_EQ(s.story->answerAge->text, "70");
    s.story->Next();
    EXPECT_EQ(States(s.story->gAuis), (V{"movingIn", "movingOut", "movingOut"}));
    EXPECT_EQ(s.story->tmpName->text, "Aye Aye");
}

TEST(HowOldAreYou, PreviousFromTheSecondCardPutsTheFirstPersonBackWithoutLeaving) {
    AgeStage s;
    s.Press(&StoryPlayer::Next, 3);
    EXPECT_EQ(s.story->tmpName->text, "Tun Tun");
    // Step 4 back to step 3, the first person's answer. The card is already in view, so it stays
    // in while its photo, name and age are set back.
    s.story->Previous();
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "movingIn", "movingIn"}));
    EXPECT_EQ(s.story->tmpName->text, "Aye Aye");
    EXPECT_EQ(s.story->age->text, "6");
    EXPECT_EQ(NameOf(s.story->photo->sprite), "Aye Aye");
    EXPECT_EQ(s.story->answerAge->text, "6");
    EXPECT_EQ(s.Voice(), "dialog_2");
}

TEST(HowOldAreYou, TheCheckerAsksForTheSourceOnTheStorysObject) {
    AgeStage s(false);
    Problems problems;
    s.story->CheckContent(problems);
    EXPECT_EQ(problems, (V{"_audioSource: no AudioSource on the story's object"}));
}

struct SixScenesStage : Stage<ThisIsMyFamilyController> {
    SixScenesStage()
        : Stage(
              {"dialog_1", "dialog_2", "dialog_3", "dialog_4", "dialog_5", "dialog_6", "dialog_7",
               "dialog_8", "dialog_9", "dialog_12", "dialog_13", "dialog_14", "dialog_15"},
              [](ThisIsMyFamilyController& c, GameObject* r) {
                  // Builds one scene object with its elements and adds it to both the root and
                  // c.scenes. The calls below must keep the order of the scenes, as the tests and
                  // the activation rule depend on the index.
                  auto scene = [r, &c](const std::string& name, int n) {
                      auto object = std::make_unique<GameObject>(name);
                      // The list is empty just for the first call, so the first scene starts
                      // inactive and the other five active. This has to run before the push_back
                      // below, which makes the list non-empty.
                      object->SetActive(!c.scenes.empty());  // the first waits for step 1
                      auto elements = ElementsUnder(object.get(), "Element", n);
                      c.scenes.push_back(r->AddChild(std::move(object)));
                      return elements;
                  };
                  c.firstSceneGauis = scene("First", 5);
                  c.secondSceneGauis = scene("Second", 7);
                  c.thirdSceneGauis = scene("Third", 7);
                  c.forthSceneGauis = scene("Forth", 7);
                  c.fifthSceneGauis = scene("Fifth", 3);
                  c.sixthSceneGauis = scene("Sixth", 5);
                  c.audioSource = r->AddComponent<AudioSource>();
                  c.audioSource->playOnAwake = false;
              },
              5.0) {}
    // Returns pointers to the story's own lists, in scene order, so a loop sees their current
    // content without copying them. They are valid as long as the story is.
    std::vector<std::vector<AnimatedElement*>*> Scenes() {
        return {&story->firstSceneGauis, &story->secondSceneGauis, &story->thirdSceneGauis,
                &story->forthSceneGauis, &story->fifthSceneGauis,  &story->sixthSceneGauis};
    }
};

TEST(ThisIsMyFamily, ASceneChangeCutsTheVoiceAtOnce) {
    SixScenesStage s;
    EXPECT_TRUE(s.story->scenes[0]->activeSelf());
    // Fourteen presses from step 1 reach step 15, the last one in the fourth scene.
    s.Press(&StoryPlayer::Next, 14);
    EXPECT_EQ(s.Voice(), "dialog_7");  // steps 10, 14 and 15 all speak it
    EXPECT_EQ(States(s.story->forthSceneGauis), V(7, "in"));
    s.story->Next();
    // The clip is 5 s long and just one settle old, so the silence can only come from the story
    // stopping it, not from the clip running out.
    EXPECT_EQ(s.Voice(), "");
    EXPECT_EQ(States(s.story->forthSceneGauis), V(7, "movingOut"));
    EXPECT_EQ(States(s.story->fifthSceneGauis), (V{"movingIn", "out", "out"}));
    s.Settle();
    s.story->Next();
    EXPECT_EQ(s.Voice(), "dialog_12");
}

TEST(ThisIsMyFamily, NextAfterTheLastLineClearsEverySceneAndBuildsTheFirst) {
    SixScenesStage s;
    // Twenty presses from step 1 reach step 21, the last line, and the next one goes round to the
    // beginning.
    s.Press(&StoryPlayer::Next, 20);
    EXPECT_EQ(s.Voice(), "dialog_15");
    s.story->Next();
    EXPECT_EQ(s.Voice(), "");
    EXPECT_EQ(States(s.story->firstSceneGauis),
              (V{"movingIn", "movingIn", "movingIn", "out", "out"}));
    auto scenes = s.Scenes();
    // Starts at 1 to leave out the first scene, which is the one coming in. Both states are
    // accepted because the earlier scenes went out long ago while the last one is just leaving.
    for (std::size_t k = 1; k < scenes.size(); ++k)
        for (AnimatedElement* e : *scenes[k])
            EXPECT_TRUE(e->state() == ElementState::Out || e->state() == ElementState::MovingOut)
                << "scene " << k + 1;
}

TEST(ThisIsMyFamily, TheCheckerNamesAShortScene) {
    SixScenesStage s;
    // Drops the third element of a scene that needs three. The message names the highest index the
    // story uses, [2], next to the two elements that are left.
    s.story->fifthSceneGauis.resize(2);
    Problems problems;
    s.story->CheckContent(problems);
    EXPECT_EQ(problems, (V{"fifthSceneGauis: has 2 elements, the story uses [2]"}));
}

}  // namespace
}  // namespace pw
