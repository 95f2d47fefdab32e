// The stories of units 1 to 3 on small stand-ins of their templates: a few checks each,
// taken from their edge cases (the step tables themselves are the stories' data).
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "stories/good_morning_controller.h"
#include "stories/hello_im_aye_aye_controller.h"
#include "stories/how_are_you_controller.h"
#include "stories/the_noisy_animal_controller.h"
#include "stories/the_red_ant_controller.h"
#include "stories/whats_your_name_controller.h"
#include "story_stage.h"

namespace pw {
namespace {

using test::ElementsUnder;
using test::StateOf;
using test::States;
using test::StoryStage;
using V = std::vector<std::string>;

// Inherits StoryOf's constructors, so a stage is made from a list of clip names and a function
// that wires the controller's fields to objects under the given root. The named stages below call
// these constructors from their own.
template <class S>
struct Stage : test::StoryOf<S> {
    using test::StoryOf<S>::StoryOf;
};

const V DIALOGS{"dialog_1", "dialog_2", "dialog_3", "dialog_4",
                "dialog_5", "dialog_6", "dialog_7", "dialog_8"};

// Wires the two bubbles in a fixed order: element 0 is Aye Aye's and element 1 is Tun Tun's, which
// is how the state pairs below read. The returned stage is built directly in the caller's
// variable, so it is neither copied nor moved.
auto HelloStage() {
    return Stage<HelloImAyeAyeController>(DIALOGS, [](HelloImAyeAyeController& s, GameObject* r) {
        s.gAuis = ElementsUnder(r, "Bubble", 2);
        s.txtAyeAye = StoryStage::Label(r, "TxtAyeAye");
        s.txtTunTun = StoryStage::Label(r, "TxtTunTun");
    });
}

TEST(HelloImAyeAye, PreviousFromStepThreeBringsBothHellosBack) {
    auto s = HelloStage();
    s.story->Next();
    s.story->Next();
    // Settle lets the running moves end, so the states read "in" and "out". Without it the pair
    // would still hold moving states, and the check after Previous could not tell a new move from
    // an old one.
    s.Settle();
    EXPECT_EQ(s.story->txtAyeAye->text, "I'm Aye Aye.");
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "out"}));
    s.story->Previous();
    EXPECT_EQ(s.story->txtAyeAye->text, "Hello.");
    EXPECT_EQ(s.story->txtTunTun->text, "Hello.");
    // Aye Aye's bubble went out and turned back in; Tun Tun's comes in.
    EXPECT_EQ(States(s.story->gAuis), (V{"movingIn", "movingIn"}));
    EXPECT_EQ(s.Voice(), "dialog_2");
}

TEST(HelloImAyeAye, NextAfterTheLastLineStartsOverWithAyeAyeAlone) {
    auto s = HelloStage();
    // Five presses reach the last line with both bubbles in view, and the sixth wraps to step 1.
    // There Aye Aye's bubble stays "in" without a new move, while Tun Tun's leaves.
    for (int i = 0; i < 5; ++i)
        s.story->Next();
    s.Settle();
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "in"}));
    s.story->Next();
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "movingOut"}));
    EXPECT_EQ(s.story->txtAyeAye->text, "Hello.");
    EXPECT_EQ(s.Voice(), "dialog_1");
}

TEST(GoodMorning, TheGreetingFollowsTheTimeOfDayAndStartsOverAfterGoodbye) {
    Stage<GoodMorningController> s(DIALOGS, [](GoodMorningController& g, GameObject* r) {
        g.txtDialog = StoryStage::Label(r, "TxtDialog");
        g.gAuis = ElementsUnder(r, "Element", 2);
        // The picture holder sits on the second element's own object, so the state of gAuis[1] is
        // also the state of the time-of-day picture. The check after the loop relies on this.
        g.timeOfTheDayHolder = g.gAuis[1]->gameObject()->AddComponent<Image>();
        for (const char* name : {"morning", "afternoon", "evening"})
            g.timeOfTheDay.push_back(test::PictureNamed(name));
    });
    struct Case {
        std::string text, picture, clip;
    };
    // The table begins with the afternoon because the story already stands at the morning step
    // before the first press. The fourth press wraps, so the morning comes last. Goodbye has no
    // picture of its own and keeps the evening's.
    const Case steps[] = {{"Good afternoon.", "afternoon", "dialog_2"},
                          {"Good evening.", "evening", "dialog_3"},
                          {"Goodbye.", "evening", "dialog_4"},
                          {"Good morning.", "morning", "dialog_1"}};
    for (const Case& c : steps) {
        // Settling before the press, not after it, leaves the moves of the last press still
        // running when the loop ends. That is why the second element can be seen as MovingIn just
        // below.
        s.Settle();
        s.story->Next();
        EXPECT_EQ(s.story->txtDialog->text, c.text);
        EXPECT_EQ(s.story->timeOfTheDayHolder->sprite->name, c.picture);
        EXPECT_EQ(s.Voice(), c.clip);
    }
    EXPECT_EQ(s.story->gAuis[1]->state(), ElementState::MovingIn);  // back after Goodbye
    s.story->Previous();                                            // at step 1: step 1 again
    EXPECT_EQ(s.story->step(), 1);
    EXPECT_EQ(s.story->txtDialog->text, "Good morning.");
    // No previous counter: the field table has none to show.
    EXPECT_FALSE(FieldsToJson(*s.story).contains("_previousCounter"));
}

