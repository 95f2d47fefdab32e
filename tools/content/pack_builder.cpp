/*
 * Builds the content pack from a folder of manifests, songs and plain files, remaking what has
 * changed. MakePlan turns the folder into jobs, each with a key hashed from its inputs. BuildPack
 * leaves out the jobs whose key and file still hold, gathers speech into batches and runs the rest
 * on threads. Song mixes and models form a second phase, because they read clips and pictures that
 * the first phase writes. The index in the cache folder carries the keys from one build to the
 * next, and is written after a failed build too, so finished work is kept.
 */
#include "pack_builder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "loudness.h"
#include "manifest.h"
#include "model.h"
#include "picture.h"
#include "resource_path.h"
#include "song.h"
#include "synth.h"
#include "vector_art.h"
#include "voice.h"

namespace pw::content {

namespace fs = std::filesystem;

namespace {

constexpr char PackFile[] = "pack.json";
// Lives in the cache folder, not in the pack: a line for each pack file, holding its key, a tab
// and its path.
constexpr char IndexFile[] = "index.tsv";
constexpr char FontsFolder[] = "fonts";
constexpr char ArtFolder[] = "art";

// A running 64-bit hash of the texts that decide what a job makes. Two jobs with the same texts
// added in the same order get the same key, so a key that still matches the index means the output
// need not be made again.
class Key {
  public:
    Key& Add(std::string_view text) {
        // Read as unsigned char, so a byte above 127 (any accented letter in UTF-8) is not
        // sign-extended into the upper bits of the hash.
        for (unsigned char c : text)
            _hash = (_hash ^ c) * 1099511628211ull;
        _hash =
            (_hash ^ 0x1F) * 1099511628211ull;  // a separator, so "ab","c" differs from "a","bc"
        return *this;
    }
    std::string Hex() const {
        // Sixteen hex digits and the closing zero. The fixed width and plain digits let a key
        // serve as a file name in the cache and as the first column of the index.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
        return text;
    }

