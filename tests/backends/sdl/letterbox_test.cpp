#include "backends/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(Letterbox, FitsTheReferenceScreenCentredWithBarsOnTheSidesLeftOver) {
    struct Case {
        int w, h;
        float scale, x, y;
    };
    const Case cases[] = {
        {1280, 720, 1, 0, 0},     // the reference size
        {2560, 1440, 2, 0, 0},    // same shape, larger
        {1280, 1024, 1, 0, 152},  // taller: bars above and below
        {1920, 720, 1, 320, 0},   // wider: bars left and right
        {640, 720, 0.5f, 0, 180},
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.y) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, MapsPointsBothWaysAndBarsLieOutsideTheScreen) {
    Letterbox box = Letterbox::Fit(1920, 720);
    Vector2 out = box.ToOutput(Vector2{640, 360});
    EXPECT_FLOAT_EQ(out.x, 960);
    EXPECT_FLOAT_EQ(out.y, 360);
    Vector2 back = box.ToReference(out);
    EXPECT_FLOAT_EQ(back.x, 640);
    EXPECT_FLOAT_EQ(back.y, 360);
    // A click in the left bar is left of the reference screen, where nothing is.
    EXPECT_LT(box.ToReference({100, 360}).x, 0);
}

TEST(Letterbox, AMinimisedWindowKeepsAUsableScale) {
    Letterbox box = Letterbox::Fit(0, 0);
    EXPECT_GT(box.scale, 0);
    Vector2 p = box.ToReference({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace pw
