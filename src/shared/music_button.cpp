/*
 * Start and each click end in ShowMark, which reads the mute state afresh from AudioManager; the
 * button keeps no copy, so a change made elsewhere shows at the next ShowMark call.
 */
#include "shared/music_button.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "shared/audio_manager.h"

namespace pw {

void MusicButton::Describe(Describer& d) {
    d.Field("iconOff", iconOff);
    d.Op("OnClickMusic", this, &MusicButton::OnClickMusic);
    d.Op("ShowMark", this, &MusicButton::ShowMark);
}

void MusicButton::CheckContent(std::vector<std::string>& problems) const {
    if (!iconOff) problems.push_back("iconOff: the mark shown while the music is muted is not set");
    if (!GetComponent<Button>()) problems.push_back("a music button needs a Button on its object");
}

MusicButton* MusicButton::On(const Component* button) {
    return button ? button->GetComponent<MusicButton>() : nullptr;
}

void MusicButton::Start() {
    if (Button* button = GetComponent<Button>())
        button->AddListener(*this, [this] { OnClickMusic(); });
    // Needed before any click, because the music may already be muted when the screen opens.
    ShowMark();
}

void MusicButton::OnClickMusic() {
    // With a service the change goes through the instance; otherwise the static setter stores it.
    if (AudioManager* service = AudioManager::Instance)
        service->SetMusicMute(!AudioManager::IsMute());
    else
        AudioManager::SetIsMute(!AudioManager::IsMute());
    // Must follow the change, or the mark would show the previous state.
    ShowMark();
}

void MusicButton::ShowMark() {
    if (iconOff) iconOff->SetActive(AudioManager::IsMute());
}

}  // namespace pw
