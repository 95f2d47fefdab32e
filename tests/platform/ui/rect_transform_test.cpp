#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/template.h"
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

// Places its own element by local position, in Awake or in Start, as behaviours do.
class Placer final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Placer";
    enum class When { Awake, Start };
    explicit Placer(When when) : when(when) {}
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Placer>(*this); }
    void Awake() override {
        if (when == When::Awake) Place();
    }
    void Start() override {
        if (when == When::Start) Place();
    }
    void Place() { transform().localPosition = {200, transform().localPosition.y, 0}; }
    When when;
};

// Before its first layout an element takes its anchored position; a behaviour that then
// sets the local position, however early, moves the anchored position with it.
TEST(RectTransform, SettingTheLocalPositionBeforeTheFirstLayoutMovesTheElement) {
    for (Placer::When when : {Placer::When::Awake, Placer::When::Start}) {
        UiFixture f;
        f.rt.RegisterScene("S", [when] {
            auto canvas = std::make_unique<GameObject>("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<Canvas>();
            auto boy = std::make_unique<GameObject>("Boy");
            auto* r = boy->AddComponent<RectTransform>();
            r->anchoredPosition = {-300, 40};
            r->sizeDelta = {100, 200};
            boy->AddComponent<Placer>(when);
            canvas->AddChild(std::move(boy));
            std::vector<std::unique_ptr<GameObject>> roots;
            roots.push_back(std::move(canvas));
            return roots;
        });
        f.rt.LoadSceneNow("S");
        f.rt.Frame(test::DT);
        GameObject* boy = f.rt.FindObject("/Canvas/Boy");
        auto* r = boy->GetComponent<RectTransform>();
        EXPECT_EQ(r->anchoredPosition, (Vector2{200, 40}));
        EXPECT_EQ(boy->transform().localPosition, (Vector3{200, 40, 0}));
        ExpectRect(r->ScreenRect(), {790, 220, 100, 200});
    }

    // A copy placed under a live parent and moved at once, as a behaviour does with the
    // templates it instantiates.
    UiFixture f;
    GameObject* original = UiFixture::AddElement(f.canvas, "Row", {0, 0, 100, 50});
    GameObject* copy = Instantiate(*original, f.canvas);
    copy->transform().localPosition.y -= 60;
    f.rt.Frame(test::DT);
    ExpectRect(copy->GetComponent<RectTransform>()->ScreenRect(), {0, 60, 100, 50});
}

}  // namespace
}  // namespace pw
