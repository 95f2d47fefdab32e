// What every drawn UI element shares: a colour (with alpha) that tints it, whether it
// is drawn at all (enabled), and whether it catches the pointer (raycastTarget).
// Pointer events go to the topmost enabled graphic under the pointer that is a
// raycast target; a button or toggle receives the press through its own graphic.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/draw_list.h"

namespace pw {

class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // The kind of item the UI draws it as: its type, told without a type name.
    virtual DrawLook::Kind drawKind() const = 0;

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Named `enabled` in content and dumps; kept private so the call sites read as
    // SetEnabled, as other components' switches do.
    bool _enabled = true;
};

}  // namespace pw