  private:
    // Changing this start value or the multiplier changes every key, so the whole pack and the
    // cached sung clips are made again.
    uint64_t _hash = 1469598103934665603ull;
};

// The whole file as bytes. A file that cannot be opened reads as empty text rather than as a
// failure, so a caller that must tell the two apart has to check for itself.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Any change to this program can change what it makes.
const std::string& ToolIdentity() {
    // Hashes the running executable through Linux's /proc, once: the static keeps the result for
    // all later calls. It goes into the keys of voices, pictures, sounds, songs and models, so a
    // rebuilt program makes those again; plain copies leave it out.
    static const std::string identity = Key().Add(ReadFile("/proc/self/exe")).Hex();
    return identity;
}

// A clip to speak: the builder gathers these into batches, one a thread, and hands each
// clip to its finish step.
enum class Delivery { Spoken, Sung };

// How one clip is spoken and what becomes of it. Speaking is done for a whole batch at once, then
// finish is called for each clip with its own audio and the file to write. The voice must be set
// before the job reaches Batched, which reads through the pointer.
struct Speech {
    const Voice* voice = nullptr;
    Delivery delivery = Delivery::Spoken;
    std::string text;
    std::function<Status(const Spoken& spoken, const fs::path& target)> finish;
};

// One unit of work. A planned job has either run or speech; Batched wraps the speech jobs in batch
// jobs whose run makes all their members. A batch has no output, target or key of its own, so it
// is the members that are recorded as done.
struct Job {
    std::string where;   // FILE:LINE of the recipe, or the copied file
    std::string output;  // relative to the pack; empty for cache-only jobs
    fs::path target;     // the file the job writes
    std::string key;
    std::function<Status(const fs::path& target, const fs::path& workDir)> run;
    std::optional<Speech> speech;  // instead of run
    std::vector<Job*> members;     // the clips of a batch, which makes them all
};

// The settings that shape a sung clip, as text. The voice's name is left out, so two voices with
// the same model, pace, semitones and formants share cached clips and batches.
std::string VoiceKey(const Voice& voice) {
    std::ostringstream key;
    key << voice.model << ' ' << voice.pace << ' ' << voice.semitones << ' ' << voice.formants;
    return key.str();
}

// Speech jobs with the same text here may share a batch. The batch takes voice and delivery from
// its first member, so whatever makes two clips need different calls has to show in this text; the
// first word keeps sung and spoken clips apart.
std::string BatchKey(const Speech& speech, const Programs& programs) {
    return speech.delivery == Delivery::Sung ? "sung " + VoiceKey(*speech.voice)
                                             : "spoken " + std::string(speech.voice->name) + " " +
                                                   SpeakingKey(programs, *speech.voice);
}

// Jobs point at each other by address once planning is over (batches, the lists given to RunJobs),
// so neither vector may grow after MakePlan returns.
struct Plan {
    std::vector<Job> first;   // everything except the song mixes
    // Holds the models as well, which read the pictures made in the first phase.
    std::vector<Job> second;  // the song mixes, which use the first phase's clips
    std::map<std::string, std::string> outputs;  // pack file -> where it comes from
};

// Reserves a pack path for one source. The first claim stays, and a second one fails naming both
// places, so two jobs on different threads can never write the same pack file.
Status Claim(Plan& plan, const std::string& output, const std::string& where) {
    auto [it, inserted] = plan.outputs.emplace(output, where);
    if (!inserted) return Failure{where, "\"" + output + "\" is already made by " + it->second};
    return {};
}

// Fills in the place of a failure that has none, such as one from WriteVowels, and keeps a more
// exact place where there is one. A Status that tests true holds a failure; an empty one means
// success.
Status WithWhere(Status status, const std::string& where) {
    if (status && status->where.empty()) status->where = where;
    return status;
}

// Plans one spoken WAV for each line of the manifest. Nothing is spoken yet: the job carries a
// Speech, and its run is supplied later by the batch it joins.
Status PlanVoices(Plan& plan, const BuildOptions& options, const fs::path& file) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(file);
    if (!lines.Ok()) return lines.Error();
    for (const ManifestLine& line : lines.Value()) {
        if (Status bad = ExpectFields(line, 3, 3, "a resource path, a voice and the text"))
            return bad;
        const std::string& path = line.fields[0];
        if (auto problem = ResourcePathProblem(path)) return line.Fail(*problem);
        const Voice* voice = FindVoice(line.fields[1]);
        if (!voice)
            return line.Fail("unknown voice \"" + line.fields[1] + "\" (known: " + VoiceNames() +
                             ")");
        const std::string text = line.fields[2];
        const std::string output = path + ".wav";
        if (Status taken = Claim(plan, output, line.Where())) return taken;
        Job job{line.Where(),
                output,
                options.packDir / output,
                Key()
                    .Add(ToolIdentity())
                    .Add("voice")
                    .Add(SpeakingKey(options.programs, *voice))
                    .Add(text)
                    .Hex(),
                {},
                {},
                {}};
        // The Speech takes the place of run, which stays empty; calling run on this job directly
        // would throw, so it has to go through Batched.
        job.speech =
            Speech{voice, Delivery::Spoken, text, [](const Spoken& spoken, const fs::path& target) {
                       return WriteWav(target, spoken.audio);
                   }};
        plan.first.push_back(std::move(job));
    }
    return {};
}

// The word a picture shows, where its path names one: the last folder of the path, such
// as "hat" for "pictionary/pictures/hat" (a quiz's "frog?" is the word "frog"). Names
// with a digit or "_" (cat_1, 3_apples, aye_aye) are a scene's own and name no word.
std::optional<std::string> PictureWord(const std::string& path) {
    // With no "/" in the path, rfind gives npos and adding one wraps to 0, so the whole path is
    // the word. "quiz/frog?" gives "frog", "ice-cream" passes, and "scene/cat_1" gives nothing
    // because of the "_".
    std::string word = path.substr(path.rfind('/') + 1);
    if (word.ends_with('?')) word.pop_back();
    if (word.empty()) return std::nullopt;
    for (char c : word)
        if (!(c >= 'a' && c <= 'z') && c != '-') return std::nullopt;
    return word;
}

// What a picture draws, whatever its size, card or tint: a child who learnt "insect"
// from one picture knows it again in every activity.
std::string PictureLook(const ManifestLine& line) {
    // The second field as written. Letter cards build the same form from a set and a name,
    // "set:name", so the two kinds of row agree on a word when the strings are equal.
    return line.fields[1];
}

// Plans one PNG for each line, and holds all lines of the manifest to one look per word. Art files
// are read here rather than in the job, so the bytes that are hashed are the bytes that get drawn.
Status PlanPictures(Plan& plan, const BuildOptions& options, const fs::path& file) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(file);
    if (!lines.Ok()) return lines.Error();
    const std::string fonts = options.emojiFont.string() + "\n" + options.literacyFont.string();
    // Each word's first look and where it was.
    std::map<std::string, std::pair<std::string, std::string>> firstOfWord;
    auto sameLook = [&firstOfWord](const ManifestLine& line, const std::string& word,
                                   const std::string& look) -> Status {
        // emplace leaves an existing entry alone, so later lines are compared with the first look.
        // If "hat" is first "a:hat" and a later line draws it as "b:hat", the later line fails and
        // the message points back at the first.
        auto [first, isFirst] = firstOfWord.emplace(word, std::pair{look, line.Where()});
        if (!isFirst && first->second.first != look)
            return line.Fail("\"" + word + "\" is drawn as " + look + " here but as " +
                             first->second.first + " at " + first->second.second +
                             ": one picture per word");
        return {};
    };
    for (const ManifestLine& line : lines.Value()) {
        Result<PictureSpec> spec = ParsePicture(line);
        if (!spec.Ok()) return spec.Error();
        const std::string& path = line.fields[0];
        if (auto problem = ResourcePathProblem(path)) return line.Fail(*problem);
        // Letter cards are left out here because the loop below checks their words one by one; a
        // Drawing is not held to the rule at all.
        if (auto word = PictureWord(path); word && spec.Value().kind != PictureKind::Drawing &&
                                           spec.Value().kind != PictureKind::Letter)
            if (Status bad = sameLook(line, *word, PictureLook(line))) return bad;
        // A letter card's pictures are its words' pictures too.
        for (size_t i = 0; i < spec.Value().words.size(); ++i)
            if (Status bad =
                    sameLook(line, spec.Value().words[i],
                             std::string(spec.Value().sets[i]->name) + ":" + spec.Value().names[i]))
                return bad;
        const std::string output = path + ".png";
        if (Status taken = Claim(plan, output, line.Where())) return taken;
        Key key;
        key.Add(ToolIdentity()).Add("picture").Add(fonts).Add(path);
        // All fields go in as written, so a change to size, card or tint remakes the picture even
        // though the look of its word is the same.
        for (const std::string& field : line.fields)
            key.Add(field);
        // These kinds are drawn from SVG files, so the renderer's version and each file's contents
        // join the key: editing the art remakes the pictures that use it. A letter card has a set
        // for each name, a vector picture one set for all.
        if (spec.Value().kind == PictureKind::Vector || spec.Value().kind == PictureKind::Letter) {
            key.Add(SvgRendererVersion());
            for (size_t i = 0; i < spec.Value().names.size(); ++i) {
                const std::string& name = spec.Value().names[i];
                const ArtSet& set = spec.Value().kind == PictureKind::Letter ? *spec.Value().sets[i]
                                                                             : *spec.Value().set;
                Result<fs::path> svg = ArtFile(options.contentDir, set, name);
                if (!svg.Ok()) return line.Fail(svg.Error().problem);
                spec.Value().svgs.push_back(ReadFile(svg.Value()));
                key.Add(spec.Value().svgs.back());
            }
        }
        Job job{line.Where(), output, options.packDir / output, key.Hex(), {}, {}, {}};
        const BuildOptions& o = options;
        // Captures copies, since the spec and the manifest lines are gone by the time the job
        // runs. The fonts are opened inside the job, so planning a picture that is up to date does
        // not open them.
        job.run = [picture = spec.Value(), path, emoji = o.emojiFont, literacy = o.literacyFont](
                      const fs::path& target, const fs::path&) -> Status {
            auto emojiFont = Font::Open(emoji);
            if (!emojiFont.Ok()) return emojiFont.Error();
            auto literacyFont = Font::Open(literacy);
            if (!literacyFont.Ok()) return literacyFont.Error();
            Result<Image> image =
                RenderPicture(picture, path, {*emojiFont.Value(), *literacyFont.Value()});
            if (!image.Ok()) return image.Error();
            return WritePng(target, image.Value());
        };
        plan.first.push_back(std::move(job));
    }
    return {};
}

