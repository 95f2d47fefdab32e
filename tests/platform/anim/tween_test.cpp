/*
 * Runs single tweens through a runtime with fixed frame steps and checks the values they write,
 * the frame in which they end and the callbacks they make. The tests make a tween through Tweens,
 * let the fixture play some frames and then read the target, with RunningCount showing whether
 * finished or dead tweens were dropped. Frame counts matter as much as values: a tween made in an
 * Update already moves in that frame, while one made between frames first moves in the next. The
 * last tests cover a missing target, a missing tween system and a system destroyed before its
 * runtime.
 */
#include "platform/anim/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "anim_fixture.h"

namespace pw {
namespace {

using test::AnimFixture;
using test::DT;

// Starts a linear fade and a routine of the same length in its first Update, and notes
// the frames in which each of them ends.
class Starter final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Starter";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Starter>(*this); }

    Image* image = nullptr;
    long long tweenEnded = -1, routineEnded = -1;
    float alphaAfterFirstFrame = -1;

    void Update() override {
        // Update runs in every frame, so this check makes the fade and the routine start once, in
        // the same frame.
        if (Time::FrameCount() == 1) {
            Tweens::Fade(image, 0, 0.5f).OnComplete([this] { tweenEnded = Time::FrameCount(); });
            StartCoroutine(Wait());
        }
    }
    void OnGUI() override {
        // Read in OnGUI because that comes after the animation phase of the same frame; in Update
        // the alpha would still be 1.
        if (Time::FrameCount() == 1) alphaAfterFirstFrame = image->color.a;
    }
    Routine Wait() {
        co_await WaitForSeconds(0.5);
        routineEnded = Time::FrameCount();
    }
};

TEST(Tween, MadeInAnUpdateFirstAdvancesInThatFramesAnimationPhase) {
    AnimFixture f;
    GameObject* o = f.Element("Dimmer");
    auto* s = o->AddComponent<Starter>();
    s->image = o->GetComponent<Image>();
    f.Frames(31);
    // One step of a fade from 1 to 0 over 30 frames: 1 - 1/30, about 0.967.
    EXPECT_NEAR(s->alphaAfterFirstFrame, 1 - DT / 0.5, 1e-6);
    // The tween counts the frame it was made in and the wait does not, so equal lengths end one
    // frame apart.
    EXPECT_EQ(s->tweenEnded, 30);  // frames 1 to 30: 0.5 s
    EXPECT_EQ(s->routineEnded, 31);
    EXPECT_EQ(s->image->color.a, 0);
}

TEST(Tween, RunsItsDurationShapedByItsEasingAndCompletesOnce) {
    AnimFixture f;
    GameObject* box = f.Object("Box");
    // Starting from 0 with a target of 1 makes the scale equal to the curve's own value.
    box->transform().localScale = {0, 0, 0};
    int completions = 0;
    Tweens::Scale(box, 1, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++completions; });
    f.Run(0.25);
    EXPECT_NEAR(box->transform().localScale.x, 1.0876975f, 1e-5);  // OutBack at half time
    f.Run(0.25);
    EXPECT_EQ(box->transform().localScale, Vector3::One());
    EXPECT_EQ(completions, 1);
    // Runs on past the end to show that the callback is not repeated and the tween has left the
    // system.
    f.Run(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(f.tweens.RunningCount(), 0u);
}

TEST(Tween, EachKindMovesItsOwnValueToTheEnd) {
    AnimFixture f;
    GameObject* canvas = f.Element("Canvas");
    canvas->transform().localPosition = {100, 50, 0};
    GameObject* e = f.Element("E", canvas);
    auto* rect = e->GetComponent<RectTransform>();
    auto* image = e->GetComponent<Image>();
    // Stretched anchors: the size is not sizeDelta.
    rect->anchorMin = {0, 0};
    // With the anchors at both sides of the parent, the width depends on the canvas width of 200
    // as well as on sizeDelta. Writing 120 into sizeDelta would therefore not give a width of 120;
    // the tween has to work in terms of size().
    rect->anchorMax = {1, 0};
    canvas->GetComponent<RectTransform>()->sizeDelta = {200, 100};

    Tweens::Fade(image, 0.25f, 0.5f);
    Tweens::Scale(e, Vector3{2, 3, 4}, 0.5f);
    Tweens::AnchorPosX(rect, -500, 0.5f);
    Tweens::Size(rect, {120, 40}, 0.5f);
    f.Run(0.25);
    // From 1 to 0.25, half the way is 1 - 0.375 = 0.625.
    EXPECT_NEAR(image->color.a, 0.625f, 1e-5);  // linear: half way
    EXPECT_NEAR(rect->anchoredPosition.x, -250, 1e-3);
    f.Run(0.25);
    EXPECT_EQ(image->color.a, 0.25f);
    EXPECT_EQ(e->transform().localScale, (Vector3{2, 3, 4}));
    EXPECT_EQ(rect->anchoredPosition.x, -500);
    EXPECT_EQ(rect->size(), (Vector2{120, 40}));

    // World and local moves, under a parent that is itself moved.
    GameObject* p = f.Object("P");
    p->transform().localPosition = {10, 20, 0};
    GameObject* c = f.Object("C", p);
    // Move aims at a world position. Under a parent at (10, 20, 0) the point (0, 0, 5) becomes the
    // local position (-10, -20, 5).
    Tweens::Move(c, {0, 0, 5}, 0.5f);
    f.Run(0.5);
    EXPECT_EQ(c->transform().position(), (Vector3{0, 0, 5}));
    EXPECT_EQ(c->transform().localPosition, (Vector3{-10, -20, 5}));
    // MoveLocalY writes y alone: the x and z left by the world move must survive it.
    Tweens::MoveLocalY(c, 920, 0.5f);
    f.Run(0.5);
    EXPECT_EQ(c->transform().localPosition, (Vector3{-10, 920, 5}));
}

TEST(Tween, ReadsItsStartValueWhenItStartsMovingAfterItsDelay) {
    AnimFixture f;
    GameObject* o = f.Object("O");
    Tweens::MoveLocalY(o, 100, 0.5f);
    bool done = false;
    // Made while y is still 0, so a start value read here would give a move from 0 to 0. Read
    // after the delay it is the 100 that the first tween has just reached.
    Tweens::MoveLocalY(o, 0, 0.5f).SetDelay(0.5f).OnComplete([&] { done = true; });
    f.Run(0.5);
    EXPECT_EQ(o->transform().localPosition.y, 100);
    f.Run(0.25);
    EXPECT_NEAR(o->transform().localPosition.y, 50, 1e-3);  // from 100, not from 0
    EXPECT_FALSE(done);
    f.Run(0.25);
    EXPECT_TRUE(done);
}

TEST(Tween, ZeroDurationAppliesAtOnceAndCompletesInTheNextAnimationPhase) {
    AnimFixture f;
    GameObject* o = f.Element("Dimmer");
    auto* image = o->GetComponent<Image>();
    int completions = 0;
    Tweens::Fade(image, 0, 0).OnComplete([&] { ++completions; });
    // No frame has run yet: the value is written during the call, but the callback waits, which
    // leaves the caller time to attach it with OnComplete.
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(completions, 0);
    // A change made after it in the same frame is not undone by it.
    image->color.a = 0.5f;
    f.Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(image->color.a, 0.5f);

    // Delayed, it waits for its turn.
    Tweens::Fade(image, 1, 0).SetDelay(0.5f);
    EXPECT_EQ(image->color.a, 0.5f);
    f.Run(0.5);
    EXPECT_EQ(image->color.a, 1);
}

// A popup shown and hidden again while it opens: the later call decides, and both
// callbacks fire when their own tweens end.
TEST(Tween, LaterTweenOfTheSameValueDecidesAndEveryCallbackFires) {
    AnimFixture f;
    GameObject* box = f.Object("Box");
    box->transform().localScale = {0, 0, 0};
    std::vector<std::pair<std::string, long long>> calls;
    Tweens::Scale(box, 1, 0.5f).SetEase(Ease::OutBack).OnComplete([&] {
        calls.emplace_back("shown", Time::FrameCount());
    });
    // This is 12 frames, so the show is still running when the second tween on the same scale is
    // made.
    f.Run(0.2);
    Tweens::Scale(box, 0, 0.5f).SetEase(Ease::InBack).OnComplete([&] {
        calls.emplace_back("hidden", Time::FrameCount());
    });
    f.Run(0.3);
    // Frame 30: the show ends at 1, then the hide, 0.3 s in, writes over it. The hide
    // started in frame 13, from what the show had written just before it in that frame.
    float from = Evaluate(Ease::OutBack, 13.0f / 30);
    // By frame 30 the hide has played frames 13 to 30, 18 of its 30, which is the 0.6 given to
    // InBack. It goes from its start value towards 0, hence the factor 1 minus the curve.
    EXPECT_NEAR(box->transform().localScale.x, from * (1 - Evaluate(Ease::InBack, 0.6f)), 1e-5);
    // The hide ends 30 frames after frame 12, in frame 42. The show still reports its end in frame
    // 30, although its value was overwritten there.
    f.Run(0.2);
    EXPECT_EQ(calls,
              (std::vector<std::pair<std::string, long long>>{{"shown", 30}, {"hidden", 42}}));
    EXPECT_EQ(box->transform().localScale, (Vector3{0, 0, 0}));
}

TEST(Tween, DiesWithItsTargetOrItsBoundObjectWithoutCallingAnything) {
    AnimFixture f;
    GameObject* target = f.Object("Target");
    GameObject* owner = f.Object("Owner");
    GameObject* other = f.Object("Other");
    int calls = 0;
    Tweens::MoveLocalY(target, 100, 0.5f).OnComplete([&] { ++calls; });
    // The moved object stays alive here; it is the bound owner whose end must stop the tween.
    Tweens::MoveLocalY(other, 100, 0.5f).BindTo(owner).OnComplete([&] { ++calls; });
    f.Run(0.25);
    GameObject::Destroy(target);
    GameObject::Destroy(owner);
    f.Frames(1);  // they go at the end of this frame
    // Read after the frame in which the owner goes, since the tween may still have moved other
    // during it. From here on y must not change.
    float otherY = other->transform().localPosition.y;
    f.Run(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(other->transform().localPosition.y, otherY);
    EXPECT_EQ(f.tweens.RunningCount(), 0u);
}

TEST(Tween, KilledStopsWhereItStandsWithoutItsCallback) {
    AnimFixture f;
    GameObject* o = f.Object("O");
    bool done = false;
    Tween t = Tweens::MoveLocalY(o, 100, 0.5f).OnComplete([&] { done = true; });
    f.Run(0.25);
    EXPECT_TRUE(t.IsActive());
    // At half time y is 50. Kill leaves it there, neither jumping to the end nor going back to the
    // start.
    t.Kill();
    f.Run(0.5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(o->transform().localPosition.y, 50, 1e-3);
    t.SetDelay(1).Kill();  // a spent handle does nothing
}

TEST(Tween, ThrowingCallbackIsReportedAndTheOthersStillRun) {
    AnimFixture f;
    std::vector<std::string> errors;
    f.rt.SetErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
    GameObject* o = f.Object("O");
    bool second = false;
    // Both tweens end in the same frame and the throwing one was made first, so the second
    // callback runs only if the exception is caught for each callback separately.
    Tweens::MoveLocalY(o, 1, 0.1f).OnComplete([] { throw std::runtime_error("oops"); });
    Tweens::MoveLocalY(o, 2, 0.1f).OnComplete([&] { second = true; });
    f.Run(0.1);
    EXPECT_TRUE(second);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("oops"), std::string::npos);
}

TEST(Tween, MissingTargetOrSystemGivesAnEmptyHandleAndALogLine) {
    // Declared outside the inner block because the log sinks of both runtimes write into it by
    // reference.
    std::vector<std::string> lines;
    {
        AnimFixture f;
        f.rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
        // The empty handle must accept the chained calls and ignore them, so callers need no check
        // in the middle of a chain.
        Tween t = Tweens::Fade(nullptr, 0, 0.5f).SetEase(Ease::InQuad).OnComplete([] {});
        EXPECT_FALSE(t.IsActive());
    }
    // This runtime has no TweenSystem, and the fixture's own went with its block, so there is
    // nothing to hold a tween.
    Runtime rt;
    rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    GameObject* o = rt.AddRoot(std::make_unique<GameObject>("O"));
    EXPECT_FALSE(Tweens::MoveLocalY(o, 1, 0.5f).IsActive());
    EXPECT_FALSE(Tweens::NewSequence().IsActive());
    // One line for each failed creation: the fade without a target, then the move and the sequence
    // without a system. The calls chained on the empty handle add none.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(TweenSystem, GoneBeforeItsRuntimeLeavesTheFramesRunning) {
    Runtime rt;
    GameObject* o = rt.AddRoot(std::make_unique<GameObject>("O"));
    {
        TweenSystem first(rt);
        EXPECT_EQ(TweenSystem::Current(), &first);
        // Left running on purpose: the system is destroyed with an unfinished tween in it.
        Tweens::MoveLocalY(o, 100, 1);
    }
    EXPECT_EQ(rt.services().tweens, nullptr);
    // The runtime must be able to play a frame after the system has gone, without calling into the
    // destroyed object.
    rt.Frame(DT);
    TweenSystem second(rt);
    // Half as long as the abandoned tween. Reaching 100 in 30 frames shows that the second system
    // drives its own tweens in the same runtime.
    Tweens::MoveLocalY(o, 100, 0.5f);
    for (int i = 0; i < 30; ++i)
        rt.Frame(DT);
    EXPECT_EQ(o->transform().localPosition.y, 100);
}

}  // namespace
}  // namespace pw
