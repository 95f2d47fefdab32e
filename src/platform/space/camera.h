// A camera: what a canvas drawn through a camera needs of it, the part of the screen it
// draws into (its viewport, as fractions of the screen, origin at the bottom left).
// Such a canvas fills the camera's viewport: canvas space (the reference screen's size, reference_screen.h) is scaled
// onto the viewport, so a camera whose viewport is the whole screen maps a canvas
// exactly as a screen-space overlay would.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace pw {

class Camera final : public Component {
  public:
    static constexpr std::string_view TYPE = "Camera";

    Vector2 viewportPosition{0, 0};
    Vector2 viewportSize{1, 1};
    float depth = 0;  // cameras with a higher depth draw later, on top

    std::string_view TypeName() const override { return TYPE; }
    std::string_view DumpKey() const override { return "camera"; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }
    void Describe(Describer& d) override;

    // A point of canvas space (y up) on the screen (reference pixels, y down), and back.
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
};

}  // namespace pw