// Plans one WAV for each line, from a stock sound and its own or a given length.
Status PlanSounds(Plan& plan, const BuildOptions& options, const fs::path& file) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(file);
    if (!lines.Ok()) return lines.Error();
    for (const ManifestLine& line : lines.Value()) {
        if (Status bad =
                ExpectFields(line, 2, 3, "a resource path, a recipe and an optional length"))
            return bad;
        const std::string& path = line.fields[0];
        if (auto problem = ResourcePathProblem(path)) return line.Fail(*problem);
        const StockSound* sound = FindStockSound(line.fields[1]);
        if (!sound)
            return line.Fail("unknown sound \"" + line.fields[1] +
                             "\" (known: " + StockSoundNames() + ")");
        // The sound's own length stands unless a third field replaces it; a given length must lie
        // between 1 and 600 seconds, both included.
        double seconds = sound->seconds;
        if (line.fields.size() == 3) {
            if (!sound->takesLength)
                return line.Fail("the sound \"" + line.fields[1] + "\" takes no length");
            if (!ParseNumber(line.fields[2], seconds) || seconds < 1 || seconds > 600)
                return line.Fail("the length must be seconds between 1 and 600");
        }
        const std::string output = path + ".wav";
        if (Status taken = Claim(plan, output, line.Where())) return taken;
        // The length is hashed as a number, not as typed: "5" and "5.0" both become "5.000000" and
        // give the same key, as does leaving the field out when the sound's own length is 5.
        Job job{line.Where(),
                output,
                options.packDir / output,
                Key()
                    .Add(ToolIdentity())
                    .Add("sound")
                    .Add(sound->name)
                    .Add(std::to_string(seconds))
                    .Hex(),
                {},
                {},
                {}};
        // The sound is held by pointer, so what FindStockSound returns has to live until the jobs
        // have run.
        job.run = [sound, seconds](const fs::path& target, const fs::path&) -> Status {
            AudioBuffer audio = sound->make(seconds);
            SetLoudness(audio, {sound->loudness, SpeechPeak});
            return WriteWav(target, audio);
        };
        plan.first.push_back(std::move(job));
    }
    return {};
}

