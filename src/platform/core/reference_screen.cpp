#include "platform/core/reference_screen.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace pw {

Vector2 ReferenceScreen::SizeFor(float width, float height) {
    if (!(width > 0 && height > 0)) return {WIDTH, HEIGHT};
    const float aspect = std::clamp(width / height, MIN_ASPECT, MAX_ASPECT);
    // Exactly the design size at its own shape, whatever rounding the division did.
    if (width * HEIGHT == height * WIDTH) return {WIDTH, HEIGHT};
    if (aspect >= WIDTH / HEIGHT) return {HEIGHT * aspect, HEIGHT};
    return {WIDTH, WIDTH / aspect};
}

float ReferenceScreen::Width() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->screenSize().x : WIDTH;
}

float ReferenceScreen::Height() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->screenSize().y : HEIGHT;
}

}  // namespace pw
