// The quiz screen in motion: questions, answers, stars, the trophy and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "quiz_stage.h"

namespace pw {
namespace {

using test::QuizStage;
using Strings = std::vector<std::string>;

// The last word of each sentence is the key word that picks its picture.
const Strings FIVE = {"This is a cat.", "This is a dog.", "Is it a fish?", "It is a red ball.",
                      "This is my mum."};
// The names cover a kept question mark, another folder and no folder at all; what counts is the
// part after the last slash.
const Strings FIVE_PICTURES = {"pics/cat", "pics/dog", "pics/fish?", "other/ball", "mum"};

// Newlines go between the lines and not after the last, because a closing newline would be logged
// as an empty line.
std::string Lines(const Strings& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

QuizStage::Setup Five() {
    // In order: the sentence list, the pictures and the sentences that have a voice clip.
    return {Lines(FIVE), FIVE_PICTURES, FIVE};
}

TEST(QuizScreen, EachPassAsksEverySentenceOnceWithWrongOptionsFromTheFront) {
    QuizStage s(Five());
    s.Run(0.1);
    // The second pass shows that the list starts over, with the question index back at 1, once all
    // five sentences have been asked.
    for (int pass = 0; pass < 2; ++pass) {
        Strings asked;
        for (std::size_t q = 0; q < FIVE.size(); ++q) {
            const std::string correct = s.manager->correctSentence();
            asked.push_back(correct);
            EXPECT_EQ(s.manager->questionIndex(), static_cast<int>(q) + 1);
            // The picture is the one named after the key word.
            ASSERT_TRUE(s.icon->sprite) << correct;
            // For a name without a slash, such as "mum", rfind gives npos, and npos + 1 wraps to
            // 0, so the whole name is compared.
            std::string name = s.icon->sprite->name;
            EXPECT_EQ(name.substr(name.rfind('/') + 1), LearnAndPlayManager::GetLastWord(correct));
            // The wrong options are the front of the current order, in child order.
            Strings wrong;
            // The options are walked in child order and the correct one is left out, so the other
            // two must match the list's front in order as well as in content.
            for (OptionScripts* o : s.options)
                if (o->sentence() != correct) wrong.push_back(o->sentence());
            EXPECT_EQ(wrong,
                      LearnAndPlayManager::WrongSentences(s.manager->sentences(), correct, 2));

            QuizStage::ButtonOf(s.CorrectOption()).Click();
            // The next question comes 2.5 s after an answer, so 2.6 s is just past it. The click
            // has already raised the star count, so a count of 3 means this answer also starts the
            // trophy.
            s.Run(s.manager->starCount() == 3 ? 6.6 : 2.6);  // a trophy adds 4 s
        }
        Strings sorted = asked;
        std::sort(sorted.begin(), sorted.end());
        Strings expected = FIVE;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "pass " << pass;
    }
    // Two passes of five questions, one right answer each.
    EXPECT_EQ(s.Count("Correct."), 10);
    EXPECT_TRUE(s.errors.empty());
    for (const std::string& line : s.log)
        EXPECT_EQ(line.find("NOT FOUND"), std::string::npos) << line;
}

TEST(QuizScreen, CorrectSlotIsDrawnFromAllThree) {
    // Collects the index of the correct option over 15 questions. An option that was not found
    // would add index 3 and fail the comparison at the end.
    std::set<std::size_t> slots;
    QuizStage s(Five());
    s.Run(0.1);
    for (int q = 0; q < 15; ++q) {
        auto it = std::find(s.options.begin(), s.options.end(), s.CorrectOption());
        slots.insert(static_cast<std::size_t>(it - s.options.begin()));
        // Each question has to be answered to reach the next, with the longer wait after each
        // third star.
        QuizStage::ButtonOf(s.CorrectOption()).Click();
        s.Run(s.manager->starCount() == 3 ? 6.6 : 2.6);
    }
    EXPECT_EQ(slots, (std::set<std::size_t>{0, 1, 2}));
}

TEST(QuizScreen, QuestionTimeline) {
    QuizStage s(Five());
    s.Run(0);
    // One moment of the question's entrance: first the panel grows to full size, then the cover
    // moves to 920, then the options slide in one after another.
    struct Mark {
        double at;  // seconds since the question was set
        float panelScale, coverY, option1, option2, option3;
    };
    // The options move between 500 and -500; NAN marks "on its way".
    const Mark marks[] = {
        {0.95, 0, 0, 500, 500, 500},      {1.3, 1, 0, 500, 500, 500},
        {2.2, 1, 0, 500, 500, 500},       {2.8, 1, 920, 500, 500, 500},
        {3.2, 1, 920, NAN, 500, 500},     {3.55, 1, 920, -500, NAN, NAN},
        {4.05, 1, 920, -500, -500, -500},
    };
    double now = 0;
    // Time is counted from the frame that sets the question, so that frame's own length is already
    // part of it.
    s.rt.Frame(test::DT);  // the start runs and sets the first question
    now = test::DT;
    for (const Mark& m : marks) {
        // Marks are absolute times but Run takes a duration, so each step runs just the gap since
        // the last mark.
        s.Run(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(s.manager->panelQuestion->transform().localScale.x, m.panelScale, 1e-4);
        EXPECT_NEAR(s.cover->transform().localPosition.y, m.coverY, 1e-3);
        const float want[] = {m.option1, m.option2, m.option3};
        for (int k = 0; k < 3; ++k) {
            float x = s.Anchored(s.options[static_cast<std::size_t>(k)]);
            // NAN equals nothing, itself included, so it has to be asked for with isnan. The lower
            // bound of -700 lies beyond the resting place at -500, which lets an option overshoot
            // before it settles.
            if (std::isnan(want[k]))
                EXPECT_TRUE(x > -700 && x < 500) << "option " << k + 1 << " at " << x;
            else
                EXPECT_NEAR(x, want[k], 1e-3) << "option " << k + 1;
        }
    }
}

TEST(QuizScreen, OptionsIgnorePressesUntilTheNextQuestion) {
    QuizStage s(Five());
    // By 4.1 s all three options are in place, as the timeline test shows.
    s.Run(4.1);
    OptionScripts* wrong = s.WrongOption();

    // Wrong answers change nothing and may be repeated.
    QuizStage::ButtonOf(wrong).Click();
    QuizStage::ButtonOf(wrong).Click();
    EXPECT_EQ(s.Count("Wrong."), 2);
    // The two presses land on different sources, so the second wrong sound does not cut off the
    // first.
    EXPECT_EQ(s.audioManager->audioSourceSounds[0]->clip()->name, "sounds/wrong");
    EXPECT_EQ(s.audioManager->audioSourceSounds[1]->clip()->name, "sounds/wrong");
    EXPECT_EQ(s.manager->starCount(), 0);
    wrong->btnPlaySound->Click();
    EXPECT_TRUE(s.voice->isPlaying());

    const std::string first = s.manager->correctSentence();
    QuizStage::ButtonOf(s.CorrectOption()).Click();
    EXPECT_EQ(s.Count("Correct."), 1);
    EXPECT_EQ(s.manager->starCount(), 1);
    // Silencing the voice here makes the later check mean something: if it plays again, a locked
    // listen button started it.
    s.voice->Stop();
    s.Run(1.0);
    // One second after the answer the next question is still 1.5 s away. Neither the answer
    // buttons nor the listen buttons may react, the correct one included.
    for (OptionScripts* o : s.options) {
        QuizStage::ButtonOf(o).Click();
        o->btnPlaySound->Click();
    }
    EXPECT_EQ(s.Count("Correct."), 1);
    EXPECT_EQ(s.Count("Wrong."), 2);
    EXPECT_EQ(s.manager->starCount(), 1);
    EXPECT_FALSE(s.voice->isPlaying());

    // The next question, 2.5 s after the answer, takes presses again.
    s.Run(1.6);
    // 1.0 s and 1.6 s make 2.6 s, just past the change of question.
    EXPECT_NE(s.manager->correctSentence(), first);
    QuizStage::ButtonOf(s.WrongOption()).Click();
    EXPECT_EQ(s.Count("Wrong."), 3);
}

TEST(QuizScreen, ListenButtonsPlayTheSentenceOnTheScreensSource) {
    // Two of the five sentences have a voice, so the test can cover an option with a clip and one
    // without.
    QuizStage s({Lines(FIVE), FIVE_PICTURES, {"This is a cat.", "This is a dog."}});
    s.Run(0.1);
    OptionScripts* a = s.options[0];
    // Setting the answer by hand makes the test independent of the shuffle.
    a->SetAnswer("This is a dog.");
    EXPECT_EQ(a->tmpSentence->text, "This is a dog.");
    a->btnPlaySound->Click();
    ASSERT_TRUE(s.voice->clip());
    EXPECT_EQ(s.voice->clip()->name, "learn_and_play/This is a dog");
    // Lets the first clip advance to 0.05 s. The check for a time below 0.01 then shows that the
    // second press began its clip from the start.
    s.Run(0.05);
    s.options[1]->SetAnswer("This is a cat.");
    s.options[1]->btnPlaySound->Click();
    EXPECT_EQ(s.voice->clip()->name, "learn_and_play/This is a cat");
    EXPECT_TRUE(s.voice->isPlaying());
    EXPECT_LT(s.voice->time(), 0.01);

    // A sentence without a voice still shows; its listen button plays nothing.
    s.log.clear();
    // The log was just emptied, so the comparison also proves that setting an answer writes this
    // one line and no other.
    s.options[2]->SetAnswer("It is a red ball.");
    EXPECT_EQ(s.log, Strings{"Audio Clip for It is a red ball. Not Found."});
    s.options[2]->btnPlaySound->Click();
    // The cat clip was playing a moment ago and no frame has run since, so pressing for a missing
    // voice silences the source instead of leaving the old sentence on.
    EXPECT_FALSE(s.voice->isPlaying());
    EXPECT_EQ(s.options[2]->tmpSentence->text, "It is a red ball.");
}

TEST(QuizScreen, ThirdStarStaysTwoSecondsThenTheTrophyFliesAndCounts) {
    QuizStage s(Five());
    // Stored before the first frame runs, so that the screen finds the count when it starts.
    s.prefs.SetInt("TrophyCount", 4);
    s.Run(0.1);
    EXPECT_EQ(s.TrophyText(), "4");
    EXPECT_EQ(s.prefs.GetInt("TrophyCount"), 4);
    EXPECT_FALSE(s.trophy->activeSelf());

    for (int star = 1; star <= 3; ++star) {
        // Waits until the options have slid in before pressing.
        s.Run(4.0);
        // A wrong answer between two right ones must not cost a star.
        if (star == 2) QuizStage::ButtonOf(s.WrongOption()).Click();
        QuizStage::ButtonOf(s.CorrectOption()).Click();
        EXPECT_EQ(s.ActiveStars(), star);
        // After the third star no time is run, so the waits below count from that press.
        if (star < 3) s.Run(2.6);
    }
    auto* rect = s.trophy->GetComponent<RectTransform>();
    // Just short of 2 s: all three stars still show and the trophy has not begun to grow.
    s.Run(1.95);
    EXPECT_EQ(s.ActiveStars(), 3);
    EXPECT_EQ(s.trophy->transform().localScale.x, 0);
    // At 2.05 s the stars are cleared and the trophy appears in the same stretch, while the stored
    // count still waits for the landing.
    s.Run(0.1);
    EXPECT_EQ(s.ActiveStars(), 0);
    EXPECT_EQ(s.manager->starCount(), 0);
    EXPECT_GT(s.trophy->transform().localScale.x, 0);
    EXPECT_EQ(s.prefs.GetInt("TrophyCount"), 4);

    s.Run(1.9);  // 3.95 s: landing
    EXPECT_TRUE(s.trophy->activeSelf());
    EXPECT_EQ(s.prefs.GetInt("TrophyCount"), 4);
    // At 4.05 s the flight is over. The trophy hides, and the stored count and the text rise
    // together.
    s.Run(0.1);
    EXPECT_FALSE(s.trophy->activeSelf());
    EXPECT_EQ(s.prefs.GetInt("TrophyCount"), 5);
    EXPECT_EQ(s.TrophyText(), "5");
    Vector3 at = s.trophy->transform().position();
    // A rect's world position depends on its parents' layout, so the whole chain is brought up to
    // date before it is read.
    s.landing->GetComponent<RectTransform>()->Sync(RectTransform::Chain::WithAncestors);
    Vector3 want = s.landing->transform().position();
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.y, want.y, 1e-3);
    // The trophy shrinks on its way, from 360 to 90, a quarter of its width.
    EXPECT_NEAR(rect->size().x, 90, 1e-3);

    // The next question comes 2.5 s after the trophy landed, with the trophy reset.
    const std::string last = s.manager->correctSentence();
    // The landing is at about 4.0 s and the clock stands at 4.05 s. Another 2.4 s stays just under
    // the 2.5 s gap, and 0.2 s more goes past it.
    s.Run(2.4);
    EXPECT_EQ(s.manager->correctSentence(), last);
    s.Run(0.2);
    EXPECT_NE(s.manager->correctSentence(), last);
    EXPECT_NEAR(rect->size().x, 360, 1e-3);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, 0}));
}

