#include "platform/space/camera.h"

#include "platform/core/reference_screen.h"

namespace pw {

namespace {
constexpr float W = ReferenceScreen::WIDTH, H = ReferenceScreen::HEIGHT;
}

void Camera::Describe(Describer& d) {
    d.Field("viewportPosition", viewportPosition);
    d.Field("viewportSize", viewportSize);
    d.Field("depth", depth);
}

Vector2 Camera::CanvasToScreen(Vector2 p) const {
    float x = (viewportPosition.x + p.x / W * viewportSize.x) * W;
    float yUp = (viewportPosition.y + p.y / H * viewportSize.y) * H;
    return {x, H - yUp};
}

Vector2 Camera::ScreenToCanvas(Vector2 s) const {
    auto div = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    float x = div(s.x / W - viewportPosition.x, viewportSize.x) * W;
    float y = div((H - s.y) / H - viewportPosition.y, viewportSize.y) * H;
    return {x, y};
}

}  // namespace pw
