// The voice check's arithmetic: what counts as the same word, and how errors are counted.
#include <gtest/gtest.h>

#include "voice_check.h"

namespace pw::content::testing {
namespace {

TEST(VoiceCheck, WordsAreComparedWithoutCaseOrPunctuationAndInOneSpelling) {
    EXPECT_EQ(NormalWords("What colour is it?"),
              (std::vector<std::string>{"what", "color", "is", "it"}));
    EXPECT_EQ(NormalWords("Let's count! One, two-three 'apples'"),
              (std::vector<std::string>{"let's", "count", "one", "two", "three", "apples"}));
    EXPECT_TRUE(NormalWords(" ?! ").empty());
}

TEST(VoiceCheck, ErrorsAreTheFewestSubstitutionsInsertionsAndDeletions) {
    const struct {
        const char* said;
        const char* heard;
        int errors;
    } cases[] = {
        {"this is a cat", "this is a cat", 0},
        {"this is a cat", "it is a cat", 1},  // substitution
        {"this is a cat", "this is cat", 1},  // deletion
        {"ball", "the ball", 1},              // insertion
        {"what is it", "", 3},                // heard nothing
        {"sun", "so on", 2},                  // one wrong, one extra
        {"a b c d", "b c d a", 2},            // moved: a deletion and an insertion
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordErrors(NormalWords(c.said), NormalWords(c.heard)), c.errors)
            << c.said << " / " << c.heard;
}

// A listener cannot tell homophones apart, so neither may the check.
TEST(VoiceCheck, WordsThatSoundAlikeAreHeard) {
    Pronunciations dictionary;
    dictionary.Add("aye", "AY");
    dictionary.Add("i", "AY");
    dictionary.Add("red", "R EH D");
    dictionary.Add("read", "R IY D");
    dictionary.Add("read", "R EH D");
    dictionary.Add("tom", "T AA M");
    EXPECT_EQ(WordErrors(NormalWords("I'm Aye Aye."), NormalWords("i'm i i"), dictionary), 0);
    EXPECT_EQ(WordErrors(NormalWords("Red, red!"), NormalWords("read red"), dictionary), 0);
    EXPECT_EQ(WordErrors(NormalWords("I'm Tun Tun."), NormalWords("i'm tom tom"), dictionary), 2);
}

TEST(VoiceCheck, TheReportGoesByVoiceAndJudgesTheSentences) {
    const std::vector<CheckedClip> clips = {
        {"v:1", "teacher", "Sun.", "so on", 1, 2},
        {"v:2", "narrator", "This is a cat.", "this is a cat", 4, 0},
        {"v:3", "girl", "It is a fish.", "it is a dish", 4, 1},
    };
    bool met = false;
    const std::string report = VoiceReport(clips, 20, met);
    EXPECT_FALSE(met);  // the girl's sentences: 25 %
    EXPECT_NE(report.find("teacher+narrator"), std::string::npos);
    EXPECT_LT(report.find("\"Sun.\" heard as \"so on\""), report.find("\"It is a fish.\""));
    EXPECT_EQ(report.find("This is a cat"), std::string::npos);  // no errors, not listed
}

}  // namespace
}  // namespace pw::content::testing