// Serves the controllers whose only wiring here is three lines in gAuis. S appears in no
// parameter, so the caller has to name the controller, as in LinesStage<HowAreYouController>().
template <class S>
auto LinesStage() {
    return Stage<S>(DIALOGS,
                    [](S& story, GameObject* r) { story.gAuis = ElementsUnder(r, "Line", 3); });
}

TEST(ThreeLines, NothingShowsBeforeThePressThenTheLinesPileUpAndStartOver) {
    auto s = LinesStage<WhatsYourNameController>();
    EXPECT_EQ(States(s.story->gAuis), (V{"out", "out", "out"}));
    // Before the first press the story is at step 0, where Repeat has nothing to say again: the
    // step stays 0 and no clip starts.
    s.story->Repeat();
    EXPECT_EQ(s.story->step(), 0);
    EXPECT_EQ(s.Voice(), "");
    // Row by row, the states right after presses one to four. Settle at the end of each round
    // turns "movingIn" into "in" for the next row. The fourth press wraps: line one moves in
    // afresh although it was in view, and the other two leave.
    const V after[] = {{"movingIn", "out", "out"},
                       {"in", "movingIn", "out"},
                       {"in", "in", "movingIn"},
                       {"movingIn", "movingOut", "movingOut"}};
    for (const V& states : after) {
        s.story->Next();
        EXPECT_EQ(States(s.story->gAuis), states);
        s.Settle();
    }
    EXPECT_EQ(s.Voice(), "dialog_1");
}

TEST(ThreeLines, PreviousFromLineTwoTakesItAwayAndSaysLineOneAgain) {
    auto s = LinesStage<HowAreYouController>();
    EXPECT_EQ(s.story->folder(), "listen_and_practise/unit1/lesson6/");
    s.story->Next();
    s.story->Next();
    s.Settle();
    // From step 2 back to step 1 only the second line moves. The first stays "in" without a new
    // move, and its clip is spoken again.
    s.story->Previous();
    EXPECT_EQ(States(s.story->gAuis), (V{"in", "movingOut", "out"}));
    EXPECT_EQ(s.Voice(), "dialog_1");
}

