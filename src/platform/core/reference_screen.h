// The reference screen: the pixels in which layouts, taps, drags and camera viewports are
// given (origin top left, y down). Layouts are made for 1280 x 720 (the design size); on
// a screen of another shape the reference screen grows around that rectangle, so that
// it keeps the screen's shape and the design rectangle always fits, centred:
//   wider than 16:9   720 high, wider (up to 12:5: 1728 x 720, 2560 x 1080 included);
//   narrower          1280 wide, higher (down to 4:3: 1280 x 960).
// Beyond those shapes only the excess is letterboxed. Elements anchored to an edge follow
// the edge; what is anchored to the middle keeps its place in the design rectangle.
//
// The backend sets the running app's size from its window (Runtime::SetScreenSize);
// Width() and Height() read it, and outside a runtime give the design size. Backends
// scale the reference screen onto the real one; nothing else needs the real size.
#pragma once

#include "platform/core/math.h"

namespace pw {

struct ReferenceScreen {
    static constexpr float WIDTH = 1280;  // the design size
    static constexpr float HEIGHT = 720;
    static constexpr float MIN_ASPECT = 4.0f / 3;
    static constexpr float MAX_ASPECT = 12.0f / 5;

    // The reference screen for an output of `width` x `height` pixels (any unit); the
    // design size for an empty one (a minimised window).
    static Vector2 SizeFor(float width, float height);

    // The running app's reference screen.
    static float Width();
    static float Height();
    static Vector2 Size() { return {Width(), Height()}; }
};

}  // namespace pw
