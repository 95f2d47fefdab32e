// The music on/off button of the start-up screen, the main menu and Learn & Play: one
// behaviour on the button's object, placed there by the content. It binds its own button
// when it starts. A click sets the audio service's music mute to the opposite of
// IsMute; `iconOff`, the mark on the button, is shown exactly while the music is muted,
// from the start on. Without an audio service (a screen opened on its own) only the
// remembered mute flips, so the mark still follows the button.
//
// Fields, in order: iconOff.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class GameObject;

class MusicButton final : public Typed<MusicButton, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "MusicButton";

    GameObject* iconOff = nullptr;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;

    // The music button on the object of `button`, or null.
    static MusicButton* On(const Component* button);

    void OnClickMusic();
    // Shows `iconOff` exactly while the music is muted (a settings toggle that mutes
    // calls this too).
    void ShowMark();
};

}  // namespace pw
