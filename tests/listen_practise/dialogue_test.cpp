// The dialogue: the bubble each marker chooses in each lesson, the typing and its time,
// the lesson-4 picture line, the end, and content that breaks the script's rules.
#include <gtest/gtest.h>

#include <limits>

#include "listen_practise/dialogue_manager.h"
#include "listen_practise_stage.h"
#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"

namespace pw {
namespace {

using test::DT;
using test::ListenPractiseStage;
using test::Roots;

bool Coming(ElementState state) {
    return state == ElementState::In || state == ElementState::MovingIn;
}

constexpr float TYPE_DELAY = 0.05f;  // three frames

struct Script {
    std::string text;
    int clips = 8;
    int pictures = 8;
};

std::shared_ptr<LessonData> Lessons(const Script& script) {
    auto data = std::make_shared<LessonData>();
    for (int k = 0; k < 4; ++k) {
        Lesson l;
        auto text = std::make_shared<TextAsset>();
        text->text = script.text;
        l.textAsset = text;
        for (int i = 0; i < script.clips; ++i)
            l.audioClips.push_back(test::Silence(2, "voice" + std::to_string(i)));
        for (int i = 0; i < script.pictures; ++i)
            l.sprites.push_back(test::PictureNamed("pic" + std::to_string(i)));
        data->lessons.push_back(std::move(l));
    }
    return data;
}

Label* Box(GameObject& parent, const char* name) {
    auto bubble = std::make_unique<GameObject>(name);
    bubble->AddComponent<AnimatedElement>();
    auto text = std::make_unique<GameObject>("Text");
    auto* label = text->AddComponent<Label>();
    bubble->AddChild(std::move(text));
    parent.AddChild(std::move(bubble));
    return label;
}

Roots DialogueScene(const Script& script) {
    Roots roots;
    auto main = std::make_unique<GameObject>("Main");
    main->AddComponent<RectTransform>();
    main->AddComponent<Canvas>();
    main->AddComponent<Fade>();
    main->AddComponent<AudioSource>()->playOnAwake = false;
    auto* d = main->AddComponent<DialogueManager>();
    d->lessonData = Lessons(script);
    d->typeDelay = TYPE_DELAY;
    auto title = std::make_unique<GameObject>("Title");
    d->title = title->AddComponent<Label>();
    d->title->text = "layout";
    main->AddChild(std::move(title));
    // A UI element, as in the pack: its layout must not undo the placement of lessons 5, 6.
    d->imgBoy = main->AddChild(std::make_unique<GameObject>("Boy"));
    d->imgBoy->AddComponent<RectTransform>()->anchoredPosition = {-300, 40};
    d->imgBoy->transform().localPosition = {-300, 40, 5};
    d->imgGirl = main->AddChild(std::make_unique<GameObject>("Girl"));
    d->imgTeacher = main->AddChild(std::make_unique<GameObject>("Teacher"));
    auto picture = std::make_unique<GameObject>("Picture");
    picture->AddComponent<Image>();
    d->imgPicture = picture->AddComponent<AnimatedElement>();
    main->AddChild(std::move(picture));
    d->leftTextBox = Box(*main, "Left");
    d->rightTextBox = Box(*main, "Right");
    roots.push_back(std::move(main));
    return roots;
}

struct DialogueStage : ListenPractiseStage {
    // Bubbles and picture start out, as they do once a story has switched the automatic
    // move-in off.
    explicit DialogueStage(Script script) {
        AnimatedElement::SetAutoMoveIn(false);
        rt.RegisterScene("Dialogue", [script] { return DialogueScene(script); });
    }
    DialogueManager* Open(int lesson) {
        prefs.SetInt("LESSON_NUMBER", lesson);
        Enter("Dialogue");
        return d();
    }
    DialogueManager* d() const { return rt.FindBehaviour<DialogueManager>(); }
    void Tap() {
        input.Next().keysDown.insert(Key::Space);
        Frames(1);
    }
    // Frames until the line under way is typed; its length in seconds.
    double TypeOut() {
        int frames = 0;
        while (d()->isTyping() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        return frames * DT;
    }
    ElementState State(const char* bubble) const {
        return Find(std::string("/Main/") + bubble)->GetComponent<AnimatedElement>()->state();
    }
    // In view or on its way there; the stage's tweens take their time.
    bool In(const char* bubble) const { return Coming(State(bubble)); }
    std::string Text(const char* bubble) const {
        return Find(std::string("/Main/") + bubble + "/Text")->GetComponent<Label>()->text;
    }
    AudioSource* source() const { return Find("/Main")->GetComponent<AudioSource>(); }
};

TEST(DialogueScript, SplitsAtLineFeedsOnlyAndKeepsEverything) {
    EXPECT_EQ(DialogueManager::SplitScript("b:Hi\r\n\ng:Yo\n "),
              (std::vector<std::string>{"b:Hi\r", "", "g:Yo", " "}));
    EXPECT_EQ(DialogueManager::SplitScript(""), std::vector<std::string>{""});
}

TEST(Dialogue, InitLessonPreparesTitleAndCharacters) {
    struct Case {
        int lesson;
        const char* title;
        bool boy, girl, teacher;
    };
    for (const Case& c : {Case{3, "Lesson 3", true, true, false},
                          {4, "Lesson 4", false, false, true},
                          {5, "Lesson 5", true, true, true},
                          {6, "Lesson 6", true, true, true}}) {
        DialogueStage s({"t:x\n "});
        DialogueManager* d = s.Open(c.lesson);
        EXPECT_EQ(d->title->text, c.title);
        EXPECT_EQ(d->imgBoy->activeSelf(), c.boy) << c.lesson;
        EXPECT_EQ(d->imgGirl->activeSelf(), c.girl) << c.lesson;
        EXPECT_EQ(d->imgTeacher->activeSelf(), c.teacher) << c.lesson;
        const bool mirrored = c.lesson >= 5;
        EXPECT_EQ(d->imgBoy->transform().localPosition,
                  mirrored ? Vector3(200, 40, 0) : Vector3(-300, 40, 5));
        EXPECT_EQ(d->imgBoy->GetComponent<RectTransform>()->anchoredPosition,
                  mirrored ? Vector2(200, 40) : Vector2(-300, 40));
        EXPECT_EQ(d->imgBoy->transform().localScale,
                  mirrored ? Vector3(-1, 1, 0) : Vector3(1, 1, 1));
        EXPECT_EQ(s.Text("Left"), "");
        EXPECT_EQ(d->dialogIndex(), 0);
    }
}

// The stored lesson is outside input: any value without a dialogue leaves the screen as
// the content lays it out, and taps do nothing.
TEST(Dialogue, AStoredLessonWithoutADialogueChangesNothing) {
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    for (int32_t lesson : {MIN, MIN + 2, MIN + 3, -1, 0, 2, 7, 1000000000, MAX}) {
        DialogueStage s({"t:x\n "});
        DialogueManager* d = s.Open(lesson);
        EXPECT_EQ(d->curLesson, lesson < MIN + 3 ? MIN : lesson - 3) << lesson;
        EXPECT_EQ(d->title->text, "layout") << lesson;
        EXPECT_EQ(d->imgBoy->transform().localPosition, Vector3(-300, 40, 5)) << lesson;
        s.Tap();
        s.Frames(60);
        EXPECT_EQ(d->dialogIndex(), 0) << lesson;
        EXPECT_EQ(s.Text("Left"), "") << lesson;
        EXPECT_TRUE(s.errors.empty()) << lesson;
    }
}

// One line with the given marker, after a teacher line that put the left bubble in and
// the right one out; which bubble the line types into and where the bubbles end.
TEST(Dialogue, BubbleRuleTablePerLesson) {
    struct Case {
        int lesson;
        char marker;
        const char* typedInto;  // "Left", "Right"
        bool leftIn, rightIn;
    };
    const Case cases[] = {
        {3, 'b', "Left", true, false}, {3, 'g', "Right", false, true},
        {3, 't', "Left", true, false}, {3, 'x', "Left", true, false},
        {5, 'b', "Right", true, true}, {5, 'g', "Right", true, false},
        {5, 't', "Left", true, false}, {6, 'b', "Right", true, true},
        {6, 'g', "Left", true, false}, {6, 't', "Left", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lesson) + " " + c.marker);
        DialogueStage s({std::string("t:first\n") + c.marker + ":ab\n "});
        s.Open(c.lesson);
        s.Tap();
        s.TypeOut();
        s.Tap();
        s.TypeOut();
        EXPECT_EQ(s.Text(c.typedInto), "ab");
        EXPECT_EQ(s.In("Left"), c.leftIn);
        EXPECT_EQ(s.In("Right"), c.rightIn);
    }
    // Lesson 4: boy and girl lines keep the teacher's bubble and are typed into it.
    for (char marker : {'b', 'g'}) {
        DialogueStage s({std::string("t:first\n") + marker + ":ab\n "});
        s.Open(4);
        s.Tap();
        s.TypeOut();
        s.Tap();
        s.TypeOut();
        EXPECT_EQ(s.Text("Left"), "ab");
        EXPECT_FALSE(s.In("Right"));
    }
}

TEST(Dialogue, TypingTakesHalfASecondPlusADelayPerCharacterAndOneMoreSecondInLesson4) {
    for (int lesson : {3, 4}) {
        DialogueStage s({"t:Hello\n "});
        DialogueManager* d = s.Open(lesson);
        s.Tap();
        const double took = DT + s.TypeOut();  // the tap's frame counts
        const double want = 0.5 + 5 * TYPE_DELAY + (lesson == 4 ? 1.0 : 0.0);
        EXPECT_NEAR(took, want, 1.5 * DT) << lesson;
        EXPECT_EQ(s.Text("Left"), "Hello");
        EXPECT_EQ(d->dialogIndex(), 1);
        EXPECT_EQ(s.source()->clip()->name, "voice0");
    }
}

TEST(Dialogue, TapWhileTypingReappliesTheRuleWithoutRestartingTheLine) {
    DialogueStage s({"g:abcdefgh\nb:x\n "});
    DialogueManager* d = s.Open(3);
    s.Tap();
    s.Frames(35);  // 0.5 s pause, then a few characters
    const std::string partly = s.Text("Right");
    ASSERT_FALSE(partly.empty());
    d->leftTextBox->gameObject()->parent()->GetComponent<AnimatedElement>()->MoveIn();
    s.Tap();
    EXPECT_FALSE(s.In("Left"));  // the girl's rule ran again
    EXPECT_GE(s.Text("Right").size(), partly.size());
    s.TypeOut();
    EXPECT_EQ(s.Text("Right"), "abcdefgh");
    EXPECT_EQ(d->dialogIndex(), 1);
}

TEST(Dialogue, Lesson4PictureLines) {
    DialogueStage s({"t:a\nt:b\nt:c\n ", 8, 2});
    DialogueManager* d = s.Open(4);
    auto* picture = d->imgPicture;
    auto* image = picture->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->sprite->name, "pic0");
    EXPECT_EQ(picture->state(), ElementState::Out);  // set, not moved in

