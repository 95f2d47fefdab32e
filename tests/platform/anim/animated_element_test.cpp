#include "platform/anim/animated_element.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "support/problem.h"

namespace pw {
namespace {

using test::DT;

// The switch belongs to the fixture's runtime; each test says what it wants.
struct ElementFixture : test::AnimFixture {
    explicit ElementFixture(bool autoMoveIn = false) { AnimatedElement::SetAutoMoveIn(autoMoveIn); }

    // A bubble placed at (100, 50) that comes from the left, half size and faded, and
    // leaves upwards; linear, so that positions read plainly.
    static std::unique_ptr<GameObject> Bubble(bool active = true) {
        auto o = std::make_unique<GameObject>("Bubble");
        o->SetActive(active);
        o->AddComponent<RectTransform>()->anchoredPosition = {100, 50};
        o->AddComponent<Image>();
        auto* e = o->AddComponent<AnimatedElement>();
        e->moveIn = {.offset = {-900, 0},
                     .scale = 0.5f,
                     .fade = true,
                     .alpha = 0,
                     .duration = 0.5f,
                     .delay = 0.25f,
                     .ease = Ease::Linear};
        e->moveOut = {.offset = {0, 600}, .duration = 0.5f, .ease = Ease::Linear};
        return o;
    }
    AnimatedElement* Add(std::unique_ptr<GameObject> o) {
        return rt.AddRoot(std::move(o))->GetComponent<AnimatedElement>();
    }
    static Vector2 Pos(AnimatedElement* e) {
        return e->GetComponent<RectTransform>()->anchoredPosition;
    }
    static float Alpha(AnimatedElement* e) { return e->GetComponent<Image>()->color.a; }
    static std::string State(AnimatedElement* e) { return FieldsToJson(*e)["state"]; }
};

TEST(AnimatedElement, StartsOutAtItsMoveInsStartThenMovesInAndOutAsConfigured) {
    ElementFixture f;
    AnimatedElement* e = f.Add(ElementFixture::Bubble());
    EXPECT_EQ(f.State(e), "out");
    EXPECT_EQ(f.Pos(e), (Vector2{-800, 50}));
    EXPECT_EQ(e->transform().localScale.x, 0.5f);
    EXPECT_EQ(f.Alpha(e), 0);
    f.Run(1);
    EXPECT_EQ(f.Pos(e), (Vector2{-800, 50}));  // nothing moves it in by itself

    e->MoveIn();
    EXPECT_EQ(f.State(e), "movingIn");
    f.Run(0.25);  // the delay
    EXPECT_EQ(f.Pos(e), (Vector2{-800, 50}));
    f.Run(0.25);
    EXPECT_NEAR(f.Pos(e).x, -350, 1e-3);
    EXPECT_NEAR(e->transform().localScale.x, 0.75f, 1e-5);
    EXPECT_NEAR(f.Alpha(e), 0.5f, 1e-5);
    EXPECT_EQ(f.State(e), "movingIn");
    f.Run(0.25);
    EXPECT_EQ(f.State(e), "in");
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50}));
    EXPECT_EQ(e->transform().localScale, Vector3::One());
    EXPECT_EQ(f.Alpha(e), 1);

    // The move-out does not fade: the bubble keeps its alpha as it leaves.
    e->MoveOut();
    EXPECT_EQ(f.State(e), "movingOut");
    f.Run(0.5);
    EXPECT_EQ(f.State(e), "out");
    EXPECT_EQ(f.Pos(e), (Vector2{100, 650}));
    EXPECT_EQ(f.Alpha(e), 1);
    // In again: from where the move-in comes from, not from where the move-out left it.
    e->MoveIn();
    EXPECT_EQ(f.Pos(e), (Vector2{-800, 50}));
}

TEST(AnimatedElement, RepeatedCallsKeepTheRunningMoveAndAReversalStartsWhereItStands) {
    ElementFixture f;
    AnimatedElement* e = f.Add(ElementFixture::Bubble());
    e->MoveOut();  // already out: nothing
    EXPECT_EQ(f.State(e), "out");
    EXPECT_EQ(f.Pos(e), (Vector2{-800, 50}));

    e->MoveIn();
    f.Run(0.5);
    e->MoveIn();  // moving in already: neither the delay nor the move starts again
    f.Run(0.25);
    EXPECT_EQ(f.State(e), "in");
    e->MoveIn();
    f.Frames(1);
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50}));

    e->MoveOut();
    f.Run(0.25);
    Vector2 halfway = f.Pos(e);
    EXPECT_NEAR(halfway.y, 350, 1e-3);
    e->MoveIn();  // turns back from half way, after the move-in's delay
    EXPECT_EQ(f.Pos(e), halfway);
    f.Run(0.25);
    EXPECT_EQ(f.Pos(e), halfway);
    f.Run(0.5);
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50}));
    EXPECT_EQ(f.State(e), "in");
}

TEST(AnimatedElement, WithTheAutomaticSwitchOnMovesInEachTimeItIsEnabled) {
    ElementFixture f(true);
    AnimatedElement* now = f.Add(ElementFixture::Bubble());
    AnimatedElement* later = f.Add(ElementFixture::Bubble(false));
    EXPECT_EQ(f.State(now), "movingIn");
    EXPECT_EQ(f.State(later), "out");
    f.Run(0.75);
    EXPECT_EQ(f.State(now), "in");

    later->gameObject()->SetActive(true);
    EXPECT_EQ(f.State(later), "movingIn");
    // Switched off (as a story does on creation), enabling moves nothing.
    AnimatedElement::SetAutoMoveIn(false);
    AnimatedElement* off = f.Add(ElementFixture::Bubble());
    f.Run(0.75);
    EXPECT_EQ(f.State(later), "in");
    EXPECT_EQ(f.State(off), "out");
}

