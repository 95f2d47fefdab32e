// Spoken clips: espeak-ng speaks the text, sox converts it to the pack's rate, and the
// leading silence is cut so the clip starts on its first sound.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "failure.h"
#include "wav.h"

namespace pw::content {

struct Voice {
    std::string_view name;    // as the manifests write it
    std::string_view espeak;  // espeak-ng voice and variant
    int pitch;                // espeak-ng -p, 0 to 99
};

// About 130 words a minute: slow enough for a first-grader to follow.
constexpr int WordsPerMinute = 130;

// The level a clip's first sound reaches; everything quieter before it is cut.
constexpr float SoundThreshold = 0.01f;

std::span<const Voice> Voices();
const Voice* FindVoice(std::string_view name);
std::string VoiceNames();  // "teacher, narrator, ..." for messages

struct Programs {
    std::string espeak = "espeak-ng";
    std::string sox = "sox";
};

// Speaks text in voice with a fresh espeak-ng process; scratch files go to workDir.
// The text reaches espeak-ng through a file, never on its command line.
Result<AudioBuffer> SpeakClip(const Programs& programs, const Voice& voice, std::string_view text,
                              const std::filesystem::path& workDir);

}  // namespace pw::content
