// Spoken clips: flite's statistical voices speak the text, sox converts it to the pack's
// rate, a voice may be made a little higher or lower and smaller or larger by
// pitch-synchronous overlap-add, and the leading silence is cut so the clip starts on its
// first sound.
//
// Flite's voices are compiled in and it starts in a few milliseconds, so it runs once a
// text. Text only ever reaches it through a file, never through its command line.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "wav.h"

namespace pw::content {

struct Voice {
    std::string_view name;   // as the manifests write it
    std::string_view model;  // flite's -voice
    double pace;             // length of the speech against the voice's own; above 1 slower
    double semitones;        // pitch raised after synthesis; small, as shifts cost clarity
    double formants;         // formants scaled by this factor: above 1 a smaller speaker
};

// The level a clip's first sound reaches; everything quieter before it is cut.
constexpr float SoundThreshold = 0.01f;

std::span<const Voice> Voices();
const Voice* FindVoice(std::string_view name);
std::string VoiceNames();  // "teacher, narrator, ..." for messages

struct Programs {
    std::string flite = "flite";
    std::string sox = "sox";
};

// One phone of a spoken clip and the time it ends, in seconds from the clip's start.
struct Phone {
    std::string name;
    double end = 0;
};

struct Spoken {
    AudioBuffer audio;
    std::vector<Phone> phones;
};

// Speaks each text in voice; scratch files go to workDir. Fails naming the synthesizer
// and, for a text that came out silent, its index in texts (Failure::where is "#N").
Result<std::vector<Spoken>> Speak(const Programs& programs, const Voice& voice,
                                  const std::vector<std::string>& texts,
                                  const std::filesystem::path& workDir);

}  // namespace pw::content
