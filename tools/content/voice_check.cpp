/*
 * Measures how well a speech recogniser understands the spoken clips. CheckVoices reads the voices
 * manifest, converts the clips and runs the recogniser in parallel threads, then compares the
 * words heard with the words meant. Both texts go through NormalWords, and WordErrors counts the
 * differences, letting words that sound the same pass as equal. VoiceReport turns the counted
 * clips into a table per voice, a list of the worst clips and a verdict against the goal.
 */
#include "voice_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "manifest.h"
#include "process.h"

namespace pw::content {

namespace fs = std::filesystem;

namespace {

// Applied to whole words only, so an inflected form needs a row of its own, as "colours" has.
constexpr std::pair<std::string_view, std::string_view> Spellings[] = {
    {"colour", "color"}, {"colours", "colors"},     {"favourite", "favorite"},
    {"grey", "gray"},    {"neighbour", "neighbor"},
};

// The clips start on their first sound, and the recogniser needs a moment of silence
// before the speech to settle (without it, it loses the first word).
constexpr char Padding[] = "0.3";

// pocketsphinx_batch's hypothesis lines: "words heard (ID SCORE)".
std::map<std::string, std::string> ReadHypotheses(const fs::path& file) {
    std::map<std::string, std::string> heard;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The last parenthesis is the one that opens the ID and score. From "the cat (c12 -3456)"
        // the ID is c12 and the words are "the cat". A line without one is skipped, and a file
        // that does not open gives an empty map.
        const size_t open = line.rfind('(');
        if (open == std::string::npos) continue;
        std::istringstream tail(line.substr(open + 1));
        std::string id;
        tail >> id;
        std::string words = line.substr(0, open);
        while (!words.empty() && words.back() == ' ')
            words.pop_back();
        heard[id] = words;
    }
    return heard;
}

// Can exceed 1, because extra words heard count as errors too. A text without words rates 0
// instead of dividing by zero.
double Rate(int errors, int words) {
    return words ? static_cast<double>(errors) / words : 0;
}

}  // namespace

// Lower-cases the text and splits it at everything but letters, digits and apostrophes: "Grey
// cat's toy!" becomes gray, cat's, toy.
std::vector<std::string> NormalWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    const auto end = [&] {
        // Apostrophes at either end are quotation marks or a bare plural and go; those inside, as
        // in "don't", stay. If nothing is left no word is added, so runs of punctuation leave no
        // empty entries.
        while (!word.empty() && word.back() == '\'')
            word.pop_back();
        while (!word.empty() && word.front() == '\'')
            word.erase(word.begin());
        if (word.empty()) return;
        for (const auto& [british, american] : Spellings)
            if (word == british) word = american;
        words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        // std::isalnum is undefined for negative values, which a plain char can hold for bytes
        // outside ASCII.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '\'')
            word += static_cast<char>(std::tolower(u));
        else
            end();
    }
    // The last word has no separator after it, so it is finished here.
    end();
    return words;
}

Pronunciations Pronunciations::Read(const fs::path& dictionary) {
    Pronunciations read;
    std::ifstream in(dictionary);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        std::string word = line.substr(0, space);
        // The dictionary marks further pronunciations as "read(2)". Dropping the mark files them
        // all under the same word.
        if (const size_t paren = word.find('('); paren != std::string::npos) word.resize(paren);
        read.Add(word, line.substr(space + 1));
    }
    return read;
}

void Pronunciations::Add(const std::string& word, const std::string& phones) {
    _phones[word].push_back(phones);
}

// True for the same spelling, or when any pronunciation of one equals any of the other, as with
// "two" and "too". A word missing from the dictionary matches only its own spelling.
bool Pronunciations::SoundAlike(const std::string& a, const std::string& b) const {
    if (a == b) return true;
    const auto pa = _phones.find(a), pb = _phones.find(b);
    if (pa == _phones.end() || pb == _phones.end()) return false;
    for (const std::string& x : pa->second)
        for (const std::string& y : pb->second)
            if (x == y) return true;
    return false;
}