// The vowel times sit beside their clip under the same key: "words/ab.wav" has "words/ab.vowels".
// Writer and reader both come here for the name.
fs::path VowelsFile(const fs::path& clip) {
    fs::path file = clip;
    return file.replace_extension(".vowels");
}

// One time a line, in note order, in seconds from the start of the clip; WriteSungFigures adds the
// line's onset to place them in the song.
Status WriteVowels(const fs::path& file, const std::vector<double>& vowels) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (double t : vowels)
        out << t << '\n';
    if (!out) return Failure{"", "cannot write " + file.string()};
    return {};
}

// For the voice check: the song's voices alone (stem + ".vocals.wav") and where its notes
// fall against the backing (stem + ".json"), beside the build's cache, not in the pack.
Status WriteSungFigures(const Song& song, const std::vector<fs::path>& clips,
                        const std::vector<AudioBuffer>& audio, const fs::path& stem) {
    std::error_code ec;
    fs::create_directories(stem.parent_path(), ec);
    Result<AudioBuffer> vocals = MixVocals(song, audio);
    if (!vocals.Ok()) return vocals.Error();
    // The ending is appended as text rather than set with replace_extension, which would cut a
    // song path at its last dot.
    if (Status failed = WriteWav(stem.string() + ".vocals.wav", vocals.Value())) return failed;
    nlohmann::json chords = nlohmann::json::array();
    // One a bar (as the backing plays them) or the written cycle.
    for (const Chord& chord : song.backing.bars.empty() ? song.backing.chords : song.backing.bars)
        chords.push_back(
            {{"root", chord.root}, {"minor", chord.minor}, {"seventh", chord.seventh}});
    nlohmann::json lines = nlohmann::json::array();
    // Seconds in a beat: at tempo 120 it is 0.5, so a note of 1.5 beats is written as 0.75
    // seconds.
    const double beat = 60.0 / song.backing.tempo;
    for (size_t n = 0; n < song.lines.size(); ++n) {
        const SongLine& line = song.lines[n];
        nlohmann::json notes = nlohmann::json::array();
        std::ifstream in(VowelsFile(clips[n]));
        const std::vector<SungNote> times = NoteTimes(song, n);
        // Stops at the shortest of the written notes, the sung times and the vowel file. A vowel
        // file that cannot be read leaves the line with an empty list of notes.
        for (size_t i = 0; i < line.notes.size() && i < times.size(); ++i) {
            double vowel = 0;
            if (!(in >> vowel)) break;
            // A place in the whole song: a line starting at 4 seconds whose vowel comes 0.12 into
            // the clip gives 4.12. Beside it stand the length sung and the length written, so the
            // two can be compared.
            notes.push_back({{"vowel", line.onset + vowel},
                             {"seconds", times[i].length},
                             {"written", line.notes[i].beats * beat},
                             {"beats", line.notes[i].beats},
                             {"midi", line.notes[i].midi}});
        }
        lines.push_back({{"onset", line.onset}, {"words", line.words}, {"notes", notes}});
    }
    const nlohmann::json figures = {{"path", song.path},
                                    {"tempo", song.backing.tempo},
                                    {"steps", song.backing.pattern.size()},
                                    {"length", song.backing.length},
                                    {"chords", chords},
                                    {"lines", lines}};
    const fs::path json = stem.string() + ".json";
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << figures.dump(1) << '\n';
    if (!out) return Failure{"", "cannot write " + json.string()};
    return {};
}

