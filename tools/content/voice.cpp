#include "voice.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "process.h"

namespace pw::content {

namespace {

// Female, male and female variants at different pitches, so the three speakers of a
// dialogue are told apart. The narrator is the teacher's voice.
constexpr Voice VoiceTable[] = {
    {"teacher", "en-gb+f3", 45},
    {"narrator", "en-gb+f3", 45},
    {"boy", "en-us+m3", 78},
    {"girl", "en-us+f4", 88},
};

// This much after the last sound stays, faded out, so the cut end makes no click.
constexpr double TailSeconds = 0.03;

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

Result<AudioBuffer> SpeakClip(const Programs& programs, const Voice& voice, std::string_view text,
                              const std::filesystem::path& workDir) {
    std::error_code ec;
    std::filesystem::create_directories(workDir, ec);
    const auto textFile = workDir / "text.txt";
    const auto spoken = workDir / "spoken.wav";
    const auto resampled = workDir / "resampled.wav";
    const auto errors = workDir / "stderr.txt";
    {
        std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        if (!out) return Failure{"", "cannot write " + textFile.string()};
    }

    if (Status failed = RunProgram(
            "espeak-ng", programs.espeak,
            {"-v", std::string(voice.espeak), "-s", std::to_string(WordsPerMinute), "-p",
             std::to_string(voice.pitch), "-f", textFile.string(), "-w", spoken.string()},
            errors))
        return *failed;
    // -R and -D: no random dither, so the same input gives the same bytes.
    if (Status failed = RunProgram("sox", programs.sox,
                                   {"-R", "-D", "-q", spoken.string(), "-b", "16", "-c", "1",
                                    resampled.string(), "rate", "-v", std::to_string(SampleRate)},
                                   errors))
        return *failed;

    Result<AudioBuffer> read = ReadWav(resampled);
    if (!read.Ok()) return Failure{"", "sox output unreadable: " + read.Error().problem};
    AudioBuffer audio = std::move(read.Value());
    if (audio.rate != SampleRate || audio.channels != 1)
        return Failure{"", "sox did not convert the clip to 48000 Hz mono"};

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
    return audio;
}

}  // namespace pw::content
