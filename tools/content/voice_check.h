// The voice check: every clip of voices.tsv in the built pack is heard by an independent
// recogniser (PocketSphinx with its US English model), and what it heard is compared
// with the text the clip speaks. The word error rate is the recogniser's substitutions,
// insertions and deletions over the words of the text.
//
// The recogniser was trained on adults reading sentences, so it is harsh on single
// words; the goal is set on the sentences (two words or more) of each voice.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "voice.h"

namespace pw::content {

// Lower case words without punctuation, British spellings as the recogniser's American
// dictionary writes them ("colour" is "color"), hyphenated words apart.
std::vector<std::string> NormalWords(std::string_view text);

// Words as the recogniser's dictionary pronounces them ("word PH ON ES", "word(2) ...").
// Two words that sound the same are the same word to a listener ("aye" and "I", "red"
// and "read"), so the check counts them as heard.
class Pronunciations {
  public:
    static Pronunciations Read(const std::filesystem::path& dictionary);
    void Add(const std::string& word, const std::string& phones);
    bool SoundAlike(const std::string& a, const std::string& b) const;

  private:
    std::map<std::string, std::vector<std::string>> _phones;
};

// The fewest substitutions, insertions and deletions that turn heard into said.
int WordErrors(const std::vector<std::string>& said, const std::vector<std::string>& heard,
               const Pronunciations& pronunciations = {});

struct CheckedClip {
    std::string where;  // FILE:LINE
    std::string voice;
    std::string text;
    std::string heard;
    int words = 0;
    int errors = 0;
};

struct VoiceCheckOptions {
    std::filesystem::path contentDir;
    std::filesystem::path packDir;
    std::filesystem::path workDir;
    std::string recogniser = "pocketsphinx_batch";
    std::filesystem::path model = "/usr/share/pocketsphinx/model/en-us";
    std::string sox = "sox";
    int jobs = 2;  // recognisers run at once
};

Result<std::vector<CheckedClip>> CheckVoices(const VoiceCheckOptions& options);

// The per-voice table (all clips, and sentences alone) and the worst clips. Ends with
// whether every voice's sentences are under the goal.
constexpr double SentenceGoal = 0.20;
std::string VoiceReport(const std::vector<CheckedClip>& clips, size_t worst, bool& metGoal);

}  // namespace pw::content