// Plans a clip for each line in the first phase and the mix of them in the second. wordKeys is
// shared by all songs of the build, so a line that two songs sing alike is made once.
Status PlanSong(Plan& plan, const BuildOptions& options, const fs::path& file,
                std::set<std::string>& wordKeys) {
    Result<Song> read = ReadSong(file);
    if (!read.Ok()) return read.Error();
    const Song& song = read.Value();
    const std::string output = song.path + ".wav";
    if (Status taken = Claim(plan, output, song.pathWhere)) return taken;

    std::vector<fs::path> clips;
    for (size_t n = 0; n < song.lines.size(); ++n) {
        const SongLine& line = song.lines[n];
        const Voice* voice = line.voice;
        // The key is also the clip's file name, so a changed line gets a new file and an existing
        // file is right by its name alone. That is why these jobs need no output and no entry in
        // the index.
        const std::string key = Key()
                                    .Add(ToolIdentity())
                                    .Add("line")
                                    .Add(VoiceKey(*voice))
                                    .Add(line.words)
                                    .Add(SungLineKey(song, n))
                                    .Hex();
        const fs::path clip = options.cacheDir / "words" / (key + ".wav");
        // Added before the check for a repeat, so clips[n] stays the clip of line n even when
        // another line has already planned it.
        clips.push_back(clip);
        // A second job with this key would write the same file, perhaps at the same moment on
        // another thread.
        if (!wordKeys.insert(key).second) continue;
        Job job{line.where, "", clip, key, {}, {}, {}};
        // The song is copied into the step, because the one read here ends with this function.
        job.speech = Speech{voice, Delivery::Sung, line.words,
                            [song, n](const Spoken& spoken, const fs::path& target) -> Status {
                                std::vector<double> vowels;
                                Result<AudioBuffer> sung = SingLine(song, n, spoken, &vowels);
                                if (!sung.Ok()) return sung.Error();
                                // The vowels are written before the WAV. A later build looks for
                                // the WAV alone, so once that is there its vowel file must be too.
                                if (Status failed = WriteVowels(VowelsFile(target), vowels))
                                    return failed;
                                return WriteWav(target, sung.Value());
                            }};
        plan.first.push_back(std::move(job));
    }

    // Keyed by the song file's full text, so any edit, even to a comment, mixes the song again;
    // unchanged lines still come from the cache.
    Job mix{song.pathWhere,
            output,
            options.packDir / output,
            Key().Add(ToolIdentity()).Add("song").Add(ReadFile(file)).Hex(),
            {},
            {},
            {}};
    const fs::path checked = options.cacheDir / "songs" / song.path;
    mix.run = [song, clips, checked](const fs::path& target, const fs::path&) -> Status {
        std::vector<AudioBuffer> audio;
        for (size_t i = 0; i < clips.size(); ++i) {
            Result<AudioBuffer> clip = ReadWav(clips[i]);
            // Puts the failure at the song line whose clip could not be read, with the reader's
            // own message as the problem.
            if (!clip.Ok()) return Failure{song.lines[i].where, clip.Error().Line()};
            audio.push_back(std::move(clip.Value()));
        }
        Result<AudioBuffer> mixed = MixSong(song, audio);
        if (!mixed.Ok()) return mixed.Error();
        // A song with no sung lines is mixed from its backing and has no voices to check.
        if (!song.lines.empty())
            if (Status failed = WriteSungFigures(song, clips, audio, checked)) return failed;
        return WriteWav(target, mixed.Value());
    };
    plan.second.push_back(std::move(mix));
    return {};
}

// models.tsv: resource path, the picture's resource path, an optional side colour. A
// model is made from its picture as built, so after the pictures (the second phase).
Status PlanModels(Plan& plan, const BuildOptions& options, const fs::path& file) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(file);
    if (!lines.Ok()) return lines.Error();
    for (const ManifestLine& line : lines.Value()) {
        if (Status bad = ExpectFields(line, 2, 3, "a resource path, a picture and a side colour"))
            return bad;
        const std::string& path = line.fields[0];
        if (auto problem = ResourcePathProblem(path)) return line.Fail(*problem);
        const std::string picture = line.fields[1] + ".png";
        // Outputs are claimed once, so at most one job matches. Plain copies are in plan.first
        // too, so a PNG lying in the content folder can serve as the picture. The pointer stays
        // good because the loop adds to plan.second, not plan.first.
        const Job* made = nullptr;
        for (const Job& job : plan.first)
            if (job.output == picture) made = &job;
        if (!made)
            return line.Fail("no picture \"" + line.fields[1] + "\" in pictures.tsv to make it of");
        ModelShape shape;
        if (line.fields.size() == 3) {
            shape.side = ParseColour(line.fields[2]);
            if (!shape.side) return line.Fail("\"" + line.fields[2] + "\" is not #RRGGBB");
        }
        const std::string output = path + ".mesh";
        if (Status taken = Claim(plan, output, line.Where())) return taken;
        Key key;
        // The picture's key is part of the model's, so whatever remakes the picture remakes the
        // model made from it.
        key.Add(ToolIdentity()).Add("model").Add(made->key);
        for (const std::string& field : line.fields)
            key.Add(field);
        Job job{line.Where(), output, options.packDir / output, key.Hex(), {}, {}, {}};
        job.run = [source = made->target, shape, where = line.Where()](const fs::path& target,
                                                                       const fs::path&) -> Status {
            Result<Image> image = ReadPng(source);
            if (!image.Ok()) return Failure{where, image.Error().Line()};
            Result<std::string> mesh = ExtrudePicture(image.Value(), shape);
            if (!mesh.Ok()) return Failure{where, mesh.Error().problem};
            std::ofstream out(target, std::ios::binary);
            out << mesh.Value();
            // Flushed before the test, so an error in writing the last buffered bytes is seen here
            // and not lost when the stream closes.
            if (!out.flush()) return Failure{where, "cannot write " + target.string()};
            return {};
        };
        plan.second.push_back(std::move(job));
    }
    return {};
}