struct NoContext final : FieldContext {
    GameObject* FindObject(std::string_view) override { return nullptr; }
};

// Binds fields from JSON by name, as the content loader does.
class Binder final : public Describer {
  public:
    explicit Binder(Json j) : _json(std::move(j)) {}
    std::string error;

  protected:
    void OnField(std::string_view name, FieldAccess& field) override {
        NoContext ctx;
        if (auto it = _json.find(name); it != _json.end())
            error += test::ProblemOf(field.FromJson(*it, ctx));
    }

  private:
    Json _json;
};

TEST(AnimatedElement, ContentMayStartItInViewWithMovesGivenInPart) {
    ElementFixture f(true);
    auto o = ElementFixture::Bubble();
    auto* e = o->GetComponent<AnimatedElement>();
    Binder b(Json::parse(R"({"moveIn": {"offset": [0, -300]}, "state": "in"})"));
    e->Describe(b);
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(e->moveIn.offset, (Vector2{0, -300}));
    EXPECT_EQ(e->moveIn.delay, 0.25f);  // a key left out keeps what it was
    f.Add(std::move(o));
    EXPECT_EQ(f.State(e), "in");  // the automatic move-in has nothing to do
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50}));

    AnimatedElement fresh;  // the defaults: in with overshoot, out with its mirror
    Json dump = FieldsToJson(fresh);
    EXPECT_EQ(dump["moveIn"]["ease"], "OutBack");
    EXPECT_EQ(dump["moveOut"]["ease"], "InBack");
    EXPECT_EQ(dump["moveIn"]["duration"], 0.5);
}

TEST(AnimatedElement, BadMoveSettingsOrStateAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"offest": [1, 2]})",
         "unknown key \"offest\"; expected offset, scale, fade, alpha, duration, delay or ease"},
        {R"({"ease": "Bouncy"})", "ease: expected an easing"},
        {R"({"duration": -1})", "duration: must not be negative"},
        {R"({"alpha": 2})", "alpha: expected a number from 0 to 1"},
        {R"([0.5])", "expected an object of move settings"},
    };
    NoContext ctx;
    for (const Case& c : cases) {
        MoveSettings m;
        std::string err =
            test::ProblemOf(FieldTraits<MoveSettings>::FromJson(m, Json::parse(c.json), ctx));
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.json << " gave " << err;
        EXPECT_EQ(m.duration, 0.5f);
    }
    ElementState state = ElementState::Out;
    EXPECT_NE(test::ProblemOf(FieldTraits<ElementState>::FromJson(state, "movingIn", ctx)), "");
    EXPECT_EQ(state, ElementState::Out);
}

TEST(AnimatedElement, ZeroLengthMoveOrNoTweenSystemJumpsAtOnce) {
    ElementFixture f;
    auto o = ElementFixture::Bubble();
    o->GetComponent<AnimatedElement>()->moveIn.duration = 0;
    o->GetComponent<AnimatedElement>()->moveIn.delay = 0;
    AnimatedElement* e = f.Add(std::move(o));
    e->MoveIn();
    EXPECT_EQ(f.State(e), "in");
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50}));

    Runtime bare;  // no tween system: the app still shows the right thing
    GameObject* b = bare.AddRoot(ElementFixture::Bubble());
    auto* be = b->GetComponent<AnimatedElement>();
    be->MoveIn();
    EXPECT_EQ(f.State(be), "in");
    EXPECT_EQ(f.Pos(be), (Vector2{100, 50}));
}

TEST(AnimatedElement, DestroyedWhileMovingEndsQuietly) {
    ElementFixture f;
    AnimatedElement* e = f.Add(ElementFixture::Bubble());
    e->MoveIn();
    f.Run(0.5);
    GameObject::Destroy(e->gameObject());
    f.Run(1);
    EXPECT_EQ(f.tweens.RunningCount(), 0u);
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

TEST(AnimatedElement, OnALargerScreenAMoveOffTheScreenGoesAsFarFurtherAndStaysOutOfSight) {
    // The bubble comes from 900 to the left and leaves 600 upwards: both off the design
    // screen. A short slide (under half the design screen) is the same on every screen.
    ElementFixture f;
    f.rt.SetScreenSize({1706, 960});  // grown by 426 across and 240 up and down
    auto bubble = ElementFixture::Bubble();
    bubble->GetComponent<AnimatedElement>()->moveIn.offset = {-900, 40};
    AnimatedElement* e = f.Add(std::move(bubble));
    EXPECT_EQ(f.Pos(e), (Vector2{100 - 900 - 426, 50 + 40}));
    e->MoveIn();
    f.Run(0.75);
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50}));
    e->MoveOut();
    f.Run(0.5);
    EXPECT_EQ(f.Pos(e), (Vector2{100, 50 + 600 + 240}));

    // Resting out while the screen changes shape: it follows, to stay out of sight; back
    // on the design screen it is where the design puts it.
    f.rt.SetScreenSize({1280, 720});
    f.Frames(1);
    EXPECT_EQ(f.Pos(e), (Vector2{100, 650}));
    f.rt.SetScreenSize({1728, 720});
    f.Frames(1);
    EXPECT_EQ(f.Pos(e), (Vector2{100, 650}));  // grew across only: the upward move is kept
}

}  // namespace
}  // namespace pw