// Edit distance in words, kept in a single row: after round i, row[j] is the cost of turning the
// first i words said into the first j heard. For "the cat sat" heard as "the sat" the row goes 0 1
// 2, 1 0 1, 2 1 1, 3 2 1, and the result is 1.
int WordErrors(const std::vector<std::string>& said, const std::vector<std::string>& heard,
               const Pronunciations& pronunciations) {
    std::vector<int> row(heard.size() + 1);
    for (size_t j = 0; j <= heard.size(); ++j)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= said.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= heard.size(); ++j) {
            // Saved before it is overwritten, since the next column needs the previous round's
            // value as its diagonal.
            const int above = row[j];
            const int same = pronunciations.SoundAlike(said[i - 1], heard[j - 1]) ? 0 : 1;
            // The three choices are a word said but not heard, a word heard but not said, and a
            // match or a substitution.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + same});
            diagonal = above;
        }
    }
    return row[heard.size()];
}

Result<std::vector<CheckedClip>> CheckVoices(const VoiceCheckOptions& options) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(options.contentDir / "voices.tsv");
    if (!lines.Ok()) return lines.Error();
    std::vector<CheckedClip> clips;
    std::vector<fs::path> files;
    for (const ManifestLine& line : lines.Value()) {
        if (Status bad = ExpectFields(line, 3, 3, "a resource path, a voice and the text"))
            return *bad;
        // clips and files grow together, and the shared index also makes the ID "cN" that ties a
        // recogniser result back to its clip.
        clips.push_back({line.Where(), line.fields[1], line.fields[2], "", 0, 0});
        files.push_back(options.packDir / (line.fields[0] + ".wav"));
    }

    // The recogniser hears 16000 Hz; a few of them at once, each on its share of the list.
    std::error_code ec;
    // Deletes the whole work directory, so results of an earlier run cannot be read as this one's.
    // It must hold nothing worth keeping.
    fs::remove_all(options.workDir, ec);
    fs::create_directories(options.workDir / "audio", ec);
    // Zero or negative jobs still give one share, which the stride below relies on to move
    // forward.
    const size_t shares = static_cast<size_t>(std::max(1, options.jobs));
    std::vector<Status> failures(shares);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < shares; ++t)
        threads.emplace_back([&, t] {
            const fs::path share = options.workDir / std::to_string(t);
            fs::create_directories(share, ec);
            std::ofstream list(share / "list.ctl");
            // Shares interleave: with three of them, share 1 takes clips 1, 4, 7 and so on. No two
            // threads write the same audio file or the same element of failures.
            for (size_t i = t; i < clips.size(); i += shares) {
                const std::string id = "c" + std::to_string(i);
                if (Status failed = RunProgram(
                        "sox", options.sox,
                        {"-R", "-D", "-q", files[i].string(), "-r", "16000", "-c", "1", "-b", "16",
                         (options.workDir / "audio" / (id + ".wav")).string(), "pad", Padding,
                         Padding},
                        share / "stderr.txt")) {
                    // Names the manifest line in the failure. Only this share stops; the others
                    // run on until they are joined.
                    failed->where = clips[i].where;
                    failures[t] = failed;
                    return;
                }
                list << id << '\n';
            }
            // Flushes the list to disk before the recogniser, a separate process, opens it.
            list.close();
            const fs::path model = options.model;
            failures[t] =
                RunProgram("pocketsphinx_batch", options.recogniser,
                           {"-adcin", "yes", "-cepdir", (options.workDir / "audio").string(),
                            "-cepext", ".wav", "-ctl", (share / "list.ctl").string(), "-hmm",
                            (model / "en-us").string(), "-lm", (model / "en-us.lm.bin").string(),
                            "-dict", (model / "cmudict-en-us.dict").string(), "-hyp",
                            (share / "heard.txt").string(), "-logfn", (share / "log.txt").string()},
                           share / "stderr.txt");
        });
    // All threads are joined before any failure is returned: they refer to locals of this
    // function, and destroying a running std::thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    for (const Status& failed : failures)
        if (failed) return *failed;

    const Pronunciations pronunciations =
        Pronunciations::Read(options.model / "cmudict-en-us.dict");
    std::map<std::string, std::string> heard;
    // IDs are unique across the shares, so merge, which keeps the first of two equal keys, drops
    // nothing.
    for (size_t t = 0; t < shares; ++t)
        heard.merge(ReadHypotheses(options.workDir / std::to_string(t) / "heard.txt"));
    for (size_t i = 0; i < clips.size(); ++i) {
        CheckedClip& clip = clips[i];
        // A clip without a result line gets an empty string here, so each of its words counts as
        // an error.
        clip.heard = heard["c" + std::to_string(i)];
        const std::vector<std::string> said = NormalWords(clip.text);
        clip.words = static_cast<int>(said.size());
        clip.errors = WordErrors(said, NormalWords(clip.heard), pronunciations);
    }
    return clips;
}

