#include "shared/bubble_tail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/ui/ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

// A bubble at (400, 100, 400 x 100) with a tail, and speakers where the cases put them.
struct Bubble {
    UiFixture f;
    Image* bubble = nullptr;
    Image* tail = nullptr;
    BubbleTail* behaviour = nullptr;

    Bubble() {
        bubble = UiFixture::AddImage(f.canvas, "Bubble", {400, 100, 400, 100});
        bubble->color = {1, 0.9f, 0.8f, 0.5f};
        tail = UiFixture::AddImage(bubble->gameObject(), "Tail", {0, 0, 64, 64});
        tail->gameObject()->GetComponent<RectTransform>()->pivot = {0.5f, 1};
        tail->SetEnabled(false);
        behaviour = tail->gameObject()->AddComponent<BubbleTail>();
    }
    GameObject* Speaker(const char* name, Rect screen) {
        GameObject* o = UiFixture::AddElement(f.canvas, name, screen);
        behaviour->speakers.push_back(o);
        return o;
    }
    // Where the tail's base sits and which way its tip points (degrees on the screen:
    // 0 down, 90 right), as drawn; nullopt when it is not drawn.
    struct Drawn {
        Vector2 base;
        float angle = 0;
    };
    std::optional<Drawn> Frame() {
        f.rt.Frame(DT);
        for (const DrawItem& item : f.ui.BuildDrawList()) {
            if (item.source != tail->gameObject()) continue;
            const auto& c = item.corners;
            const Vector2 base = (c[1] + c[2]) * 0.5f, tip = (c[0] + c[3]) * 0.5f;
            return Drawn{base, std::atan2(tip.x - base.x, tip.y - base.y) * 57.2957795f};
        }
        return std::nullopt;
    }
};

// The tail stands on the edge facing the speaker's head, off the round corners, turned
// towards the head as far as a tail may turn.
TEST(BubbleTail, PointsFromTheFacingEdgeAtTheSpeakersHead) {
    struct Case {
        const char* name;
        Rect speaker;
        Vector2 base;
        float angle;
    };
    const float in = BubbleTail::INSET, corner = BubbleTail::CORNER;
    const Case cases[] = {
        {"below", {550, 400, 100, 100}, {600, 200 - in}, 0},
        // Far to the lower left: at the bottom edge's last place clear of the corner, and
        // turned no further than a tail may.
        {"below left", {100, 400, 200, 200}, {400 + corner + 32, 200 - in}, -BubbleTail::MAX_TURN},
        {"above", {580, -300, 40, 400}, {600, 100 + in}, 180},
        // To the right, a little higher than the bubble's middle, which is as near as a
        // bubble this low lets it come.
        {"right",
         {1000, 100, 100, 100},
         {800 - in, 150},
         std::atan2(1050.0f - (800 - in), -20.0f) * 57.2957795f},
    };
    for (const Case& c : cases) {
        Bubble b;
        b.Speaker(c.name, c.speaker);
        const auto drawn = b.Frame();
        ASSERT_TRUE(drawn) << c.name;
        EXPECT_NEAR(drawn->base.x, c.base.x, 0.5f) << c.name;
        EXPECT_NEAR(drawn->base.y, c.base.y, 0.5f) << c.name;
        EXPECT_NEAR(std::remainder(drawn->angle - c.angle, 360.0f), 0, 0.5f) << c.name;
        EXPECT_EQ(b.tail->color, b.bubble->color) << c.name;  // fades with its bubble
    }
}

TEST(BubbleTail, FollowsTheNearestSpeakerShownAndHidesWithoutOne) {
    Bubble b;
    GameObject* near = b.Speaker("Near", {1000, 300, 100, 100});
    GameObject* far = b.Speaker("Far", {0, 400, 100, 100});
    ASSERT_TRUE(b.Frame());
    EXPECT_GT(b.Frame()->base.x, 700);

    near->SetActive(false);
    ASSERT_TRUE(b.Frame());
    EXPECT_LT(b.Frame()->base.x, 500);

    // Moved off the screen (as a move-out does), then over the bubble itself.
    far->GetComponent<RectTransform>()->anchoredPosition = {-1500, -400};
    EXPECT_FALSE(b.Frame());
    far->GetComponent<RectTransform>()->anchoredPosition = {500, -120};
    EXPECT_FALSE(b.Frame());
}

TEST(BubbleTail, SaysWhatItNeeds) {
    UiFixture f;
    GameObject* lone = UiFixture::AddElement(f.canvas, "Tail", {0, 0, 10, 10});
    auto* tail = lone->AddComponent<BubbleTail>();
    tail->speakers.push_back(nullptr);
    std::vector<std::string> problems;
    tail->CheckContent(problems);
    // No image, a canvas for a bubble is fine, the speaker is nothing.
    EXPECT_EQ(problems, (std::vector<std::string>{"a bubble's tail needs an Image on its object",
                                                  "speakers[0] is not a UI element"}));
}

}  // namespace
}  // namespace pw
