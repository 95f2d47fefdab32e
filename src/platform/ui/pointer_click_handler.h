// What receives a click of the UI's pointer. A press goes to the topmost UI element
// under the pointer that catches it (an enabled raycast-target graphic, graphic.h);
// from that element up through its parents, the first object carrying a component that
// is a PointerClickHandler takes the press, and each such component on that object is
// told when the pointer comes up over it again (buttons, toggles, and behaviours such
// as a label that opens its links). A graphic with no handler above it catches the
// press all the same, so nothing behind it is clicked.
#pragma once

#include "platform/core/math.h"

namespace pw {

class GameObject;

struct PointerEvent {
    Vector2 position;                  // reference pixels, origin top left, y down
    GameObject* pressed = nullptr;     // the object that took the press
    GameObject* raycastHit = nullptr;  // the graphic's object under the pointer
};

class PointerClickHandler {
  public:
    virtual void OnPointerClick(const PointerEvent& event) = 0;
    // Whether the handler takes part now; a behaviour takes part while it is active and
    // enabled. A handler that takes part but ignores the click (a button that is not
    // interactable) still takes the press from everything below it.
    virtual bool TakesPointer() const { return true; }

  protected:
    ~PointerClickHandler() = default;
};

}  // namespace pw