// Sets metGoal afresh, whatever it held before. The worst argument limits how many clips are
// listed, not what is counted.
std::string VoiceReport(const std::vector<CheckedClip>& clips, size_t worst, bool& metGoal) {
    struct Tally {
        int clips = 0, words = 0, errors = 0, sentenceWords = 0, sentenceErrors = 0;
    };
    // Names that share one voice (the narrator is the teacher) are heard as one.
    const auto label = [](const std::string& name) {
        const Voice* voice = FindVoice(name);
        // A name that is not in the voice table is tallied under itself.
        if (!voice) return name;
        std::string names;
        for (const Voice& other : Voices())
            if (other.model == voice->model && other.pace == voice->pace &&
                other.semitones == voice->semitones && other.formants == voice->formants)
                names += (names.empty() ? "" : "+") + std::string(other.name);
        return names;
    };
    std::map<std::string, Tally> voices;
    for (const CheckedClip& clip : clips) {
        Tally& t = voices[label(clip.voice)];
        ++t.clips, t.words += clip.words, t.errors += clip.errors;
        // Single-word clips count towards the "all" column but not towards the goal.
        if (clip.words >= 2) t.sentenceWords += clip.words, t.sentenceErrors += clip.errors;
    }
    std::ostringstream out;
    char row[200];
    std::snprintf(row, sizeof row, "%-17s %6s %8s %8s %14s\n", "voice", "clips", "words", "all",
                  "sentences");
    out << row;
    metGoal = true;
    for (const auto& [name, t] : voices) {
        const double sentences = Rate(t.sentenceErrors, t.sentenceWords);
        // A rate equal to the goal already misses it. A voice with no sentences cannot fail.
        if (t.sentenceWords && sentences >= SentenceGoal) metGoal = false;
        std::snprintf(row, sizeof row, "%-17s %6d %8d %7.1f%% %7.1f%% of %d\n", name.c_str(),
                      t.clips, t.words, 100 * Rate(t.errors, t.words), 100 * sentences,
                      t.sentenceWords);
        out << row;
    }

    std::vector<const CheckedClip*> order;
    for (const CheckedClip& clip : clips)
        if (clip.errors > 0) order.push_back(&clip);
    // Highest error rate first, then most errors: 2 of 4 comes before 1 of 2, as both are 50 %.
    // The stable sort leaves full ties in the order of the clips.
    std::stable_sort(order.begin(), order.end(), [](const CheckedClip* a, const CheckedClip* b) {
        const double ra = Rate(a->errors, a->words), rb = Rate(b->errors, b->words);
        return ra != rb ? ra > rb : a->errors > b->errors;
    });
    // The minimum matters, because resizing to a larger count would append null pointers that the
    // loop below follows.
    order.resize(std::min(order.size(), worst));
    out << "\nthe " << order.size() << " worst clips:\n";
    for (const CheckedClip* clip : order) {
        std::snprintf(row, sizeof row, "%5.0f%%  %-8s ", 100 * Rate(clip->errors, clip->words),
                      clip->voice.c_str());
        // The texts go straight to the stream, since snprintf would cut them at the size of row.
        out << row << '"' << clip->text << "\" heard as \"" << clip->heard << "\"  (" << clip->where
            << ")\n";
    }
    out << "\ngoal: under " << static_cast<int>(SentenceGoal * 100)
        << " % on every voice's sentences: " << (metGoal ? "met" : "MISSED") << '\n';
    return out.str();
}

}  // namespace pw::content