TEST(QuizScreen, KeyAShowsTheTrophyAtOnce) {
    QuizStage s(Five());
    s.Run(0.5);
    EXPECT_EQ(s.TrophyText(), "0");
    // Showing 0 does not store it: the key is absent until a trophy lands.
    EXPECT_FALSE(s.prefs.HasKey("TrophyCount"));
    s.PressKey(Key::A);
    EXPECT_TRUE(s.trophy->activeSelf());
    // The same 4 s as after a third star, plus a little: 2 s of waiting and 2 s of flight.
    s.Run(4.05);
    EXPECT_EQ(s.prefs.GetInt("TrophyCount"), 1);
    EXPECT_EQ(s.TrophyText(), "1");
}

// The stored count is outside input: a trophy adds one wherever it stands, and at the
// top of the range the count stays there.
TEST(QuizScreen, ATrophyCountsOnFromAnyStoredCount) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    // The first entry names the pair type, and the braced rows after it take that type. They cover
    // both ends of the range, the step from negative to zero and the top, where adding one would
    // overflow and the count stays as it is.
    for (auto [stored, won] : {std::pair{MIN, MIN + 1},
                               {-1, 0},
                               {0, 1},
                               {2000000000, 2000000001},
                               {MAX - 1, MAX},
                               {MAX, MAX}}) {
        // A fresh stage for each row, so that the count is read from the store at the start and
        // not carried over from the row before.
        QuizStage s(Five());
        s.prefs.SetInt("TrophyCount", stored);
        s.Run(0.1);
        EXPECT_EQ(s.TrophyText(), std::to_string(stored));
        s.PressKey(Key::A);
        s.Run(4.05);
        EXPECT_EQ(s.prefs.GetInt("TrophyCount"), won) << stored;
        EXPECT_EQ(s.TrophyText(), std::to_string(won));
    }
}

