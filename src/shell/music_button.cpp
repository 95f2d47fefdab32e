/*
 * ToggleMusicMute flips the mute through the audio service, then has the button's mark set from
 * AudioManager::IsMute.
 */
#include "shell/music_button.h"

#include "platform/core/game_object.h"
#include "shell/audio_manager.h"

namespace pw {

void ShowMusicMuteIcon(GameObject* musicButton) {
    if (!musicButton) return;
    // The mark is found by name; a button without it is left alone.
    if (GameObject* iconOff = musicButton->Find("IconOff"))
        iconOff->SetActive(AudioManager::IsMute());
}

void ToggleMusicMute(GameObject* musicButton) {
    // Without a service the mute stays unchanged and the mark is only refreshed.
    if (AudioManager::Instance) AudioManager::Instance->SetMusicMute(!AudioManager::IsMute());
    ShowMusicMuteIcon(musicButton);
}

}  // namespace pw
