// The AR flashcards screen's component types that content can name.
#pragma once

namespace pw {

class TypeRegistry;

// Adds ImageTarget (the engine's), ARSceneController, TargetScript,
// CameraFocusController, ObjectScript, RotateScript and FirstEntryNotice.
void RegisterArTypes(TypeRegistry& registry);

}  // namespace pw
