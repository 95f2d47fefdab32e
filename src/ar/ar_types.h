// The AR flashcards screen's component types that content can name.
#pragma once

namespace pw {

class TypeRegistry;

// Adds ImageTarget (the engine's), ARSceneController, TargetScript,
// CameraFocusController, ObjectScript and RotateScript.
void RegisterArTypes(TypeRegistry& registry);

}  // namespace pw
