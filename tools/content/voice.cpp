#include "voice.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "process.h"
#include "psola.h"

namespace pw::content {

namespace fs = std::filesystem;

namespace {

// The voices were chosen by how well an independent recogniser understands them (see
// `make voice-check`): flite's rms is understood best. So the children are rms made
// smaller (higher formants) and higher, and the speakers of a dialogue differ in pitch
// (a man, a boy five semitones above him, a girl five above the boy), size and pace: the
// teacher slowest, the girl quickest. The narrator is the teacher's voice, and a story's
// father is the teacher too. The woman is a woman's voice, slt, made a semitone lower
// and a little larger than slt's own: that way she is heard better, and she stays a
// grown-up next to the girl (lower, slower, another timbre).
constexpr Voice VoiceTable[] = {
    {"teacher", "rms", 1.15, 0, 1},  {"narrator", "rms", 1.15, 0, 1}, {"boy", "rms", 1.05, 6, 1.1},
    {"girl", "rms", 0.95, 11, 1.18}, {"woman", "slt", 1.1, -1, 0.95},
};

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

Result<Spoken> Finish(const Programs& programs, const Voice& voice, const Raw& raw,
                      const fs::path& workDir) {
    const fs::path resampled = workDir / "resampled.wav";
    // -R and -D: no random dither, so the same input gives the same bytes.
    if (Status failed = RunProgram("sox", programs.sox,
                                   {"-R", "-D", "-q", raw.wav.string(), "-b", "16", "-c", "1",
                                    resampled.string(), "rate", "-v", std::to_string(SampleRate)},
                                   workDir / "stderr.txt"))
        return *failed;
    Result<AudioBuffer> read = ReadWav(resampled);
    if (!read.Ok()) return Failure{"", "sox output unreadable: " + read.Error().problem};
    AudioBuffer audio = std::move(read.Value());
    if (audio.rate != SampleRate || audio.channels != 1)
        return Failure{"", "sox did not convert the clip to 48000 Hz mono"};
    if (voice.semitones != 0 || voice.formants != 1)
        audio = ShiftVoice(audio, voice.semitones, voice.formants);

    const size_t first = FirstSound(audio, SoundThreshold);
    if (first == audio.Frames()) return Failure{"", "the spoken clip is silent"};
    size_t last = audio.Frames();
    while (last > first && std::abs(audio.samples[last - 1]) < SoundThreshold)
        --last;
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

Result<std::vector<Spoken>> Speak(const Programs& programs, const Voice& voice,
                                  const std::vector<std::string>& texts, const fs::path& workDir) {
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
        Result<Spoken> one = Finish(programs, voice, raw[i], workDir);
        if (!one.Ok()) return Failure{"#" + std::to_string(i), one.Error().problem};
        spoken.push_back(std::move(one.Value()));
    }
    return spoken;
}

}  // namespace pw::content
