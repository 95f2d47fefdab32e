// Six words: which set each stored pair builds, the list it builds, the question and
// answer bubbles and the way back.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "listen_practise/six_words_controller.h"
#include "listen_practise_stage.h"
#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"

namespace pw {
namespace {

using test::ListenPractiseStage;
using test::Roots;

// In view or on its way there; the stage's tweens take their time.
bool Coming(const AnimatedElement* e) {
    return e->state() == ElementState::In || e->state() == ElementState::MovingIn;
}

// Units 2, 3, 5 and 6 have three sets each, for lessons 1, 3 and 5, and unit 4 has none, so the
// index is not a plain multiple of the unit. Unit 5 is the third of them: 2 * 3 + 1 = 7 for lesson
// 3. Unit 6 lesson 5 has set 11 here although the menu's routes send that pair to a story.
TEST(SixWordsSelection, EveryPairChoosesItsSetOrNone) {
    const std::map<std::pair<int, int>, std::size_t> sets{
        {{2, 1}, 0}, {{2, 3}, 1}, {{2, 5}, 2}, {{3, 1}, 3}, {{3, 3}, 4},  {{3, 5}, 5},
        {{5, 1}, 6}, {{5, 3}, 7}, {{5, 5}, 8}, {{6, 1}, 9}, {{6, 3}, 10}, {{6, 5}, 11}};
    for (int unit = -1; unit <= 9; ++unit)
        for (int lesson = -1; lesson <= 7; ++lesson) {
            const auto it = sets.find({unit, lesson});
            const auto want =
                it == sets.end() ? std::optional<std::size_t>{} : std::optional{it->second};
            EXPECT_EQ(SixWordsController::SelectSet(unit, lesson), want)
                << "unit " << unit << " lesson " << lesson;
        }
}

// Twelve sets; set i has i + 1 words (so set 7 has eight and set 2 three).
std::shared_ptr<SixWordsData> Sets() {
    auto data = std::make_shared<SixWordsData>();
    for (int i = 0; i < 12; ++i) {
        SixWords s;
        // The sizes differ from set to set, so building the wrong set shows in the number of
        // pictures as well as in their names.
        for (int k = 0; k <= i; ++k) {
            // Set and word index together, as in 7_0, with a letter in front for the kind: q7_0 is
            // a question and a7_0 its answer. The six lists run in parallel, one entry per word.
            const std::string w = std::to_string(i) + "_" + std::to_string(k);
            s.words.push_back("w" + w);
            s.questionStrings.push_back("q" + w);
            s.answerStrings.push_back("a" + w);
            s.questionClips.push_back(test::Silence(0.5, "q/" + w));
            s.answerClips.push_back(test::Silence(0.5, "a/" + w));
            s.sprites.push_back(test::PictureNamed("p/" + w));
        }
        data->sixWords.push_back(std::move(s));
    }
    return data;
}

// The pointer to the element is taken before the bubble moves into its parent. It stays valid,
// because the move hands over ownership and leaves the object where it is. The text "layout" marks
// a bubble the controller has not written to.
AnimatedElement* Bubble(GameObject& parent, std::string name) {
    auto bubble = std::make_unique<GameObject>(std::move(name));
    auto* element = bubble->AddComponent<AnimatedElement>();
    auto text = std::make_unique<GameObject>("Text");
    text->AddComponent<RichTextLabel>()->text = "layout";
    bubble->AddChild(std::move(text));
    parent.AddChild(std::move(bubble));
    return element;
}

Roots SixWordsScene() {
    Roots roots;
    auto main = std::make_unique<GameObject>("Main");
    auto* c = main->AddComponent<SixWordsController>();
    // With playing on awake turned off, a source that plays later was started by a press.
    main->AddComponent<AudioSource>()->playOnAwake = false;
    c->sixWordsData = Sets();
    c->teacherGaui = Bubble(*main, "Teacher");
    c->studentGaui = Bubble(*main, "Student");
    auto big = std::make_unique<GameObject>("CurWord");
    c->imgCurWord = big->AddComponent<Image>();
    big->AddComponent<Button>();
    main->AddChild(std::move(big));
    c->welcomeMessage = main->AddChild(std::make_unique<GameObject>("Welcome"));
    auto content = std::make_unique<GameObject>("Content");
    // The template stands between two placeholders, so clearing the list has to remove objects on
    // both sides of it and spare the one in the middle.
    content->AddChild(std::make_unique<GameObject>("Placeholder1"));
    auto entry = std::make_unique<GameObject>("Entry");
    entry->AddComponent<Button>();
    auto item = std::make_unique<GameObject>("ImgItem");
    item->AddComponent<Image>();
    entry->AddChild(std::move(item));
    // Nothing here hides the entry, so the tests that find it inactive are checking the
    // controller's work.
    c->entry = content->AddChild(std::move(entry));
    content->AddChild(std::make_unique<GameObject>("Placeholder2"));
    c->content = main->AddChild(std::move(content));
    roots.push_back(std::move(main));
    return roots;
}

struct SixWordsStage : ListenPractiseStage {
    SixWordsStage() {
        // Replaces the empty scene that the base constructor registered under the same name.
        rt.RegisterScene("TeacherStudents", [] { return SixWordsScene(); });
    }
    SixWordsController* Open(int unit, int lesson) {
        prefs.SetInt("UNIT_NUMBER", unit);
        prefs.SetInt("LESSON_NUMBER", lesson);
        Enter("TeacherStudents");
        // Together with the frame in Enter this makes two, so a test that counts the children sees
        // the list after the removal.
        Frames(1);  // placeholders go at the end of the start frame
        return rt.FindBehaviour<SixWordsController>();
    }
    GameObject* content() const { return Find("/Main/Content"); }
    std::string Text(const char* bubble) const {
        return Find(std::string("/Main/") + bubble + "/Text")->GetComponent<RichTextLabel>()->text;
    }
    AudioSource* source() const { return Find("/Main")->GetComponent<AudioSource>(); }
    // Works on the copies as well as on the big picture, as long as the object carries a Button.
    void Press(GameObject* o) { o->GetComponent<Button>()->Click(); }
};

TEST(SixWords, BuildsOnePicturePerWordInOrderAndDropsThePlaceholders) {
    SixWordsStage s;
    SixWordsController* c = s.Open(5, 3);  // set 7: eight words
    const auto& children = s.content()->children();
    // The hidden template plus eight copies. The template stays first, so child i shows word i - 1
    // and the first copy shows p/7_0.
    ASSERT_EQ(children.size(), 9u);
    EXPECT_EQ(children[0]->name(), "Entry");
    EXPECT_FALSE(children[0]->activeSelf());
    for (std::size_t i = 1; i < children.size(); ++i) {
        EXPECT_TRUE(children[i]->activeSelf());
        EXPECT_EQ(children[i]->Find("ImgItem")->GetComponent<Image>()->sprite->name,
                  "p/7_" + std::to_string(i - 1));
    }
    // Start: the first word's question, no clip, the teacher in and the student out.
    EXPECT_EQ(s.Text("Teacher"), "q7_0");
    // The first question is written at the start but not spoken; a clip plays once a word is
    // pressed.
    EXPECT_FALSE(s.source()->isPlaying());
    EXPECT_TRUE(Coming(c->teacherGaui));
    EXPECT_FALSE(Coming(c->studentGaui));
    EXPECT_FALSE(c->imgCurWord->gameObject()->activeSelf());
}

TEST(SixWords, QuestionThenAnswerThenAnotherWord) {
    SixWordsStage s;
    SixWordsController* c = s.Open(6, 1);       // set 9
    // Child 0 is the template, so child 3 stands for word 2.
    s.Press(s.content()->children()[3].get());  // word 2
    EXPECT_EQ(c->currentIndex(), 2);
    EXPECT_FALSE(s.Find("/Main/Welcome")->activeSelf());
    EXPECT_TRUE(c->imgCurWord->gameObject()->activeSelf());
    EXPECT_EQ(c->imgCurWord->sprite->name, "p/9_2");
    EXPECT_EQ(s.Text("Teacher"), "q9_2");
    EXPECT_EQ(s.source()->clip()->name, "q/9_2");

    for (int tap = 0; tap < 2; ++tap) {  // the answer, then the answer again from its start
        // Three frames move the clip on by 0.05 s of its 0.5 s, so in the second round a time of
        // zero proves that the answer began again.
        s.Frames(3);
        s.Press(c->imgCurWord->gameObject());
        EXPECT_TRUE(Coming(c->studentGaui));
        EXPECT_EQ(s.Text("Student"), "a9_2");
        EXPECT_EQ(s.source()->clip()->name, "a/9_2");
        EXPECT_NEAR(s.source()->time(), 0, 1e-6);
    }

    s.Press(s.content()->children()[1].get());  // word 0
    // A new word sends the old answer away, so that it does not stand beside a question it does
    // not belong to.
    EXPECT_FALSE(Coming(c->studentGaui));
    EXPECT_TRUE(Coming(c->teacherGaui));
    EXPECT_EQ(s.Text("Teacher"), "q9_0");
    EXPECT_EQ(s.source()->clip()->name, "q/9_0");
    EXPECT_FALSE(s.Find("/Main/Welcome")->activeSelf());
}

// The stored pair is outside input: any value at all, and one the menu never writes
// chooses no set.
TEST(SixWords, PairWithoutASetBuildsNothingAndOnlyBackActs) {
    constexpr int MIN = std::numeric_limits<int32_t>::min();
    constexpr int MAX = std::numeric_limits<int32_t>::max();
    // Unit 4 lies between units that have sets, and {2, 0} and {2, 1000000000} join a valid unit
    // to a lesson without one. The extremes would overflow in arithmetic done before a range
    // check.
    for (auto [unit, lesson] : {std::pair{4, 1},
                                {MIN, 1},
                                {2, MIN},
                                {MAX, MAX},
                                {-1, 3},
                                {0, 0},
                                {2, 0},
                                {2, 1000000000}}) {
        SCOPED_TRACE(std::to_string(unit) + " " + std::to_string(lesson));
        SixWordsStage s;
        SixWordsController* c = s.Open(unit, lesson);
        // The layout stays as it is: the hidden template and the placeholders, no copies,
        // and both bubbles as the content has them (here: moving in by themselves).
        EXPECT_EQ(s.content()->children().size(), 3u);
        EXPECT_FALSE(s.content()->Find("Entry")->activeSelf());
        EXPECT_EQ(s.Text("Teacher"), "layout");
        EXPECT_TRUE(Coming(c->teacherGaui));
        // With a set the student would be out at the start, so finding both bubbles coming in
        // shows that the controller left them alone.
        EXPECT_TRUE(Coming(c->studentGaui));
        s.Press(c->imgCurWord->gameObject());
        EXPECT_EQ(s.Text("Student"), "layout");
        EXPECT_FALSE(s.source()->isPlaying());
        c->GoToUnitList();
        // The unit is stored as it came, even when it has no set, and before the next frame runs.
        EXPECT_EQ(s.prefs.GetInt("SHOW_UNIT"), unit);
        s.Frames(1);
        EXPECT_EQ(s.rt.sceneName(), "ListenAndPractiseMenu");
    }
}

}  // namespace
}  // namespace pw
