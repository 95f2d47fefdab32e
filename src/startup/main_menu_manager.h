// The main menu ("2_MainMenu"): after a one-second pause its elements slide in, the
// music button shows the audio service's mute, and each of the four activity buttons
// sends its analytics events and changes scene through the fade. It is made anew on
// every entry, so the pause and the slide-in replay on every return. The back key does
// nothing here.
//
// Fields, in order: gAuis, btnMusic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

namespace pw {

class AnimatedElement;
class Button;

class MainMenuManager final : public Typed<MainMenuManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "MainMenuManager";

    std::vector<AnimatedElement*> gAuis;
    Button* btnMusic = nullptr;

    void Describe(Describer& d) override;

    void Start() override;

    void OnClickListenPractice();
    void OnClickLearnPlay();
    void OnClickPictionary();
    void OnClickAR();

  private:
    // As a click on btnMusic: the MusicButton there (shared/music_button.h) does the work.
    void OnClickMusic();
    void SendEndEvent();
    void OpenActivity(std::string_view event, std::string_view scene);
    Routine AnimateMenuMoveIn();
    Routine ChangeScene(std::string sceneName);
};

}  // namespace pw
