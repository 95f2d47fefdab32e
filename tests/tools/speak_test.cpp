// The neural voices as the build runs them: a clip does not depend on what else was
// spoken in its batch (so a rebuilt clip is the same bytes as one made in a full build),
// and a spelt word is said one letter at a time with a clear pause after each.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "build_options.h"
#include "voice.h"

namespace pw::content::testing {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("pw-speak-" + std::to_string(getpid()));
    ~Scratch() { fs::remove_all(dir); }
};

// The silences of at least a tenth of a second inside the clip, in seconds.
std::vector<double> Pauses(const AudioBuffer& audio) {
    std::vector<double> pauses;
    const size_t first = FirstSound(audio, SoundThreshold);
    size_t quiet = 0;
    for (size_t n = first; n < audio.Frames(); ++n) {
        if (std::fabs(audio.samples[n]) < 0.002f) {
            ++quiet;
            continue;
        }
        if (quiet >= SampleRate / 10) pauses.push_back(static_cast<double>(quiet) / SampleRate);
        quiet = 0;
    }
    return pauses;
}

TEST(Speak, AClipIsTheSameBytesAloneAndInABatch) {
    const Scratch scratch;
    const BuildOptions options = DefaultBuildOptions();
    for (const char* name : {"girl", "teacher"}) {
        SCOPED_TRACE(name);
        const Voice& voice = *FindVoice(name);
        Result<std::vector<Spoken>> batch = Speak(
            options.programs, voice, {"What is your name?", "Good morning!"}, scratch.dir / "a");
        Result<std::vector<Spoken>> alone =
            Speak(options.programs, voice, {"Good morning!"}, scratch.dir / "b");
        ASSERT_TRUE(batch.Ok()) << batch.Error().Line();
        ASSERT_TRUE(alone.Ok()) << alone.Error().Line();
        EXPECT_EQ(batch.Value()[1].audio.samples, alone.Value()[0].audio.samples);
    }
}

TEST(Speak, ASpeltWordPausesAfterEveryLetterAndSentencesApart) {
    const Scratch scratch;
    Result<std::vector<Spoken>> said =
        Speak(DefaultBuildOptions().programs, *FindVoice("teacher"),
              {"B, E, E. Bee!", "Hello! I am your teacher."}, scratch.dir);
    ASSERT_TRUE(said.Ok()) << said.Error().Line();
    const std::vector<double> spelt = Pauses(said.Value()[0].audio);
    ASSERT_EQ(spelt.size(), 3u);  // after B, E and E; then the word
    for (double pause : spelt)
        EXPECT_GE(pause, 0.3);
    const std::vector<double> sentences = Pauses(said.Value()[1].audio);
    ASSERT_GE(sentences.size(), 1u);
    EXPECT_GE(*std::max_element(sentences.begin(), sentences.end()), 0.3);
}

}  // namespace
}  // namespace pw::content::testing
