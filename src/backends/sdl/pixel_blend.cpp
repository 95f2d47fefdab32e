#include "backends/sdl/pixel_blend.h"

#include <cstring>

namespace pw {

namespace {

constexpr std::uint32_t LANES = 0x00FF00FF;  // channels 0 and 2; >> 8 gives 1 and 3

// Each 16-bit lane of `sum` (x + 128, x at most 255 * 255) as round(x / 255): for x
// that small, (sum + sum / 256) / 256 is that quotient.
std::uint32_t Divide255(std::uint32_t sum) {
    return ((sum + ((sum >> 8) & LANES)) >> 8) & LANES;
}

// Four pixels at a time: their 16 channels widened to 16 bits, which the compiler
// turns into the processor's vector multiplies (SSE2, NEON), whatever it is.
using Channels = std::uint8_t __attribute__((vector_size(16)));
using Wide = std::uint16_t __attribute__((vector_size(32)));

}  // namespace

void BlendRow(const std::uint32_t* under, std::uint32_t* out, std::size_t count,
              std::uint32_t color, std::uint8_t alpha) {
    const std::uint32_t keep = 255u - alpha;
    Wide wideAdd, wideKeep;
    for (int k = 0; k < 16; ++k) {
        wideAdd[k] = static_cast<std::uint16_t>((color >> (8 * (k % 4)) & 0xFF) * alpha + 128);
        wideKeep[k] = static_cast<std::uint16_t>(keep);
    }
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Channels p;
        std::memcpy(&p, under + i, sizeof p);
        Wide t = __builtin_convertvector(p, Wide) * wideKeep + wideAdd;
        t = (t + (t >> 8)) >> 8;
        const Channels r = __builtin_convertvector(t, Channels);
        std::memcpy(out + i, &r, sizeof r);
    }
    // The last few, two channels in each multiply.
    const std::uint32_t even = (color & LANES) * alpha + 0x00800080;
    const std::uint32_t odd = ((color >> 8) & LANES) * alpha + 0x00800080;
    for (; i < count; ++i) {
        const std::uint32_t p = under[i];
        out[i] = Divide255((p & LANES) * keep + even) |
                 (Divide255(((p >> 8) & LANES) * keep + odd) << 8);
    }
}

}  // namespace pw
