/*
 * Decides which clips count as voices and gives the audio system a rule that slows them while the
 * setting is on.
 */
#include "grownups/slower_voice.h"

#include <array>
#include <string_view>

#include "grownups/progress_store.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

constexpr std::array<std::string_view, 3> VOICE_FOLDERS{"listen_and_practise/", "learn_and_play/",
                                                        "pictionary/"};

}  // namespace

bool SlowerVoice::IsVoice(const AudioClip& clip) {
    if (clip.sampleRate <= 0) return false;
    const double seconds = static_cast<double>(clip.frames()) / clip.sampleRate;
    // The limit itself is out: 441000 frames at 44100 Hz make 10 s, which is no voice.
    if (!(seconds < VOICE_MAX_SECONDS)) return false;
    for (std::string_view folder : VOICE_FOLDERS)
        if (std::string_view(clip.name).starts_with(folder)) return true;
    return false;
}

void SlowerVoice::Attach(Runtime& runtime) {
    AudioSystem* audio = runtime.services().audio;
    if (!audio) return;
    audio->SetPaceRule([](const AudioClip& clip) {
        // The setting is read each time the rule is asked, so a change needs no second Attach.
        // Without a store the pace is normal.
        const ProgressStore* store = ProgressStore::Current();
        return store && store->progress().slowerVoice && IsVoice(clip) ? Pace::Slower
                                                                       : Pace::Normal;
    });
}

}  // namespace pw
