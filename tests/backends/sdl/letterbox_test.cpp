#include "backends/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(Letterbox, FillsWindowsFrom4By3To12By5AndBarsOnlyTheExcess) {
    struct Case {
        int w, h;
        float refW, refH, scale, x, y;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, 1, 0, 0},                 // the design size
        {2560, 1440, 1280, 720, 2, 0, 0},                // same shape, larger
        {1024, 768, 1280, 960, 0.8f, 0, 0},              // 4:3: higher, no bars
        {1280, 800, 1280, 800, 1, 0, 0},                 // 16:10
        {2560, 1080, 2560 / 1.5f, 720, 1.5f, 0, 0},      // 64:27, sold as 21:9
        {3000, 1000, 1728, 720, 1000 / 720.0f, 300, 0},  // 3:1: 12:5 and bars at the sides
        {720, 1280, 1280, 960, 0.5625f, 0, 370},         // portrait: 4:3 and bars above and below
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.width, c.refW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.height, c.refH) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(box.offsetX, c.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(box.offsetY, c.y, 1e-3) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, MapsPointsBothWaysAndBarsLieOutsideTheScreen) {
    Letterbox box = Letterbox::Fit(3000, 1000);
    Vector2 out = box.ToOutput(Vector2{864, 360});
    EXPECT_FLOAT_EQ(out.x, 1500);
    EXPECT_FLOAT_EQ(out.y, 500);
    Vector2 back = box.ToReference(out);
    EXPECT_FLOAT_EQ(back.x, 864);
    EXPECT_FLOAT_EQ(back.y, 360);
    // A click in the left bar is left of the reference screen, where nothing is.
    EXPECT_LT(box.ToReference({100, 500}).x, 0);
    // The right edge of a filled window is the reference screen's right edge.
    EXPECT_FLOAT_EQ(Letterbox::Fit(1024, 768).ToReference({1024, 0}).x, 1280);
    EXPECT_FLOAT_EQ(Letterbox::Fit(2560, 1080).ToReference({2560, 0}).x, 2560 / 1.5f);
}

TEST(Letterbox, AMinimisedWindowKeepsAUsableScale) {
    Letterbox box = Letterbox::Fit(0, 0);
    EXPECT_GT(box.scale, 0);
    Vector2 p = box.ToReference({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace pw
