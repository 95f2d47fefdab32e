#include "ar/rotate_drag.h"

#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace pw {

void TurnByDrag(Transform& transform) {
    Vector2 sum;
    int fingers = 0;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.beganOverUi) continue;
        sum = sum + t.deltaPosition;
        ++fingers;
    }
    if (fingers == 0) return;
    // Touches move in screen pixels with y down; the rule's dy points up.
    float dx = sum.x / fingers, dyUp = -sum.y / fingers;
    if (dx == 0 && dyUp == 0) return;
    transform.Rotate({DRAG_DEGREES_PER_PIXEL * dyUp, -DRAG_DEGREES_PER_PIXEL * dx, 0},
                     Space::World);
}

void RotateScript::Update() {
    TurnByDrag(transform());
}

}  // namespace pw
