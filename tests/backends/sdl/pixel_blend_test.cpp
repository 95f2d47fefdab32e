#include "backends/sdl/pixel_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pw {
namespace {

// Every channel value under every alpha, against the rounded quotient, for colours
// whose four channels differ (so a lane mixed up with its neighbour shows); from the
// row's start and from one pixel in, so that the last few take the other path.
TEST(PixelBlend, EachChannelIsTheRoundedBlendOfColourAndPixel) {
    std::vector<std::uint32_t> under(256), out(256);
    for (std::uint32_t v = 0; v < 256; ++v)
        under[v] = v | (255 - v) << 8 | (v ^ 0x5A) << 16 | (v * 7 & 0xFF) << 24;
    for (std::size_t skip : {0, 1})
        for (std::uint32_t color : {0x00000000u, 0xFFFFFFFFu, 0x80FF0140u}) {
            for (int alpha = 0; alpha < 256; ++alpha) {
                BlendRow(under.data() + skip, out.data(), under.size() - skip, color,
                         static_cast<std::uint8_t>(alpha));
                for (std::size_t i = 0; i + skip < under.size(); ++i)
                    for (int shift = 0; shift < 32; shift += 8) {
                        const int c = color >> shift & 0xFF, d = under[i + skip] >> shift & 0xFF;
                        const int want =
                            static_cast<int>(std::lround((c * alpha + d * (255 - alpha)) / 255.0));
                        ASSERT_EQ(static_cast<int>(out[i] >> shift & 0xFF), want)
                            << "colour " << std::hex << color << std::dec << " alpha " << alpha
                            << " under " << d << " channel " << shift / 8;
                    }
            }
        }
}

TEST(PixelBlend, BlendsInPlaceAndLeavesPixelsPastTheCountAlone) {
    std::vector<std::uint32_t> row(10, 0x00FFFFFFu);
    BlendRow(row.data(), row.data(), 9, 0x00000000u, 128);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(row[i], 0x007F7F7Fu) << i;
    EXPECT_EQ(row[9], 0x00FFFFFFu);
}

}  // namespace
}  // namespace pw
