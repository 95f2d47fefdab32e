// Spoken clips. The pack's speech comes from neural voices (Piper's, run by speak.py in the
// build's own Python): one process speaks a batch of texts, a child's voice is made
// higher and smaller there by a vocoder that keeps pitch and spectral envelope apart, sox
// converts the clips to the pack's rate, and every clip is set to one loudness, with a
// short silence before its first sound and short fades at its ends.
//
// Sung lines still come from flite's statistical voices, because singing needs the time of
// every phone, which flite prints; their notes are set by pitch-synchronous overlap-add.
// Flite's voices are compiled in and it starts in a few milliseconds, so it runs once a
// text. Text only ever reaches either synthesizer through a file, never a command line.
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
    std::string_view name;  // as the manifests write it
    // Speaking.
    std::string_view speaker;  // the neural voice: its model file without ".onnx"
    double lengthScale;        // the model's speech stretched by this; above 1 slower
    double wordsAMinute;       // the pace each sentence is brought near
    double pitch;              // every clip's median pitch in Hz; 0 keeps the speaker's
    double envelope;           // spectral envelope stretched by this: above 1 a smaller speaker
    // Singing.
    std::string_view model;  // flite's -voice
    double pace;             // length of the speech against the voice's own; above 1 slower
    double semitones;        // pitch raised after synthesis; small, as shifts cost clarity
    double formants;         // formants scaled by this factor: above 1 a smaller speaker
};

// Every spoken clip's level; and the silence before its first sound, so that a clip that
// starts a step does not start on the tap itself.
constexpr double SpeechLoudness = -16;  // LUFS
constexpr double SpeechPeak = -1;       // dBTP
constexpr double LeadInSeconds = 0.05;
constexpr double FadeSeconds = 0.005;

// The level a clip's first sound reaches; everything quieter before it is cut.
constexpr float SoundThreshold = 0.01f;

std::span<const Voice> Voices();
const Voice* FindVoice(std::string_view name);
std::string VoiceNames();  // "teacher, narrator, ..." for messages

struct Programs {
    std::string flite = "flite";
    std::string sox = "sox";
    std::string python = "python3";     // with Piper, onnxruntime and pyworld
    std::filesystem::path speaker;      // speak.py
    std::filesystem::path voiceModels;  // NAME.onnx and NAME.onnx.json of each speaker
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

// What a spoken clip depends on besides its text: the voice's settings, the speaker's
// model and the script that runs it.
std::string SpeakingKey(const Programs& programs, const Voice& voice);

// Speaks each text in voice, as the pack plays it (no phones); scratch files go to workDir.
// Fails naming the synthesizer and, for a text that came out silent, its index in texts
// (Failure::where is "#N").
Result<std::vector<Spoken>> Speak(const Programs& programs, const Voice& voice,
                                  const std::vector<std::string>& texts,
                                  const std::filesystem::path& workDir);

// The same texts said by the voice's flite model for singing, with their phones; the
// clips start on their first sound and end shortly after their last.
Result<std::vector<Spoken>> SpeakForSinging(const Programs& programs, const Voice& voice,
                                            const std::vector<std::string>& texts,
                                            const std::filesystem::path& workDir);

}  // namespace pw::content