// Wires nine elements, four animals, three text labels and two audio sources. Indexes carry
// meaning in the tests: gAuis 0 and 1 open the story, 3 to 5 are the speech bubbles, and 6 to 8
// leave at the wrap together with the fourth animal.
struct NoisyStage : Stage<TheNoisyAnimalController> {
    NoisyStage()
        : Stage(V{"night_effect", "good_night", "meow_meow", "be_quiet", "sorry_meow_meow",
                  "moo_moo", "sorry_baa_baa", "cock_a_doodle_doo", "Oh_no_its_morning"},
                [](TheNoisyAnimalController& n, GameObject* r) {
                    n.gAuis = ElementsUnder(r, "Element", 9);
                    n.gauiAnimals = ElementsUnder(r, "Animal", 4);
                    // Only the first three animals get an Image and a place in goAnimals, since
                    // the story changes their pictures. The fourth is just moved in and out, so it
                    // must not be asked for a picture.
                    for (int i = 0; i < 3; ++i) {
                        GameObject* animal = n.gauiAnimals[i]->gameObject();
                        animal->AddComponent<Image>();
                        n.goAnimals.push_back(animal);
                    }
                    for (int i = 0; i < 3; ++i) {
                        n.tmpTexts.push_back(StoryStage::Label(r, "Text" + std::to_string(i)));
                        // The first entry spells out std::pair so that the list's type can be
                        // deduced, and the other braces convert to it. The index ends each name:
                        // with i = 0 the lists get "cat0", "cow0", "dog0" and "goat0".
                        for (auto [kind, pictures] : {std::pair{"cat", &n.cats},
                                                      {"cow", &n.cows},
                                                      {"dog", &n.dogs},
                                                      {"goat", &n.goats}})
                            pictures->push_back(test::PictureNamed(kind + std::to_string(i)));
                    }
                    n.backgroundSound = r->AddComponent<AudioSource>();
                    // With playOnAwake off on both sources, a source found playing was started by
                    // the story and not by its own component.
                    n.backgroundSound->playOnAwake = false;
                    n.audioSource = r->AddComponent<AudioSource>();
                    n.audioSource->playOnAwake = false;
                }) {}
    // Presses Next until the wanted step is reached, settling after each press; at or past that
    // step it does nothing. The target must not exceed 21, the last step: To(22) would wrap to
    // step 1 again and again and never end.
    void To(int step) {
        while (story->step() < step) {
            story->Next();
            Settle();
        }
    }
    std::string AnimalPicture(int i) const {
        return story->goAnimals[i]->GetComponent<Image>()->sprite->name;
    }
    V Animals() const {
        return States({story->gauiAnimals.begin(), story->gauiAnimals.begin() + 3});
    }
    // The end of the range is exclusive, so this covers gAuis 3, 4 and 5. Animals() cuts off the
    // fourth animal in the same way.
    V Bubbles() const { return States({story->gAuis.begin() + 3, story->gAuis.begin() + 6}); }
};

TEST(TheNoisyAnimal, TheAmbienceLoopsAtHalfVolumeUnderASilentFirstStep) {
    NoisyStage s;
    AudioSource* ambience = s.story->backgroundSound;
    ASSERT_TRUE(ambience->isPlaying());
    EXPECT_EQ(ambience->clip()->name, "listen_and_practise/unit2/lesson6/night_effect");
    EXPECT_TRUE(ambience->loop);
    EXPECT_EQ(ambience->volume, 0.5f);
    EXPECT_EQ(s.Voice(), "");
    EXPECT_EQ(States({s.story->gAuis[0], s.story->gAuis[1]}), (V{"movingIn", "movingIn"}));
    s.To(21);
    s.story->Next();  // the wrap: morning goes, the night picture comes back
    EXPECT_EQ(
        States({s.story->gauiAnimals[3], s.story->gAuis[6], s.story->gAuis[7], s.story->gAuis[8]}),
        (V{"movingOut", "movingOut", "movingOut", "movingOut"}));
    EXPECT_EQ(States({s.story->gAuis[0], s.story->gAuis[1]}), (V{"movingIn", "movingIn"}));
    EXPECT_TRUE(ambience->isPlaying());
}

TEST(TheNoisyAnimal, PreviousFromTheCowsBringsTheCatsAndTheirSorryBack) {
    NoisyStage s;
    // Step 7 shows the cows with no bubble in view. Going back to step 6 must therefore restore
    // everything the cats' apology needs: three pictures, three bubbles, the texts and the clip.
    s.To(7);
    EXPECT_EQ(s.AnimalPicture(0), "cow0");
    EXPECT_EQ(s.Bubbles(), (V{"out", "out", "out"}));
    s.story->Previous();
    EXPECT_EQ(s.AnimalPicture(0), "cat0");
    EXPECT_EQ(s.AnimalPicture(2), "cat2");
    EXPECT_EQ(s.Animals(), (V{"movingIn", "movingIn", "movingIn"}));
    EXPECT_EQ(s.Bubbles(), (V{"movingIn", "movingIn", "movingIn"}));
    EXPECT_EQ(s.story->tmpTexts[2]->text, "Sorry\nMeow\nMeow");
    EXPECT_EQ(s.Voice(), "sorry_meow_meow");
}

TEST(TheNoisyAnimal, WithoutItsSourcesTheStoryRunsSilentAndTheCheckerNamesThem) {
    NoisyStage s;
    // The sources are taken away after the stage has started the story, so the steps that follow
    // run without them. The texts still have to change. The checker then lists the two in a fixed
    // order and calls the first one audioSound.
    s.story->audioSource = nullptr;
    s.story->backgroundSound = nullptr;
    s.To(4);
    EXPECT_EQ(s.story->tmpTexts[0]->text, "Meow\nMeow");
    Problems problems;
    s.story->CheckContent(problems);
    EXPECT_EQ(problems, (V{"audioSound: not set", "backgroundSound: not set"}));
}

