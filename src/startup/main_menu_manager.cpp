/*
 * Brings the menu's elements in after a pause and turns each activity button into a call of
 * OpenActivity, which reports the choice and starts the scene change. Both the entrance and the
 * change run as coroutines on this component, so the click handlers return without waiting for
 * them.
 */
#include "startup/main_menu_manager.h"

#include "platform/anim/animated_element.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "shared/change_scene.h"
#include "shared/ga_manager.h"
#include "shared/music_button.h"
#include "shared/scenes.h"

namespace pw {

void MainMenuManager::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("btnMusic", btnMusic);
    d.Op("OnClickListenPractice", this, &MainMenuManager::OnClickListenPractice);
    d.Op("OnClickLearnPlay", this, &MainMenuManager::OnClickLearnPlay);
    d.Op("OnClickPictionary", this, &MainMenuManager::OnClickPictionary);
    d.Op("OnClickAR", this, &MainMenuManager::OnClickAR);
    d.Op("OnClickMusic", this, &MainMenuManager::OnClickMusic);
}

void MainMenuManager::Start() {
    GAManager::SendDesignEvent("MainMenu:Open");
    StartCoroutine(AnimateMenuMoveIn());
}

Routine MainMenuManager::AnimateMenuMoveIn() {
    co_await WaitForSeconds(1);
    // All in one frame; any staggering is each element's own configured delay.
    for (AnimatedElement* element : gAuis)
        if (element) element->MoveIn();
}

void MainMenuManager::OnClickListenPractice() {
    OpenActivity("MainMenu:ListenAndPractice", Scenes::LISTEN_PRACTISE);
}
void MainMenuManager::OnClickLearnPlay() {
    OpenActivity("MainMenu:LearnAndPlay", Scenes::LEARN_AND_PLAY);
}
void MainMenuManager::OnClickPictionary() {
    OpenActivity("MainMenu:Pictionary", Scenes::PICTIONARY);
}
void MainMenuManager::OnClickAR() {
    OpenActivity("MainMenu:AugmentedReality", Scenes::AUGMENTED_REALITY);
}

// Sends the activity's event first and the end event second, both before the change begins.
// Pictionary, for example, gives "MainMenu:Pictionary", then "MainMenu:End", then the routine for
// Scenes::PICTIONARY.
void MainMenuManager::OpenActivity(std::string_view event, std::string_view scene) {
    GAManager::SendDesignEvent(event);
    SendEndEvent();
    StartCoroutine(ChangeScene(std::string(scene)));
}

void MainMenuManager::SendEndEvent() {
    GAManager::SendDesignEvent("MainMenu:End");
}

// Not a coroutine itself: it passes on the routine that ChangeSceneSteps returns, which
// OpenActivity then starts.
Routine MainMenuManager::ChangeScene(std::string sceneName) {
    return ChangeSceneSteps(*gameObject(), std::move(sceneName));
}

void MainMenuManager::OnClickMusic() {
    if (MusicButton* music = MusicButton::On(btnMusic)) music->OnClickMusic();
}

}  // namespace pw
