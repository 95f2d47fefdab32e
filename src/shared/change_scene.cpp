#include "shared/change_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "shared/fade.h"

namespace pw {

Routine ChangeSceneSteps(GameObject& controllerObject, std::string sceneName, double delay) {
    if (delay > 0) co_await WaitForSeconds(delay);
    if (Fade* fade = controllerObject.GetComponent<Fade>()) {
        co_await WaitForSeconds(fade->BeginFade(1));
    } else {
        // A content fault: the screen still leaves, only without its fade.
        Log::Line("No Fade on " + controllerObject.Path() + ": loading " + sceneName +
                  " without fading.");
    }
    SceneManager::LoadScene(sceneName);
}

}  // namespace pw
