#include "backends/sdl/letterbox.h"

#include <algorithm>

namespace pw {

Letterbox Letterbox::Fit(int width, int height) {
    Letterbox box;
    // A minimised window reports 0 x 0; keep a usable scale so nothing divides by zero.
    if (width <= 0 || height <= 0) return box;
    const Vector2 size =
        ReferenceScreen::SizeFor(static_cast<float>(width), static_cast<float>(height));
    box.width = size.x;
    box.height = size.y;
    box.scale = std::min(width / size.x, height / size.y);
    box.offsetX = (width - size.x * box.scale) / 2;
    box.offsetY = (height - size.y * box.scale) / 2;
    return box;
}

Rect Letterbox::screen() const {
    return ToOutput(Rect{0, 0, width, height});
}

}  // namespace pw
