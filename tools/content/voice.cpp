#include "voice.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "loudness.h"
#include "process.h"
#include "psola.h"

namespace pw::content {

namespace fs = std::filesystem;

namespace {

// The teacher is a man's neural voice at a beginner's pace; the narrator is the teacher
// and a story's father is the same speaker made a little lower and larger, so he is not
// the teacher. The mother is a woman's voice of another speaker. The children are a
// woman's voice made a child's: pitch near 250-300 Hz and the envelope stretched by a fifth
// or so (a six-year-old's vocal tract is that much shorter), the boy lower and a little
// slower than the girl so that the two are told apart.
//
// For singing, flite's rms is understood best; the children are rms made smaller and
// higher, and the woman is slt.
constexpr Voice VoiceTable[] = {
    {"teacher", "en_US-john-medium", 1.3, 135, 0, 1, "rms", 1.15, 0, 1},
    {"narrator", "en_US-john-medium", 1.3, 135, 0, 1, "rms", 1.15, 0, 1},
    {"boy", "en_US-ljspeech-medium", 1.2, 145, 255, 1.2, "rms", 1.05, 6, 1.1},
    {"girl", "en_US-ljspeech-medium", 1.15, 155, 285, 1.23, "rms", 0.95, 11, 1.18},
    {"woman", "en_GB-cori-high", 1.15, 140, 0, 1, "slt", 1.1, -1, 0.95},
    {"man", "en_US-john-medium", 1.25, 135, 76, 0.93, "rms", 1.15, -2, 0.95},
};

// The pause between the sentences of one clip, and after each letter of a spelt word.
constexpr double SentencePause = 0.45;
constexpr double LetterPause = 0.35;

// This much after the last sound stays, faded out, so the cut end makes no click.
constexpr double TailSeconds = 0.03;

// Every clip's loudest sample, so the voices sound equally loud next to each other.
constexpr float Peak = 0.85f;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "pau:0.174 g:0.259 ..." as flite prints it with -psdur.
std::vector<Phone> ParsePhones(const std::string& text) {
    std::vector<Phone> phones;
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        const size_t colon = item.rfind(':');
        if (colon == std::string::npos) continue;
        Phone phone{item.substr(0, colon), std::atof(item.c_str() + colon + 1)};
        phones.push_back(std::move(phone));
    }
    return phones;
}

struct Raw {
    fs::path text, wav, phones;
};

Status RunFlite(const Programs& programs, const Voice& voice, const Raw& raw,
                const fs::path& workDir) {
    std::ostringstream stretch;
    stretch << "duration_stretch=" << voice.pace;
    return RunProgram("flite", programs.flite,
                      {"-voice", std::string(voice.model), "--setf", stretch.str(), "-psdur", "-f",
                       raw.text.string(), "-o", raw.wav.string()},
                      workDir / "stderr.txt", raw.phones);
}

Result<AudioBuffer> Resampled(const Programs& programs, const fs::path& wav,
                              const fs::path& workDir) {
    const fs::path resampled = workDir / "resampled.wav";
    // -R and -D: no random dither, so the same input gives the same bytes.
    if (Status failed = RunProgram("sox", programs.sox,
                                   {"-R", "-D", "-q", wav.string(), "-b", "16", "-c", "1",
                                    resampled.string(), "rate", "-v", std::to_string(SampleRate)},
                                   workDir / "stderr.txt"))
        return *failed;
    Result<AudioBuffer> read = ReadWav(resampled);
    if (!read.Ok()) return Failure{"", "sox output unreadable: " + read.Error().problem};
    if (read.Value().rate != SampleRate || read.Value().channels != 1)
        return Failure{"", "sox did not convert the clip to 48000 Hz mono"};
    return read;
}

// The clip from a little before its first sound to a little after its last.
struct Span {
    size_t first, last;
};
std::optional<Span> Sounding(const AudioBuffer& audio) {
    const size_t first = FirstSound(audio, SoundThreshold);
    if (first == audio.Frames()) return std::nullopt;
    size_t last = audio.Frames();
    while (last > first && std::abs(audio.samples[last - 1]) < SoundThreshold)
        --last;
    return Span{first, last};
}

Result<Spoken> FinishSung(const Programs& programs, const Voice& voice, const Raw& raw,
                          const fs::path& workDir) {
    Result<AudioBuffer> resampled = Resampled(programs, raw.wav, workDir);
    if (!resampled.Ok()) return resampled.Error();
    AudioBuffer audio = std::move(resampled.Value());
    if (voice.semitones != 0 || voice.formants != 1)
        audio = ShiftVoice(audio, voice.semitones, voice.formants);

    const std::optional<Span> span = Sounding(audio);
    if (!span) return Failure{"", "the spoken clip is silent"};
    const size_t first = span->first;
    size_t last = span->last;
    last = std::min(audio.Frames(), last + static_cast<size_t>(TailSeconds * SampleRate));
    audio.samples = std::vector<float>(audio.samples.begin() + static_cast<long>(first),
                                       audio.samples.begin() + static_cast<long>(last));
    const size_t fade =
        std::min(audio.samples.size(), static_cast<size_t>(TailSeconds * SampleRate));
    for (size_t i = 0; i < fade; ++i)
        audio.samples[audio.samples.size() - 1 - i] *=
            static_cast<float>(i) / static_cast<float>(fade);
    float peak = 0;
    for (float s : audio.samples)
        peak = std::max(peak, std::fabs(s));
    for (float& s : audio.samples)
        s *= Peak / peak;

    Spoken spoken{std::move(audio), ParsePhones(ReadText(raw.phones))};
    const double cut = static_cast<double>(first) / SampleRate;
    for (Phone& phone : spoken.phones)
        phone.end = std::max(0.0, phone.end - cut);
    return spoken;
}

// A little before the first sound is kept (a soft start of a word is quieter than the
// threshold), and a little after the last; both ends fade, then the lead-in goes before.
Result<AudioBuffer> FinishSpoken(AudioBuffer audio) {
    const std::optional<Span> span = Sounding(audio);
    if (!span) return Failure{"", "the spoken clip is silent"};
    const size_t before = static_cast<size_t>(0.02 * SampleRate);
    const size_t first = span->first > before ? span->first - before : 0;
    const size_t last =
        std::min(audio.Frames(), span->last + static_cast<size_t>(TailSeconds * SampleRate));
    audio.samples = std::vector<float>(audio.samples.begin() + static_cast<long>(first),
                                       audio.samples.begin() + static_cast<long>(last));
    RemoveDc(audio);
    FadeEnds(audio, FadeSeconds);
    const size_t leadIn = static_cast<size_t>(LeadInSeconds * SampleRate);
    audio.samples.insert(audio.samples.begin(), leadIn, 0.0f);
    // Measured as the pack has it, lead-in and all: a short word's one block holds it.
    SetLoudness(audio, {SpeechLoudness, SpeechPeak});
    // The limiter, turning down a lopsided wave's peaks (a low voice's), shifts its middle
    // (0.003 measured on the man's): once more, the clip after its lead-in.
    AudioBuffer body{
        audio.rate, audio.channels,
        std::vector<float>(audio.samples.begin() + static_cast<long>(leadIn), audio.samples.end())};
    double sum = 0;
    for (float v : body.samples)
        sum += v;
    if (body.samples.empty() || std::abs(sum / static_cast<double>(body.samples.size())) < 2e-4)
        return audio;
    RemoveDc(body);
    FadeEnds(body, FadeSeconds);
    std::copy(body.samples.begin(), body.samples.end(),
              audio.samples.begin() + static_cast<long>(leadIn));
    SetLoudness(audio, {SpeechLoudness, SpeechPeak});
    return audio;
}

}  // namespace