// Plans a file that goes into the pack as it is. The key is the contents alone, so a new build of
// this program does not copy everything again.
Status PlanCopy(Plan& plan, const BuildOptions& options, const fs::path& source,
                const std::string& output) {
    if (Status taken = Claim(plan, output, source.string())) return taken;
    Job job{source.string(),
            output,
            options.packDir / output,
            Key().Add("copy").Add(ReadFile(source)).Hex(),
            {},
            {},
            {}};
    job.run = [source](const fs::path& target, const fs::path&) -> Status {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) return Failure{source.string(), "cannot copy into the pack: " + ec.message()};
        return {};
    };
    plan.first.push_back(std::move(job));
    return {};
}

// Takes a path relative to the content folder, which must not be empty. README.md is skipped at
// the top level alone; a part starting with "." hides everything below it, so "a/.b/c.png" is
// skipped, and so is a name ending in "~".
bool Skipped(const fs::path& relative) {
    if (relative == "README.md") return true;
    if (*relative.begin() == ArtFolder) return true;  // drawn into pictures, not shipped
    for (const fs::path& part : relative)
        if (part.string().starts_with(".")) return true;
    return relative.string().ends_with("~");
}

// Whether `real` is `root` or lies below it (both already canonical).
bool Inside(const fs::path& real, const fs::path& root) {
    // Compares whole path parts, not characters, so "/x/content2" is not inside "/x/content".
    // Reaching the end of root means all its parts matched; a shorter real stops before that and
    // is outside.
    auto [r, p] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return r == root.end();
}

// Where a link leads, followed link by link so that a dangling one is placed too.
fs::path LinkTarget(fs::path link) {
    std::error_code ec;
    // The limit of 40 hops ends the walk when links lead round in a circle.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(link, ec)); ++hops) {
        const fs::path to = fs::read_symlink(link, ec);
        if (ec) break;
        // A relative target counts from the folder that holds the link, not from the working
        // directory.
        link = to.is_absolute() ? to : link.parent_path() / to;
    }
    return fs::weakly_canonical(link, ec);
}

// Lists the content folder, gives each file to its planner by name, then adds the models and the
// literacy font. The first problem ends the planning before anything is built.
Result<Plan> MakePlan(const BuildOptions& options) {
    Plan plan;
    std::error_code ec;
    if (!fs::is_directory(options.contentDir, ec))
        return Failure{options.contentDir.string(), "the content directory does not exist"};
    std::vector<fs::path> files;
    const fs::path root = fs::weakly_canonical(options.contentDir, ec);
    // The iterator does not go down into linked folders, while is_regular_file below looks through
    // a link. So a linked file is planned like any other, and a linked folder or a dangling link
    // adds nothing.
    for (auto it = fs::recursive_directory_iterator(options.contentDir, ec);
         !ec && it != fs::end(it); it.increment(ec)) {
        // A link is followed only within the folder: one that leads out would ship
        // whatever it names (a file of the author's, the system's) in the pack.
        std::error_code linkError;
        if (it->is_symlink(linkError) &&
            !Skipped(it->path().lexically_relative(options.contentDir)) &&
            !Inside(LinkTarget(it->path()), root))
            return Failure{it->path().string(), "the link leads out of the content folder"};
        if (it->is_regular_file(linkError)) files.push_back(it->path());
    }
    // An error in moving on ends the loop as well; without this check a half-read folder would
    // look like a small one, and the outputs of the rest would be removed from the pack.
    if (ec) return Failure{options.contentDir.string(), "cannot list the content: " + ec.message()};
    // The order a folder is listed in is not fixed. Sorting gives the same job order on each
    // build, and so the same batches and the same first failure.
    std::sort(files.begin(), files.end());

    std::set<std::string> wordKeys;
    std::optional<fs::path> models;  // planned once the pictures are
    for (const fs::path& file : files) {
        const fs::path relative = file.lexically_relative(options.contentDir);
        const std::string name = relative.generic_string();
        if (Skipped(relative)) continue;
        Status status;
        if (name == "voices.tsv")
            status = PlanVoices(plan, options, file);
        else if (name == "pictures.tsv")
            status = PlanPictures(plan, options, file);
        else if (name == "sounds.tsv")
            status = PlanSounds(plan, options, file);
        else if (name.starts_with("songs/") && relative.extension() == ".song")
            status = PlanSong(plan, options, file, wordKeys);
        else if (name == "models.tsv")
            models = file;
        else
            status = PlanCopy(plan, options, file, name);
        if (status) return *status;
    }
    if (models)
        if (Status status = PlanModels(plan, options, *models)) return *status;
    if (!fs::is_regular_file(options.literacyFont, ec))
        return Failure{options.literacyFont.string(), "the literacy font is missing"};
    // The same path WritePackJson writes as the literacy font, so the two have to change together.
    // A content file already at this path makes the claim fail.
    const std::string font =
        std::string(FontsFolder) + "/" + options.literacyFont.filename().string();
    if (Status status = PlanCopy(plan, options, options.literacyFont, font)) return *status;
    return plan;
}

