#include "backends/sdl/pixel_blend.h"

namespace pw {

namespace {

constexpr std::uint32_t LANES = 0x00FF00FF;  // channels 0 and 2; >> 8 gives 1 and 3

// Each 16-bit lane of `sum` (x + 128, x at most 255 * 255) as round(x / 255): for x
// that small, (sum + sum / 256) / 256 is that quotient.
std::uint32_t Divide255(std::uint32_t sum) {
    return ((sum + ((sum >> 8) & LANES)) >> 8) & LANES;
}

}  // namespace

void BlendRow(const std::uint32_t* under, std::uint32_t* out, std::size_t count,
              std::uint32_t color, std::uint8_t alpha) {
    const std::uint32_t keep = 255u - alpha;
    const std::uint32_t even = (color & LANES) * alpha + 0x00800080;
    const std::uint32_t odd = ((color >> 8) & LANES) * alpha + 0x00800080;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = under[i];
        out[i] = Divide255((p & LANES) * keep + even) |
                 (Divide255(((p >> 8) & LANES) * keep + odd) << 8);
    }
}

}  // namespace pw
