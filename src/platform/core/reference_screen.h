// The reference screen: the 1280 x 720 pixels in which layouts, taps, drags and camera
// viewports are given (origin top left, y down). Backends scale it onto the real screen;
// nothing else needs to know the real size.
#pragma once

namespace pw {

struct ReferenceScreen {
    static constexpr float WIDTH = 1280;
    static constexpr float HEIGHT = 720;
};

}  // namespace pw
