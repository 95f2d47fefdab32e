#include "backends/sdl/letterbox.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace pw {

Letterbox Letterbox::Fit(int width, int height) {
    constexpr float W = RectTransform::REFERENCE_WIDTH;
    constexpr float H = RectTransform::REFERENCE_HEIGHT;
    Letterbox box;
    // A minimised window reports 0 x 0; keep a usable scale so nothing divides by zero.
    if (width <= 0 || height <= 0) return box;
    box.scale = std::min(width / W, height / H);
    box.offsetX = (width - W * box.scale) / 2;
    box.offsetY = (height - H * box.scale) / 2;
    return box;
}

Rect Letterbox::screen() const {
    return ToOutput(Rect{0, 0, RectTransform::REFERENCE_WIDTH, RectTransform::REFERENCE_HEIGHT});
}

}  // namespace pw