TEST(QuizScreen, MusicAndHomeButtons) {
    // Starting muted makes the first click turn the music on and the second turn it off, so both
    // stored values, 0 and 1, are seen.
    QuizStage s(
        {.sentences = Lines(FIVE), .pictures = FIVE_PICTURES, .voices = {}, .startMuted = true});
    s.Run(0.1);
    EXPECT_TRUE(s.imgOff->activeSelf());
    s.manager->btnMusic->Click();
    EXPECT_FALSE(s.imgOff->activeSelf());
    EXPECT_FALSE(AudioManager::IsMute());
    EXPECT_EQ(s.prefs.GetInt("MusicMute"), 0);
    s.manager->btnMusic->Click();
    EXPECT_TRUE(s.imgOff->activeSelf());
    EXPECT_EQ(s.prefs.GetInt("MusicMute"), 1);

    s.manager->btnHome->Click();
    // The change of scene is checked after one more frame, not straight after the click.
    s.rt.Frame(test::DT);
    EXPECT_EQ(s.rt.sceneName(), "2_MainMenu");
    // The static pointer must be cleared when the screen goes, or later code would reach a
    // destroyed manager.
    EXPECT_EQ(LearnAndPlayManager::Instance, nullptr);
}

// The quiz asks a question without its picture, so the checker only warns about it.
TEST(QuizScreen, AKeyWordWithoutAPictureIsAWarningOfTheCheck) {
    // The key word of the third sentence is "cat?", question mark included, so the picture
    // "pics/cat" does not serve it.
    QuizStage s({"This is a cat.\nThis is a dog.\nIs it a cat?", {"pics/cat", "pics/dog"}, {}});
    Strings problems, warnings;
    s.manager->CheckContent(problems);
    s.manager->CheckContentWarnings(warnings);
    // Problems and warnings are separate lists: a missing picture must leave the first one empty.
    EXPECT_EQ(problems, Strings{});
    EXPECT_EQ(warnings, Strings{"spriteList: no picture named \"cat?\" for \"Is it a cat?\""});
}

