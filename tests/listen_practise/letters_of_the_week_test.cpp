// Letters of the week: which week each stored pair shows, the buttons of a set of three
// and of four, a word tap, the pairs that choose nothing and the way back.
#include <gtest/gtest.h>

#include <limits>

#include <map>

#include "listen_practise/controller.h"
#include "listen_practise_stage.h"
#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"

namespace pw {
namespace {

using test::ListenPractiseStage;
using test::Roots;

// The sweep covers 11 units by 9 lessons, 99 pairs, of which 14 have a week, so the edges around
// the table are checked too. The index runs as (unit - 2) * 2, plus one for lesson 4: unit 5
// lesson 4 gives 7. Unit 8 lesson 4 has a week here although the menu's routes send that pair to a
// story.
TEST(LettersOfTheWeekSelection, EveryPairChoosesItsWeekOrNone) {
    const std::map<std::pair<int, int>, std::size_t> weeks{
        {{2, 2}, 0},  {{2, 4}, 1},  {{3, 2}, 2},  {{3, 4}, 3}, {{4, 2}, 4},
        {{4, 4}, 5},  {{5, 2}, 6},  {{5, 4}, 7},  {{6, 2}, 8}, {{6, 4}, 9},
        {{7, 2}, 10}, {{7, 4}, 11}, {{8, 2}, 12}, {{8, 4}, 13}};
    for (int unit = -1; unit <= 9; ++unit)
        for (int lesson = -1; lesson <= 7; ++lesson) {
            const auto it = weeks.find({unit, lesson});
            const auto want =
                it == weeks.end() ? std::optional<std::size_t>{} : std::optional{it->second};
            EXPECT_EQ(Controller::SelectWeek(unit, lesson), want)
                << "unit " << unit << " lesson " << lesson;
        }
}

// Fourteen weeks; week i has three words when i is odd, four when it is even.
std::shared_ptr<WordsOfTheWeekData> Weeks() {
    auto data = std::make_shared<WordsOfTheWeekData>();
    for (int i = 0; i < 14; ++i) {
        WordsOfTheWeek w;
        w.week = i + 1;
        // The three lists run in parallel: word k, its clip and its picture share one index, so a
        // word added here needs all three.
        for (int k = 0; k < (i % 2 ? 3 : 4); ++k) {
            // The name carries the zero-based week and word, as in w3_1, voice/w3_1 and pic/w3_1,
            // so a wrong week or word shows up in a failed comparison. The week field above counts
            // from one instead.
            const std::string word = "w" + std::to_string(i) + "_" + std::to_string(k);
            w.words.push_back(word);
            w.audioClips.push_back(test::Silence(0.5, "voice/" + word));
            w.sprites.push_back(test::PictureNamed("pic/" + word));
        }
        data->weeklyWords.push_back(std::move(w));
    }
    return data;
}

// The tests find objects by these names, as in /Main/Btn0/LabelText, so renaming one breaks the
// lookups. The tree owns each child, and the controller keeps the plain pointer that AddChild
// returns. The text "content" marks a label the controller has not touched.
Roots LettersScene() {
    Roots roots;
    auto main = std::make_unique<GameObject>("Main");
    auto* c = main->AddComponent<Controller>();
    main->AddComponent<AudioSource>()->playOnAwake = false;
    c->wordsOfTheWeekData = Weeks();
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_unique<GameObject>("Btn" + std::to_string(i));
        auto image = std::make_unique<GameObject>("Image");
        image->AddComponent<Image>();
        auto label = std::make_unique<GameObject>("LabelText");
        label->AddComponent<RichTextLabel>()->text = "content";
        button->AddChild(std::move(image));
        button->AddChild(std::move(label));
        c->buttons.push_back(main->AddChild(std::move(button)));
    }
    auto word = std::make_unique<GameObject>("Word");
    word->AddComponent<Image>();
    auto* element = word->AddComponent<AnimatedElement>();
    c->gAuis.push_back(element);
    c->wordImage = main->AddChild(std::move(word));
    auto spelling = std::make_unique<GameObject>("Spelling");
    spelling->AddComponent<RichTextLabel>();
    c->wordSpelling = main->AddChild(std::move(spelling));
    roots.push_back(std::move(main));
    return roots;
}

struct LettersStage : ListenPractiseStage {
    LettersStage() {
        // The base constructor has already registered an empty scene under this name, and the
        // tests rely on this later registration taking its place.
        rt.RegisterScene("LettersOfTheWeek", [] { return LettersScene(); });
    }
    // The pair is stored before the scene loads, because the tests expect the chosen week to be in
    // place after the single frame that Enter runs.
    Controller* Open(int unit, int lesson) {
        prefs.SetInt("UNIT_NUMBER", unit);
        prefs.SetInt("LESSON_NUMBER", lesson);
        Enter("LettersOfTheWeek");
        return rt.FindBehaviour<Controller>();
    }
    std::string Label(int i) const {
        return Find("/Main/Btn" + std::to_string(i) + "/LabelText")
            ->GetComponent<RichTextLabel>()
            ->text;
    }
    AudioSource* source() const { return Find("/Main")->GetComponent<AudioSource>(); }
};

TEST(LettersOfTheWeek, SetOfThreeHidesTheFourthButtonAndSetOfFourShowsAll) {
    LettersStage s;
    // Unit 3 lesson 4 gives (3 - 2) * 2 + 1 = 3, an odd index and so a short set.
    s.Open(3, 4);  // week 3: three words
    EXPECT_EQ(s.Label(0), "w3_0");
    EXPECT_EQ(s.Label(2), "w3_2");
    EXPECT_FALSE(s.Find("/Main/Btn3")->activeSelf());
    // The button without a word is hidden and its label is left alone, not cleared.
    EXPECT_EQ(s.Label(3), "content");
    EXPECT_EQ(s.Find("/Main/Btn1/Image")->GetComponent<Image>()->overrideSprite->name, "pic/w3_1");

    s.Open(8, 2);  // week 12: four words
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.Find("/Main/Btn" + std::to_string(i))->activeSelf());
    EXPECT_EQ(s.Label(3), "w12_3");
}