    s.Tap();
    EXPECT_TRUE(s.In("Left"));
    EXPECT_TRUE(d->isTyping());
    s.Frames(10);
    s.Tap();  // during the picture change: nothing new
    s.TypeOut();
    EXPECT_EQ(d->dialogIndex(), 1);
    EXPECT_TRUE(Coming(picture->state()));

    // The first line moved the bubble in; later lines only clear and retype it.
    d->leftTextBox->gameObject()->parent()->GetComponent<AnimatedElement>()->MoveOut();
    s.Tap();
    EXPECT_FALSE(s.In("Left"));
    EXPECT_EQ(s.Text("Left"), "");
    s.TypeOut();
    EXPECT_EQ(image->sprite->name, "pic1");
    EXPECT_EQ(s.Text("Left"), "b");

    s.Tap();  // line 2 has no picture: the shown one goes out, none comes in
    s.TypeOut();
    EXPECT_FALSE(Coming(picture->state()));
    EXPECT_EQ(image->sprite->name, "pic1");
    EXPECT_EQ(s.Text("Left"), "c");
}

TEST(Dialogue, EndMarkerStoresUnitOneAndLeavesAfterHalfASecondAndTheFade) {
    DialogueStage s({"t:a\n \nt:never"});
    DialogueManager* d = s.Open(5);
    s.Tap();
    s.TypeOut();
    s.Tap();
    EXPECT_EQ(s.prefs.GetInt("SHOW_UNIT"), 1);
    EXPECT_FALSE(s.In("Left"));
    EXPECT_EQ(d->dialogIndex(), 1);
    const int frames = static_cast<int>((0.5 + 0.8) / DT);
    s.Frames(frames - 2);
    EXPECT_EQ(s.rt.sceneName(), "Dialogue");
    s.Frames(3);
    EXPECT_EQ(s.rt.sceneName(), "ListenAndPractiseMenu");
}

TEST(Dialogue, BackStoresUnitOneAndChangesScene) {
    DialogueStage s({"t:a\n "});
    s.Open(3)->OnClickBack();
    EXPECT_EQ(s.prefs.GetInt("SHOW_UNIT"), 1);
    s.Frames(static_cast<int>(1.3 / DT) + 1);
    EXPECT_EQ(s.rt.sceneName(), "ListenAndPractiseMenu");
}

TEST(Dialogue, CarriageReturnIsTypedAtTheEndOfItsLine) {
    DialogueStage s({"t:Hi\r\n "});
    s.Open(3);
    s.Tap();
    s.TypeOut();
    EXPECT_EQ(s.Text("Left"), "Hi\r");
}

// Content that breaks the script's expectations: the screen stays quiet.
TEST(Dialogue, BrokenContentStaysQuiet) {
    for (int lesson : {0, 2, 7, -40}) {  // no such entry: the layout stays, taps do nothing
        DialogueStage s({"t:a\n "});
        DialogueManager* d = s.Open(lesson);
        EXPECT_EQ(d->title->text, "layout");
        s.Tap();
        s.Frames(60);
        EXPECT_EQ(d->dialogIndex(), 0);
        EXPECT_FALSE(s.source()->isPlaying());
    }
    {  // lines of two, one and no characters type nothing and the index moves on
        DialogueStage s({"t:\nt\n\nt:ok\n "});
        DialogueManager* d = s.Open(3);
        for (int line = 0; line < 3; ++line) {
            s.Tap();
            s.TypeOut();
            EXPECT_EQ(d->dialogIndex(), line + 1);
            EXPECT_EQ(s.Text("Left"), "");
        }
    }
    {  // fewer clips than lines: the line without one is typed in silence
        DialogueStage s({"t:a\nt:b\n ", 1});
        DialogueManager* d = s.Open(3);
        s.Tap();
        s.TypeOut();
        s.source()->Stop();
        s.Tap();
        s.TypeOut();
        EXPECT_EQ(d->dialogIndex(), 2);
        EXPECT_EQ(s.Text("Left"), "b");
        EXPECT_FALSE(s.source()->isPlaying());
    }
    {  // lesson 4 without pictures: none is shown, the line is typed
        DialogueStage s({"t:a\n ", 8, 0});
        DialogueManager* d = s.Open(4);
        EXPECT_FALSE(d->imgPicture->gameObject()->GetComponent<Image>()->sprite);
        s.Tap();
        s.TypeOut();
        EXPECT_EQ(s.Text("Left"), "a");
        EXPECT_FALSE(Coming(d->imgPicture->state()));
    }
}

}  // namespace
}  // namespace pw
