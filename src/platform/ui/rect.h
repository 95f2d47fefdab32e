// An axis-aligned rectangle: a corner and a size. UI placement uses it in canvas
// units (y up) and on the screen (reference pixels, y down); each user says which.
#pragma once

#include "platform/core/math.h"

namespace pw {

struct Rect {
    float x = 0, y = 0;  // the corner with the smallest coordinates
    float width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges count as inside, so that neighbouring rectangles leave no gap.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pw
