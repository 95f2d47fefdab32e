/*
 * Drives ParentalGate as a finger on its buttons would, and checks that a grown-up gets in and
 * random tapping does not. GateStage builds a scene and wires the gate's labels and buttons; a
 * test then calls Open(), reads answer() for the digits wanted and DigitOn() for the button that
 * shows each, and presses with OnClickDigit(). The outcome is read from the scene name, the
 * message, locked() and Passes(). Tests let time pass through Frames(), 60 to the second.
 */
#include "grownups/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "startup/animated_ui.h"
#include "support/stage.h"

namespace pw::test {
namespace {

// The start-up screen reduced to its gate: a popup with the question, the dots, the
// message and ten digit buttons.
struct GateStage : Stage {
    explicit GateStage(uint32_t seed = 1) : Stage({.seed = seed}) {
        rt.RegisterScene("1_Loading", [] {
            auto root = std::make_unique<GameObject>("PanelGate");
            auto* popup = root->AddComponent<AnimatedUI>();
            GameObject* dimmer = root->AddChild(std::make_unique<GameObject>("Dimmer"));
            popup->imgDimmer = dimmer->AddComponent<Image>();
            GameObject* box = root->AddChild(std::make_unique<GameObject>("Box"));
            popup->box = box;
            auto* gate = root->AddComponent<ParentalGate>();
            auto labelled = [&](const char* name) {
                GameObject* o = box->AddChild(std::make_unique<GameObject>(name));
                o->AddComponent<RectTransform>();
                return o->AddComponent<Label>();
            };
            gate->question = labelled("Question");
            gate->entered = labelled("Entered");
            gate->message = labelled("Message");
            for (int i = 0; i < 10; ++i) {
                GameObject* b =
                    box->AddChild(std::make_unique<GameObject>("Digit" + std::to_string(i)));
                // Two rows of five, 160 apart: button 7 lands at x 160 * 2 = 320 and y -140.
                b->AddComponent<RectTransform>()->anchoredPosition = {160.0f * (i % 5),
                                                                      i < 5 ? 0.0f : -140.0f};
                gate->digits.push_back(b->AddComponent<Button>());
                GameObject* label = b->AddChild(std::make_unique<GameObject>("Label"));
                label->AddComponent<Label>();
            }
            std::vector<std::unique_ptr<GameObject>> scene;
            scene.push_back(std::move(root));
            return scene;
        });
        rt.RegisterScene("GrownUps", [] { return std::vector<std::unique_ptr<GameObject>>{}; });
        rt.LoadSceneNow("1_Loading");
        Frames(1);
    }
    // Dereferences the lookup at once, so it may be called only while the gate's scene is loaded.
    ParentalGate& gate() { return *rt.FindBehaviour<ParentalGate>(); }
    std::string question() { return gate().question->text; }
    // Presses the buttons that show the digits asked for now.
    void Answer(std::vector<int32_t> digits) {
        // The digits came in by value, so a press that changes the gate's own answer cannot alter
        // the sequence half way. The layout is read at press time because it differs between
        // showings.
        for (int32_t digit : digits)
            for (int32_t i = 0; i < 10; ++i)
                if (gate().DigitOn(i) == digit) gate().OnClickDigit(i);
    }
};

TEST(ParentalGate, TheDigitsAskedForInWordsOpenTheCorner) {
    GateStage s;
    s.gate().Open();
    const auto answer = s.gate().answer();
    ASSERT_EQ(answer.size(), 4u);
    EXPECT_EQ(std::set<int32_t>(answer.begin(), answer.end()).size(), 4u);  // all different
    const char* words[] = {"zero", "one", "two",   "three", "four",
                           "five", "six", "seven", "eight", "nine"};
    std::string asked = "Grown-ups only: press the numbers ";
    // For the answer 3, 0, 7, 1 this appends "three, zero, seven, one in order."
    for (std::size_t i = 0; i < answer.size(); ++i)
        asked += std::string(words[answer[i]]) + (i + 1 < answer.size() ? ", " : " in order.");
    EXPECT_EQ(s.question(), asked);
    EXPECT_EQ(s.question().find_first_of("0123456789"), std::string::npos);
    s.Answer(answer);
    s.Frames(1);
    EXPECT_EQ(s.rt.sceneName(), "GrownUps");
    // The count is static, yet the random tap test expects 0 on its fresh stages, so it must not
    // carry over from here when both run in one process.
    EXPECT_EQ(ParentalGate::Passes(), 1);
}

TEST(ParentalGate, EveryShowingAsksAnewAndShufflesTheButtons) {
    GateStage s;
    std::set<std::vector<int32_t>> answers, layouts;
    for (int i = 0; i < 20; ++i) {
        s.gate().Open();
        answers.insert(s.gate().answer());
        std::vector<int32_t> layout;
        for (int32_t b = 0; b < 10; ++b)
            layout.push_back(s.gate().DigitOn(b));
        layouts.insert(layout);
        s.gate().Close();
    }
    // Four different digits in order give 10 * 9 * 8 * 7 = 5040 answers, so 20 draws seldom
    // repeat; the bound of 15 leaves room for a few that do.
    EXPECT_GT(answers.size(), 15u);
    EXPECT_GT(layouts.size(), 15u);
}

TEST(ParentalGate, ThreeWrongTriesCloseItAndKeepItShutForAMinute) {
    GateStage s;
    s.gate().Open();
    for (int tries = 0; tries < 3; ++tries) {
        auto wrong = s.gate().answer();
        // The four digits all differ, so the reversed order is sure to be wrong: 3, 0, 7, 1
        // becomes 1, 7, 0, 3.
        std::reverse(wrong.begin(), wrong.end());
        s.Answer(wrong);
        if (tries < 2) {
            EXPECT_EQ(s.gate().message->text, "Not quite. Try again.");
        }
    }
    EXPECT_TRUE(s.gate().locked());
    s.Frames(40);
    auto* box = s.rt.FindObject("/PanelGate/Box");
    EXPECT_EQ(box->transform().localScale.x, 0);  // closed
    s.gate().Open();
    EXPECT_EQ(s.gate().message->text, "Too many tries. Please wait a minute and try again.");
    EXPECT_TRUE(s.gate().answer().empty());
    s.gate().OnClickDigit(0);
    s.Frames(60 * 60);
    EXPECT_FALSE(s.gate().locked());
    s.gate().Open();
    EXPECT_EQ(s.gate().answer().size(), 4u);
    EXPECT_EQ(s.rt.sceneName(), "1_Loading");
}

// A child's random presses: a thousand taps, each on a digit button (the best a child's
// tap can do), three a second, the gate opened again whenever it has closed. Over many
// children, no one gets through.
TEST(ParentalGate, AThousandRandomTapsNeverOpenIt) {
    // 1000 taps at 20 frames are about 333 seconds. Three tries take 12 taps, or 4 seconds, and
    // the lock then lasts 60, so a child gets at most 18 tries. Fifty children make 900, each with
    // a chance of 1 in 10,000.
    for (uint32_t child = 1; child <= 50; ++child) {
        GateStage s(child);
        std::mt19937 taps(child * 7919);
        s.gate().Open();
        for (int tap = 0; tap < 1000; ++tap) {
            // While the gate is locked Open() leaves the answer empty, so this runs again before
            // each tap until the minute is over.
            if (s.gate().answer().empty()) s.gate().Open();
            s.gate().OnClickDigit(static_cast<int32_t>(taps() % 10));
            s.Frames(20);
        }
        ASSERT_EQ(s.rt.sceneName(), "1_Loading") << "child " << child;
        ASSERT_EQ(ParentalGate::Passes(), 0) << "child " << child;
    }
}

}  // namespace
}  // namespace pw::test
