// The quiz's pure rules: key words, clip paths, reading the list, the wrong options and
// the shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "learn_play/learn_and_play_manager.h"
#include "learn_play/option_scripts.h"
#include "learn_play/sentence_list.h"
#include "platform/core/runtime.h"

namespace pw {
namespace {

using Strings = std::vector<std::string>;

TEST(QuizRules, KeyWordAndClipPath) {
    // The two rules cut differently. The key word loses its full stops but keeps a question mark,
    // so "Dot..." gives "Dot" and "cat?" stays. The clip path drops exactly one last character,
    // whatever it is: "Dot..." becomes "Dot.." and "cat" becomes "ca".
    struct Case {
        std::string sentence, keyWord, clipPath;
    };
    const Case cases[] = {
        {"This is a dog.", "dog", "learn_and_play/This is a dog"},
        {"Is it a cat?", "cat?", "learn_and_play/Is it a cat"},
        {"Hello.", "Hello", "learn_and_play/Hello"},
        {"It is Mr. Dot...", "Dot", "learn_and_play/It is Mr. Dot.."},
        {"cat", "cat", "learn_and_play/ca"},
        {"", "", "learn_and_play/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LearnAndPlayManager::GetLastWord(c.sentence), c.keyWord) << c.sentence;
        EXPECT_EQ(OptionScripts::ClipPath(c.sentence), c.clipPath) << c.sentence;
    }
}

class SentenceListRead : public ::testing::Test {
  protected:
    SentenceListRead() {
        // The sink keeps a copy of each line, since a string_view need not outlive the call.
        rt.log().AddSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    Runtime rt;
    Strings logged;
};

TEST_F(SentenceListRead, LineEndsAndEmptyLines) {
    struct Case {
        std::string text;
        Strings sentences;
        Strings log;
    };
    const Strings abc = {"This is a cat.", "Is it a dog?", "Hello."};
    // Carriage returns vanish wherever they stand, even inside a word. Line numbers start at 1 and
    // count skipped lines too. A final newline opens one more, empty line, so "\n" reports two
    // while an empty text reports none.
    const Case cases[] = {
        {"This is a cat.\nIs it a dog?\nHello.", abc, {}},
        {"This is a cat.\r\nIs it a dog?\r\nHello.", abc, {}},
        {"This is a c\rat.\nIs it a dog?\nHello.\r", abc, {}},
        {"This is a cat.\nIs it a dog?\nHello.\n", abc, {"quiz/list: line 4 is empty; skipped."}},
        {"\nThis is a cat.\r\n\r\nIs it a dog?\nHello.",
         abc,
         {"quiz/list: line 1 is empty; skipped.", "quiz/list: line 3 is empty; skipped."}},
        {"", {}, {}},
        {"\n",
         {},
         {"quiz/list: line 1 is empty; skipped.", "quiz/list: line 2 is empty; skipped."}},
    };
    for (const Case& c : cases) {
        logged.clear();
        EXPECT_EQ(SentenceList::Read(c.text, "quiz/list"), c.sentences)
            << testing::PrintToString(c.text);
        EXPECT_EQ(logged, c.log) << testing::PrintToString(c.text);
    }
}

TEST(QuizRules, DistinctCount) {
    EXPECT_EQ(SentenceList::DistinctCount({}), 0u);
    EXPECT_EQ(SentenceList::DistinctCount({"a.", "b.", "a.", "b."}), 2u);
    // Sentences are compared exactly: a capital letter or a trailing space makes a different one.
    EXPECT_EQ(SentenceList::DistinctCount({"a.", "A.", "a. "}), 3u);
}

TEST(QuizRules, WrongOptionsComeFromTheFrontOfTheList) {
    const Strings list = {"s1.", "s2.", "s3.", "s4."};
    struct Case {
        std::string correct;
        Strings wrong;
    };
    const Case cases[] = {
        {"s1.", {"s2.", "s3."}},
        {"s2.", {"s1.", "s3."}},
        {"s3.", {"s1.", "s2."}},
        {"s4.", {"s1.", "s2."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LearnAndPlayManager::WrongSentences(list, c.correct, 2), c.wrong) << c.correct;

    // A repeated sentence is passed over only while it is the one just taken.
    EXPECT_EQ(LearnAndPlayManager::WrongSentences({"a.", "a.", "c.", "b."}, "b.", 2),
              (Strings{"a.", "c."}));
    // With too few sentences the result still has the size asked for, filled up with empty
    // strings.
    EXPECT_EQ(LearnAndPlayManager::WrongSentences({"a.", "b."}, "b.", 2), (Strings{"a.", ""}));
}

TEST(QuizRules, ShuffleKeepsEverySentence) {
    // ShuffleSentences is given no random source, so a runtime with a fixed seed is set up first.
    Runtime rt(Runtime::Config{.seed = 7});
    Strings list;
    for (int i = 0; i < 40; ++i)
        list.push_back("Sentence " + std::to_string(i) + ".");
    Strings shuffled = list;
    bool moved = false;
    // Each pass shuffles the order left by the last. Comparing sorted copies finds a lost or
    // doubled sentence; one pass that differs from the start is enough to show that something
    // moved.
    for (int pass = 0; pass < 5; ++pass) {
        LearnAndPlayManager::ShuffleSentences(shuffled);
        moved = moved || shuffled != list;
        Strings sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        Strings expected = list;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
    EXPECT_TRUE(moved);

    // An empty list must come through without an index being drawn from it.
    Strings empty;
    LearnAndPlayManager::ShuffleSentences(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace pw
