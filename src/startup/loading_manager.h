// The start-up screen ("1_Loading"): fixes the frame rate, starts the looping background
// music, shows the caution once per run and after it the parental message (the terms
// panel) until a parent ticks "don't show again", offers the settings, about and
// how-to-play panels and the music button, and leads to the main menu through the fade.
//
// Every frame, whatever panel is open: the back key (Escape, the device's back button)
// quits at once; the letter s shows the log console's button, c hides it.
//
// Fields, in order: isTesting, panelStart, panelSetting, panelTerms, panelAboutUs,
// panelHowTo, panelCaution, toggleParentalDialog, btnMusic, clipBg. Every panel but
// panelStart carries an AnimatedUI.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace pw {

class Button;
class Toggle;

class LoadingManager final : public Typed<LoadingManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "LoadingManager";

    bool isTesting = false;
    GameObject* panelStart = nullptr;
    GameObject* panelSetting = nullptr;
    GameObject* panelTerms = nullptr;
    GameObject* panelAboutUs = nullptr;
    GameObject* panelHowTo = nullptr;
    GameObject* panelCaution = nullptr;
    Toggle* toggleParentalDialog = nullptr;
    Button* btnMusic = nullptr;
    ClipRef clipBg;

    void Describe(Describer& d) override;

    void Start() override;
    void Update() override;

    void OnClickStart();
    void OnClickSetting();
    void OnClickCloseSetting();
    void OnClickAboutUs();
    void OnClickCloseAboutUs();
    void OnClickHowToPlay();
    void OnClickCloseHowToPlay();
    // Once the caution has shrunk away, the terms follow unless already acknowledged.
    void OnClickCloseCaution();
    // A ticked toggle stores "ParentalMessage" = 1 before the panel closes.
    void OnClickCloseTerms();

  private:
    // As a click on btnMusic: the MusicButton there (shared/music_button.h) does the work.
    void OnClickMusic();
    Routine ChangeScene(std::string sceneName);
};

}  // namespace pw
