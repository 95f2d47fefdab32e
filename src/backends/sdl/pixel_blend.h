// A plain colour blended over rows of 32-bit pixels, for the software renderer's
// translucent rectangles. SDL blends those one channel at a time, which over a whole
// screen (a dimmer, a fade) is most of a frame; this does sixteen channels in each
// vector multiply and can read the pixels under the colour from somewhere else (kept
// layers) in the same pass.
//
// Each 8-bit channel becomes round((colour * alpha + under * (255 - alpha)) / 255),
// whatever the channel means, so any 32-bit layout blends correctly as long as the
// colour is packed the same way as the pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pw {

// Blends `color` at `alpha` (0 to 255) over `count` pixels read from `under`, written
// to `out` (which may be `under`).
void BlendRow(const std::uint32_t* under, std::uint32_t* out, std::size_t count,
              std::uint32_t color, std::uint8_t alpha);

}  // namespace pw
