// The music buttons of the start-up screen, the main menu and Learn & Play: each
// toggles the audio service's music mute and shows its child "IconOff" exactly while
// the music is muted. Without an audio service the click changes nothing.
#pragma once

namespace pw {

class GameObject;

// Makes the button's child "IconOff" visible exactly when AudioManager::IsMute().
void ShowMusicMuteIcon(GameObject* musicButton);
// SetMusicMute(not IsMute) on the audio service, then ShowMusicMuteIcon.
void ToggleMusicMute(GameObject* musicButton);

}  // namespace pw
