// Spoken clips: Debian's statistical synthesizers speak the text (festival with its HTS
// voice, or flite), sox converts it to the pack's rate, a voice may be raised a little by
// pitch-synchronous overlap-add, and the leading silence is cut so the clip starts on its
// first sound.
//
// Festival spends most of a clip's time starting and loading its voice, so it speaks a
// whole batch of texts in one process. Flite's voices are compiled in and it starts in a
// few milliseconds, so it runs once a text. Text only ever reaches a synthesizer through
// a file: festival's script names the files and reads each as a string, so no text can
// be taken for Scheme.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "wav.h"

namespace pw::content {

enum class Engine { Festival, Flite };

struct Voice {
    std::string_view name;  // as the manifests write it
    Engine engine;
    std::string_view model;  // festival's voice, or flite's -voice
    double pace;             // length of the speech against the voice's own; above 1 slower
    double semitones;        // pitch raised after synthesis; small, as shifts cost clarity
    double formants;         // formants raised by this factor: above 1 a smaller speaker
};

// The level a clip's first sound reaches; everything quieter before it is cut.
constexpr float SoundThreshold = 0.01f;

std::span<const Voice> Voices();
const Voice* FindVoice(std::string_view name);
std::string VoiceNames();  // "teacher, narrator, ..." for messages

struct Programs {
    std::string festival = "festival";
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
