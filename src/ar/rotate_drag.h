// The drag-to-turn rule shared by models and any other object that turns with a drag:
// the average movement since the last frame of every finger on the screen whose touch
// did not begin over the UI (a finger that only moved over it still counts), dx to the
// right and dy upwards, turns the object in world space by 0.25 x dy degrees about X and
// -0.25 x dx about Y. No finger, no turn.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class Transform;

// Degrees per pixel of drag.
inline constexpr float DRAG_DEGREES_PER_PIXEL = 0.25f;

void TurnByDrag(Transform& transform);

// Turns its own object by the drag, every frame.
class RotateScript final : public Typed<RotateScript, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "RotateScript";
    void Update() override;
};

}  // namespace pw