// Splits each line at its first tab; keys hold hex digits alone, so a tab in an output path does
// no harm. With no index file the map is empty, and all the pack's outputs are made again.
std::map<std::string, std::string> ReadIndex(const fs::path& file) {
    std::map<std::string, std::string> index;  // output -> key
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) index[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return index;
}

void WriteIndex(const fs::path& file, const std::map<std::string, std::string>& index) {
    std::ofstream out(file, std::ios::trunc);
    for (const auto& [output, key] : index)
        out << key << '\t' << output << '\n';
}

// hardware_concurrency may return 0 when the count is not known, so callers raise the result to at
// least 1.
int Threads(const BuildOptions& options) {
    return options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
}

// Runs the jobs on a few threads. Stops starting new ones at the first failure and
// returns the failure that comes first in job order, so the message does not depend
// on timing.
Status RunJobs(const std::vector<Job*>& jobs, const BuildOptions& options,
               const std::function<void(const Job&)>& done) {
    // No more threads than jobs, and at least one. The inner max keeps the upper limit from
    // falling below the lower for an empty list, which std::clamp does not allow.
    const int threads = std::clamp(Threads(options), 1, std::max(1, static_cast<int>(jobs.size())));
    std::atomic<size_t> next = 0;
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::map<size_t, Failure> failures;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            // A work folder for each thread; jobs on one thread follow each other, so two running
            // jobs never share one.
            const fs::path work = options.cacheDir / "tmp" / std::to_string(t);
            // Numbers are handed out in order, and a job once taken is always run. So when one
            // fails, those before it have already started and still get to record their own
            // failure, and the lowest number wins.
            for (size_t i; !stop && (i = next++) < jobs.size();) {
                const Job& job = *jobs[i];
                std::error_code ec;
                fs::create_directories(job.target.parent_path(), ec);
                if (Status failed = WithWhere(job.run(job.target, work), job.where)) {
                    // A half-written file must not stay, since a cached clip counts as made as
                    // soon as its file exists. For a batch all members go, even the finished ones,
                    // because none of them has been reported as done.
                    fs::remove(job.target, ec);
                    for (const Job* member : job.members)
                        fs::remove(member->target, ec);
                    std::lock_guard lock(mutex);
                    failures.emplace(i, *failed);
                    stop = true;
                } else {
                    // done changes the report and the index, which all threads share, so it is
                    // called under the lock. A batch reports its members, not itself.
                    std::lock_guard lock(mutex);
                    if (job.members.empty()) done(job);
                    for (const Job* member : job.members)
                        done(*member);
                }
            }
        });
    for (std::thread& thread : pool)
        thread.join();
    if (!failures.empty()) return failures.begin()->second;
    return {};
}

// The clips to speak, gathered by voice into as many batches as there are threads (so
// both cores of a small machine keep busy), in the jobs' order so the batches are the
// same on every build. The other jobs stay as they are; batches holds the new ones.
std::vector<Job*> Batched(const std::vector<Job*>& jobs, const BuildOptions& options,
                          std::vector<Job>& batches) {
    std::vector<Job*> todo;
    std::map<std::string, std::vector<Job*>> byVoice;
    std::vector<std::string> order;
    for (Job* job : jobs) {
        if (!job->speech) {
            todo.push_back(job);
            continue;
        }
        const std::string voice = BatchKey(*job->speech, options.programs);
        if (!byVoice.count(voice)) order.push_back(voice);
        byVoice[voice].push_back(job);
    }
    const size_t threads = static_cast<size_t>(std::max(1, Threads(options)));
    batches.reserve(jobs.size());
    for (const std::string& voice : order) {
        const std::vector<Job*>& clips = byVoice[voice];
        // Rounded up: 10 clips on 4 threads make batches of 3, 3, 3 and 1, while 5 clips make 2, 2
        // and 1. A voice in the list has at least one clip, so the size is never 0 and the loop
        // moves on.
        const size_t size = (clips.size() + threads - 1) / threads;
        for (size_t from = 0; from < clips.size(); from += size) {
            Job batch{clips[from]->where, "", {}, "", {}, {}, {}};
            batch.members.assign(
                clips.begin() + static_cast<long>(from),
                clips.begin() + static_cast<long>(std::min(clips.size(), from + size)));
            batch.run = [members = batch.members, programs = options.programs](
                            const fs::path&, const fs::path& work) -> Status {
                std::vector<std::string> texts;
                for (const Job* member : members)
                    texts.push_back(member->speech->text);
                const Speech& first = *members.front()->speech;
                Result<std::vector<Spoken>> spoken =
                    first.delivery == Delivery::Sung
                        ? SpeakForSinging(programs, *first.voice, texts, work / "speech")
                        : Speak(programs, *first.voice, texts, work / "speech");
                if (!spoken.Ok()) {
                    Failure failure = spoken.Error();
                    // A place of the form "#3" is the number of a text in this batch, and becomes
                    // the recipe line of that member. Other failures concern the batch as a whole
                    // and are put at its first clip.
                    failure.where = failure.where.starts_with("#")
                                        ? members[std::stoul(failure.where.substr(1))]->where
                                        : members.front()->where;
                    return failure;
                }
                for (size_t i = 0; i < members.size(); ++i) {
                    std::error_code ec;
                    // RunJobs made a folder for the batch's own target, which is empty, so the
                    // members' folders are made here.
                    fs::create_directories(members[i]->target.parent_path(), ec);
                    if (Status failed =
                            members[i]->speech->finish(spoken.Value()[i], members[i]->target))
                        return WithWhere(failed, members[i]->where);
                }
                return {};
            };
            batches.push_back(std::move(batch));
            todo.push_back(&batches.back());
        }
    }
    return todo;
}

