// The runner's commands that act on the UI and read objects:
//   click PATH       the button or toggle of the object at PATH is clicked, as the
//                    pointer would, in the next frame's pointer phase (that frame runs);
//                    an inactive object, a missing or disabled control is an error
//   tap X Y          the primary pointer goes down at (X, Y) on the next frame and up
//                    on the frame after (both frames run)
//   drag DX DY [ui]  one finger, in phase Moved, moves by (DX, DY) from the screen's
//                    centre on the next frame (it runs); `ui` marks it as begun over
//                    the UI. The touch ends in the frame after.
//   dump-object PATH prints `object PATH {json}` (DumpObject below)
// PATH as in object_path.h.
#pragma once

#include "platform/core/describe.h"

namespace pw {

class GameObject;
class ScriptRunner;

void RegisterUiCommands(ScriptRunner& runner);

// An object as `dump-object` shows it: name, path, activeSelf, activeInHierarchy,
// children (names in order), localPosition, localScale, then anchoredPosition and
// sizeDelta for a UI element, or, for an object in 3D (in a scene with a main camera),
// its world position, rotation (x, y, z, w) and screen point through the main camera;
// then one key per component that has a dump key, with its fields (a second component
// with the same key is shown as KEY#2, and so on): renderer, collider, animation, ...
Json DumpObject(GameObject& object);

}  // namespace pw