TEST(TheNoisyAnimal, PreviousFromTheGoatsSorryShowsTheirBeQuietWithoutAFullStop) {
    NoisyStage s;
    s.To(18);
    s.story->Previous();
    EXPECT_EQ(s.Bubbles(), (V{"in", "in", "movingOut"}));
    EXPECT_EQ(s.story->tmpTexts[1]->text, "Be quiet");
    EXPECT_EQ(s.Voice(), "be_quiet");
}

struct RedAntStage : Stage<TheRedAntController> {
    RedAntStage()
        : Stage(DIALOGS, [](TheRedAntController& a, GameObject* r) {
              // Builds one scene and returns its elements. The order of the calls matters: it sets
              // the index in scenes, and the scene made while the list is empty starts inactive.
              // The element pointers stay good after the move because only the ownership of the
              // object passes to r.
              auto scene = [r, &a](const std::string& name, int n) {
                  auto object = std::make_unique<GameObject>(name);
                  object->SetActive(a.scenes.empty() ? false : true);  // the first waits
                  auto elements = ElementsUnder(object.get(), "Element", n);
                  a.scenes.push_back(r->AddChild(std::move(object)));
                  return elements;
              };
              a.firstSceneGauis = scene("First", 5);
              a.secondSceneGauis = scene("Second", 5);
              a.thirdSceneGauis = scene("Third", 6);
              a.forthSceneGauis = scene("Forth", 6);
              a.audioSource = r->AddComponent<AudioSource>();
              a.audioSource->playOnAwake = false;
          }) {}
};

TEST(TheRedAnt, ASceneChangeSilencesTheLineAndSwapsTheScenes) {
    RedAntStage s;
    EXPECT_TRUE(s.story->scenes[0]->activeSelf());
    EXPECT_EQ(States(s.story->firstSceneGauis),
              (V{"movingIn", "movingIn", "movingIn", "out", "out"}));
    s.story->Next();
    s.story->Next();
    s.Settle();
    EXPECT_EQ(s.Voice(), "dialog_2");
    // The third press changes the scene, and the new scene opens without a line, so the voice
    // falls silent. All five elements of the first scene leave while the second brings in three.
    s.story->Next();
    EXPECT_EQ(s.Voice(), "");
    EXPECT_EQ(States(s.story->firstSceneGauis), V(5, "movingOut"));
    EXPECT_EQ(States(s.story->secondSceneGauis),
              (V{"movingIn", "movingIn", "movingIn", "out", "out"}));
    s.Settle();
    s.story->Previous();  // back into the first scene's second line
    EXPECT_EQ(States(s.story->firstSceneGauis), V(5, "movingIn"));
    EXPECT_EQ(States(s.story->secondSceneGauis),
              (V{"movingOut", "movingOut", "movingOut", "out", "out"}));
    EXPECT_EQ(s.Voice(), "dialog_2");
}

TEST(TheRedAnt, NextAfterTheLastLineClearsEveryScene) {
    RedAntStage s;
    // The first scene is up before any press, so eleven presses reach the last line, dialog_8, and
    // the twelfth starts over.
    for (int i = 0; i < 11; ++i) {
        s.story->Next();
        s.Settle();
    }
    EXPECT_EQ(s.Voice(), "dialog_8");
    s.story->Next();
    EXPECT_EQ(States(s.story->firstSceneGauis),
              (V{"movingIn", "movingIn", "movingIn", "out", "out"}));
    // Both states are accepted because only elements still in view have to move. Those of scenes
    // left earlier have long settled at Out.
    for (auto* scene :
         {&s.story->secondSceneGauis, &s.story->thirdSceneGauis, &s.story->forthSceneGauis})
        for (AnimatedElement* e : *scene)
            EXPECT_TRUE(e->state() == ElementState::Out || e->state() == ElementState::MovingOut);
    EXPECT_EQ(s.Voice(), "");
}

TEST(TheRedAnt, TheCheckerNamesAShortScene) {
    RedAntStage s;
    // Dropping the sixth element breaks two rules at once: the scene's required length of 6, and
    // the story's use of index [5]. The checker reports both, the length first.
    s.story->thirdSceneGauis.resize(5);
    Problems problems;
    s.story->CheckContent(problems);
    EXPECT_EQ(problems, (V{"thirdSceneGauis: has 5 elements, the scene needs 6",
                           "thirdSceneGauis: has 5 elements, the story uses [5]"}));
}

}  // namespace
}  // namespace pw
