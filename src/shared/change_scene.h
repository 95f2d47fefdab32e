// The steps of a fading scene change, shared by the controllers that change scene
// through the fade (the start-up screen, the main menu, the lesson menu, the dialogue).
// Each controller keeps its own private ChangeScene routine, which returns this one:
//
//   Routine ChangeScene(std::string sceneName) {
//       return ChangeSceneSteps(*gameObject(), std::move(sceneName));
//   }
//   ...
//   StartCoroutine(ChangeScene(std::string(Scenes::MAIN_MENU)));
//
// Steps: wait `delay` seconds if asked (the dialogue waits 0.5 s); the Fade on the
// controller's own object starts to darken; wait what BeginFade returned (its speed,
// read as seconds: 0.8 s by default, so the overlay is only part-way dark); load the
// scene. The routine belongs to whoever starts it and ends with that object, so once its
// scene is gone a second press's routine never loads anything. It cannot be cancelled.
#pragma once

#include <string>

#include "platform/core/routine.h"

namespace pw {

class GameObject;

Routine ChangeSceneSteps(GameObject& controllerObject, std::string sceneName, double delay = 0);

}  // namespace pw
