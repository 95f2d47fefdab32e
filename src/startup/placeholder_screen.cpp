/*
 * Labels the screen with the active scene's name, so the same component can serve different
 * scenes, and goes home by loading the menu directly.
 */
#include "startup/placeholder_screen.h"

#include "platform/core/runtime.h"
#include "platform/ui/label.h"
#include "shared/scenes.h"

namespace pw {

void PlaceholderScreen::Describe(Describer& d) {
    d.Field("title", title);
    d.Op("OnClickHome", this, &PlaceholderScreen::OnClickHome);
}

void PlaceholderScreen::Start() {
    if (title) title->text = SceneManager::ActiveSceneName();
}

void PlaceholderScreen::OnClickHome() {
    SceneManager::LoadScene(Scenes::MAIN_MENU);
}

}  // namespace pw
