// Where the reference screen sits inside a window of any size.
//
// The reference screen takes the window's shape (reference_screen.h), so a window from
// 4:3 to 12:5 is filled; one of another shape shows it scaled by the largest factor that
// fits, centred, with bars on the two sides that are left over. Drawing maps reference
// pixels to output pixels; pointer and touch input maps the other way. Points in the bars
// map outside the reference screen, which no UI element covers, so a click there reaches
// nothing.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reference_screen.h"
#include "platform/ui/rect.h"

namespace pw {

struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // output pixels from the window's top left
    // The reference screen's size (reference pixels).
    float width = ReferenceScreen::WIDTH, height = ReferenceScreen::HEIGHT;
    friend bool operator==(const Letterbox&, const Letterbox&) = default;

    // The reference screen, and where it lies, in an output of `width` x `height` pixels.
    static Letterbox Fit(int width, int height);

    Vector2 ToOutput(Vector2 reference) const {
        return {offsetX + reference.x * scale, offsetY + reference.y * scale};
    }
    Vector2 ToReference(Vector2 output) const {
        return {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
    }
    Rect ToOutput(const Rect& reference) const {
        Vector2 corner = ToOutput(Vector2{reference.x, reference.y});
        return {corner.x, corner.y, reference.width * scale, reference.height * scale};
    }
    // The reference screen's area in the output.
    Rect screen() const;
};

}  // namespace pw