void RemoveWithEmptyParents(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::remove(file, ec);
    // Climbs from the file towards root, removing folders left empty: with root "pack", removing
    // "pack/a/b.png" may take "pack/a" but not "pack". The length test ends the climb even if root
    // is spelt differently and never compares equal.
    for (fs::path dir = file.parent_path();
         dir != root && dir.string().size() > root.string().size(); dir = dir.parent_path())
        if (!fs::remove(dir, ec)) break;  // stops at the first folder that is not empty
}

Status WritePackJson(const BuildOptions& options, int files) {
    nlohmann::json pack = {
        {"name", "pelliwink"},
        {"fonts",
         {{"literacy", std::string(FontsFolder) + "/" + options.literacyFont.filename().string()}}},
        {"files", files},
    };
    const std::string text = pack.dump(2) + "\n";
    const fs::path file = options.packDir / PackFile;
    // An unchanged pack.json is left alone and keeps its file time. A missing one reads as empty
    // text, which never equals the new text, so it is written.
    if (ReadFile(file) == text) return {};
    std::ofstream out(file, std::ios::trunc);
    out << text;
    if (!out) return Failure{file.string(), "cannot write pack.json"};
    return {};
}

}  // namespace

// Plans, builds both phases, clears out what is no longer planned and writes the index, then
// pack.json last and on success alone.
Result<BuildReport> BuildPack(const BuildOptions& options) {
    Result<Plan> planned = MakePlan(options);
    if (!planned.Ok()) return planned.Error();
    Plan& plan = planned.Value();
    if (plan.outputs.count(PackFile))
        return Failure{plan.outputs[PackFile], "pack.json is made by the build"};

    std::error_code ec;
    fs::create_directories(options.packDir, ec);
    fs::create_directories(options.cacheDir, ec);
    if (ec) return Failure{options.cacheDir.string(), "cannot create the cache: " + ec.message()};
    const fs::path indexFile = options.cacheDir / IndexFile;
    const std::map<std::string, std::string> oldIndex = ReadIndex(indexFile);
    std::map<std::string, std::string> index;
    // Starts from the old keys that are still planned, so a job that is not reached after a
    // failure keeps its entry and its file can still count as up to date next time.
    for (const auto& [output, key] : oldIndex)
        if (plan.outputs.count(output)) index[output] = key;

    BuildReport report;
    // Picks the jobs that have to run and counts the others. An output needs both its old key and
    // its file, so a file deleted from the pack is made again; a cached clip needs the file alone,
    // as its name is its key.
    const auto pending = [&](std::vector<Job>& jobs) {
        std::vector<Job*> todo;
        for (Job& job : jobs) {
            const bool same = job.output.empty() ? true
                                                 : oldIndex.count(job.output) &&
                                                       oldIndex.at(job.output) == job.key;
            if (same && fs::exists(job.target, ec)) {
                ++report.upToDate;
                continue;
            }
            todo.push_back(&job);
        }
        return todo;
    };
    const auto done = [&](const Job& job) {
        ++report.made;
        if (!job.output.empty()) index[job.output] = job.key;
    };

    // Declared out here because the job list passed to RunJobs points into it; it has to last
    // until the first phase is over.
    std::vector<Job> batches;
    Status failed = RunJobs(Batched(pending(plan.first), options, batches), options, done);
    // The second phase starts when the first has fully succeeded, as its jobs read files the first
    // one wrote.
    if (!failed) failed = RunJobs(pending(plan.second), options, done);
    // Goes by the old index, so a file in the pack folder that no build recorded is left alone.
    // This runs after a failure too, and such outputs are already missing from the new index.
    for (const auto& [output, key] : oldIndex)
        if (!plan.outputs.count(output)) {
            RemoveWithEmptyParents(options.packDir / output, options.packDir);
            ++report.removed;
        }
    // Written before the failure is returned, so the next build picks up from the jobs that did
    // finish.
    WriteIndex(indexFile, index);
    if (failed) return *failed;

    // Counts the planned outputs, up to date or newly made; pack.json itself is not among them.
    report.files = static_cast<int>(plan.outputs.size());
    if (Status bad = WritePackJson(options, report.files)) return *bad;
    return report;
}

}  // namespace pw::content
