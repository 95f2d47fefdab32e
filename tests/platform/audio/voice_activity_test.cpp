// Voice activity and loudness matching on made-up speech: tone spans in a quiet room.
#include "platform/audio/voice_activity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_assets.h"

namespace pw {
namespace {

using test::QUIET;
using test::Span;
using test::Spoken;

// When the line counts as ended, in seconds of recording fed 10 ms at a time; -1: never.
double EndedAt(const std::vector<float>& samples) {
    VoiceActivity v;
    for (std::size_t at = 0; at + VoiceActivity::BLOCK <= samples.size();
         at += VoiceActivity::BLOCK) {
        v.Feed({samples.data() + at, VoiceActivity::BLOCK});
        if (v.ended()) return static_cast<double>(v.blocks()) * VoiceActivity::BLOCK_SECONDS;
    }
    return -1;
}

TEST(VoiceActivity, TheLineEndsAfterEnoughSpeechAndThenQuiet) {
    struct Case {
        const char* what;
        std::vector<Span> spans;
        double endsAt;  // -1: not within the recording
    };
    const Case cases[] = {
        {"a word after a pause", {{0.5, QUIET}, {0.6, -20}, {2, QUIET}}, 1.9},
        {"speech from the first block", {{1.0, -20}, {2, QUIET}}, 1.8},
        {"two words with a short gap",
         {{0.3, QUIET}, {0.3, -25}, {0.5, QUIET}, {0.3, -25}, {2, QUIET}},
         2.2},
        {"a cough too short for a line", {{0.5, QUIET}, {0.2, -20}, {3, QUIET}}, -1},
        {"only the room", {{4, QUIET}}, -1},
        {"speech that never stops", {{6, -20}}, -1},
        {"a whisper 14 dB over the room", {{0.5, QUIET}, {0.8, -46}, {1.5, QUIET}}, 2.1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EndedAt(Spoken(c.spans)), c.endsAt, 0.025) << c.what;
}

TEST(VoiceActivity, SpokenSpanRunsFromTheFirstSpeechToTheLast) {
    const VoiceActivity v =
        VoiceActivity::Of(Spoken({{0.4, QUIET}, {0.5, -20}, {0.3, QUIET}, {0.4, -20}, {1, QUIET}}));
    EXPECT_NEAR(v.spokenSpan(), 1.2, 0.02);
    EXPECT_NEAR(v.speechSeconds(), 0.9, 0.02);
    EXPECT_EQ(VoiceActivity::Of(Spoken({{2, QUIET}})).spokenSpan(), 0);
    // Digital silence is no room to measure against: nothing there is speech.
    EXPECT_EQ(VoiceActivity::Of(std::vector<float>(48000, 0.0f)).spokenSpan(), 0);
}

TEST(LoudnessMatch, BringsTheTakeToTheModelsLevelWithoutClipping) {
    const std::vector<float> model = Spoken({{0.2, QUIET}, {1, -18}, {0.2, QUIET}});
    struct Case {
        float takeDb;
        float gainDb;
    };
    // A quiet child is raised, a loud one lowered; at most 30 dB, and never past full scale.
    for (const Case c : {Case{-38, 20}, Case{-8, -10}, Case{-70, 30}}) {
        const std::vector<float> take = Spoken({{0.3, QUIET}, {0.8, c.takeDb}, {0.5, QUIET}});
        const float gain = LoudnessMatch::Gain(take, model);
        EXPECT_NEAR(20 * std::log10(gain), c.gainDb, 0.5) << c.takeDb;
    }
    const std::vector<float> loud = Spoken({{0.3, QUIET}, {0.8, -30}, {0.5, QUIET}});
    std::vector<float> spiky = loud;
    spiky[30000] = 0.5f;  // one click: the gain stops where it would pass full scale
    EXPECT_NEAR(LoudnessMatch::Gain(spiky, model), LoudnessMatch::PEAK / 0.5f, 1e-3);
}

}  // namespace
}  // namespace pw
