/*
 * Polls the audio service from Start and Update and copies its mute state one way, onto the
 * toggle. Mirror never writes to the service.
 */
#include "startup/settings_mute_toggle.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "shared/audio_manager.h"
#include "shared/music_button.h"

namespace pw {

// Matches the exact spelling; other input fails and leaves v as it was.
Result<> FieldTraits<AudioChannel>::FromJson(AudioChannel& v, const Json& j, FieldContext&) {
    if (j == "Music") {
        v = AudioChannel::Music;
    } else if (j == "Sound") {
        v = AudioChannel::Sound;
    } else {
        return Fail("expected \"Music\" or \"Sound\"");
    }
    return {};
}

void SettingsMuteToggle::Describe(Describer& d) {
    d.Field("channel", channel);
    d.Field("btnMusic", btnMusic);
}

void SettingsMuteToggle::Mirror() {
    Toggle* toggle = GetComponent<Toggle>();
    AudioManager* service = AudioManager::Instance;
    if (!toggle || !service) return;
    bool muted = false;
    if (channel == AudioChannel::Music) {
        muted = AudioManager::IsMute();
        if (MusicButton* music = MusicButton::On(btnMusic)) music->ShowMark();
    } else {
        // Sound mute is kept by the pool's sources only; they all share it.
        const auto& pool = service->audioSourceSounds;
        // An empty pool or a null first source reads as not muted.
        muted = !pool.empty() && pool.front() && pool.front()->mute;
    }
    // Setting it without notifying keeps this copy from firing the toggle's own wired call, which
    // would write to the service again.
    if (toggle->isOn != muted) toggle->SetIsOnWithoutNotify(muted);
}

}  // namespace pw