std::span<const Voice> Voices() {
    return VoiceTable;
}

const Voice* FindVoice(std::string_view name) {
    for (const Voice& voice : VoiceTable)
        if (voice.name == name) return &voice;
    return nullptr;
}

std::string VoiceNames() {
    std::string names;
    for (const Voice& voice : VoiceTable)
        names += (names.empty() ? "" : ", ") + std::string(voice.name);
    return names;
}

std::string SpeakingKey(const Programs& programs, const Voice& voice) {
    std::ostringstream key;
    key << voice.speaker << ' ' << voice.lengthScale << ' ' << voice.wordsAMinute << ' '
        << voice.pitch << ' ' << voice.envelope << ' ' << SentencePause << ' ' << LetterPause
        << '\n'
        << ReadText(programs.speaker) << '\n'
        << ReadText(programs.voiceModels / (std::string(voice.speaker) + ".onnx.json"));
    return key.str();
}

Result<std::vector<Spoken>> Speak(const Programs& programs, const Voice& voice,
                                  const std::vector<std::string>& texts, const fs::path& workDir) {
    std::error_code ec;
    fs::create_directories(workDir, ec);
    const fs::path model = programs.voiceModels / (std::string(voice.speaker) + ".onnx");
    if (!fs::exists(model, ec))
        return Failure{"", "no voice model " + model.string() +
                               " (scripts/install-deps.sh fetches the voices)"};
    nlohmann::json jobs = {
        {"model", model.string()},
        {"config", model.string() + ".json"},
        {"length_scale", voice.lengthScale},
        {"words_a_minute", voice.wordsAMinute},
        {"pitch", voice.pitch},
        {"formants", voice.envelope},
        {"sentence_pause", SentencePause},
        {"letter_pause", LetterPause},
        {"clips", nlohmann::json::array()},
    };
    std::vector<fs::path> wavs;
    for (size_t i = 0; i < texts.size(); ++i) {
        wavs.push_back(workDir / (std::to_string(i) + ".raw.wav"));
        fs::remove(wavs.back(), ec);
        jobs["clips"].push_back({{"text", texts[i]}, {"output", wavs.back().string()}});
    }
    const fs::path jobsFile = workDir / "jobs.json";
    {
        std::ofstream out(jobsFile, std::ios::binary | std::ios::trunc);
        out << jobs.dump();
        if (!out) return Failure{"", "cannot write " + jobsFile.string()};
    }
    if (Status failed =
            RunProgram("piper", programs.python, {programs.speaker.string(), jobsFile.string()},
                       workDir / "stderr.txt"))
        return *failed;
    std::vector<Spoken> spoken;
    for (size_t i = 0; i < wavs.size(); ++i) {
        const std::string where = "#" + std::to_string(i);
        if (!fs::exists(wavs[i], ec)) return Failure{where, "piper did not speak the text"};
        Result<AudioBuffer> audio = Resampled(programs, wavs[i], workDir);
        if (!audio.Ok()) return Failure{where, audio.Error().problem};
        Result<AudioBuffer> finished = FinishSpoken(std::move(audio.Value()));
        if (!finished.Ok()) return Failure{where, finished.Error().problem};
        spoken.push_back({std::move(finished.Value()), {}});
    }
    return spoken;
}

Result<std::vector<Spoken>> SpeakForSinging(const Programs& programs, const Voice& voice,
                                            const std::vector<std::string>& texts,
                                            const fs::path& workDir) {
    std::error_code ec;
    fs::create_directories(workDir, ec);
    std::vector<Raw> raw;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string stem = std::to_string(i);
        raw.push_back({workDir / (stem + ".txt"), workDir / (stem + ".raw.wav"),
                       workDir / (stem + ".phones")});
        std::ofstream out(raw.back().text, std::ios::binary | std::ios::trunc);
        out << texts[i] << '\n';
        if (!out) return Failure{"", "cannot write " + raw.back().text.string()};
        fs::remove(raw.back().wav, ec);
    }
    for (const Raw& one : raw)
        if (Status failed = RunFlite(programs, voice, one, workDir)) return *failed;
    std::vector<Spoken> spoken;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (!fs::exists(raw[i].wav, ec))
            return Failure{"#" + std::to_string(i), "flite did not speak the text"};
        Result<Spoken> one = FinishSung(programs, voice, raw[i], workDir);
        if (!one.Ok()) return Failure{"#" + std::to_string(i), one.Error().problem};
        spoken.push_back(std::move(one.Value()));
    }
    return spoken;
}

}  // namespace pw::content