TEST(LettersOfTheWeek, WordTapSpeaksShowsAndMovesInAgainEachTime) {
    LettersStage s;
    Controller* c = s.Open(8, 2);
    for (int tap = 0; tap < 2; ++tap) {
        // Each round first undoes what a tap does. The position of 0.3 s lies inside the 0.5 s
        // clip, so on the second tap a time of zero shows a restart of the same clip.
        c->gAuis[0]->MoveOut();
        s.source()->SetTime(0.3f);
        // Taps count from one: 2 chooses the word at index 1, w12_1.
        c->SearchAndSayTheWord(2);
        EXPECT_EQ(s.source()->clip()->name, "voice/w12_1");
        EXPECT_TRUE(s.source()->isPlaying());
        EXPECT_NEAR(s.source()->time(), 0, 1e-6);
        EXPECT_NE(c->gAuis[0]->state(), ElementState::Out);
    }
    EXPECT_EQ(c->wordImage->GetComponent<Image>()->overrideSprite->name, "pic/w12_1");
    EXPECT_EQ(c->wordSpelling->GetComponent<RichTextLabel>()->text, "w12_1");

    // Outside the set's words: nothing changes.
    c->SearchAndSayTheWord(5);
    // With four words the valid taps are 1 to 4, so 5 and 0 are the nearest values on either side.
    c->SearchAndSayTheWord(0);
    EXPECT_EQ(c->wordSpelling->GetComponent<RichTextLabel>()->text, "w12_1");
}

// Stored numbers are outside input: any pair without a week, the extremes included.
TEST(LettersOfTheWeek, PairWithoutAWeekKeepsTheContentAndTapsDoNothing) {
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // The first entry names std::pair and fixes the type for the other braces. Working out (unit -
    // 2) * 2 before a range check would overflow at MIN and MAX, while 1000000000 gives
    // 1999999996, which fits in 32 bits but is far past the last index, 13.
    for (auto [unit, lesson] : {std::pair{1, 2},
                                {4, 3},
                                {9, 4},
                                {MIN, 2},
                                {2, MIN},
                                {MAX, MAX},
                                {-1, 4},
                                {0, 0},
                                {1000000000, 2}}) {
        LettersStage s;
        Controller* c = s.Open(unit, lesson);
        EXPECT_FALSE(c->weeklyWords());
        EXPECT_EQ(s.Label(0), "content");
        EXPECT_TRUE(s.Find("/Main/Btn3")->activeSelf());
        c->SearchAndSayTheWord(1);
        EXPECT_FALSE(s.source()->isPlaying());
        EXPECT_EQ(c->wordSpelling->GetComponent<RichTextLabel>()->text, "");
    }
}

TEST(LettersOfTheWeek, SpeakerReplaysTheContentsClipBeforeAnyWord) {
    LettersStage s;
    // This pair has no week, so the clip that plays is the one placed on the source, not a word's.
    s.Open(1, 1);
    s.source()->SetClip(test::Silence(1, "own"));
    s.rt.FindBehaviour<Controller>()->PlayAudio();
    EXPECT_TRUE(s.source()->isPlaying());
    EXPECT_EQ(s.source()->clip()->name, "own");
}

TEST(LettersOfTheWeek, BackStoresTheUnitAndLeavesAtOnce) {
    LettersStage s;
    s.Open(5, 2)->GoBackToLessonList();
    EXPECT_EQ(s.prefs.GetInt("SHOW_UNIT"), 5);
    // One frame is enough here, while a change made from the menu takes 48 frames because of its
    // fade.
    s.Frames(1);
    EXPECT_EQ(s.rt.sceneName(), "ListenAndPractiseMenu");
}

}  // namespace
}  // namespace pw
