/*
 * Runs the start-up screen by sending panel requests through two small helpers to the AnimatedUI
 * on the panel concerned. Start sets up the screen and opens the caution unless this run has
 * already shown it. Closing the caution leads, through Hide's callback, to the terms, and closing
 * those can store the acknowledgement that keeps them from opening again. What must outlast the
 * screen is kept in GameData and PlayerPrefs, not in members.
 */
#include "startup/loading_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "shared/audio_manager.h"
#include "shared/change_scene.h"
#include "shared/ga_manager.h"
#include "shared/game_data.h"
#include "shared/global_const.h"
#include "shared/music_button.h"
#include "shared/scenes.h"
#include "startup/animated_ui.h"

namespace pw {

namespace {

// Gives null both for an unset panel and for one without an AnimatedUI, so ShowPanel and HidePanel
// do nothing in either case.
AnimatedUI* PopupOf(GameObject* panel) {
    return panel ? panel->GetComponent<AnimatedUI>() : nullptr;
}

void ShowPanel(GameObject* panel) {
    if (AnimatedUI* popup = PopupOf(panel)) popup->Show({});
}

void HidePanel(GameObject* panel) {
    if (AnimatedUI* popup = PopupOf(panel)) popup->Hide({});
}

}  // namespace

void LoadingManager::Describe(Describer& d) {
    d.Field("isTesting", isTesting);
    d.Field("panelStart", panelStart);
    d.Field("panelSetting", panelSetting);
    d.Field("panelTerms", panelTerms);
    d.Field("panelAboutUs", panelAboutUs);
    d.Field("panelHowTo", panelHowTo);
    d.Field("panelCaution", panelCaution);
    d.Field("toggleParentalDialog", toggleParentalDialog);
    d.Field("btnMusic", btnMusic);
    d.Field("clipBg", clipBg);
    d.Op("OnClickStart", this, &LoadingManager::OnClickStart);
    d.Op("OnClickSetting", this, &LoadingManager::OnClickSetting);
    d.Op("OnClickCloseSetting", this, &LoadingManager::OnClickCloseSetting);
    d.Op("OnClickAboutUs", this, &LoadingManager::OnClickAboutUs);
    d.Op("OnClickCloseAboutUs", this, &LoadingManager::OnClickCloseAboutUs);
    d.Op("OnClickHowToPlay", this, &LoadingManager::OnClickHowToPlay);
    d.Op("OnClickCloseHowToPlay", this, &LoadingManager::OnClickCloseHowToPlay);
    d.Op("OnClickCloseCaution", this, &LoadingManager::OnClickCloseCaution);
    d.Op("OnClickCloseTerms", this, &LoadingManager::OnClickCloseTerms);
    d.Op("OnClickMusic", this, &LoadingManager::OnClickMusic);
}

void LoadingManager::Start() {
    GAManager::SendDesignEvent("Loading:Open");
    Time::SetTargetFrameRate(60);
    // Sets the initial state only: the S and C keys in Update can change it later, whatever
    // isTesting says.
    LogConsole::SetButtonShown(isTesting);
    if (panelStart) panelStart->SetActive(true);
    if (!GameData::IsCautionDisplayed) {
        // Set before the panel is looked up, so a caution panel that is unset still counts as
        // displayed and later starts skip it.
        GameData::IsCautionDisplayed = true;
        ShowPanel(panelCaution);
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(clipBg);
}

void LoadingManager::Update() {
    if (Input::GetKeyDown(Key::Escape)) Application::Quit();
    // If S and C go down in the same frame, the C line runs last and the button ends up hidden.
    if (Input::GetKeyDown(Key::S)) LogConsole::SetButtonShown(true);
    if (Input::GetKeyDown(Key::C)) LogConsole::SetButtonShown(false);
}

void LoadingManager::OnClickStart() {
    GAManager::SendDesignEvent("Loading:End");
    StartCoroutine(ChangeScene(std::string(Scenes::MAIN_MENU)));
}

Routine LoadingManager::ChangeScene(std::string sceneName) {
    return ChangeSceneSteps(*gameObject(), std::move(sceneName));
}

void LoadingManager::OnClickSetting() {
    ShowPanel(panelSetting);
}
void LoadingManager::OnClickCloseSetting() {
    HidePanel(panelSetting);
}
void LoadingManager::OnClickAboutUs() {
    ShowPanel(panelAboutUs);
}
void LoadingManager::OnClickCloseAboutUs() {
    HidePanel(panelAboutUs);
}
void LoadingManager::OnClickHowToPlay() {
    ShowPanel(panelHowTo);
}
void LoadingManager::OnClickCloseHowToPlay() {
    HidePanel(panelHowTo);
}

void LoadingManager::OnClickCloseCaution() {
    AnimatedUI* caution = PopupOf(panelCaution);
    if (!caution) return;
    // The terms wait in the callback so that the two popups follow one another instead of
    // overlapping.
    caution->Hide([this] {
        // The default of 0 makes a missing key count as not acknowledged; only a stored 1 keeps
        // the terms closed.
        if (PlayerPrefs::GetInt(GlobalConst::PARENTAL_MESSAGE, 0) != 1) ShowPanel(panelTerms);
    });
}

void LoadingManager::OnClickCloseTerms() {
    // An unticked toggle writes nothing, so closing the terms never turns a stored 1 back to 0.
    if (toggleParentalDialog && toggleParentalDialog->isOn)
        PlayerPrefs::SetInt(GlobalConst::PARENTAL_MESSAGE, 1);
    HidePanel(panelTerms);
}

void LoadingManager::OnClickMusic() {
    if (MusicButton* music = MusicButton::On(btnMusic)) music->OnClickMusic();
}

}  // namespace pw
