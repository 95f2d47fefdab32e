#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace pw {
namespace {

using test::UiFixture;

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

struct Placement {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // expected, reference pixels, y down
};

TEST(RectTransform, PlacesTheElementFromAnchorsPivotPositionAndSize) {
    const Placement cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100}},
        {"centred, moved up and right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {200, 100},
         {640, 260, 200, 100}},
        {"top-left anchor, top-left pivot",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {50, 40},
         {10, 20, 50, 40}},
        {"bottom-right anchor, bottom-right pivot",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {50, 40},
         {1220, 670, 50, 40}},
        {"stretched with a 20 pixel margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1240, 680}},
        {"stretched across the top band",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 100},
         {0, 0, 1280, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture f;
        GameObject* o = GameObject::Create("E", f.canvas);
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        ExpectRect(r->ScreenRect(), c.screen);
    }
}

TEST(RectTransform, ChildFollowsItsParentsRectangleAndScale) {
    UiFixture f;
    GameObject* panel = UiFixture::AddElement(f.canvas, "Panel", {100, 100, 400, 200});
    GameObject* child = GameObject::Create("Child", panel);
    auto* r = child->AddComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};  // along the parent's bottom edge
    r->pivot = {0.5f, 0};
    r->sizeDelta = {0, 50};
    ExpectRect(r->ScreenRect(), {100, 250, 400, 50});

    // Scaling the parent about its pivot (its top-left corner) scales the child with it.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(r->ScreenRect(), {100, 175, 200, 25});
}

TEST(RectTransform, LocalPositionAndAnchoredPositionStayInStep) {
    UiFixture f;
    GameObject* o = UiFixture::AddElement(f.canvas, "E", {0, 0, 100, 100});
    auto* r = o->GetComponent<RectTransform>();
    r->Sync();
    const Vector3 before = o->transform().localPosition;

    // A move of the transform, as a tween of the local position makes, moves the
    // anchored position by as much...
    o->transform().localPosition.y += 920;
    r->Sync();
    EXPECT_EQ(r->anchoredPosition, (Vector2{0, 920}));
    // ... and a new anchored position moves the transform.
    r->anchoredPosition.x = 500;
    r->Sync();
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, before.x + 500);
    EXPECT_FLOAT_EQ(o->transform().localPosition.y, before.y + 920);
}

}  // namespace
}  // namespace pw
