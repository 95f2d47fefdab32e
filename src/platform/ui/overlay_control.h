// A control laid over a screen by something other than the screen (the record button)
// that takes its presses for itself: a screen that answers any tap anywhere (the
// dialogue's next line) asks PressOnOverlay first and leaves such a press alone.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pw {

class OverlayControl final : public Typed<OverlayControl, Component> {
  public:
    static constexpr std::string_view TYPE = "OverlayControl";
};

// Whether a press at `position` (reference pixels) lands on an overlay control: the
// object that would take it carries one, or sits under one.
bool PressOnOverlay(Vector2 position);

}  // namespace pw
