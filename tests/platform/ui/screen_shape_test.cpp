// Layouts on screens of other shapes than the design's 16:9: the reference screen grows
// around the design rectangle, edge-anchored elements follow the edges, the middle keeps
// its place, and backdrops cover.
#include <gtest/gtest.h>

#include "platform/core/reference_screen.h"
#include "platform/ui/backdrop_shape.h"
#include "ui_fixture.h"

namespace pw {
namespace {

using test::UiFixture;

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

RectTransform* AddAnchored(GameObject* parent, const char* name, Vector2 anchorMin,
                           Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// A screen as the scenes build it: a stretched background, a back button in the top left
// corner, a music button in the top right, a Next button in the bottom right and a panel
// in the middle.
struct Screen : UiFixture {
    RectTransform* background = AddAnchored(canvas, "Background", {0, 0}, {1, 1}, {}, {});
    RectTransform* back = AddAnchored(canvas, "Back", {0, 1}, {0, 1}, {90, -70}, {110, 110});
    RectTransform* music = AddAnchored(canvas, "Music", {1, 1}, {1, 1}, {-90, -90}, {110, 110});
    RectTransform* next = AddAnchored(canvas, "Next", {1, 0}, {1, 0}, {-100, 80}, {120, 120});
    RectTransform* panel =
        AddAnchored(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {900, 560});
};

TEST(ScreenShape, EdgeControlsFollowTheEdgesAndTheMiddleKeepsItsPlace) {
    struct Case {
        const char* what;
        int windowWidth, windowHeight;
        float w, h;  // the reference screen
    };
    const Case cases[] = {
        {"16:9, the design", 1280, 720, 1280, 720},
        {"4:3 tablet", 1024, 768, 1280, 960},
        {"16:10", 1280, 800, 1280, 800},
        {"64:27, sold as 21:9", 2560, 1080, 2560 * 720 / 1080.0f, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        const Vector2 size = ReferenceScreen::SizeFor(c.windowWidth, c.windowHeight);
        s.rt.SetScreenSize(size);
        EXPECT_NEAR(size.x, c.w, 1e-3);
        EXPECT_NEAR(size.y, c.h, 1e-3);
        ExpectRect(s.background->ScreenRect(), {0, 0, c.w, c.h});
        ExpectRect(s.back->ScreenRect(), {35, 15, 110, 110});
        ExpectRect(s.music->ScreenRect(), {c.w - 145, 35, 110, 110});
        ExpectRect(s.next->ScreenRect(), {c.w - 160, c.h - 140, 120, 120});
        // The panel keeps its place in the design rectangle, which sits in the middle.
        ExpectRect(s.panel->ScreenRect(), {(c.w - 900) / 2, (c.h - 560) / 2 + 60, 900, 560});
    }
}

TEST(ScreenShape, APressAtTheRightEdgeOfAWideScreenReachesTheControlThere) {
    Screen s;
    s.rt.SetScreenSize(ReferenceScreen::SizeFor(2560, 1080));
    int clicks = 0;
    s.music->gameObject()->AddComponent<Image>();
    s.music->gameObject()->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
    const float right = ReferenceScreen::Width();
    s.Tap({right - 40, 80});
    EXPECT_EQ(clicks, 1);
    // Where the button stood on the design's screen there is nothing now.
    s.Tap({1280 - 90, 90});
    EXPECT_EQ(clicks, 1);
}

TEST(ScreenShape, ABackdropCoversTheScreenOrFitsInsideItKeepingItsShape) {
    struct Case {
        const char* what;
        Vector2 screen;
        ShapeFit mode;
        Rect expected;
    };
    const Case cases[] = {
        {"design: exactly the design size", {1280, 720}, ShapeFit::Cover, {0, 0, 1280, 720}},
        {"4:3, cover: wider than the screen",
         {1280, 960},
         ShapeFit::Cover,
         {-(1706.6666f - 1280) / 2, 0, 1706.6666f, 960}},
        {"12:5, cover: higher than the screen",
         {1728, 720},
         ShapeFit::Cover,
         {0, -(972 - 720) / 2.0f, 1728, 972}},
        {"12:5, fit: bars at the sides",
         {1728, 720},
         ShapeFit::Contain,
         {(1728 - 1280) / 2.0f, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture f;
        f.rt.SetScreenSize(c.screen);
        // As content has it: centred at its design size, or stretched; both cover.
        for (bool stretched : {false, true}) {
            RectTransform* r = stretched ? AddAnchored(f.canvas, "Backdrop", {0, 0}, {1, 1}, {}, {})
                                         : AddAnchored(f.canvas, "Backdrop", {0.5f, 0.5f},
                                                       {0.5f, 0.5f}, {}, {1280, 720});
            auto* fitter = r->gameObject()->AddComponent<BackdropShape>();
            fitter->fit = c.mode;
            f.rt.Frame(test::DT);
            ExpectRect(r->ScreenRect(), c.expected);
            // At the design's own shape nothing moves, not by a rounding step.
            if (c.screen.x == 1280 && c.screen.y == 720) {
                EXPECT_EQ(r->sizeDelta.x, stretched ? 0 : 1280);
                EXPECT_EQ(r->sizeDelta.y, stretched ? 0 : 720);
            }
        }
    }
}

}  // namespace
}  // namespace pw