TEST(QuizScreen, ContentFaults) {
    struct Case {
        std::string name, text;
        Strings pictures;
        Strings logged;  // in order, among the lines the start writes
        bool asks;
    };
    // Repeats count once, so four equal sentences are too few, while the third case reaches three
    // different ones. There the names "cat", "Cat?" and "hello" miss the key words "cat?" and
    // "Hello" by a question mark or a capital, which leaves "dog" as the one with a picture.
    const Case cases[] = {
        {"one sentence, repeated",
         "Is it a cat?\nIs it a cat?\nIs it a cat?\nIs it a cat?",
         {"pics/cat"},
         {"quiz/sentences: 1 different sentences, a question needs 3; no question is shown."},
         false},
        {"two different sentences and empty lines",
         "This is a cat.\n\nThis is a dog.\r\nThis is a cat.\n",
         {"pics/cat", "pics/dog"},
         {"quiz/sentences: line 2 is empty; skipped.", "quiz/sentences: line 5 is empty; skipped.",
          "quiz/sentences: 2 different sentences, a question needs 3; no question is shown."},
         false},
        {"no picture for a question's key word",
         "Is it a cat?\nIs it a cat?\nIs it a cat?\nIs it a cat?\nThis is a dog.\nHello.",
         {"pics/cat", "pics/Cat?", "pics/dog", "pics/hello"},
         {},
         true},
        {"an empty list",
         "",
         {},
         {"quiz/sentences: 0 different sentences, a question needs 3; no question is shown."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuizStage s({c.text, c.pictures, {}});
        s.rt.Frame(test::DT);
        // Keeps the lines that begin with "quiz/", which is what a match of rfind at position 0
        // means. Messages about missing pictures and voices start otherwise and do not disturb the
        // comparison.
        Strings startLines;
        for (const std::string& line : s.log)
            if (line.rfind("quiz/", 0) == 0) startLines.push_back(line);
        EXPECT_EQ(startLines, c.logged);
        EXPECT_EQ(!s.manager->correctSentence().empty(), c.asks);
        // Far longer than a question needs to appear, so a list that is too short is shown to stay
        // quiet and not merely to be late.
        s.Run(12);
        EXPECT_TRUE(s.errors.empty());
        if (!c.asks) {
            for (OptionScripts* o : s.options)
                EXPECT_EQ(o->sentence(), "");
            // With no question the panel never grows, so its scale is still 0.
            EXPECT_EQ(s.manager->panelQuestion->transform().localScale.x, 0);
            continue;
        }
        // Missing pictures are logged with the key word as it stands; the question goes on.
        const std::string correct = s.manager->correctSentence();
        const std::string key = LearnAndPlayManager::GetLastWord(correct);
        // The shuffle decides which sentence is asked, so the check holds for each of the three: a
        // picture if the key word is "dog", otherwise none and a line in the log.
        EXPECT_EQ(s.icon->sprite != nullptr, key == "dog") << correct;
        EXPECT_TRUE(key == "dog" || s.Count("Sprite for " + key + " NOT FOUND.") > 0) << correct;
        QuizStage::ButtonOf(s.CorrectOption()).Click();
        EXPECT_EQ(s.Count("Correct."), 1);
    }
}

}  // namespace
}  // namespace pw
